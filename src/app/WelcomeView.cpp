/*
 * Runs a three-page welcome dialog. The leading button steps back or, on the first page, skips
 * (reject), and the trailing one steps forward or, on the last page, finishes (accept). Each step
 * changes m_page first; then replaceIcon slides the old badge out and a new one in, and showPage
 * relabels the buttons, moves the dots and swaps the texts. The badge and the texts are placed by
 * hand in their boxes, and the event filter keeps them placed when those boxes resize.
 */
#include "app/WelcomeView.h"

#include "ui/AppBackground.h"
#include "ui/GlowButtonStyle.h"
#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/PageDots.h"
#include "ui/Palette.h"
#include "ui/SheetPlacement.h"
#include "ui/TransitionEffect.h"
#include "ui/Typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// 540 wide with 36 padding each side, leaving 468 for the content.
constexpr int sheetWidth = 540;
constexpr int sheetPadding = 36;
// The icon's box prefers this height; the text box has it fixed.
constexpr int areaHeight = 130;
constexpr double badgeSize = 72;
constexpr int slideDistance = 60;
constexpr int pageAnimationMs = 450;

QList<WelcomeView::Panel> makePanels()
{
    return {
        {QStringLiteral("menubar.rectangle"), QStringLiteral("STEP 1"), QStringLiteral("Track from the "),
         QStringLiteral("system tray"),
         QStringLiteral("Click the clock in your system tray and press play on a project. The timer survives quits "
                        "and restarts.")},
        {QStringLiteral("person.2.fill"), QStringLiteral("STEP 2"), QStringLiteral("Organize by "),
         QStringLiteral("client"),
         QStringLiteral("Clients carry your rate and currency. Projects live under them, each with its own color.")},
        {QStringLiteral("doc.text.fill"), QStringLiteral("STEP 3"), QStringLiteral("Invoice in "),
         QStringLiteral("one click"),
         QStringLiteral("Pick a client and a period. Pellwick rounds your time, adds tax, and renders a clean PDF.")},
    };
}

// Moves `widget` from `from` to `to` while fading it in or out; deletes it after fading out.
void slide(QWidget* widget, QPoint from, QPoint to, bool appearing)
{
    auto* effect = new TransitionEffect(widget, pageAnimationMs);
    // A widget that doesn't move, as the texts, only fades.
    if (from != to)
        effect->animate(widget, "pos", from, to);
    effect->animate(effect, "opacity", appearing ? 0.0 : 1.0, appearing ? 1.0 : 0.0);
    // A widget that fades out is deleted when its effect finishes; one that fades in stays.
    if (!appearing)
        QObject::connect(effect, &TransitionEffect::finished, widget, &QObject::deleteLater);
    effect->start();
}

} // namespace

WelcomeView::WelcomeView(QWidget* parent) : QDialog(parent), m_panels(makePanels())
{
    setObjectName(QStringLiteral("WelcomeView"));
    setWindowTitle(QStringLiteral("Welcome to Pellwick"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // With a fixed size constraint the dialog takes exactly the size its layout asks for.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* background = new AppBackground;
    background->setFixedWidth(sheetWidth);
    outer->addWidget(background);

    auto* column = new QVBoxLayout(background);
    column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    column->setSpacing(26);

    // On a screen too short for the whole sheet the icon's box gives way, down to the icon, and
    // then the page scrolls; the dots and the buttons stay in sight.
    auto* pageArea = new QWidget;
    // Only the icon and the texts go in the scrolling page; the dots and buttons are added to the
    // outer column.
    auto* pageColumn = new QVBoxLayout(pageArea);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(26);
    auto* body = new QScrollArea;
    body->setFrameShape(QFrame::NoFrame);
    body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Resizable, so the page takes the viewport's width; the horizontal bar never shows.
    body->setWidgetResizable(true);
    body->setWidget(pageArea);
    // Both are left unpainted so the sheet's background shows through.
    body->viewport()->setAutoFillBackground(false);
    pageArea->setAutoFillBackground(false);
    // A click lets the keys scroll it; Tab passes by it to the buttons.
    body->setFocusPolicy(Qt::ClickFocus);
    column->addWidget(body);

    m_iconBox = new QWidget;
    // The box can shrink from the spacer's preferred 130 down to the badge's 72, since the
    // spacer's vertical policy is Maximum.
    m_iconBox->setMinimumHeight(int(badgeSize));
    auto* iconRoom = new QVBoxLayout(m_iconBox);
    iconRoom->setContentsMargins(0, 0, 0, 0);
    iconRoom->addSpacerItem(new QSpacerItem(0, areaHeight, QSizePolicy::Minimum, QSizePolicy::Maximum));
    // Watched so the badge is re-centred when the box resizes.
    m_iconBox->installEventFilter(this);
    pageColumn->addWidget(m_iconBox);

    // The texts are placed by hand at the top of their box: a layout there would pass their
    // height for the width up, and the scroll area would keep the page at its full height.
    m_textArea = new QWidget;
    m_textArea->setFixedHeight(areaHeight);
    // Watched so the texts are placed again at the new width.
    m_textArea->installEventFilter(this);
    pageColumn->addWidget(m_textArea);

    m_dots = new PageDots(static_cast<int>(m_panels.size()));
    column->addWidget(m_dots, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    m_leading = new QPushButton;
    m_leading->setFlat(true);
    // Not auto-default, so Return stays with the trailing button, which is the default.
    m_leading->setAutoDefault(false);
    m_leading->setCursor(Qt::PointingHandCursor);
    QPalette secondary = m_leading->palette();
    secondary.setColor(QPalette::ButtonText, Palette::secondaryLabel().resolved());
    m_leading->setPalette(secondary);
    m_trailing = new QPushButton;
    m_trailing->setDefault(true);
    GlowButtonStyle::apply(m_trailing, true);
    buttons->addWidget(m_leading);
    buttons->addStretch(1);
    buttons->addWidget(m_trailing);
    column->addLayout(buttons);

    connect(m_leading, &QPushButton::clicked, this, &WelcomeView::leadingPressed);
    connect(m_trailing, &QPushButton::clicked, this, &WelcomeView::trailingPressed);

    new SheetPlacement(this, body);

    // The badge is a child of the icon box but outside its layout. showPage(0) runs while the
    // dialog is still hidden, so nothing animates.
    m_badge = new IconBadge(m_panels.first().icon, Palette::violet(), badgeSize, m_iconBox);
    m_badge->resize(m_badge->sizeHint());
    m_badge->move(badgeCentre());
    showPage(0);
}

QStringList WelcomeView::shownTexts() const
{
    QStringList texts;
    if (m_texts) {
        // Only the current page's texts: an outgoing page is a separate widget no longer held in
        // m_texts.
        for (const KitText* text : m_texts->findChildren<KitText*>())
            texts.append(text->text());
    }
    return texts;
}

void WelcomeView::leadingPressed()
{
    if (m_page == 0) {
        reject();
        return;
    }
    // m_page changes before replaceIcon, which takes the icon of the page now in m_page.
    m_page -= 1;
    replaceIcon(false);
    showPage(m_page);
}

void WelcomeView::trailingPressed()
{
    // On the last page the trailing button finishes the dialog.
    if (m_page == m_panels.size() - 1) {
        accept();
        return;
    }
    m_page += 1;
    replaceIcon(true);
    showPage(m_page);
}

void WelcomeView::showPage(int page)
{
    const bool last = page == m_panels.size() - 1;
    m_leading->setText(page == 0 ? QStringLiteral("Skip") : QStringLiteral("Back"));
    m_trailing->setText(last ? QStringLiteral("Get Started") : QStringLiteral("Continue"));
    m_dots->setCurrent(page);
    replaceTexts();
}

void WelcomeView::replaceIcon(bool forward)
{
    // Forward, the old badge moves from the centre to 60 left of it, and the new one comes from 60
    // right of it to the centre; backward mirrors both.
    const QPoint centre = badgeCentre();
    // The new icon comes in from the trailing edge, the old one leaves towards the leading edge.
    const QPoint offset(forward ? slideDistance : -slideDistance, 0);
    if (m_badge)
        slide(m_badge, centre, centre - offset, false);
    m_badge = new IconBadge(m_panels.at(m_page).icon, Palette::violet(), badgeSize, m_iconBox);
    m_badge->resize(m_badge->sizeHint());
    // A child made after its parent is shown stays hidden until shown.
    m_badge->show();
    slide(m_badge, centre + offset, centre, true);
}

bool WelcomeView::eventFilter(QObject* watched, QEvent* event)
{
    // The icon's box gives way on a short screen: the icon stays in its middle.
    if (watched == m_iconBox && event->type() == QEvent::Resize && m_badge)
        m_badge->move(badgeCentre());
    // Texts are placed only once a page exists.
    if (watched == m_textArea && event->type() == QEvent::Resize && m_texts)
        placeTexts();
    return QDialog::eventFilter(watched, event);
}

QPoint WelcomeView::badgeCentre() const
{
    const QSize size = m_badge->sizeHint();
    // The top-left corner that centres the badge: a box 468 wide and a badge 72 wide give x = 198.
    return {(m_iconBox->width() - size.width()) / 2, (m_iconBox->height() - size.height()) / 2};
}

void WelcomeView::placeTexts()
{
    const int width = m_textArea->width();
    // heightForWidth is -1 when the layout has no height-for-width, and the size hint's height is
    // used then.
    const int height = m_texts->heightForWidth(width);
    // The texts sit at the top of the area, at its full width and with the height their wrapped
    // body needs.
    m_texts->setGeometry(0, 0, width, height >= 0 ? height : m_texts->sizeHint().height());
}

void WelcomeView::replaceTexts()
{
    // The page's texts fade out where they are while the next page's fade in.
    if (m_texts) {
        // While the dialog is hidden, as during construction, the old texts are deleted without a
        // fade.
        if (isVisible())
            slide(m_texts, m_texts->pos(), m_texts->pos(), false);
        else
            m_texts->deleteLater();
    }
    m_texts = makeTexts(m_panels.at(m_page));
    // Placed before showing, so they appear at the right width from the start.
    placeTexts();
    m_texts->show();
    if (isVisible())
        slide(m_texts, m_texts->pos(), m_texts->pos(), true);
}

QWidget* WelcomeView::makeTexts(const Panel& panel)
{
    auto* texts = new QWidget(m_textArea);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* kicker =
        new KitText(panel.kicker, Typography::font(10, Typography::Weight::semibold, 1.6), Palette::secondaryLabel());
    column->addWidget(kicker, 0, Qt::AlignHCenter);

    // The title and its accent sit between two stretches, so the pair is centred as one line.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    const QFont titleFont = Typography::font(28, Typography::Weight::medium, -0.7);
    titleRow->addStretch(1);
    titleRow->addWidget(new KitText(panel.title, titleFont, Palette::primaryLabel()));
    titleRow->addWidget(new KitText(panel.accent, titleFont, Palette::secondaryLabel()));
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto* body = new KitText(panel.text, Typography::body(), Palette::secondaryLabel());
    body->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The body wraps, with 380 given as its wrap width.
    body->setWordWrap(true, 380);
    column->addWidget(body, 0, Qt::AlignHCenter);
    return texts;
}

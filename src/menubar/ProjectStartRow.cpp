/*
 * Builds and paints one start row of the panel's list. The layout holds plain placeholder widgets
 * for the dot and the play circle, and the row paints into the places the layout gives them.
 * setProject is the only way content gets in: the constructor calls it, and so does every refresh
 * of the list. It skips a row that would not change and sets the shortcut again only when the
 * digit changes. Enter and leave events set the hover flag, which picks the raised background in
 * paintEvent.
 */
#include "menubar/ProjectStartRow.h"

#include "model/Client.h"
#include "ui/Chip.h"
#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/WindowShortcut.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double corner = 9;
constexpr int dotSize = 8;
constexpr int playSize = 22;
constexpr double playFontSize = 9;

// The key codes for 0 to 9 follow each other, so Key_0 + 1 is Key_1 and digit 1 gives Ctrl+1.
QKeySequence rowKeys(int digit)
{
    return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + digit));
}

} // namespace

ProjectStartRow::ProjectStartRow(const ProjectPtr& project, bool isRunning, std::optional<int> shortcut,
                                 QWidget* parent)
    : QAbstractButton(parent),
      m_dot(new QWidget),
      m_name(new KitText(QString(), Typography::font(13, Typography::Weight::medium), Palette::primaryLabel())),
      m_client(new KitText(QString(), Typography::caption(), Palette::secondaryLabel())),
      m_hint(new KitText(QString(), Typography::font(10, Typography::Weight::medium), Palette::tertiaryLabel())),
      m_row(new QHBoxLayout(this)),
      m_play(new QWidget),
      m_keys(new WindowShortcut(QKeySequence(), this))
{
    m_row->setContentsMargins(10, 6, 10, 6);
    m_row->setSpacing(10);
    m_dot->setFixedSize(dotSize, dotSize);
    m_row->addWidget(m_dot);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_name);
    texts->addWidget(m_client);
    // The texts take the stretch, so the hint and the play circle keep their size at the right
    // edge.
    m_row->addLayout(texts, 1);
    m_row->addWidget(m_hint);
    // Painted by the row: a styled button per row makes opening the panel much slower.
    m_play->setFixedSize(playSize, playSize);
    m_row->addWidget(m_play);
    // The row is one button: its parts never take the pointer from it.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Acts at once (a button's own shortcut animates its click first); a disabled row ignores it.
    connect(m_keys, &QShortcut::activated, this, &QAbstractButton::click);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // m_project is still empty here, so setProject neither skips nor leaves the hint and the
    // shortcut unset.
    setProject(project, isRunning, shortcut);
}

void ProjectStartRow::setProject(const ProjectPtr& project, bool isRunning, std::optional<int> shortcut)
{
    // The panel refreshes its rows after every change of the store, mostly with what they show
    // already: an unchanged row is neither laid out nor painted again.
    const auto client = project->client();
    const QString clientName = client ? client->name() : QString();
    // Every shown value is compared with what the widgets hold, so a renamed project or client, or
    // a new colour, still gets through when the project pointer is the same.
    if (project == m_project && isRunning == m_isRunning && shortcut == m_shortcut &&
        project->name() == m_name->text() && clientName == m_client->text() &&
        (client != nullptr) == m_client->isVisibleTo(this) && project->colorHex() == m_colorHex)
        return;
    // The hint and the key are touched only when the digit differs, or on the first call, when no
    // project was shown yet.
    const bool shortcutChanged = shortcut != m_shortcut || !m_project;
    m_project = project;
    m_isRunning = isRunning;
    m_shortcut = shortcut;
    m_colorHex = project->colorHex();
    m_name->setText(project->name());
    m_client->setText(clientName);
    m_client->setVisible(client != nullptr);
    if (shortcutChanged) {
        m_hint->setText(hintText());
        m_hint->setVisible(shortcut.has_value());
        // A row without a digit gets an empty key sequence and a disabled shortcut, so it answers
        // to no key.
        m_keys->setKey(shortcut ? rowKeys(*shortcut) : QKeySequence());
        m_keys->setEnabled(shortcut.has_value());
    }
    // The chip is made once, on the first running project, and after that only shown or hidden;
    // added last, it sits at the row's end.
    if (isRunning && !m_chip) {
        m_chip = new Chip(QStringLiteral("Running"), Palette::orangePink()[1]);
        // The constructor's loop over the children ran before the chip existed, so the chip is
        // made transparent to the mouse here.
        m_chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(m_chip);
    }
    if (m_chip)
        m_chip->setVisible(isRunning);
    m_play->setVisible(!isRunning);

    setAccessibleName(isRunning ? project->name() + QStringLiteral(", running")
                                : QStringLiteral("Start ") + project->name());
    // A disabled running row takes neither a click nor its shortcut, so the running project is not
    // started twice.
    setEnabled(!isRunning);
    setToolTip(isRunning ? QStringLiteral("Already running") : QStringLiteral("Start ") + project->name());
    // The dot colour and the play circle are painted by the row itself, so a changed row must
    // repaint even when no child changed.
    update();
}

QString ProjectStartRow::hintText() const
{
    // The keys in the platform's own spelling; empty when the row has no digit.
    return m_shortcut ? rowKeys(*m_shortcut).toString(QKeySequence::NativeText) : QString();
}

void ProjectStartRow::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ProjectStartRow::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ProjectStartRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The raised background, with corners of 9, only while the pointer is over the row.
    if (m_hovering)
        KitPainter::fillShape(painter, QRectF(rect()), corner, Palette::surfaceRaised().resolved());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFromHex(m_project->colorHex()));
    // The dot is drawn at its placeholder's geometry, so it follows the layout and its margins.
    painter.drawEllipse(QRectF(m_dot->geometry()));
    if (!m_isRunning) {
        const QRectF circle(m_play->geometry());
        KitPainter::fillShape(painter, circle, -1, Palette::ink().resolved());
        // The play symbol is centred in the circle, in a square box sized for a 9-point symbol.
        const double box = Symbols::boxSize(playFontSize);
        Symbols::paint(painter, QRectF(circle.center() - QPointF(box / 2, box / 2), QSizeF(box, box)),
                       QStringLiteral("play.fill"), Palette::inkInverse().resolved(), Typography::Weight::bold);
    }
    // Drawn last, so the focus ring lies over the hover fill.
    if (KitPainter::showsFocus(this))
        KitPainter::focusRing(painter, QRectF(rect()), corner);
}

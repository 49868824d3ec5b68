/*
 * Draws a capsule button that owns a QMenu and opens it below or above itself. Picker rows become
 * checkable actions that carry their tag in QAction::data. The checked action is the current
 * choice, which setCurrentTag and currentTag read and write. Clicks and keys call showMenu, which
 * places the pop-up through menuPosition. sizeHint and paintEvent lay out the same parts: padding,
 * symbol, spacing, title and, for filter, the chevron.
 */
#include "ui/CapsuleMenuButton.h"

#include "ui/KitPainter.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <cmath>

namespace {

// The gap between the symbol, the title and the chevron, in both sizeHint and paintEvent.
constexpr double spacing = 6;
constexpr double chevronFontSize = 8;
// Between the capsule and its menu.
constexpr int menuGap = 4;
constexpr QSizeF symbolOnlyFrame(32, 30);

// Picker items carry a bare check mark, as desktop menus mark a choice, instead of the style's
// check box.
class CheckMarkMenuStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Only check-box indicators drawn inside a QMenu are replaced; everything else goes to the
        // base style.
        if (element != PE_IndicatorCheckBox || !qobject_cast<const QMenu*>(widget)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Unchecked items draw nothing, leaving the indicator area blank.
        if (!(option->state & State_On))
            return;
        // The mark sits in a square centred in the indicator rectangle, sized by its shorter side.
        const double side = std::min(option->rect.width(), option->rect.height());
        const QRectF box(QPointF(option->rect.center()) - QPointF(side / 2, side / 2), QSizeF(side, side));
        Symbols::paint(*painter, box, QStringLiteral("checkmark"), option->palette.color(QPalette::Text),
                       Typography::Weight::bold);
    }
};

} // namespace

CapsuleMenuButton::CapsuleMenuButton(Look look, const QString& symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_look(look), m_symbol(symbol), m_menu(new QMenu(this))
{
    setText(title);
    setFont(titleFont());
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* style = new CheckMarkMenuStyle;
    // QWidget::setStyle does not take ownership, so the style is parented to the menu and deleted
    // with it.
    style->setParent(m_menu);
    m_menu->setStyle(style);
    // Opened by a click, the menu starts with no active item.
    connect(this, &QAbstractButton::clicked, this, [this] { showMenu(false); });
}

QFont CapsuleMenuButton::titleFont() const
{
    switch (m_look) {
    case Look::filter:
        return Typography::font(12.5, Typography::Weight::medium);
    case Look::labeled:
        return Typography::font(13, Typography::Weight::semibold);
    case Look::symbolOnly:
        break;
    }
    return Typography::font(13, Typography::Weight::bold);
}

QMarginsF CapsuleMenuButton::padding() const
{
    return m_look == Look::filter ? QMarginsF(11, 6, 11, 6) : QMarginsF(13, 7, 13, 7);
}

double CapsuleMenuButton::symbolSize() const
{
    return Symbols::boxSize(Typography::designSize(titleFont()));
}

void CapsuleMenuButton::setPickerRows(const QList<PickerRow>& rows, const QVariant& current)
{
    // Removes every existing item, including plain actions added through menu().
    m_menu->clear();
    for (const PickerRow& row : rows) {
        QAction* action = m_menu->addAction(row.title);
        action->setCheckable(true);
        action->setData(row.tag);
        // The picker has exactly one choice; choosing the checked item again keeps it.
        connect(action, &QAction::triggered, this, [this, action] {
            setCurrentTag(action->data());
            Q_EMIT picked(action->data());
        });
    }
    // When `current` matches no row, or is invalid, no item is checked.
    setCurrentTag(current);
}

void CapsuleMenuButton::setCurrentTag(const QVariant& tag)
{
    for (QAction* action : m_menu->actions()) {
        // Only checkable items are touched, so plain actions keep their state; an invalid tag
        // unchecks them all.
        if (action->isCheckable())
            action->setChecked(tag.isValid() && action->data() == tag);
    }
}

QVariant CapsuleMenuButton::currentTag() const
{
    for (QAction* action : m_menu->actions()) {
        if (action->isCheckable() && action->isChecked())
            return action->data();
    }
    // An invalid QVariant when no picker item is checked.
    return {};
}

void CapsuleMenuButton::showMenu(bool fromKeyboard)
{
    // The capsule in global coordinates, the same system as the screen's available geometry.
    const QRect capsule(mapToGlobal(QPoint(0, 0)), size());
    m_menu->popup(menuPosition(capsule, m_menu->sizeHint(), screen()->availableGeometry()));
    if (!fromKeyboard)
        return;
    // Opened from the keyboard, the menu starts on the current choice, as a pop-up list does.
    for (QAction* action : m_menu->actions()) {
        if (action->isCheckable() && action->isChecked()) {
            m_menu->setActiveAction(action);
            return;
        }
    }
}

QPoint CapsuleMenuButton::menuPosition(const QRect& capsule, const QSize& menu, const QRect& available)
{
    // The menu starts at the capsule's left edge, is shifted left until its right edge fits, but
    // never past the left edge of the available area. For example, with an available area of
    // 0–1919, a capsule at 1850 and a menu 200 wide, x is min(1850, 1720) = 1720.
    const int x = std::max(available.left(), std::min(capsule.left(), available.right() + 1 - menu.width()));
    const int below = capsule.bottom() + 1 + menuGap;
    const int above = capsule.top() - menuGap - menu.height();
    const int roomBelow = available.bottom() + 1 - below;
    const int roomAbove = capsule.top() - menuGap - available.top();
    int y = below;
    // The menu goes above only when it does not fit below, and above fits or has more room. For
    // example, with an available area from 0 to 1079, a capsule from 1000 to 1029 and a menu 300
    // tall: roomBelow is 46 and roomAbove is 996, so y = 1000 − 4 − 300 = 696.
    if (roomBelow < menu.height() && (roomAbove >= menu.height() || roomAbove > roomBelow))
        y = above;
    // A final clamp keeps the menu inside the available area even with room on neither side.
    y = std::max(available.top(), std::min(y, available.bottom() + 1 - menu.height()));
    return {x, y};
}

QSize CapsuleMenuButton::sizeHint() const
{
    if (m_look == Look::symbolOnly)
        return symbolOnlyFrame.toSize();
    const QFontMetricsF metrics(titleFont());
    const QMarginsF pad = padding();
    // Width is padding, symbol box, spacing, the title's advance and padding. Filter adds spacing
    // and a chevron box.
    double width = pad.left() + symbolSize() + spacing + metrics.horizontalAdvance(text()) + pad.right();
    if (m_look == Look::filter)
        width += spacing + Symbols::boxSize(chevronFontSize);
    const double height = pad.top() + std::max(metrics.height(), symbolSize()) + pad.bottom();
    // Rounded up so the title is not cut short at fractional widths.
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize CapsuleMenuButton::minimumSizeHint() const
{
    // The minimum equals the ideal size, so layouts cannot shrink the capsule.
    return sizeHint();
}

void CapsuleMenuButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Space, Return, Enter and Down open the menu from the keyboard; other keys go to
    // QAbstractButton.
    case Qt::Key_Down:
        showMenu(true);
        event->accept();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void CapsuleMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A disabled capsule draws at 45 % opacity; a pressed capsule, or one whose menu is open,
    // draws at 80 %.
    if (!isEnabled())
        painter.setOpacity(0.45);
    else if (isDown() || m_menu->isVisible())
        painter.setOpacity(0.8);

    const QRectF frame(rect());
    QColor fill = Palette::primaryLabel().resolved();
    fill.setAlphaF(0.07f);
    // Labeled and symbolOnly use the primary label colour at 7 %; filter uses the opaque surface
    // colour.
    if (m_look == Look::filter)
        fill = Palette::surface().resolved();
    KitPainter::fillShape(painter, frame, -1, fill, Palette::hairline().resolved());
    if (hasFocus())
        KitPainter::focusRing(painter, frame, -1);

    const double box = symbolSize();
    const QColor primary = Palette::primaryLabel().resolved();
    if (m_look == Look::symbolOnly) {
        Symbols::paint(painter, QRectF(frame.center() - QPointF(box / 2, box / 2), QSizeF(box, box)), m_symbol, primary,
                       Typography::Weight::bold);
        return;
    }
    // The content rectangle matches sizeHint's padding, so at its ideal size the parts land where
    // the size was measured.
    const QRectF content = frame.marginsRemoved(padding());
    double x = content.left();
    const QColor symbolColor = m_look == Look::filter ? Palette::secondaryLabel().resolved() : primary;
    const Typography::Weight weight =
        m_look == Look::filter ? Typography::Weight::medium : Typography::Weight::semibold;
    Symbols::paint(painter, QRectF(x, content.center().y() - box / 2, box, box), m_symbol, symbolColor, weight);
    x += box + spacing;
    double right = content.right();
    if (m_look == Look::filter) {
        const double chevron = Symbols::boxSize(chevronFontSize);
        Symbols::paint(painter, QRectF(right - chevron, content.center().y() - chevron / 2, chevron, chevron),
                       QStringLiteral("chevron.down"), Palette::tertiaryLabel().resolved(), Typography::Weight::bold);
        // The title loses the chevron's width and one spacing on the right.
        right -= chevron + spacing;
    }
    painter.setFont(titleFont());
    painter.setPen(primary);
    const QRectF titleArea(x, content.top(), right - x, content.height());
    // Narrower than its ideal size, the capsule elides the title at the right.
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(titleFont()).elidedText(text(), Qt::ElideRight, titleArea.width()));
}

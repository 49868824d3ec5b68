#include "app/MenuBarWindow.h"

#include "menubar/MenuBarPanel.h"
#include "platform/gui/WindowCompositing.h"
#include "ui/KitPainter.h"
#include "ui/Palette.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr int border = 1;
constexpr int gap = 4;
constexpr double shadowBlur = 14;
constexpr int shadowOffset = 4;
constexpr double shadowOpacity = 0.18;

enum class Edge { top, bottom, left, right };

// The edge the tray sits on: the side where its item lies outside the area it keeps free for
// windows; where it keeps none, the nearest edge, horizontal trays being the common kind.
Edge trayEdge(const QRect& anchor, const QRect& screen, const QRect& available)
{
    if (anchor.bottom() < available.top())
        return Edge::top;
    if (anchor.top() > available.bottom())
        return Edge::bottom;
    if (anchor.right() < available.left())
        return Edge::left;
    if (anchor.left() > available.right())
        return Edge::right;
    const QPoint centre = anchor.center();
    const int toTop = centre.y() - screen.top();
    const int toBottom = screen.bottom() - centre.y();
    const int toLeft = centre.x() - screen.left();
    const int toRight = screen.right() - centre.x();
    if (std::min(toLeft, toRight) < std::min(toTop, toBottom) / 2)
        return toLeft <= toRight ? Edge::left : Edge::right;
    return toTop <= toBottom ? Edge::top : Edge::bottom;
}

} // namespace

MenuBarWindow::MenuBarWindow(MenuBarPanel* panel)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_panel(panel), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("MenuBarPanelWindow"));
    setWindowTitle(QStringLiteral("Pellwick"));
    // Without a compositor the see-through shadow would show black: the hairline alone then.
    if (WindowCompositing::isActive()) {
        setAttribute(Qt::WA_TranslucentBackground);
        const int spread = int(shadowBlur);
        m_shadowMargins = QMargins(spread, spread - shadowOffset, spread, spread + shadowOffset);
    }
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    // Tab goes to the panel's controls, not to the scroll area around them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(m_panel);
    m_panel->installEventFilter(this);
}

void MenuBarWindow::open(const QRect& anchor)
{
    m_anchor = anchor;
    // Placed before it shows, so it never appears at the size or place of its last opening.
    fit();
    show();
    raise();
    activateWindow();
}

QRect MenuBarWindow::frameRect() const
{
    return geometry().marginsRemoved(m_shadowMargins);
}

bool MenuBarWindow::scrolls() const
{
    return m_scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

QRect MenuBarWindow::room(const QRect& anchor, const QRect& screen, const QRect& available)
{
    QRect room = available;
    switch (trayEdge(anchor, screen, available)) {
    case Edge::top:
        room.setTop(std::max(available.top(), anchor.bottom() + 1 + gap));
        break;
    case Edge::bottom:
        room.setBottom(std::min(available.bottom(), anchor.top() - 1 - gap));
        break;
    case Edge::left:
        room.setLeft(std::max(available.left(), anchor.right() + 1 + gap));
        break;
    case Edge::right:
        room.setRight(std::min(available.right(), anchor.left() - 1 - gap));
        break;
    }
    return room;
}

QRect MenuBarWindow::placement(const QSize& size, const QRect& anchor, const QRect& screen, const QRect& available)
{
    const QPoint centre = anchor.center();
    QPoint origin;
    switch (trayEdge(anchor, screen, available)) {
    case Edge::top:
        origin = QPoint(centre.x() - size.width() / 2, anchor.bottom() + 1 + gap);
        break;
    case Edge::bottom:
        origin = QPoint(centre.x() - size.width() / 2, anchor.top() - gap - size.height());
        break;
    case Edge::left:
        origin = QPoint(anchor.right() + 1 + gap, centre.y() - size.height() / 2);
        break;
    case Edge::right:
        origin = QPoint(anchor.left() - gap - size.width(), centre.y() - size.height() / 2);
        break;
    }
    // Never over the tray item: cut to the room beside it.
    const QRect inside = room(anchor, screen, available);
    QRect frame(origin, size.boundedTo(inside.size()));
    frame.moveLeft(std::clamp(frame.left(), inside.left(), inside.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), inside.top(), inside.bottom() + 1 - frame.height()));
    return frame;
}

void MenuBarWindow::fit()
{
    QScreen* screen = QGuiApplication::screenAt(m_anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();

    // The project list gives up rows first; the whole panel scrolls only when even a short list
    // leaves it too tall.
    const int roomHeight = room(m_anchor, screen->geometry(), available).height();
    m_panel->fitToHeight(roomHeight - 2 * border);
    const int width = m_panel->width();
    const int content = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(width) : m_panel->sizeHint().height();
    const bool scrolls = content + 2 * border > roomHeight;
    m_scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int scrollBar = scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    const QSize frameSize(width + scrollBar + 2 * border, content + 2 * border);

    const QRect frame = placement(frameSize, m_anchor, screen->geometry(), available);
    m_panel->resize(width, content);
    setGeometry(frame.marginsAdded(m_shadowMargins));
    m_scroll->setGeometry(QRect(QPoint(m_shadowMargins.left(), m_shadowMargins.top()), frame.size())
                              .marginsRemoved(QMargins(border, border, border, border)));
}

bool MenuBarWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every change of the panel's content (a start, a stop, a search, a banner) asks its layout
    // again; the window follows at once.
    if (watched == m_panel && event->type() == QEvent::LayoutRequest && isVisible())
        fit();
    return QWidget::eventFilter(watched, event);
}

void MenuBarWindow::showEvent(QShowEvent* event)
{
    // The panel brings itself up to date as it shows, just before this.
    fit();
    QWidget::showEvent(event);
}

void MenuBarWindow::resizeEvent(QResizeEvent* event)
{
    m_shadow = QImage();
    QWidget::resizeEvent(event);
}

void MenuBarWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect()).marginsRemoved(QMarginsF(m_shadowMargins));
    if (!m_shadowMargins.isNull()) {
        const qreal ratio = devicePixelRatioF();
        if (m_shadow.isNull() || m_shadow.devicePixelRatio() != ratio)
            m_shadow = KitPainter::shadow(frame.size(), 0, shadowBlur,
                                          QColor(0, 0, 0, int(std::lround(255 * shadowOpacity))), ratio);
        painter.drawImage(frame.topLeft() + QPointF(-shadowBlur, -shadowBlur + shadowOffset), m_shadow);
    }
    KitPainter::fillShape(painter, frame, 0, Palette::canvasTop().resolved(), Palette::hairlineStrong().resolved());
}

#include "ui/SheetPlacement.h"

#include "ui/ScreenRoom.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

SheetPlacement::SheetPlacement(QWidget* sheet, QWidget* body) : QObject(sheet), m_sheet(sheet), m_body(body)
{
    sheet->installEventFilter(this);
    if (QWidget* parent = sheet->parentWidget()) {
        m_host = parent->window();
        m_host->installEventFilter(this);
    }
}

bool SheetPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sheet) {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            fit();
            break;
        case QEvent::Show:
            m_top.reset();
            if (QWindow* window = m_sheet->windowHandle())
                window->installEventFilter(this);
            // The body may want another size since it was last asked, unheard while nothing
            // showed, and the frame is known now: the sheet is sized afresh before it reaches the
            // screen, not on the next turn of the event loop.
            forgetSizes();
            fit();
            if (QLayout* layout = m_sheet->layout())
                layout->activate();
            centre();
            break;
        case QEvent::Resize:
            // Before it is on the screen nobody has seen it: it is centred at its new size.
            if (m_sheet->windowHandle() && m_sheet->windowHandle()->isExposed())
                keepTop();
            else
                centre();
            break;
        default:
            break;
        }
    } else if (watched == m_sheet->windowHandle() && event->type() == QEvent::Expose) {
        // Framed by the window manager by now: centred again with the real frame.
        if (ScreenRoom::frame(*m_sheet) != m_frame)
            centre();
    } else if (watched == m_host && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The window manager places the window after it shows, perhaps after the sheet did.
        centre();
    }
    return QObject::eventFilter(watched, event);
}

int SheetPlacement::wantedHeight() const
{
    const int wanted = m_body->sizeHint().height();
    const int chrome = m_sheet->sizeHint().height() - std::min(wanted, m_body->maximumHeight());
    const QMargins frame = ScreenRoom::frame(*m_sheet);
    return frame.top() + chrome + wanted + frame.bottom();
}

void SheetPlacement::fit()
{
    // The whole height: a sheet that would pass the bottom moves up before its body scrolls.
    const int excess = wantedHeight() - ScreenRoom::available(*m_sheet).height();
    const int maximum = excess <= 0
                            ? QWIDGETSIZE_MAX
                            : std::max(m_body->sizeHint().height() - excess, m_body->minimumSizeHint().height());
    if (maximum == m_body->maximumHeight())
        return;
    m_body->setMaximumHeight(maximum);
    forgetSizes();
}

void SheetPlacement::forgetSizes()
{
    // Now, not on later turns of the event loop, so that the sheet's size hint, asked next,
    // counts the body as it is.
    for (QWidget* widget = m_body; widget && widget != m_sheet; widget = widget->parentWidget())
        widget->updateGeometry();
}

void SheetPlacement::centre()
{
    if (!m_sheet->isVisible())
        return;
    const QRect available = ScreenRoom::available(*m_sheet);
    const int height = std::min(wantedHeight(), available.height());
    const int top = over().center().y() - (height - 1) / 2;
    m_top = std::clamp(top, available.top(), available.bottom() + 1 - height);
    m_frame = ScreenRoom::frame(*m_sheet);
    fit();
    keepTop();
}

void SheetPlacement::keepTop()
{
    if (!m_sheet->isVisible() || !m_top)
        return;
    const QRect available = ScreenRoom::available(*m_sheet);
    const QMargins frame = ScreenRoom::frame(*m_sheet);
    const QSize size = m_sheet->size().grownBy(frame);
    // Inside the available geometry; a sheet larger than it keeps its top-left corner on screen.
    const int left = std::max(available.left(), std::min(over().center().x() - (size.width() - 1) / 2,
                                                         available.right() + 1 - size.width()));
    const int top = std::max(available.top(), std::min(*m_top, available.bottom() + 1 - size.height()));
    // Until the window manager has framed the sheet, a move places its inside, not its frame.
    const QPoint inside(left + frame.left(), top + frame.top());
    if (inside != m_sheet->geometry().topLeft())
        m_sheet->move(m_sheet->pos() + inside - m_sheet->geometry().topLeft());
}

QRect SheetPlacement::over() const
{
    return m_host && m_host->isVisible() ? m_host->frameGeometry() : ScreenRoom::available(*m_sheet);
}

#include "ui/SheetPlacement.h"

#include "ui/ScreenRoom.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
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
            // The body may want another size since it was last asked, unheard while nothing
            // showed: the sheet is sized afresh before it reaches the screen.
            m_body->updateGeometry();
            fit();
            if (QLayout* layout = m_sheet->layout())
                layout->activate();
            place();
            break;
        case QEvent::Resize:
            place();
            break;
        default:
            break;
        }
    } else if (watched == m_host && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The window manager places the window after it shows, perhaps after the sheet did.
        place();
    }
    return QObject::eventFilter(watched, event);
}

void SheetPlacement::fit()
{
    const int wanted = m_body->sizeHint().height();
    const int chrome = m_sheet->sizeHint().height() - std::min(wanted, m_body->maximumHeight());
    const int room = ScreenRoom::of(*m_sheet).height() - chrome;
    const int maximum = wanted <= room ? QWIDGETSIZE_MAX : std::max(room, m_body->minimumSizeHint().height());
    if (maximum != m_body->maximumHeight())
        m_body->setMaximumHeight(maximum);
}

void SheetPlacement::place()
{
    if (!m_sheet->isVisible())
        return;
    const QRect available = ScreenRoom::available(*m_sheet);
    QRect placed(QPoint(), m_sheet->size().grownBy(ScreenRoom::frame(*m_sheet)));
    placed.moveCenter((m_host && m_host->isVisible() ? m_host->frameGeometry() : available).center());
    // Inside the available geometry; a sheet larger than it keeps its top-left corner on screen.
    placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width())));
    placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height())));
    if (placed.topLeft() != m_sheet->pos())
        m_sheet->move(placed.topLeft());
}

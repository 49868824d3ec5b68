/*
 * Passes the store's changes to a screen's apply callback, holding them while the screen is hidden
 * and delivering them at its next Show event.
 */
#include "common/ScreenChanges.h"

#include "model/ModelContext.h"

#include <QEvent>
#include <QWidget>

ScreenChanges::ScreenChanges(ModelContext& context, QWidget* screen, std::function<void(const ChangeSet&)> apply)
    : QObject(screen), m_cursor(context), m_screen(screen), m_apply(std::move(apply))
{
    connect(&context, &ModelContext::changed, this, &ScreenChanges::changed);
    m_screen->installEventFilter(this);
}

void ScreenChanges::changed()
{
    if (m_screen->isVisible())
        handOver();
    else
        m_waiting = true;
}

void ScreenChanges::handOver()
{
    m_waiting = false;
    // The cursor gathers every change since its last take, so a held hand-over delivers them
    // together; an empty set calls nothing.
    const ChangeSet changes = m_cursor.take();
    if (!changes.isEmpty())
        m_apply(changes);
}

bool ScreenChanges::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && event->type() == QEvent::Show && m_waiting)
        handOver();
    // The filter only watches; every event carries on to the screen.
    return QObject::eventFilter(watched, event);
}

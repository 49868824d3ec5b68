/*
 * One application-wide event filter, created on first use. It clears a window's keyboard-focus
 * mark on any mouse press inside that window.
 */
#include "ui/FocusVisibility.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void FocusVisibility::ensureInstalled()
{
    static FocusVisibility* installed = nullptr;
    // A second call does nothing. A call made before the application object exists installs
    // nothing, and a later call tries again.
    if (installed || !QCoreApplication::instance())
        return;
    // The application object is the filter's parent and owns it.
    installed = new FocusVisibility(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

bool FocusVisibility::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window->testAttribute(Qt::WA_KeyboardFocusChange)) {
            window->setAttribute(Qt::WA_KeyboardFocusChange, false);
            // The ring may be on another widget of the window than the one clicked.
            window->update();
        }
    }
    return QObject::eventFilter(watched, event);
}

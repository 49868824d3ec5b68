/*
 * Applies the stored appearance text to the whole application each time the wrapped widget shows.
 * Once the widget has shown at least once, it also reapplies on every later change of that
 * preference. m_applied records that first show.
 */
#include "ui/AppAppearance.h"

#include "platform/Preferences.h"
#include "ui/Appearance.h"

#include <QEvent>
#include <QWidget>

AppAppearance::AppAppearance(Preferences& preferences, QWidget* content) : QObject(content), m_preferences(preferences)
{
    content->installEventFilter(this);
    connect(&m_preferences, &Preferences::changed, this, [this](PreferenceKey key) {
        // Before the first show, preference changes are ignored; the show itself applies the value
        // stored by then.
        if (m_applied && key == PreferenceKey::appearance)
            applyAppearance(appearance());
    });
}

QString AppAppearance::appearance() const
{
    return m_preferences.stringValue(PreferenceKey::appearance);
}

bool AppAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        m_applied = true;
        applyAppearance(appearance());
    }
    // The filter only observes: the show event is passed on and never consumed.
    return QObject::eventFilter(watched, event);
}

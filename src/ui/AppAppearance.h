#pragma once

#include <QObject>

class Preferences;
class QWidget;

// Makes the application follow the appearance stored under the preference key "appearance":
// applied whenever the wrapped widget shows and, once it has shown, on every change of the text.
// Owned by the widget it wraps.
class AppAppearance : public QObject
{
    Q_OBJECT

public:
    AppAppearance(Preferences& preferences, QWidget* content);

    QString appearance() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Preferences& m_preferences;
    bool m_applied = false;
};

#pragma once

#include <QObject>

class Preferences;
class QWidget;

// Makes the application follow the appearance stored under the preference key "appearance":
// applied when the wrapped widget first shows and again on every change of the stored text.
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

#pragma once

#include <QObject>

// Keeps the keyboard-focus ring to keyboard use, as desktops do: a Tab shows it (Qt marks the
// window), a click in the window hides it again until the next key moves the focus. One for the
// application, installed on first use.
class FocusVisibility : public QObject
{
    Q_OBJECT

public:
    static void ensureInstalled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

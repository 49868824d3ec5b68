#pragma once

#include <QShortcut>

// A keyboard shortcut of a window that works wherever the focus is in that window, also in a
// field that would take the key for its own editing: on X11 desktops text and date fields read
// Ctrl+E as "end of line", and a multi-line field reads Return as a line break (Shift+Return
// still breaks the line there). While a pop-up list, calendar or menu is open, Return and Enter
// are the pop-up's: they commit its choice and nothing else, and no shortcut of the window sees
// them.
class WindowShortcut : public QShortcut
{
    Q_OBJECT

public:
    WindowShortcut(const QKeySequence& keys, QWidget* parent);
    ~WindowShortcut() override;

    // Whether the shortcut takes `keys` pressed with the focus in `window`.
    bool takes(const QKeySequence& keys, const QWidget* window) const;

protected:
    bool event(QEvent* event) override;
};

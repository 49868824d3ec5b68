#include "ui/WindowShortcut.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>

namespace {

QSet<const WindowShortcut*>& shortcuts()
{
    static QSet<const WindowShortcut*> all;
    return all;
}

// The ShortcutOverride event of the key press under way, and whether that press is Return or
// Enter in an open pop-up.
const QEvent* pressUnderWay = nullptr;
bool popupKey = false;

// Decides who gets a key before the focused widget can claim it (a widget that accepts the
// ShortcutOverride event keeps the key from every shortcut).
class KeyRouter : public QObject
{
public:
    static void ensureInstalled()
    {
        static KeyRouter* installed = nullptr;
        if (installed || !QCoreApplication::instance())
            return;
        installed = new KeyRouter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(installed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            pressUnderWay = nullptr;
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // The event travels up from the focused widget; a combo box's list commits its row and
        // closes on its way, then leaves the key to the shortcuts of the window below. What was
        // open when the press began decides.
        if (event != pressUnderWay) {
            pressUnderWay = event;
            popupKey =
                QApplication::activePopupWidget() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        }
        if (popupKey || !watched->isWidgetType())
            return false;
        // Matched as the shortcut map matches: the keypad's Enter is Enter.
        const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        for (const WindowShortcut* shortcut : shortcuts()) {
            if (shortcut->takes(pressed, window)) {
                // Not claimed: the shortcut map gets the key.
                key->ignore();
                return true;
            }
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace

WindowShortcut::WindowShortcut(const QKeySequence& keys, QWidget* parent) : QShortcut(keys, parent)
{
    KeyRouter::ensureInstalled();
    shortcuts().insert(this);
}

WindowShortcut::~WindowShortcut()
{
    shortcuts().remove(this);
}

bool WindowShortcut::event(QEvent* event)
{
    // The pop-up had the key; it was no press of this shortcut.
    if (event->type() == QEvent::Shortcut && popupKey)
        return true;
    return QShortcut::event(event);
}

bool WindowShortcut::takes(const QKeySequence& keys, const QWidget* window) const
{
    const auto* owner = static_cast<const QWidget*>(parent());
    return isEnabled() && context() == Qt::WindowShortcut && owner->window() == window && owner->isVisible() &&
           owner->isEnabled() && this->keys().contains(keys);
}

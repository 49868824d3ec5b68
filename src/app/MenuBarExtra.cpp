#include "app/MenuBarExtra.h"

#include "app/MenuBarWindow.h"
#include "menubar/MenuBarLabel.h"
#include "menubar/MenuBarPanel.h"
#include "ui/Appearance.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// A click on the tray item while the popup is open first closes the popup (a click outside it);
// the same click must not open it again.
constexpr qint64 reopenGuardMs = 300;
// Trays ask for anything from 16 to 64 pixels, more on dense screens; the nearest is scaled.
constexpr int iconSizes[] = {16, 22, 24, 32, 44, 48, 64, 96, 128};

} // namespace

MenuBarExtra::MenuBarExtra(const ScreenEnvironment& environment, QObject* parent)
    : QObject(parent),
      m_environment(environment),
      m_label(new MenuBarLabel(environment.timer, environment.preferences, this)),
      m_menu(std::make_unique<QMenu>())
{
    buildMenu();
    connect(m_label, &MenuBarLabel::changed, this, &MenuBarExtra::followLabel);
    // The tray belongs to the desktop: its icon follows the desktop's scheme, not the program's.
    connect(&Appearance::shared(), &Appearance::desktopChanged, this, &MenuBarExtra::followLabel);
    if (isAvailable()) {
        m_tray = new QSystemTrayIcon(this);
        m_tray->setContextMenu(m_menu.get());
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                togglePanel();
        });
    }
    followLabel();
    if (m_tray)
        m_tray->show();
}

MenuBarExtra::~MenuBarExtra()
{
    // The window hides while it is destroyed, when it is a MenuBarWindow no longer: that event
    // must not reach eventFilter, which looks at it through a pointer of that type.
    if (m_window)
        m_window->removeEventFilter(this);
    delete m_window;
}

bool MenuBarExtra::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QIcon MenuBarExtra::symbolIcon(const QString& symbol, bool darkTray)
{
    const QColor color = Palette::ink().resolve(darkTray);
    QIcon icon;
    for (int size : iconSizes)
        icon.addPixmap(Symbols::pixmap(symbol, color, size));
    return icon;
}

void MenuBarExtra::followLabel()
{
    // The label changes every minute while a timer runs; its symbol only at a start or a stop.
    const QString symbol = m_label->symbolName();
    const bool dark = Appearance::shared().desktopIsDark();
    const bool newIcon = m_icon.isNull() || symbol != m_iconSymbol || dark != m_iconDark;
    if (newIcon) {
        m_icon = symbolIcon(symbol, dark);
        m_iconSymbol = symbol;
        m_iconDark = dark;
    }
    if (!m_tray)
        return;
    if (newIcon)
        m_tray->setIcon(m_icon);
    const QString text = m_label->text();
    m_tray->setToolTip(text.isEmpty() ? QStringLiteral("Pellwick") : text);
}

void MenuBarExtra::buildMenu()
{
    connect(m_menu->addAction(QStringLiteral("Open Pellwick")), &QAction::triggered, this, [this] {
        if (m_environment.openMainWindow)
            m_environment.openMainWindow();
    });
    QAction* settings = m_menu->addAction(QStringLiteral("Settings\u2026"));
    settings->setEnabled(bool(m_environment.openSettings));
    connect(settings, &QAction::triggered, this, [this] { m_environment.openSettings(); });
    m_menu->addSeparator();
    // Quitting leaves a running entry open in the store; it goes on at the next launch.
    connect(m_menu->addAction(QStringLiteral("Quit Pellwick")), &QAction::triggered, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
}

MenuBarWindow* MenuBarExtra::panelWindow()
{
    if (!m_window) {
        auto* panel = new MenuBarPanel(m_environment.timer, m_environment.preferences, m_environment.calendar);
        m_window = new MenuBarWindow(panel);
        connect(panel, &MenuBarPanel::openMainWindowRequested, this, [this] {
            m_window->hide();
            if (m_environment.openMainWindow)
                m_environment.openMainWindow();
        });
        connect(panel, &MenuBarPanel::openSettingsRequested, this, [this] {
            m_window->hide();
            if (m_environment.openSettings)
                m_environment.openSettings();
        });
        m_window->installEventFilter(this);
    }
    return m_window;
}

MenuBarPanel* MenuBarExtra::panel() const
{
    return m_window ? m_window->panel() : nullptr;
}

void MenuBarExtra::togglePanel()
{
    MenuBarWindow* window = panelWindow();
    if (window->isVisible()) {
        window->hide();
        return;
    }
    if (m_sinceClosed.isValid() && m_sinceClosed.elapsed() < reopenGuardMs)
        return;
    // Beside the tray item where the tray tells its place, else at the pointer.
    const QRect item = m_tray ? m_tray->geometry() : QRect();
    window->open(item.isValid() ? item : QRect(QCursor::pos(), QSize(1, 1)));
}

bool MenuBarExtra::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Hide)
        m_sinceClosed.start();
    return QObject::eventFilter(watched, event);
}

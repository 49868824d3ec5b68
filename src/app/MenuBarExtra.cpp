#include "app/MenuBarExtra.h"

#include "app/MenuBarWindow.h"
#include "menubar/MenuBarLabel.h"
#include "menubar/MenuBarPanel.h"
#include "model/TimerService.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {

// A click on the tray item while the popup is open first closes the popup (a click outside it);
// the same click must not open it again.
constexpr qint64 reopenGuardMs = 300;
// Trays ask for anything from 16 to 64 pixels, more on dense screens; the nearest is scaled.
constexpr int iconSizes[] = {16, 22, 24, 32, 44, 48, 64, 96, 128};
// The white symbol's share of the disc.
constexpr double glyphFraction = 0.68;

} // namespace

MenuBarExtra::MenuBarExtra(const ScreenEnvironment& environment, QObject* parent)
    : QObject(parent),
      m_environment(environment),
      m_label(new MenuBarLabel(environment.timer, environment.preferences, this)),
      m_menu(std::make_unique<QMenu>())
{
    buildMenu();
    connect(m_label, &MenuBarLabel::changed, this, &MenuBarExtra::followLabel);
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

QColor MenuBarExtra::markColor(bool running)
{
    // Both lie between the luminances that keep 3:1 against a light grey panel (#DCDAD5) and a
    // dark one (#202020).
    return running ? Palette::crimson().first() : Palette::violet().darker(111);
}

QIcon MenuBarExtra::markIcon(const QString& symbol, const QColor& disc)
{
    QIcon icon;
    for (int size : iconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(QRectF(0, 0, size, size));
        const double glyph = size * glyphFraction;
        Symbols::paint(painter, QRectF((size - glyph) / 2, (size - glyph) / 2, glyph, glyph), symbol, Qt::white,
                       Typography::Weight::bold);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void MenuBarExtra::followLabel()
{
    // The label changes every minute while a timer runs; its symbol and colour only at a start or a stop.
    const QString symbol = m_label->symbolName();
    const bool running = bool(m_environment.timer.running());
    const bool newIcon = m_icon.isNull() || symbol != m_iconSymbol || running != m_iconRunning;
    if (newIcon) {
        m_icon = markIcon(symbol, markColor(running));
        m_iconSymbol = symbol;
        m_iconRunning = running;
    }
    if (!m_tray)
        return;
    if (newIcon)
        m_tray->setIcon(m_icon);
    m_tray->setToolTip(m_label->toolTip());
}

void MenuBarExtra::buildMenu()
{
    connect(m_menu->addAction(QStringLiteral("Open Pellwick")), &QAction::triggered, this, [this] {
        if (m_environment.openMainWindow)
            m_environment.openMainWindow();
    });
    QAction* settings = m_menu->addAction(QStringLiteral("Settings\u2026"));
    settings->setEnabled(bool(m_environment.openSettings));
    connect(settings, &QAction::triggered, this, [this] { m_environment.openSettings(SettingsTab::lastShown); });
    m_menu->addSeparator();
    // Quitting leaves a running entry open in the store; it goes on at the next launch.
    connect(m_menu->addAction(QStringLiteral("Quit Pellwick")), &QAction::triggered, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
}

MenuBarWindow* MenuBarExtra::panelWindow()
{
    if (!m_window) {
        auto* panel = new MenuBarPanel(m_environment);
        m_window = new MenuBarWindow(panel);
        connect(panel, &MenuBarPanel::openMainWindowRequested, this, [this] {
            m_window->hide();
            if (m_environment.openMainWindow)
                m_environment.openMainWindow();
        });
        connect(panel, &MenuBarPanel::openSettingsRequested, this, [this] {
            m_window->hide();
            if (m_environment.openSettings)
                m_environment.openSettings(SettingsTab::lastShown);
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

#include "app/MenuBarExtra.h"

#include "menubar/MenuBarLabel.h"
#include "menubar/MenuBarPanel.h"
#include "ui/AppBackground.h"
#include "ui/Symbols.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace {
// A click on the tray item while the popup is open first closes the popup (a click outside it);
// the same click must not open it again.
constexpr qint64 reopenGuardMs = 300;
} // namespace

MenuBarExtra::MenuBarExtra(const ScreenEnvironment& environment, QObject* parent)
    : QObject(parent), m_environment(environment), m_label(new MenuBarLabel(environment.timer, environment.preferences, this))
{
    if (!isAvailable())
        return;
    m_tray = new QSystemTrayIcon(this);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePanel();
    });
    connect(m_label, &MenuBarLabel::changed, this, &MenuBarExtra::followLabel);
    followLabel();
    m_tray->show();
}

MenuBarExtra::~MenuBarExtra()
{
    delete m_window;
}

bool MenuBarExtra::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void MenuBarExtra::followLabel()
{
    m_tray->setIcon(Symbols::icon(m_label->symbolName()));
    const QString text = m_label->text();
    m_tray->setToolTip(text.isEmpty() ? QStringLiteral("Pellwick") : text);
}

QWidget* MenuBarExtra::panelWindow()
{
    if (!m_window) {
        m_window = new AppBackground;
        m_window->setObjectName(QStringLiteral("MenuBarPanelWindow"));
        m_window->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        m_window->setWindowTitle(QStringLiteral("Pellwick"));
        auto* layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_panel = new MenuBarPanel(m_environment.timer, m_environment.preferences, m_environment.calendar());
        layout->addWidget(m_panel);
        connect(m_panel, &MenuBarPanel::openMainWindowRequested, this, [this] {
            m_window->hide();
            if (m_environment.openMainWindow)
                m_environment.openMainWindow();
        });
        connect(m_panel, &MenuBarPanel::openSettingsRequested, this, [this] {
            m_window->hide();
            if (m_environment.openSettings)
                m_environment.openSettings();
        });
        m_window->installEventFilter(this);
    }
    return m_window;
}

void MenuBarExtra::togglePanel()
{
    QWidget* window = panelWindow();
    if (window->isVisible()) {
        window->hide();
        return;
    }
    if (m_sinceClosed.isValid() && m_sinceClosed.elapsed() < reopenGuardMs)
        return;
    window->adjustSize();
    placePanel();
    window->show();
    window->raise();
    window->activateWindow();
}

bool MenuBarExtra::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Hide)
        m_sinceClosed.start();
    return QObject::eventFilter(watched, event);
}

void MenuBarExtra::placePanel()
{
    // Under (or over) the tray item where the tray tells its place, else at the pointer.
    const QRect item = m_tray ? m_tray->geometry() : QRect();
    const QPoint anchor = item.isValid() ? item.center() : QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QSize size = m_window->size();
    int x = anchor.x() - size.width() / 2;
    int y = anchor.y() < available.center().y() ? (item.isValid() ? item.bottom() : anchor.y()) + 4
                                                : (item.isValid() ? item.top() : anchor.y()) - size.height() - 4;
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() - size.width()));
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() - size.height()));
    m_window->move(x, y);
}

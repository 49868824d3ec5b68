#include "app/Updater.h"

#include "app/LaunchOptions.h"

#include <QApplication>
#include <QWidget>

namespace {

Updater* sharedUpdater = nullptr;

// The window to bring in front of other programs' windows: the program's window the user is in
// or, while the program is in the background, its main window.
QWidget* frontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String("main"))
            return window;
    }
    return nullptr;
}

} // namespace

Updater::Updater(const QString& feedURL, const LaunchOptions& options, QObject* parent)
    : QObject(parent),
      m_isEnabled(!feedURL.isEmpty() && !options.isTestRun() && !options.isDemo()),
      m_controller(feedURL, m_isEnabled),
      m_installsAutomatically(m_isEnabled && m_controller.automaticallyDownloadsUpdates())
{
    sharedUpdater = this;
}

Updater::~Updater()
{
    if (sharedUpdater == this)
        sharedUpdater = nullptr;
}

Updater* Updater::shared()
{
    return sharedUpdater;
}

void Updater::setInstallsAutomatically(bool value)
{
    if (value != m_installsAutomatically) {
        m_installsAutomatically = value;
        Q_EMIT installsAutomaticallyChanged();
    }
    if (m_isEnabled && m_controller.automaticallyDownloadsUpdates() != m_installsAutomatically)
        m_controller.setAutomaticallyDownloadsUpdates(m_installsAutomatically);
}

void Updater::checkForUpdates()
{
    if (!m_isEnabled)
        return;
    // The program comes to the front first: what the check tells then shows over it, not behind
    // another program.
    if (QWidget* window = frontWindow()) {
        window->raise();
        window->activateWindow();
    }
    m_controller.checkForUpdates();
}

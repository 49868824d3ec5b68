#include "app/Updater.h"

#include "app/LaunchOptions.h"

namespace {
Updater* sharedUpdater = nullptr;
}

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
    m_controller.checkForUpdates();
}

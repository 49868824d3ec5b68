#pragma once

#include "app/UpdateController.h"

#include <QObject>

class LaunchOptions;

// The program's update service. Whether updates are enabled is decided once, at creation: only
// with a feed address, outside test runs and outside sample-data mode. It mirrors the update
// machinery's automatic-download setting for the settings window.
class Updater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool installsAutomatically READ installsAutomatically WRITE setInstallsAutomatically NOTIFY
                   installsAutomaticallyChanged)

public:
    Updater(const QString& feedURL, const LaunchOptions& options, QObject* parent = nullptr);
    ~Updater() override;

    // The service the start-up made.
    static Updater* shared();

    bool isEnabled() const { return m_isEnabled; }
    bool installsAutomatically() const { return m_installsAutomatically; }
    // Writes the machinery's setting only while enabled and only when it differs.
    void setInstallsAutomatically(bool value);
    // While enabled: brings the program to the front, then checks the feed.
    void checkForUpdates();

    UpdateController& controller() { return m_controller; }

Q_SIGNALS:
    void installsAutomaticallyChanged();

private:
    bool m_isEnabled;
    UpdateController m_controller;
    bool m_installsAutomatically;
};

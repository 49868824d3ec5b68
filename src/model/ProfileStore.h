#pragma once

#include "model/BusinessProfile.h"

#include <QObject>

class Preferences;

// The one observable holder of the business profile. Assigning a different profile writes it to
// the user defaults at once; assigning an equal one neither notifies nor writes.
class ProfileStore : public QObject
{
    Q_OBJECT

public:
    // Loads the profile stored in `defaults`, which must outlive the store.
    explicit ProfileStore(Preferences& defaults, QObject* parent = nullptr);

    const BusinessProfile& profile() const { return m_profile; }
    void setProfile(const BusinessProfile& profile);
    Preferences& defaults() const { return m_defaults; }

Q_SIGNALS:
    void profileChanged();

private:
    Preferences& m_defaults;
    BusinessProfile m_profile;
};

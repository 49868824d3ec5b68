#include "model/ProfileStore.h"

ProfileStore::ProfileStore(Preferences& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_profile(loadBusinessProfile(defaults))
{
}

void ProfileStore::setProfile(const BusinessProfile& profile)
{
    if (profile == m_profile)
        return;
    m_profile = profile;
    saveBusinessProfile(m_profile, m_defaults);
    Q_EMIT profileChanged();
}

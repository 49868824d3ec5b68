/*
 * Edits the profile by copy, change and assign, so the store sees one whole new value.
 */
#include "app/ProfileEdit.h"

#include "model/ProfileStore.h"

void editProfile(ProfileStore& profiles, const std::function<void(BusinessProfile&)>& change)
{
    BusinessProfile profile = profiles.profile();
    change(profile);
    profiles.setProfile(profile);
}

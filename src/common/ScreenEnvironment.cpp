#include "common/ScreenEnvironment.h"

#include "platform/Preferences.h"

void ScreenEnvironment::navigate(SidebarItem item) const
{
    // Navigating is one preference write of the item's raw value.
    preferences.setValue(PreferenceKey::mainSection, rawValue(item));
}

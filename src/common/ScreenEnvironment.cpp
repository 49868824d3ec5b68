#include "common/ScreenEnvironment.h"

#include "platform/Preferences.h"

void ScreenEnvironment::navigate(SidebarItem item) const
{
    preferences.setValue(QString::fromLatin1(Preferences::Key::mainSection), rawValue(item));
}

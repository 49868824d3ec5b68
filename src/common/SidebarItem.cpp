/*
 * Turns stored section text into a sidebar section, falling back to the timesheet, and names the
 * symbol each section's row shows.
 */
#include "common/SidebarItem.h"

SidebarItem sidebarItemOrTimesheet(const QString& raw)
{
    return fromRawValue<SidebarItem>(raw).value_or(SidebarItem::timesheet);
}

QString symbolName(SidebarItem item)
{
    switch (item) {
    case SidebarItem::clients:
        return QStringLiteral("person.2.fill");
    case SidebarItem::projects:
        return QStringLiteral("folder.fill");
    case SidebarItem::invoices:
        return QStringLiteral("doc.text.fill");
    case SidebarItem::timesheet:
        break;
    }
    // Reached by the timesheet case, since the other named cases return.
    return QStringLiteral("clock.fill");
}

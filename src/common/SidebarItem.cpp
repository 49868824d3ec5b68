#include "common/SidebarItem.h"

#include <array>

namespace {

struct ItemInfo
{
    SidebarItem item;
    const char* raw;
    const char* symbol;
};

constexpr std::array<ItemInfo, 4> items{{
    {SidebarItem::timesheet, "Timesheet", "clock.fill"},
    {SidebarItem::clients, "Clients", "person.2.fill"},
    {SidebarItem::projects, "Projects", "folder.fill"},
    {SidebarItem::invoices, "Invoices", "doc.text.fill"},
}};

const ItemInfo& info(SidebarItem item)
{
    return items[static_cast<size_t>(item)];
}

} // namespace

QString rawValue(SidebarItem item)
{
    return QString::fromLatin1(info(item).raw);
}

std::optional<SidebarItem> sidebarItemFromRaw(const QString& raw)
{
    for (const ItemInfo& entry : items) {
        if (raw == QLatin1String(entry.raw))
            return entry.item;
    }
    return std::nullopt;
}

SidebarItem sidebarItemOrTimesheet(const QString& raw)
{
    return sidebarItemFromRaw(raw).value_or(SidebarItem::timesheet);
}

QString symbolName(SidebarItem item)
{
    return QString::fromLatin1(info(item).symbol);
}

QList<SidebarItem> allSidebarItems()
{
    QList<SidebarItem> all;
    for (const ItemInfo& entry : items)
        all.append(entry.item);
    return all;
}

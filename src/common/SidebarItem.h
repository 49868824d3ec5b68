#pragma once

#include "model/TextBackedEnum.h"

// The main window's sections, in the order the sidebar and the Go menu list them, stored by their
// text under "mainSection"; the text is also the row's title.
enum class SidebarItem { timesheet, clients, projects, invoices };

template <>
struct TextBackedEnum<SidebarItem>
{
    static constexpr auto cases = std::to_array<TextCase<SidebarItem>>({
        {SidebarItem::timesheet, u"Timesheet"},
        {SidebarItem::clients, u"Clients"},
        {SidebarItem::projects, u"Projects"},
        {SidebarItem::invoices, u"Invoices"},
    });
};

// The stored text as a section; any unknown text shows the timesheet.
SidebarItem sidebarItemOrTimesheet(const QString& raw);
// The row's symbol name.
QString symbolName(SidebarItem item);

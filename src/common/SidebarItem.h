#pragma once

#include <QList>
#include <QString>
#include <optional>

// The main window's sections, stored by their text under "mainSection".
enum class SidebarItem { timesheet, clients, projects, invoices };

// "Timesheet", "Clients", "Projects", "Invoices": stored and shown.
QString rawValue(SidebarItem item);
// Exactly one of the four texts (case matters); anything else makes no item.
std::optional<SidebarItem> sidebarItemFromRaw(const QString& raw);
// The stored text as a section; any unknown text shows the timesheet.
SidebarItem sidebarItemOrTimesheet(const QString& raw);
// The row's symbol name.
QString symbolName(SidebarItem item);
// Table order: timesheet, clients, projects, invoices.
QList<SidebarItem> allSidebarItems();

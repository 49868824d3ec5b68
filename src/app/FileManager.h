#pragma once

#include <QString>

// Showing files to the user in the desktop's file manager.
namespace FileManager {
// Opens a file-manager window with `path` selected (org.freedesktop.FileManager1 on the session
// bus); without one, opens the folder itself.
void showItem(const QString& path);
} // namespace FileManager

#pragma once

#include <QString>

// Where Pellwick keeps its files: ~/.local/share/Pellwick and the folders below it.
namespace AppPaths {
// The application's data folder (not created here).
QString dataFolder();
// dataFolder() + "/" + name, with the folder and its parents created on demand.
QString ensureSubfolder(const QString& name);
} // namespace AppPaths

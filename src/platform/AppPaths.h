#pragma once

#include <QString>

// Where Pellwick keeps its files: ~/.local/share/Pellwick and the folders below it.
namespace AppPaths {
// The application's data folder (not created here).
QString dataFolder();
// Puts the data folder at `folder` for the rest of the run (the sample-data mode's throwaway
// folder); empty goes back to the standard one. Set before any other thread asks.
void setDataFolder(const QString& folder);
// dataFolder() + "/" + name, with the folder and its parents created on demand.
QString ensureSubfolder(const QString& name);
} // namespace AppPaths

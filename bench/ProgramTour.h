#pragma once

#include <QStringList>

// The child side of the program table: the whole program on a library with a large sent invoice
// and a large unbilled project (LibraryGenerator's optional parts), its clock set just after the
// library's newest entry, driven as a user would through every section, the timesheet's ranges,
// tray clicks in each state, the invoice pane, deletions, a backup export and the quit. Each
// step runs under a StallMeter until it has settled and prints one line:
// "row<TAB>label<TAB>longest gap ms<TAB>its CPU ms<TAB>first burst CPU ms<TAB>busy CPU ms".
// Single figures print as "value<TAB>label<TAB>number"; "quitting" and, at exit, "exited" give
// the process's processor time in milliseconds around the quit. A second run restores the
// backup the first wrote into an empty library, shows the large invoice, writes a backup and
// gives its memory after that use.
class ProgramTour
{
public:
    static constexpr const char* tourArgument = "--program-tour";
    static constexpr const char* restoreArgument = "--program-restore";
    // Tray clicks per state: each round starts, switches, stops, continues and stops again.
    static constexpr int clickRounds = 3;

    // Arguments after the program's name: the flag, the library's entries, where to write the
    // backup (tour) or the flag and the backup to restore (restore). Returns the exit code.
    static int runChild(const QStringList& arguments);
};

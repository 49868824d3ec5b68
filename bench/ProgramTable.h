#pragma once

#include <QStringList>

// The program table: the whole program on libraries of 100,000 and 1,000,000 entries, each with
// a sent invoice of a fifth of its entries (the newest) and an unbilled project of a twentieth,
// toured by ProgramTour in child processes. Prints one table of the longest stall of the UI
// thread and the main thread's processor time for every step, medians of every sample; then
// the single figures (start-up, memory, quit). Not pass/fail: the goals are a 16 ms frame, 2 ms
// per click and 250 MB.
class ProgramTable
{
public:
    static constexpr const char* argument = "--program-table";

    // Arguments after the flag: "--sizes 100000,1000000" and "--repeat N" (tours per size, 1 by
    // default). Returns the exit code.
    static int run(const QStringList& arguments);
};

#pragma once

#include <QString>

// The whole program on a library file, run in a child process of its own so that its peak memory
// and its time to the main window are its own: start-up to the painted main window, the tray
// panel opened, one automatic snapshot while a 1 ms timer measures the longest stall of the main
// thread. The child prints one line per figure; the benchmark in the parent reads them.
class ProgramRun
{
public:
    struct Figures
    {
        // Process start to the painted main window, as the parent saw it.
        double mainWindowMs = 0;
        // The child's processor time until then (the wall time suffers when the machine is busy).
        double mainWindowCpuMs = 0;
        double snapshotMs = 0;
        // The longest the main thread did not run its events during the snapshot: wall time, and
        // the main thread's own processor time in that gap.
        double longestStallMs = 0;
        double longestStallCpuMs = 0;
        // The longest gap in a second without a snapshot, for comparison.
        double idleStallMs = 0;
        // Peak resident memory before and after the snapshot.
        double peakMB = 0;
        double peakAfterSnapshotMB = 0;
    };

    static constexpr const char* argument = "--program-run";
    // The child alone, ending at the painted main window: for counting start-up under perf stat.
    static constexpr const char* startArgument = "--program-start";

    // Parent side: runs the child on a copy of `library`.
    static Figures measure(const QString& library);
    // Child side: the program on the library in this process's data folder; returns the exit code.
    static int runChild(bool startOnly = false);
};

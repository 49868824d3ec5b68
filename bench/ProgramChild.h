#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class PellwickApp;

// The whole program in a child process of this executable, so that its memory, its start-up and
// its quit are its own: the parent side gives it a private home holding a copy of a library and
// reads the lines it prints; the child side starts the program there as a user who has seen the
// welcome pages.
class ProgramChild
{
public:
    // A home with a copy of `library`, or with none (the program makes an empty one).
    explicit ProgramChild(const QString& library = QString());

    // Runs this executable with `arguments` in the home and hands `line` each line it prints,
    // with the milliseconds since the start; returns once it has ended.
    void run(const QStringList& arguments, const std::function<void(const QByteArray& line, double ms)>& line);
    // When the child ended, in milliseconds since its start.
    double endedMs() const { return m_endedMs; }

    // Child side: the program started on the library in this process's data folder, its main
    // window shown and painted.
    static std::unique_ptr<PellwickApp> startProgram();
    // Prints one figure as a line "name value" for the parent.
    static void report(const char* name, double value);
    // The process's peak and current resident memory.
    static double peakResidentMB();
    static double residentMB();

private:
    QTemporaryDir m_home;
    double m_endedMs = 0;
};

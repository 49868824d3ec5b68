#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

// The command line as a Linux program reads it: --help and --version are answered and end the
// program, an unknown option or a stray argument is refused. "-demo" is taken as LaunchOptions
// reads it (whole, anywhere); Qt's own options (-platform, -style, ...) are taken out by
// QApplication before the arguments come here.
class CommandLine
{
public:
    // `arguments` as the process got them, program name first.
    explicit CommandLine(const QStringList& arguments);
    static QStringList arguments(int argc, char* argv[]);

    // Help or the version asked for: answer() says it.
    bool answersItself() const;
    // Arguments the program does not take.
    bool isRefused() const { return !m_error.isEmpty(); }
    // Prints the help, the version or why the arguments are refused; the exit code.
    int answer() const;

    QString helpText() const;
    // "Pellwick 1.0": the name and the version of the build.
    static QString versionText();

private:
    QString m_programName;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QString m_error;
};

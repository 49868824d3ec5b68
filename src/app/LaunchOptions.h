#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// What a launch was asked for: the launch arguments and the environment the start-up reads.
class LaunchOptions
{
public:
    // `arguments` as the process got them, program name first.
    LaunchOptions(QStringList arguments, QProcessEnvironment environment);
    // This process's arguments and environment.
    static LaunchOptions current();

    // "-demo" given as a whole argument: sample data in memory.
    bool isDemo() const;
    static QString demoArgument() { return QStringLiteral("-demo"); }
    // "PELLWICK_TEST_RUN" present in the environment, whatever its value: a test drives the program.
    bool isTestRun() const;

    QStringList arguments() const { return m_arguments; }
    QProcessEnvironment environment() const { return m_environment; }

private:
    QStringList m_arguments;
    QProcessEnvironment m_environment;
};

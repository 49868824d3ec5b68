/*
 * Wraps arguments and environment, taken from this process or passed in, and reads the demo flag
 * and the test-run variable from them.
 */
#include "app/LaunchOptions.h"

#include <QCoreApplication>

LaunchOptions::LaunchOptions(QStringList arguments, QProcessEnvironment environment)
    : m_arguments(std::move(arguments)), m_environment(std::move(environment))
{
}

LaunchOptions LaunchOptions::current()
{
    return LaunchOptions(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
}

bool LaunchOptions::isDemo() const
{
    // Searching from index 1 skips the program name.
    return m_arguments.indexOf(demoArgument(), 1) >= 1;
}

bool LaunchOptions::isTestRun() const
{
    return m_environment.contains(QStringLiteral("PELLWICK_TEST_RUN"));
}

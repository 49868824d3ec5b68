/*
 * Parses the process arguments once, at construction, into help, version or a refusal message,
 * which answer prints. "-demo" is taken out before the parser sees the list, so it passes wherever
 * it stands, while an unknown option or any other positional argument sets m_error.
 */
#include "app/CommandLine.h"

#include "BuildInfo.h"
#include "app/LaunchOptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

CommandLine::CommandLine(const QStringList& arguments)
    : m_programName(arguments.isEmpty() ? QStringLiteral("pellwick") : QFileInfo(arguments.first()).fileName()),
      m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help.")),
      m_version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Displays version information."))
{
    // "-help" and "-version" read as words, the way "-demo" does.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setApplicationDescription(QStringLiteral("Tracks time for clients and turns it into invoices."));
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    m_parser.addPositionalArgument(LaunchOptions::demoArgument(),
                                   QStringLiteral("Starts on a sample library in memory; your library and settings "
                                                  "stay untouched."),
                                   QStringLiteral("[-demo]"));
    // "-demo" is no option of the parser's: it counts only as a whole argument.
    QStringList rest = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) != LaunchOptions::demoArgument())
            rest << arguments.at(i);
    }
    if (!m_parser.parse(rest))
        m_error = m_parser.errorText();
    else if (!m_parser.positionalArguments().isEmpty())
        m_error = QStringLiteral("Unexpected argument '%1'.").arg(m_parser.positionalArguments().first());
}

QStringList CommandLine::arguments(int argc, char* argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

bool CommandLine::answersItself() const
{
    return m_parser.isSet(m_help) || m_parser.isSet(m_version);
}

int CommandLine::answer() const
{
    // Help comes before version and both before a refusal; refused arguments give exit code 2,
    // everything else 0.
    if (m_parser.isSet(m_help)) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        std::fputs(qPrintable(versionText() + u'\n'), stdout);
        return 0;
    }
    if (isRefused()) {
        std::fputs(qPrintable(
                       QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(m_programName, m_error)),
                   stderr);
        return 2;
    }
    return 0;
}

QString CommandLine::helpText() const
{
    QString text = m_parser.helpText();
    // Without an application object the parser knows no program name.
    text.replace(QStringLiteral("<executable_name>"), m_programName);
    return text;
}

QString CommandLine::versionText()
{
    return QStringLiteral("Pellwick ") + QString::fromUtf8(BuildInfo::shortVersion);
}

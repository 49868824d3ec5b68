#pragma once

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

// The poppler command-line tools, for tests that check real PDF files.
namespace PopplerTools {

// Output of one tool; empty (with a warning) when the tool fails.
inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (from 1).
inline QString pageText(const QString& pdf, int page)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), pdf, QStringLiteral("-")});
}

// "612 x 792" for every page.
inline QStringList pageSizes(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("1000"), pdf});
    QStringList sizes;
    static const QRegularExpression line(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+ x [\\d.]+) pts"));
    for (auto it = line.globalMatch(info); it.hasNext();)
        sizes.append(it.next().captured(1));
    return sizes;
}

} // namespace PopplerTools

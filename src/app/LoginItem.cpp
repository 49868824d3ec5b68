#include "app/LoginItem.h"

#include "BuildInfo.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The string escaping of desktop entries: `\` doubled.
QString escapedString(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    return escaped;
}

// The Exec key's quoting: the path in double quotes with `"`, `` ` ``, `$` and `\` escaped, then
// the string escaping and `%` doubled for field codes.
QString quotedExec(const QString& path)
{
    QString quoted;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = escapedString(u'"' + quoted + u'"');
    quoted.replace(u'%', QStringLiteral("%%"));
    return quoted;
}

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The lines of an entry of at most 64 KiB, trimmed, without empty ones; none when it cannot be read.
std::optional<QList<QByteArray>> entryLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QByteArray> lines;
    for (const QByteArray& line : file.read(64 * 1024).split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

bool isHidden(const QList<QByteArray>& lines)
{
    // Desktop environments turn an entry off by adding Hidden=true.
    return lines.contains("Hidden=true");
}

// Whether the lines are those of the entry earlier versions wrote: fixed keys around the program's
// Exec line, and perhaps the desktop's Hidden line.
bool isEarlierEntry(const QList<QByteArray>& lines)
{
    QList<QByteArray> fixed;
    bool exec = false;
    for (const QByteArray& line : lines) {
        if (line.startsWith("Exec="))
            exec = true;
        else if (!line.startsWith("Hidden="))
            fixed.append(line);
    }
    return exec && fixed == QList<QByteArray>{"[Desktop Entry]", "Type=Application", "Name=Pellwick", "Terminal=false",
                                              "X-GNOME-Autostart-enabled=true"};
}

} // namespace

LoginItem::LoginItem(QString filePath, QString executable)
    : m_filePath(std::move(filePath)), m_executable(std::move(executable))
{
}

LoginItem LoginItem::standard()
{
    return LoginItem(standardFilePath(), executableToStart(QCoreApplication::applicationFilePath(),
                                                           QString::fromUtf8(BuildInfo::installedExecutable)));
}

QString LoginItem::executableToStart(const QString& running, const QString& installed)
{
    const QFileInfo info(installed);
    return !installed.isEmpty() && info.isFile() && info.isExecutable() ? installed : running;
}

QString LoginItem::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           QString::fromUtf8(BuildInfo::applicationId) + QStringLiteral(".desktop");
}

QString LoginItem::earlierFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/pellwick.desktop");
}

bool LoginItem::isEnabled() const
{
    const std::optional<QList<QByteArray>> lines = entryLines(m_filePath);
    return lines && !isHidden(*lines);
}

std::optional<QString> LoginItem::registerItem() const
{
    // A line break in the path would end the Exec line and start a key of its own.
    if (m_executable.isEmpty() || hasControlCharacter(m_executable))
        return QStringLiteral("The program's location cannot be started at login.");
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder %1 couldn't be created.").arg(folder);
    // TryExec keeps a program that was removed from being started at login.
    const QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Pellwick\n"
                       "Comment=Track time for clients and turn it into invoices\n"
                       "Icon=%1\n"
                       "TryExec=%2\n"
                       "Exec=%3\n"
                       "Terminal=false\n"
                       "X-GNOME-Autostart-enabled=true\n")
            .arg(QString::fromUtf8(BuildInfo::applicationId), escapedString(m_executable), quotedExec(m_executable));
    QString error;
    if (!AtomicFile::writeFile(m_filePath, entry.toUtf8(), &error))
        return error;
    return std::nullopt;
}

std::optional<QString> LoginItem::unregisterItem() const
{
    QFile file(m_filePath);
    if (!file.exists() && !QFileInfo(m_filePath).isSymLink())
        return std::nullopt;
    if (!file.remove())
        return file.errorString();
    return std::nullopt;
}

void LoginItem::replaceEarlierEntry(const QString& earlierPath) const
{
    const std::optional<QList<QByteArray>> lines = entryLines(earlierPath);
    if (!lines || !isEarlierEntry(*lines))
        return;
    // Were this one not written, removing that one would turn the login item off.
    if (!isHidden(*lines) && !QFileInfo::exists(m_filePath) && registerItem().has_value())
        return;
    QFile::remove(earlierPath);
}

#include "app/LoginItem.h"

#include "BuildInfo.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The Exec key's quoting: the path in double quotes with `"`, `` ` ``, `$` and `\` escaped, then
// the string escaping of desktop entries (`\` doubled) and `%` doubled for field codes.
QString quotedExec(const QString& path)
{
    QString quoted;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return quoted;
}

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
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
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/pellwick.desktop");
}

bool LoginItem::isEnabled() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Desktop environments turn an entry off by adding Hidden=true; it is small, read it whole.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    return std::none_of(lines.begin(), lines.end(),
                        [](const QByteArray& line) { return line.trimmed() == "Hidden=true"; });
}

std::optional<QString> LoginItem::registerItem() const
{
    // A line break in the path would end the Exec line and start a key of its own.
    if (m_executable.isEmpty() || hasControlCharacter(m_executable))
        return QStringLiteral("The program's location cannot be started at login.");
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder %1 couldn't be created.").arg(folder);
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Pellwick\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(quotedExec(m_executable));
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

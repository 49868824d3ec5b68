#include "platform/Preferences.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QHash<QString, QVariant>& defaults()
{
    static const QHash<QString, QVariant> table{
        {QString::fromLatin1(Preferences::Key::mainSection), QStringLiteral("Timesheet")},
        {QString::fromLatin1(Preferences::Key::didOnboard), false},
        {QString::fromLatin1(Preferences::Key::hideGettingStarted), false},
        {QString::fromLatin1(Preferences::Key::menuBarStyle), QStringLiteral("time")},
        {QString::fromLatin1(Preferences::Key::appearance), QStringLiteral("system")},
        {QString::fromLatin1(Preferences::Key::weeklyGoalHours), 0},
        {QString::fromLatin1(Preferences::Key::timesheetRange), QStringLiteral("This Week")},
        {QString::fromLatin1(Preferences::Key::timesheetUnbilledOnly), false},
    };
    return table;
}

// Whether writing `value` would leave what is stored as it is. The INI file gives plain values
// back as text ("true", "5"); bytes stay bytes, so bytes replacing equal text are still written.
bool sameStoredValue(const QVariant& stored, const QVariant& value)
{
    if (stored.typeId() == value.typeId())
        return stored == value;
    return stored.typeId() == QMetaType::QString && value.typeId() != QMetaType::QByteArray &&
           stored.toString() == value.toString();
}

// Whether the INI file at `path` holds exactly `values`.
bool holds(const QString& path, const QVariantMap& values)
{
    const QSettings written(path, QSettings::IniFormat);
    const QStringList keys = written.allKeys();
    if (written.status() != QSettings::NoError || keys.size() != values.size())
        return false;
    return std::all_of(keys.begin(), keys.end(), [&](const QString& key) {
        return values.contains(key) && sameStoredValue(written.value(key), values.value(key));
    });
}

} // namespace

Preferences::Preferences(const QString& filePath, QObject* parent) : QObject(parent), m_filePath(filePath)
{
    const QSettings stored(filePath, QSettings::IniFormat);
    for (const QString& key : stored.allKeys())
        m_values.insert(key, stored.value(key));
}

Preferences::~Preferences() = default;

Preferences& Preferences::standard()
{
    static Preferences* preferences = new Preferences(standardFilePath());
    return *preferences;
}

QString Preferences::standardFilePath()
{
    return suiteFilePath(QStringLiteral("Pellwick"));
}

QString Preferences::suiteFilePath(const QString& suiteName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pellwick/") +
           suiteName + QStringLiteral(".conf");
}

QVariant Preferences::defaultValue(const QString& key)
{
    return defaults().value(key);
}

bool Preferences::contains(const QString& key) const
{
    return m_values.contains(key);
}

QVariant Preferences::value(const QString& key) const
{
    return m_values.value(key, defaultValue(key));
}

void Preferences::setValue(const QString& key, const QVariant& value)
{
    const auto stored = m_values.constFind(key);
    if (stored != m_values.cend() && sameStoredValue(*stored, value))
        return;
    m_values.insert(key, value);
    writeAndCheck();
    Q_EMIT changed(key);
}

void Preferences::remove(const QString& key)
{
    if (m_values.remove(key) == 0)
        return;
    writeAndCheck();
    Q_EMIT changed(key);
}

void Preferences::clear()
{
    const QStringList keys = m_values.keys();
    m_values.clear();
    writeAndCheck();
    for (const QString& key : keys)
        Q_EMIT changed(key);
}

void Preferences::writeAndCheck()
{
    // Every write holds every value, so the first one that succeeds makes up for those that failed.
    const QString error = writeFile();
    if (error.isEmpty() == m_writeError.isEmpty())
        return;
    m_writeError = error;
    Q_EMIT writeErrorChanged();
}

QString Preferences::writeFile() const
{
    // QSettings writes through QSaveFile, which on a full disk can put a short file in place of
    // the old one and report success. So QSettings only makes the text, in a staging folder
    // beside the file; a copy it has never read is checked to hold every value, and only then
    // are the bytes written over the file, every one of them checked.
    const QString cannotWrite = QStringLiteral("the settings file %1 can't be written.").arg(m_filePath);
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return cannotWrite;
    const QTemporaryDir staging(folder + QStringLiteral("/.staging-XXXXXX"));
    if (!staging.isValid())
        return cannotWrite;
    QByteArray bytes;
    if (!m_values.isEmpty()) {
        const QString made = staging.filePath(QStringLiteral("made.conf"));
        {
            QSettings ini(made, QSettings::IniFormat);
            for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
                ini.setValue(it.key(), it.value());
            ini.sync();
        }
        QFile file(made);
        if (!file.open(QIODevice::ReadOnly))
            return cannotWrite;
        bytes = file.readAll();
    }
    // A scratch copy needs no sync, only every byte written.
    QFile check(staging.filePath(QStringLiteral("check.conf")));
    if (!check.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || check.write(bytes) != bytes.size())
        return cannotWrite;
    check.close();
    if (!holds(check.fileName(), m_values))
        return cannotWrite;
    QString error;
    if (!AtomicFile::writeFile(m_filePath, bytes, &error))
        return error;
    return QString();
}

QString Preferences::filePath() const
{
    return m_filePath;
}

#include "platform/Preferences.h"

#include "platform/AtomicFile.h"
#include "platform/EnumeratorTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <optional>
#include <variant>

namespace {

// A key's default as the table can hold it when compiling.
using DefaultValue = std::variant<std::monostate, bool, int, QStringView>;

struct KeyInfo
{
    PreferenceKey key;
    QStringView name;
    // None (std::monostate) for keys without a default.
    DefaultValue defaultValue;
};

// The rows in any order: each is placed at its key's index.
constexpr auto rows = std::to_array<KeyInfo>({
    {PreferenceKey::businessProfile, u"businessProfile", {}},
    {PreferenceKey::mainSection, u"mainSection", u"Timesheet"},
    {PreferenceKey::didOnboard, u"didOnboard", false},
    {PreferenceKey::hideGettingStarted, u"hideGettingStarted", false},
    {PreferenceKey::menuBarStyle, u"menuBarStyle", u"time"},
    {PreferenceKey::appearance, u"appearance", u"system"},
    {PreferenceKey::weeklyGoalHours, u"weeklyGoalHours", 0},
    {PreferenceKey::timesheetRange, u"timesheetRange", u"This Week"},
    {PreferenceKey::timesheetUnbilledOnly, u"timesheetUnbilledOnly", false},
    {PreferenceKey::automaticallyDownloadsUpdates, u"automaticallyDownloadsUpdates", false},
});
static_assert(holdsEachEnumeratorOnce(rows, &KeyInfo::key), "every PreferenceKey needs exactly one row");
constexpr auto keys = placedByEnumerator(rows, &KeyInfo::key);

const KeyInfo& info(PreferenceKey key)
{
    return keys[static_cast<size_t>(key)];
}

std::optional<PreferenceKey> keyNamed(const QString& name)
{
    for (const KeyInfo& entry : keys) {
        if (name == entry.name)
            return entry.key;
    }
    return std::nullopt;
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
    const QStringList names = written.allKeys();
    if (written.status() != QSettings::NoError || names.size() != values.size())
        return false;
    return std::all_of(names.begin(), names.end(), [&](const QString& key) {
        return values.contains(key) && sameStoredValue(written.value(key), values.value(key));
    });
}

} // namespace

Preferences::Preferences(const QString& filePath, QObject* parent) : QObject(parent), m_filePath(filePath)
{
    read();
}

void Preferences::read()
{
    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        return;
    // QSettings takes a file it cannot open for an empty one; the next write would then put the
    // defaults over everything the user stored. Only a regular file is opened: opening a FIFO
    // waits for a writer that may never come.
    QFile file(m_filePath);
    bool readable = info.isFile() && file.open(QIODevice::ReadOnly);
    if (readable) {
        file.readAll();
        readable = file.error() == QFileDevice::NoError;
    }
    if (readable) {
        const QSettings stored(m_filePath, QSettings::IniFormat);
        const QStringList names = stored.allKeys();
        if (stored.status() == QSettings::NoError) {
            for (const QString& key : names)
                m_values.insert(key, stored.value(key));
            return;
        }
    }
    // A rename needs only the folder, so the file is kept whole whatever its mode or kind.
    const QString native = QDir::toNativeSeparators(m_filePath);
    const QString aside = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                          QStringLiteral("-unreadable-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss")) +
                          QLatin1Char('.') + info.suffix();
    if (!QFileInfo::exists(aside) && QFile::rename(m_filePath, aside)) {
        m_readProblem = QStringLiteral("Pellwick couldn't read its settings file %1 and uses the default settings. "
                                       "The file was kept as %2.")
                            .arg(native, QDir::toNativeSeparators(aside));
        return;
    }
    m_leftAlone = true;
    m_readProblem = QStringLiteral("Pellwick couldn't read its settings file %1 and uses the default settings. "
                                   "The file is left as it is, so settings changed now are not kept.")
                        .arg(native);
}

Preferences::~Preferences() = default;

Preferences& Preferences::standard()
{
    static Preferences* preferences = new Preferences(standardFilePath());
    return *preferences;
}

QString Preferences::standardFilePath()
{
    return namedFilePath(QStringLiteral("Pellwick"));
}

QString Preferences::namedFilePath(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pellwick/") +
           name + QStringLiteral(".conf");
}

QString Preferences::name(PreferenceKey key)
{
    return info(key).name.toString();
}

QVariant Preferences::defaultValue(PreferenceKey key)
{
    return std::visit(
        [](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return QVariant();
            else if constexpr (std::is_same_v<V, QStringView>)
                return QVariant(value.toString());
            else
                return QVariant(value);
        },
        info(key).defaultValue);
}

bool Preferences::contains(PreferenceKey key) const
{
    return m_values.contains(name(key));
}

QVariant Preferences::value(PreferenceKey key) const
{
    return m_values.value(name(key), defaultValue(key));
}

void Preferences::setValue(PreferenceKey key, const QVariant& value)
{
    const QString stored = name(key);
    const auto found = m_values.constFind(stored);
    if (found != m_values.cend() && sameStoredValue(*found, value))
        return;
    m_values.insert(stored, value);
    writeAndCheck();
    Q_EMIT changed(key);
}

void Preferences::clear()
{
    const QStringList names = m_values.keys();
    m_values.clear();
    writeAndCheck();
    for (const QString& stored : names) {
        if (const std::optional<PreferenceKey> key = keyNamed(stored))
            Q_EMIT changed(*key);
    }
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
    if (m_leftAlone)
        return QStringLiteral("the settings file %1 couldn't be read, so it is not written over.").arg(m_filePath);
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

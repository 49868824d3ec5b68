#pragma once

#include <QObject>
#include <QSettings>
#include <QVariant>

// Every stored preference. Preferences.cpp holds the one table of their stored names and
// defaults, a row per key in any order; a key without a row does not compile.
enum class PreferenceKey {
    businessProfile,
    mainSection,
    didOnboard,
    hideGettingStarted,
    menuBarStyle,
    appearance,
    weeklyGoalHours,
    timesheetRange,
    timesheetUnbilledOnly,
    // In the update service's own file.
    automaticallyDownloadsUpdates,
};

// The preferences: typed keys over an INI file, with a signal for every real change. The
// standard file is ~/.config/Pellwick/Pellwick.conf; a second set such as the sample-data
// mode's "PellwickDemo" is a file of its own next to it. The values live in memory; every change
// writes them all, so the file is either as before or complete, and a write that fails is made
// up for by the next one that succeeds.
class Preferences : public QObject
{
    Q_OBJECT

public:
    // Preferences kept in the INI file at `filePath` (tests pass a temporary file).
    explicit Preferences(const QString& filePath, QObject* parent = nullptr);
    ~Preferences() override;

    // The standard preferences of the process.
    static Preferences& standard();
    static QString standardFilePath();
    // The file of the named set next to the standard one.
    static QString namedFilePath(const QString& name);
    // The name the key is stored under.
    static QString name(PreferenceKey key);
    // The default of a key (an invalid value for keys without one, like "businessProfile").
    static QVariant defaultValue(PreferenceKey key);

    bool contains(PreferenceKey key) const;
    // The stored value, else the key's default.
    QVariant value(PreferenceKey key) const;
    QString stringValue(PreferenceKey key) const { return value(key).toString(); }
    bool boolValue(PreferenceKey key) const { return value(key).toBool(); }
    qint64 integerValue(PreferenceKey key) const { return value(key).toLongLong(); }

    // Stores and announces the value when it differs from what is stored.
    void setValue(PreferenceKey key, const QVariant& value);
    // Empties the file (the sample-data mode's set starts empty).
    void clear();
    QString filePath() const;
    // Why the last write of the file failed; empty once a write succeeds.
    QString writeError() const { return m_writeError; }
    // When the file was there but could not be read: what became of it, for the user (it was
    // renamed aside and a new file is started, or, when that failed, it is never written over).
    // Empty when the file read.
    QString readProblem() const { return m_readProblem; }

Q_SIGNALS:
    void changed(PreferenceKey key);
    void writeErrorChanged();

private:
    void read();
    void writeAndCheck();
    // Empty, or why the file could not be written.
    QString writeFile() const;

    QString m_filePath;
    QVariantMap m_values;
    QString m_writeError;
    QString m_readProblem;
    // The file could not be read nor moved aside: it is left exactly as it is.
    bool m_leftAlone = false;
};

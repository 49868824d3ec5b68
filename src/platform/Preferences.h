#pragma once

#include <QObject>
#include <QSettings>
#include <QVariant>
#include <memory>

// The user defaults: typed keys over an INI file, with one table of defaults and a signal for
// every real change. The standard file is ~/.config/Pellwick/Pellwick.conf; a suite such as
// "PellwickDemo" is a second file next to it.
class Preferences : public QObject
{
    Q_OBJECT

public:
    // The keys and, in defaultValue(), their defaults.
    struct Key
    {
        static constexpr const char* businessProfile = "businessProfile";
        static constexpr const char* mainSection = "mainSection";
        static constexpr const char* didOnboard = "didOnboard";
        static constexpr const char* hideGettingStarted = "hideGettingStarted";
        static constexpr const char* menuBarStyle = "menuBarStyle";
        static constexpr const char* appearance = "appearance";
        static constexpr const char* weeklyGoalHours = "weeklyGoalHours";
        static constexpr const char* timesheetRange = "timesheetRange";
        static constexpr const char* timesheetUnbilledOnly = "timesheetUnbilledOnly";
    };

    // The suite that holds the business profile in sample-data mode.
    static constexpr const char* demoSuiteName = "PellwickDemo";

    // Preferences kept in the INI file at `filePath` (tests pass a temporary file).
    explicit Preferences(const QString& filePath, QObject* parent = nullptr);
    ~Preferences() override;

    // The standard user defaults of the process.
    static Preferences& standard();
    static QString standardFilePath();
    static QString suiteFilePath(const QString& suiteName);
    // The default of a key (an invalid value for keys without one, like "businessProfile").
    static QVariant defaultValue(const QString& key);

    bool contains(const QString& key) const;
    // The stored value, else the key's default.
    QVariant value(const QString& key) const;
    QString stringValue(const QString& key) const { return value(key).toString(); }
    bool boolValue(const QString& key) const { return value(key).toBool(); }
    qint64 integerValue(const QString& key) const { return value(key).toLongLong(); }

    // Stores and announces the value when it differs from what is stored.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Empties the file (the suite of sample-data mode starts empty).
    void clear();
    QString filePath() const;
    // Why a write of the file failed; empty while every write has succeeded.
    QString writeError() const { return m_writeError; }

Q_SIGNALS:
    void changed(const QString& key);
    void writeErrorChanged();

private:
    void syncAndCheck();

    std::unique_ptr<QSettings> m_settings;
    QString m_writeError;
};

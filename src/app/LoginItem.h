#pragma once

#include <QString>
#include <optional>

// Starting Pellwick at login through an XDG autostart entry named after the program's desktop id
// (~/.config/autostart/app.pellwick.Pellwick.desktop).
class LoginItem
{
public:
    // The entry at `filePath` starting `executable`.
    LoginItem(QString filePath, QString executable);
    // The user's autostart entry: the installed program when there is one, else the running one
    // (a build started from its build folder should not be what starts at login).
    static LoginItem standard();
    // `installed` when it is an executable file, else `running`.
    static QString executableToStart(const QString& running, const QString& installed);
    static QString standardFilePath();
    // Where earlier versions wrote the entry (~/.config/autostart/pellwick.desktop).
    static QString earlierFilePath();

    // The entry exists and is not hidden.
    bool isEnabled() const;
    // Writes the entry; the reason when it cannot be written.
    std::optional<QString> registerItem() const;
    // Removes the entry; the reason when it cannot be removed. Removing a missing entry succeeds.
    std::optional<QString> unregisterItem() const;
    // An entry an earlier version wrote at `earlierPath` gives way to this one: this one is
    // written when that one was on and this one is missing, then that one is removed. A file
    // there that the program did not write is left alone.
    void replaceEarlierEntry(const QString& earlierPath) const;

    QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
    QString m_executable;
};

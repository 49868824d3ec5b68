#pragma once

#include <QString>
#include <optional>

// Starting Pellwick at login through an XDG autostart entry (~/.config/autostart/pellwick.desktop).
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

    // The entry exists and is not hidden.
    bool isEnabled() const;
    // Writes the entry; the reason when it cannot be written.
    std::optional<QString> registerItem() const;
    // Removes the entry; the reason when it cannot be removed. Removing a missing entry succeeds.
    std::optional<QString> unregisterItem() const;

    QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
    QString m_executable;
};

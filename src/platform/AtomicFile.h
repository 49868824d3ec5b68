#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Writes a document so that the file at its path is either the old one, byte for byte, or the
// complete new one. Bytes go unbuffered into a temporary file beside the target (one without a
// name where the file system allows), every write is checked, the data is synced, and only then
// is the temporary file renamed over the target. Any failure removes the temporary file and
// leaves a reason in errorString(). QSaveFile is not
// enough: it buffers small writes and loses the error of the flush inside commit().
class AtomicFile
{
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file in the target's folder.
    bool open();
    // False once any write failed; later writes and the commit then fail too.
    bool write(const QByteArray& data);
    // Syncs and renames over the target (a link is followed to the file it names).
    bool commit();
    // Syncs and renames to the target, or, when a file of that name exists, to the first free
    // "name (2).ext", "name (3).ext", ...; path() then names the file written.
    bool commitWithoutReplacing();
    // Drops the temporary file; the target is untouched.
    void cancel();

    QString path() const { return m_path; }
    qint64 size() const { return m_size; }
    QString errorString() const { return m_error; }

    // open + write + commit in one call.
    static bool writeFile(const QString& path, const QByteArray& data, QString* errorString = nullptr);
    // Writes the bytes of the file at `source` to `path` as writeFile does, read a piece at a
    // time; a source that cannot be read fails as a write does.
    static bool copyFile(const QString& source, const QString& path, QString* errorString = nullptr);

private:
    bool fail(const QString& reason);
    bool fail(int error);
    bool finishWriting();
    // Gives the file a free hidden name beside the target through `place` (an errno, 0 when
    // done), retrying while names are taken.
    bool placeUnderHiddenName(const std::function<int(const QByteArray&)>& place);
    void removeTemporary();

    QString m_path;
    QString m_temporaryPath;
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_failed = false;
    QString m_error;
};

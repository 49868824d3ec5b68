#include "platform/AtomicFile.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

class AtomicFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Only the files the test made: no temporary file is ever left behind.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

private Q_SLOTS:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void replacesAndKeepsTheMode()
    {
        const QString target = path("doc.json");
        put(target, "old");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        QString error;
        QVERIFY(AtomicFile::writeFile(target, "new contents", &error));
        QCOMPARE(contents(target), QByteArray("new contents"));
        QCOMPARE(QFileInfo(target).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(entries(), QStringList{"doc.json"});
    }

    // The old file stays byte for byte when the bytes do not fit, whether the new document is
    // smaller than a stdio buffer (where QSaveFile lost the error) or much larger.
    void aFailedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small") << 6406;
        QTest::newRow("large") << 300'000;
    }

    void aFailedWriteKeepsTheOldFile()
    {
        QFETCH(int, size);
        const QString target = path("backup.json");
        const QByteArray old(1000, 'o');
        put(target, old);
        QString error;
        {
            FileSizeLimit limit(4096);
            QVERIFY(!AtomicFile::writeFile(target, QByteArray(size, 'n'), &error));
        }
        QCOMPARE(contents(target), old);
        QVERIFY2(error.startsWith(QStringLiteral("Couldn't save \u201cbackup.json\u201d: ")), qPrintable(error));
        QCOMPARE(entries(), QStringList{"backup.json"});
    }

    void aFullFileSystemKeepsTheOldFile()
    {
        const QString mountPoint = path("small");
        QDir().mkpath(mountPoint);
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("a small file system cannot be mounted here");
        const QString target = mountPoint + QStringLiteral("/backup.json");
        put(target, QByteArray(6406, 'o'));
        put(mountPoint + QStringLiteral("/filler"), QByteArray(64 * 1024 - 8192, 'f'));
        QString error;
        const bool written = AtomicFile::writeFile(target, QByteArray(12'000, 'n'), &error);
        const QByteArray after = contents(target);
        const QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
        ::umount(QFile::encodeName(mountPoint).constData());
        QVERIFY(!written);
        QCOMPARE(after, QByteArray(6406, 'o'));
        QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error));
        QCOMPARE(left, QStringList({"backup.json", "filler"}));
    }

    // Until it is committed the new document has no name: a program killed half-way through a
    // write leaves nothing beside the old file.
    void anUnfinishedWriteLeavesNothingInTheFolder()
    {
        const int probe = ::open(QFile::encodeName(m_dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
        if (probe < 0)
            QSKIP("this file system has no files without a name");
        ::close(probe);
        const QString target = path("export.csv");
        put(target, "old");
        AtomicFile file(target);
        QVERIFY(file.open() && file.write(QByteArray(100'000, 'n')));
        QCOMPARE(entries(), QStringList{"export.csv"});
        QVERIFY(file.commit());
        QCOMPARE(entries(), QStringList{"export.csv"});
        QCOMPARE(contents(target), QByteArray(100'000, 'n'));
    }

    void refusesWhatCannotBeWritten()
    {
        QDir().mkpath(path("folder"));
        QString error;
        QVERIFY(!AtomicFile::writeFile(path("folder"), "x", &error));
        QVERIFY(error.contains(QStringLiteral("folder")));
        QVERIFY(!AtomicFile::writeFile(path("missing/doc.json"), "x", &error));
        QVERIFY(error.contains(QStringLiteral("No such file or directory")));
    }

    void followsALinkToItsFile()
    {
        put(path("real.csv"), "old");
        QVERIFY(QFile::link(path("real.csv"), path("link.csv")));
        QVERIFY(AtomicFile::writeFile(path("link.csv"), "new"));
        QVERIFY(QFileInfo(path("link.csv")).isSymLink());
        QCOMPARE(contents(path("real.csv")), QByteArray("new"));
    }

    void neverReplacesWhenAskedNotTo()
    {
        put(path("Pellwick-1.2.tar.gz"), "first");
        put(path("Pellwick-1.2 (2).tar.gz"), "second");
        AtomicFile file(path("Pellwick-1.2.tar.gz"));
        QVERIFY(file.open() && file.write("third") && file.commitWithoutReplacing());
        QCOMPARE(file.path(), path("Pellwick-1.2 (3).tar.gz"));
        QCOMPARE(contents(path("Pellwick-1.2.tar.gz")), QByteArray("first"));
        QCOMPARE(contents(path("Pellwick-1.2 (2).tar.gz")), QByteArray("second"));
        QCOMPARE(contents(file.path()), QByteArray("third"));

        AtomicFile fresh(path("new.bin"));
        QVERIFY(fresh.open() && fresh.write("x") && fresh.commitWithoutReplacing());
        QCOMPARE(fresh.path(), path("new.bin"));
    }

    void aCancelledFileLeavesNothing()
    {
        {
            AtomicFile file(path("doc.pdf"));
            QVERIFY(file.open() && file.write("partial"));
        }
        QVERIFY(entries().isEmpty());
    }
};

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_atomicfile.moc"

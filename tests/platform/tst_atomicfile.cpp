/*
 * Exercises AtomicFile, whose writes either replace the target whole on commit or leave it byte
 * for byte as it was. Each test starts from an emptied temporary folder and writes files with the
 * TestFiles helpers. It then checks the target's bytes, its mode and, through entries(), that no
 * stray file is left behind. Failures are forced with FileSizeLimit, a tiny tmpfs, a folder as
 * target and a missing parent. Tests that need O_TMPFILE or mount rights skip where those are
 * missing.
 */
#include "platform/AtomicFile.h"

#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class AtomicFileTest : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object; init empties and recreates it before every test, so
    // entries() sees only that test's files.
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Only the files the test made: no temporary file is ever left behind.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void init()
    {
        // removeRecursively deletes the folder itself, hence the mkpath right after.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void replacesAndKeepsTheMode()
    {
        const QString target = path("doc.json");
        writeFile(target, "old");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        QString error;
        QVERIFY(AtomicFile::writeFile(target, "new contents", &error));
        QCOMPARE(readFile(target), QByteArray("new contents"));
        // Qt reports owner bits both as Owner and as User flags when the test process owns the
        // file, so the 0600 mode comes back as four flags.
        QCOMPARE(QFileInfo(target).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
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
        writeFile(target, old);
        QString error;
        {
            // Both row sizes exceed this 4096-byte limit, so the write must fail whatever the
            // document's size.
            FileSizeLimit limit(4096);
            QVERIFY(!AtomicFile::writeFile(target, QByteArray(size, 'n'), &error));
        }
        QCOMPARE(readFile(target), old);
        QVERIFY2(error.startsWith(QStringLiteral("Couldn't save \u201cbackup.json\u201d: ")), qPrintable(error));
        QCOMPARE(entries(), QStringList{"backup.json"});
    }

    void aFullFileSystemKeepsTheOldFile()
    {
        const QString mountPoint = path("small");
        QDir().mkpath(mountPoint);
        // Mounting needs privileges the test may not have, so it skips rather than fails when
        // mount returns non-zero.
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("a small file system cannot be mounted here");
        const QString target = mountPoint + QStringLiteral("/backup.json");
        writeFile(target, QByteArray(6406, 'o'));
        // The filler takes 57344 of the 65536 bytes, leaving less room than the 12000-byte new
        // document needs, while the 6406-byte old file already fits.
        writeFile(mountPoint + QStringLiteral("/filler"), QByteArray(64 * 1024 - 8192, 'f'));
        QString error;
        const bool written = AtomicFile::writeFile(target, QByteArray(12'000, 'n'), &error);
        const QByteArray after = readFile(target);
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
        // O_TMPFILE is probed on the test folder itself; where it is refused, a nameless document
        // can't be checked and the test skips.
        const int probe = ::open(QFile::encodeName(m_dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
        if (probe < 0)
            QSKIP("this file system has no files without a name");
        ::close(probe);
        const QString target = path("export.csv");
        writeFile(target, "old");
        AtomicFile file(target);
        QVERIFY(file.open() && file.write(QByteArray(100'000, 'n')));
        // While 100000 bytes are written but not yet committed, only the old file has a name in
        // the folder.
        QCOMPARE(entries(), QStringList{"export.csv"});
        QVERIFY(file.commit());
        QCOMPARE(entries(), QStringList{"export.csv"});
        QCOMPARE(readFile(target), QByteArray(100'000, 'n'));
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

    // A copy holds the source's bytes, read in several pieces; a source that cannot be read
    // leaves the target as it was.
    void copiesAFile()
    {
        // The size is 3 MiB plus 17 bytes, and the pattern repeats every 251 bytes, which is not a
        // power of two, so any piece dropped, repeated or misplaced changes the result.
        QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 % 251);
        writeFile(path("export.pdf"), bytes);
        writeFile(path("copy.pdf"), "old");
        QString error;
        QVERIFY(AtomicFile::copyFile(path("export.pdf"), path("copy.pdf"), &error));
        QCOMPARE(readFile(path("copy.pdf")), bytes);

        QVERIFY(!AtomicFile::copyFile(path("missing.pdf"), path("copy.pdf"), &error));
        QCOMPARE(error, QStringLiteral("Couldn't save \u201ccopy.pdf\u201d: No such file or directory."));
        // The source is a folder here, so only the error's common start is checked.
        QVERIFY(!AtomicFile::copyFile(m_dir.path(), path("copy.pdf"), &error));
        QVERIFY2(error.startsWith(QStringLiteral("Couldn't save \u201ccopy.pdf\u201d: ")), qPrintable(error));
        QCOMPARE(readFile(path("copy.pdf")), bytes);
        QCOMPARE(entries(), QStringList({"copy.pdf", "export.pdf"}));
    }

    void followsALinkToItsFile()
    {
        writeFile(path("real.csv"), "old");
        QVERIFY(QFile::link(path("real.csv"), path("link.csv")));
        QVERIFY(AtomicFile::writeFile(path("link.csv"), "new"));
        // The link itself must stay a link, and the new bytes land in the file it points to.
        QVERIFY(QFileInfo(path("link.csv")).isSymLink());
        QCOMPARE(readFile(path("real.csv")), QByteArray("new"));
    }

    void neverReplacesWhenAskedNotTo()
    {
        writeFile(path("Pellwick-1.2.tar.gz"), "first");
        writeFile(path("Pellwick-1.2 (2).tar.gz"), "second");
        AtomicFile file(path("Pellwick-1.2.tar.gz"));
        QVERIFY(file.open() && file.write("third") && file.commitWithoutReplacing());
        // The base name and (2) are taken, so the next number, 3, is used. It goes before the
        // whole .tar.gz, not before the last suffix.
        QCOMPARE(file.path(), path("Pellwick-1.2 (3).tar.gz"));
        QCOMPARE(readFile(path("Pellwick-1.2.tar.gz")), QByteArray("first"));
        QCOMPARE(readFile(path("Pellwick-1.2 (2).tar.gz")), QByteArray("second"));
        QCOMPARE(readFile(file.path()), QByteArray("third"));

        AtomicFile fresh(path("new.bin"));
        QVERIFY(fresh.open() && fresh.write("x") && fresh.commitWithoutReplacing());
        // With no file in the way, the requested name is kept as is.
        QCOMPARE(fresh.path(), path("new.bin"));
    }

    void aCancelledFileLeavesNothing()
    {
        {
            AtomicFile file(path("doc.pdf"));
            QVERIFY(file.open() && file.write("partial"));
        }
        // Leaving scope without a commit drops the written bytes and creates no file at all.
        QVERIFY(entries().isEmpty());
    }
};

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_atomicfile.moc"

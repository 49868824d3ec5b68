/*
 * Exercises LogoStore. It takes an image file the user picked, scales it down so neither side
 * exceeds 600 pixels, and keeps it as a single PNG, logo.png, in the application data folder.
 * loadLogo caches the decoded image, and removeLogo and logoPNGData complete the store. Source
 * images come from picked(), which writes them into a temporary directory owned by the test
 * object, or from the test data folder. init() removes the stored logo before every test, so each
 * test starts without one. Failures are checked through the FileError codes that saveLogo throws,
 * and the failure cases that had a logo first check that its bytes survive.
 */
#include "invoicing/FileError.h"
#include "invoicing/LogoStore.h"
#include "platform/AppPaths.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "FileSizeLimit.h"
#include "TestFiles.h"

namespace {

// PELLWICK_TEST_DATA has to be a string literal, because it is joined to "/" at compile time
// inside QStringLiteral.
QString fixture(const char* name)
{
    return QStringLiteral(PELLWICK_TEST_DATA "/") + QLatin1String(name);
}

} // namespace

class LogoStoreTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A picked file: a two-colour image of `size` in `format`.
    QString picked(QSize size, const char* format)
    {
        // The file name carries the size and format, for example 300x200.png, so each size and
        // format gets its own file and picking the same size again overwrites it.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(30, 60, 160));
        const QString path =
            m_dir.filePath(QStringLiteral("%1x%2.%3").arg(size.width()).arg(size.height()).arg(QLatin1String(format)));
        QImageWriter writer(path, format);
        // A failed write only warns and the path is returned anyway, so the save that follows is
        // where the failure shows.
        if (!writer.write(image))
            qWarning() << writer.errorString();
        return path;
    }

    // QImageReader::size reads the dimensions from the file header without decoding the pixels.
    static QSize storedSize() { return QImageReader(LogoStore::logoURL()).size(); }

private Q_SLOTS:
    // Runs before each test, so every test starts with no stored logo.
    void init() { LogoStore::removeLogo(); }

    void aFullDiskKeepsTheOldLogo()
    {
        LogoStore::saveLogo(picked(QSize(40, 20), "png"));
        QFile stored(LogoStore::logoURL());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray old = stored.readAll();
        stored.close();
        const QString larger = picked(QSize(300, 200), "png");
        try {
            // The limit exists only inside the try block. The save under it is expected to throw,
            // so reaching QFAIL means no error was thrown.
            FileSizeLimit limit(16);
            LogoStore::saveLogo(larger);
            QFAIL("no error");
        } catch (const FileError& error) {
            QCOMPARE(error.code(), FileError::Code::fileWriteFailed);
            // The error text must carry the limit's own message, which ties the failure to the
            // size cap.
            QVERIFY2(QString::fromUtf8(error.what()).contains(FileSizeLimit::message()), error.what());
        }
        // The file's bytes and the loaded size both still match the 40 × 20 logo, so the failed
        // save left nothing of itself in the stored file.
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), old);
        QCOMPARE(LogoStore::loadLogo()->size(), QSize(40, 20));
    }

    void logoURLCreatesTheFolder()
    {
        // With the whole data folder gone, loadLogo is expected to create the folder again even
        // though there is no logo to load.
        QDir(AppPaths::dataFolder()).removeRecursively();
        QCOMPARE(LogoStore::loadLogo(), std::nullopt);
        QVERIFY(QDir(AppPaths::dataFolder()).exists());
        QCOMPARE(LogoStore::logoURL(), AppPaths::dataFolder() + QStringLiteral("/logo.png"));
    }

    void scaling_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("stored");
        // Sizes are scaled so the longer side is at most 600: 1200 × 300 becomes 600 × 150,
        // keeping the 4:1 ratio.
        QTest::newRow("wide") << QSize(1200, 300) << QSize(600, 150);
        QTest::newRow("small stays") << QSize(300, 200) << QSize(300, 200);
        // The exact height would be 3 × 600 / 4000 = 0.45, which rounds to 0. The stored height is
        // kept at a minimum of 1.
        QTest::newRow("height rounds up to 1") << QSize(4000, 3) << QSize(600, 1);
        // For a tall image the height is the longer side: 1000 becomes 600, so the width of 500
        // becomes 300.
        QTest::newRow("portrait") << QSize(500, 1000) << QSize(300, 600);
        QTest::newRow("exactly 600") << QSize(600, 600) << QSize(600, 600);
        // 301 × 600 / 1200 = 150.5, which rounds to 151.
        QTest::newRow("halves away from zero") << QSize(1200, 301) << QSize(600, 151);
    }

    void scaling()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, stored);
        LogoStore::saveLogo(picked(source, "png"));
        QCOMPARE(storedSize(), stored);
        // PNG, 8 bits per component, colour type 6 (RGBA).
        const QByteArray png = readFile(LogoStore::logoURL());
        // The checks read raw bytes. After the 8-byte signature come IHDR's length and type (8
        // bytes) and then its width and height (8 bytes), which puts the bit depth at byte 24 and
        // the colour type at byte 25.
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(int(png.at(24)), 8);
        QCOMPARE(int(png.at(25)), 6);
        QCOMPARE(LogoStore::loadLogo()->size(), stored);
    }

    // The stored file holds the image and nothing else: no resolution, texts or colour profile,
    // whatever the picked file carried. Colours of another colour space arrive as sRGB.
    void storedFileHasNoMetadata()
    {
        // The source carries every kind of extra data: a Display P3 colour space, a text entry and
        // a resolution.
        QImage image(30, 20, QImage::Format_ARGB32);
        image.setColorSpace(QColorSpace::DisplayP3);
        image.fill(QColor(200, 120, 60));
        image.setText(QStringLiteral("Comment"), QStringLiteral("made by hand"));
        image.setDotsPerMeterX(5000);
        image.setDotsPerMeterY(5000);
        const QString path = m_dir.filePath(QStringLiteral("tagged.png"));
        QVERIFY(image.save(path));
        LogoStore::saveLogo(path);

        const QByteArray png = readFile(LogoStore::logoURL());
        QStringList chunks;
        // Each PNG chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC,
        // so the next chunk starts 12 + length bytes later. The walk starts after the 8-byte
        // signature and stops when fewer than 12 bytes remain.
        for (qsizetype at = 8; at + 12 <= png.size();) {
            chunks.append(QString::fromLatin1(png.mid(at + 4, 4)));
            at += 12 + qFromBigEndian<quint32>(png.constData() + at);
        }
        // Only the header, image data and end chunks may appear, in that order. Any colour-space,
        // text or resolution chunk fails the comparison.
        QCOMPARE(chunks, (QStringList{"IHDR", "IDAT", "IEND"}));

        // The expected colour is the source pixel converted to sRGB; a difference of one step per
        // channel is allowed for rounding.
        const QColor expected = image.convertedToColorSpace(QColorSpace::SRgb).pixelColor(0, 0);
        const QColor stored = LogoStore::loadLogo()->pixelColor(0, 0);
        QVERIFY2(qAbs(stored.red() - expected.red()) <= 1 && qAbs(stored.green() - expected.green()) <= 1 &&
                     qAbs(stored.blue() - expected.blue()) <= 1,
                 qPrintable(stored.name() + QStringLiteral(" for ") + expected.name()));
    }

    void acceptedFormats_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("stored");
        // picked() runs here in the data function, so the JPEG and TIFF files exist before the
        // test body runs. 800 × 400 scales to 600 × 300, and 200 × 100 stays as it is.
        QTest::newRow("jpeg") << picked(QSize(800, 400), "jpeg") << QSize(600, 300);
        QTest::newRow("tiff") << picked(QSize(200, 100), "tiff") << QSize(200, 100);
        // The HEIC image comes from the test data folder, not from picked().
        QTest::newRow("heic") << fixture("logo-120x40.heic") << QSize(120, 40);
    }

    void acceptedFormats()
    {
        QFETCH(QString, path);
        QFETCH(QSize, stored);
        LogoStore::saveLogo(path);
        QCOMPARE(storedSize(), stored);
        // The HEIC fixture's left third is orange.
        if (path.endsWith(QStringLiteral(".heic"))) {
            // Point (10, 20) lies in the left third of the 120 × 40 image. The wide tolerances
            // allow for HEIC's lossy coding.
            const QColor left = LogoStore::loadLogo()->pixelColor(10, 20);
            QVERIFY2(qAbs(left.red() - 240) < 16 && qAbs(left.green() - 150) < 16 && left.blue() < 40,
                     qPrintable(left.name()));
        }
    }

    // Unreadable picks fail as a corrupt file and leave the stored logo alone.
    void badImagesKeepTheCurrentLogo_data()
    {
        QTest::addColumn<QString>("path");
        // Four ways a pick can be unreadable: contents that are not an image, a cut-off file,
        // oversized dimensions and a file that does not exist. All four must give
        // fileReadCorruptFile.
        QTest::newRow("not an image") << fixture("logo-not-an-image.png");
        QTest::newRow("truncated") << fixture("logo-truncated.png");
        QTest::newRow("huge dimensions") << fixture("logo-huge-dimensions.png");
        QTest::newRow("missing") << fixture("logo-missing.png");
    }

    void badImagesKeepTheCurrentLogo()
    {
        QFETCH(QString, path);
        LogoStore::saveLogo(picked(QSize(100, 50), "png"));
        const QByteArray before = readFile(LogoStore::logoURL());
        try {
            LogoStore::saveLogo(path);
            QFAIL("no error");
        } catch (const FileError& error) {
            QCOMPARE(error.code(), FileError::Code::fileReadCorruptFile);
        }
        QCOMPARE(readFile(LogoStore::logoURL()), before);
        QCOMPARE(LogoStore::loadLogo()->size(), QSize(100, 50));
        // The data folder must hold only logo.png afterwards, so the failed save leaves no other
        // file behind.
        QCOMPARE(QDir(AppPaths::dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("logo.png")});
    }

    void cache()
    {
        LogoStore::saveLogo(picked(QSize(100, 50), "png"));
        // Two loads in a row, with no save between them.
        const std::optional<QImage> first = LogoStore::loadLogo();
        const std::optional<QImage> second = LogoStore::loadLogo();
        QVERIFY(first && second);
        // Served from the cache: the very same image data, not a second decoding.
        QCOMPARE(second->cacheKey(), first->cacheKey());

        // A new save is seen at once, even within the file system's time resolution.
        LogoStore::saveLogo(picked(QSize(60, 60), "png"));
        // Saved right after the first load, the new 60 × 60 logo must be returned instead of the
        // cached 100 × 50.
        QCOMPARE(LogoStore::loadLogo()->size(), QSize(60, 60));

        // An undecodable file gives none.
        QFile file(LogoStore::logoURL());
        // The file is overwritten without going through the store. The next load must then give no
        // logo, neither an image nor an exception.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("garbage");
        file.close();
        QCOMPARE(LogoStore::loadLogo(), std::nullopt);

        // Removing deletes the file. The second remove, with no file left, must pass without
        // throwing.
        LogoStore::removeLogo();
        QVERIFY(!QFile::exists(LogoStore::logoURL()));
        QCOMPARE(LogoStore::loadLogo(), std::nullopt);
        LogoStore::removeLogo();
    }

    void unwritableDataFolder()
    {
        QDir(AppPaths::dataFolder()).removeRecursively();
        // A plain file at the data folder's path stops the folder from being created, so the save
        // has nowhere to write.
        QFile blocker(AppPaths::dataFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            LogoStore::saveLogo(picked(QSize(10, 10), "png"));
            QFAIL("no error");
        } catch (const FileError& error) {
            QCOMPARE(error.code(), FileError::Code::fileWriteFailed);
        }
        // Loading through the blocked path gives no logo rather than throwing, and removeLogo
        // copes with it too.
        QCOMPARE(LogoStore::loadLogo(), std::nullopt);
        LogoStore::removeLogo();
        // The blocking file is removed so the data folder can be created again.
        QVERIFY(QFile::remove(AppPaths::dataFolder()));
    }

    // For a null image, logoPNGData is expected to throw FileError rather than return empty data.
    void pngDataOfANullImageFails() { QVERIFY_THROWS_EXCEPTION(FileError, LogoStore::logoPNGData(QImage())); }
};

QTEST_GUILESS_MAIN(LogoStoreTest)
#include "tst_logostore.moc"

/*
 * Keeps the single logo file. saveLogo decodes any image Qt's readers or libheif accept, converts
 * it to sRGB, scales it to at most 600 px, writes a stripped PNG atomically and signals
 * logoChanged. loadLogo returns the file through a one-entry cache keyed on the file's stamp, so
 * an unchanged file is not decoded again. Decoding tries Qt first under a memory cap and falls
 * back to libheif under its own size limits. A missing file or an uncreatable folder clears the
 * cache and gives no logo.
 */
#include "invoicing/LogoStore.h"

#include "invoicing/FileError.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <libheif/heif.h>
#include <sys/stat.h>

#include <cmath>
#include <memory>

namespace {

// The longest side of the stored logo, in pixels.
constexpr double maximumSide = 600;
// Decoded images may use at most this much memory; larger (or lying) files fail as unreadable.
constexpr int allocationLimitMB = 128;
// The same cap in bytes for the HEIF path, which checks width × height × 4 against it: 8192 × 4096
// pixels comes to exactly 128 MB and still passes.
constexpr qint64 allocationLimitBytes = qint64(allocationLimitMB) * 1024 * 1024;
// Per-side cap that libheif enforces while reading the file.
constexpr int maximumHeifSide = 16384;
// HEIF is read into memory whole; a logo file is never near this size.
constexpr qint64 maximumHeifFileBytes = 64 * 1024 * 1024;

// What identifies one version of the file. The modification time alone misses two saves within
// its resolution; the atomic rename gives every save a new inode.
struct FileStamp
{
    // st_mtim in nanoseconds, so two saves within one second still differ.
    qint64 modifiedNanoseconds = 0;
    qint64 inode = 0;
    qint64 size = 0;

    bool operator==(const FileStamp&) const = default;
};

struct CacheEntry
{
    FileStamp stamp;
    QImage image;
};

// A function-local static, made on first use, holding at most one decoded file for the whole
// process.
std::optional<CacheEntry>& cache()
{
    static std::optional<CacheEntry> entry;
    return entry;
}

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat info
    {
    };
    // Anything that is not a regular file, such as a folder at the logo path, counts as no logo.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // A time of 12 s and 500 ns becomes 12000000500.
    return FileStamp{qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec, qint64(info.st_ino),
                     qint64(info.st_size)};
}

// Deleters for unique_ptr, so every early return frees what libheif has handed out.
void releaseContext(heif_context* context)
{
    heif_context_free(context);
}

void releaseHandle(heif_image_handle* handle)
{
    heif_image_handle_release(handle);
}

void releaseImage(heif_image* image)
{
    heif_image_release(image);
}

QImage decodeHeif(const QString& path)
{
    QFile file(path);
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumHeifFileBytes)
        return {};
    const QByteArray data = file.readAll();
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    if (heif_check_filetype(bytes, static_cast<int>(data.size())) != heif_filetype_yes_supported)
        return {};

    std::unique_ptr<heif_context, decltype(&releaseContext)> context(heif_context_alloc(), releaseContext);
    if (!context)
        return {};
    heif_context_set_maximum_image_size_limit(context.get(), maximumHeifSide);
    // Reading without a copy uses data's buffer; data is declared before the context, so it is
    // destroyed after it.
    if (heif_context_read_from_memory_without_copy(context.get(), bytes, static_cast<size_t>(data.size()), nullptr)
            .code != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, decltype(&releaseHandle)> handle(rawHandle, releaseHandle);
    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    // Computed in 64 bits, so the product cannot overflow before it is compared with the 128 MB
    // cap.
    if (width < 1 || height < 1 || width * height * 4 > allocationLimitBytes)
        return {};

    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, decltype(&releaseImage)> image(rawImage, releaseImage);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    // The stride must hold four bytes for each pixel of a row, or the QImage would read past each
    // row.
    if (!pixels || decodedWidth < 1 || decodedHeight < 1 || stride < decodedWidth * 4)
        return {};
    // Copy out of libheif's buffer before the image is released.
    return QImage(pixels, decodedWidth, decodedHeight, stride, QImage::Format_RGBA8888).copy();
}

// The PNG with only its critical chunks (header, image data, end): Qt adds the resolution and
// carries over the source's texts and colour profile, and the stored logo holds none of them.
QByteArray withoutAncillaryChunks(const QByteArray& png)
{
    constexpr qsizetype signatureBytes = 8;
    QByteArray kept = png.left(signatureBytes);
    // Each chunk has 4 length bytes, 4 type bytes, its data and a 4-byte CRC, hence 12 + length: a
    // 13-byte header chunk takes 25 bytes. The loop stops once fewer than 12 bytes remain.
    for (qsizetype at = signatureBytes; at + 12 <= png.size();) {
        const auto byte = [&png](qsizetype i) { return quint32(static_cast<unsigned char>(png[i])); };
        // The length is stored big-endian.
        const qsizetype length = qsizetype(byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3));
        const qsizetype chunkBytes = 12 + length;
        // A critical chunk's type starts with an upper-case letter.
        if (png[at + 4] >= 'A' && png[at + 4] <= 'Z')
            kept += png.mid(at, chunkBytes);
        at += chunkBytes;
    }
    return kept;
}

} // namespace

QImage LogoStore::decodeImageFile(const QString& path)
{
    // Qt's readers go first, with the memory cap and the file's own orientation applied; whatever
    // they cannot read is tried as HEIF.
    QImageReader reader(path);
    reader.setAllocationLimit(allocationLimitMB);
    reader.setAutoTransform(true);
    QImage image;
    if (reader.read(&image) && !image.isNull())
        return image;
    return decodeHeif(path);
}

QString LogoStore::logoURL()
{
    const QString folder = AppPaths::dataFolder();
    if (!QDir().mkpath(folder))
        throw FileError(FileError::Code::fileWriteFailed,
                        QStringLiteral("Could not create the folder %1.").arg(folder));
    return folder + QStringLiteral("/logo.png");
}

std::optional<QImage> LogoStore::loadLogo()
{
    QString path;
    try {
        // An uncreatable folder means no logo, and dropping the cache makes a later stored file
        // decode fresh.
        path = logoURL();
    } catch (const FileError&) {
        cache().reset();
        return std::nullopt;
    }
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) {
        cache().reset();
        return std::nullopt;
    }
    // An unchanged stamp returns the cached image without decoding.
    if (cache() && cache()->stamp == *stamp)
        return cache()->image;
    const QImage image = decodeImageFile(path);
    // A failed decode leaves the old entry in place; its stamp no longer matches, so the next load
    // tries again.
    if (image.isNull())
        return std::nullopt;
    cache() = CacheEntry{*stamp, image};
    return image;
}

void LogoStore::saveLogo(const QString& chosenFile)
{
    // The chosen file is decoded and converted before the stored path is touched, so a bad file
    // throws with the stored logo unchanged.
    const QImage image = decodeImageFile(chosenFile);
    if (image.isNull())
        throw FileError(FileError::Code::fileReadCorruptFile);
    const QByteArray png = logoPNGData(image);
    const QString path = logoURL();
    QString error;
    if (!AtomicFile::writeFile(path, png, &error))
        throw FileError(FileError::Code::fileWriteFailed, error);
    // The cache is not reset here: the new file's stamp differs from the cached one, so the next
    // load decodes it.
    Q_EMIT shared().logoChanged();
}

void LogoStore::removeLogo()
{
    cache().reset();
    try {
        QFile::remove(logoURL());
    } catch (const FileError&) {
        // Nothing to remove when the folder cannot even be made.
    }
    Q_EMIT shared().logoChanged();
}

QByteArray LogoStore::logoPNGData(const QImage& image)
{
    if (image.isNull())
        throw FileError(FileError::Code::fileReadCorruptFile);
    const double w = image.width();
    const double h = image.height();
    // Only shrinks: 1200 × 300 scales by 0.5 to 600 × 150, while 400 × 200 keeps scale 1.
    const double scale = std::min(maximumSide / std::max(w, h), 1.0);
    // The size never reaches zero: 3000 × 2 scales by 0.2 to 600 × 0.4, which becomes 600 × 1.
    const int newWidth = std::max(1, static_cast<int>(std::round(w * scale)));
    const int newHeight = std::max(1, static_cast<int>(std::round(h * scale)));

    QImage source = image;
    // Images without a valid colour space are taken as they are.
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace::SRgb);
    source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    // Qt's smooth scaling averages whole pixel areas when it reduces: the high-quality filter.
    const QImage scaled = source.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        throw FileError(FileError::Code::fileWriteUnknown);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(scaled))
        throw FileError(FileError::Code::fileWriteUnknown);
    return withoutAncillaryChunks(bytes);
}

LogoStore& LogoStore::shared()
{
    // Allocated once and never deleted, so the object stays valid for every caller until the
    // process ends.
    static LogoStore* store = new LogoStore;
    return *store;
}

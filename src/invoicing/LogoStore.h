#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// The one invoice logo: a PNG of at most 600 px on its longer side in the data folder, with a
// process-wide cache so repeated loads of an unchanged file cost one stat.
namespace LogoStore {

// The data folder's "logo.png", creating the folder; FileError when it cannot be created.
QString logoURL();
// The stored logo; none when there is none or it cannot be read.
std::optional<QImage> loadLogo();
// Converts the chosen PNG, JPEG, TIFF or HEIC file and replaces the stored logo atomically.
// Throws FileError; on failure the stored logo stays as it was.
void saveLogo(const QString& chosenFile);
// Deletes the stored logo; never fails.
void removeLogo();
// The image scaled down to at most 600 px on its longer side, as sRGB RGBA PNG bytes.
QByteArray logoPNGData(const QImage& image);
// Decodes an image file with bounded memory; a null image when it is not a readable image.
QImage decodeImageFile(const QString& path);

} // namespace LogoStore

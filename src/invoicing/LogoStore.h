#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <optional>

// The one invoice logo: a PNG of at most 600 px on its longer side in the data folder, with a
// process-wide cache so repeated loads of an unchanged file cost one stat. Saving or removing it
// is announced through shared(), so what shows the logo follows at once.
class LogoStore : public QObject
{
    Q_OBJECT

public:
    // The data folder's "logo.png", creating the folder; FileError when it cannot be created.
    static QString logoURL();
    // The stored logo; none when there is none or it cannot be read.
    static std::optional<QImage> loadLogo();
    // Converts the chosen PNG, JPEG, TIFF or HEIC file and replaces the stored logo atomically.
    // Throws FileError; on failure the stored logo stays as it was.
    static void saveLogo(const QString& chosenFile);
    // Deletes the stored logo; never fails.
    static void removeLogo();
    // The image scaled down to at most 600 px on its longer side, as sRGB RGBA PNG bytes.
    static QByteArray logoPNGData(const QImage& image);
    // Decodes an image file with bounded memory; a null image when it is not a readable image.
    static QImage decodeImageFile(const QString& path);

    // The object that announces changes, on the main thread.
    static LogoStore& shared();

Q_SIGNALS:
    // The stored logo was saved or removed.
    void logoChanged();

private:
    LogoStore() = default;
};

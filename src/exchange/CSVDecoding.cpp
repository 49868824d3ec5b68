/*
 * Turns the bytes of an imported CSV file into text by trying decoders in turn. Each helper
 * returns nothing when the bytes cannot be in its encoding, so decode falls through to the next
 * one and ends with Mac Roman.
 */
#include "exchange/CSVDecoding.h"

#include <QStringDecoder>

namespace {

// UTF-16 after its byte-order mark, in the order the mark gives; none for an odd length or an
// unpaired surrogate.
std::optional<QString> utf16(const QByteArray& bytes)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    // At least two bytes are needed for the mark, and an even count because each unit is two
    // bytes; the mark alone gives empty text.
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    bool littleEndian;
    if (byte(0) == 0xFF && byte(1) == 0xFE)
        littleEndian = true;
    else if (byte(0) == 0xFE && byte(1) == 0xFF)
        littleEndian = false;
    else
        return std::nullopt;
    // One unit per byte pair, minus the mark: 6 bytes give 2 units.
    QString text(bytes.size() / 2 - 1, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 2; i < bytes.size(); i += 2)
        *out++ = littleEndian ? char16_t(byte(i) | byte(i + 1) << 8) : char16_t(byte(i) << 8 | byte(i + 1));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate followed by a low one is a valid pair and both are skipped; any other
        // surrogate is unpaired.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return std::nullopt;
    }
    return text;
}

// Windows-1252 leaves five bytes unassigned; a file holding one is not in that encoding.
std::optional<QString> windows1252(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            return std::nullopt;
    }
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

} // namespace

namespace CSVDecoding {

std::optional<QString> utf8(const QByteArray& bytes)
{
    // Stateless makes an incomplete sequence at the end an error.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decode(const QByteArray& bytes)
{
    if (auto text = utf8(bytes))
        return *text;
    if (auto text = utf16(bytes))
        return *text;
    if (auto text = windows1252(bytes))
        return *text;
    QStringDecoder macRoman("macintosh");
    return macRoman.decode(bytes);
}

} // namespace CSVDecoding

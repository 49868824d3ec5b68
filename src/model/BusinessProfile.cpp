/*
 * Reads and writes the business profile as one compact JSON object driven by the profileKeys
 * table, and builds invoice numbers from it. toJSON and fromJSON both fold over profileKeys, so
 * each key is written through jsonValue and read by the readKey overload that matches its member's
 * type. saveBusinessProfile and loadBusinessProfile move that JSON in and out of Preferences.
 */
#include "model/BusinessProfile.h"

#include "platform/Preferences.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing or null key leaves the field at its default and still succeeds; any other value that
// is not a string fails the read.
bool readKey(const QJsonObject& o, const char* key, QString& field)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    field = v.toString();
    return true;
}

// JSON integers only: a fraction or a number outside 64 bits is the wrong kind.
bool readKey(const QJsonObject& o, const char* key, qint64& field)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    // The reader keeps whole numbers that fit in 64 bits as integers, exactly (a double would
    // lose digits beyond 2^53); fractions and larger numbers stay doubles.
    const QVariant number = v.toVariant();
    // isDouble holds for every JSON number, so the variant's type decides: 2 passes, while 2.5 or
    // 1e20 fail.
    if (!v.isDouble() || number.typeId() != QMetaType::LongLong)
        return false;
    field = number.toLongLong();
    return true;
}

bool readKey(const QJsonObject& o, const char* key, bool& field)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isBool())
        return false;
    field = v.toBool();
    return true;
}

// By its text; an unknown text is the wrong kind.
template <TextBacked E>
bool readKey(const QJsonObject& o, const char* key, E& field)
{
    // Starts from the field's current text, so a missing key parses back to the same value and the
    // default survives.
    QString raw = rawValue(field);
    if (!readKey(o, key, raw))
        return false;
    const std::optional<E> value = fromRawValue<E>(raw);
    if (!value)
        return false;
    field = *value;
    return true;
}

} // namespace

QByteArray BusinessProfile::toJSON() const
{
    QJsonObject o;
    // The fold inserts one key per profileKeys entry, with enumerations written as their text.
    std::apply([&](const auto&... k) { (o.insert(QLatin1String(k.key), jsonValue(this->*k.member)), ...); },
               profileKeys);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<BusinessProfile> BusinessProfile::fromJSON(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Malformed JSON fails, and so does a top-level array or scalar.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    BusinessProfile p;
    // && short-circuits, so the first bad key stops the read and rejects the whole profile; p
    // starts from the defaults, so absent keys keep them.
    const bool ok = std::apply([&](const auto&... k) { return (readKey(o, k.key, p.*k.member) && ...); }, profileKeys);
    if (!ok)
        return std::nullopt;
    return p;
}

QString formattedInvoiceNumber(const BusinessProfile& profile, qint64 year)
{
    // The zeros go after the sign.
    const qint64 n = profile.nextInvoiceNumber;
    // Negating in unsigned arithmetic keeps the smallest qint64 from overflowing.
    const quint64 magnitude = n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n);
    // The width is 3 for a number that is not negative and 2 digits after a minus: 42 gives 042,
    // 1234 stays 1234, and -5 gives -05.
    QString digits = QString::number(magnitude).rightJustified(n < 0 ? 2 : 3, QLatin1Char('0'));
    if (n < 0)
        digits.prepend(QLatin1Char('-'));
    return profile.invoicePrefix + QLatin1Char('-') + QString::number(year) + QLatin1Char('-') + digits;
}

void saveBusinessProfile(const BusinessProfile& profile, Preferences& preferences)
{
    preferences.setValue(PreferenceKey::businessProfile, profile.toJSON());
}

BusinessProfile loadBusinessProfile(const Preferences& preferences)
{
    const QVariant stored = preferences.value(PreferenceKey::businessProfile);
    // Nothing stored, or a value of another type, gives the default profile, as does JSON that
    // fromJSON rejects.
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    return BusinessProfile::fromJSON(stored.toByteArray()).value_or(BusinessProfile{});
}

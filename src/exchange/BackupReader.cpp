/*
 * Turns backup JSON into a BackupExporter::Backup by pulling values one at a time from a
 * JSONTextReader. read walks the top-level object key by key. record<D> walks any nested record
 * through the BackupKeys<D> table, and readValue picks the reading method from each member's type,
 * recursing through readArray into lists of records. A RequiredKeys bitmask per object notes which
 * non-optional keys appeared, so a gap is caught once the object closes. Each failure throws
 * DecodingError.
 */
#include "exchange/BackupReader.h"

#include "exchange/DecodingError.h"
#include "exchange/ISO8601.h"

using namespace BackupExporter;

namespace {

// Marks required keys as they are read and reports the ones never seen.
class RequiredKeys
{
public:
    // Sets the low count bits, so 5 keys give 0b11111. count must stay below the width of
    // unsigned; the largest table, InvoiceDTO, has 11 required keys.
    explicit RequiredKeys(int count) : m_all((1u << count) - 1) {}
    // A key seen twice sets the same bit again, so it is not counted twice.
    void saw(int index) { m_seen |= 1u << index; }
    bool complete() const { return m_seen == m_all; }

private:
    unsigned m_all;
    unsigned m_seen = 0;
};

template <class T>
constexpr bool isOptional = false;
template <class T>
constexpr bool isOptional<std::optional<T>> = true;

} // namespace

// m_json is built from the member m_bytes, which is declared before it and so is initialized
// first.
BackupReader::BackupReader(const QByteArray& bytes) : m_bytes(bytes), m_json(m_bytes) {}

// m_bytes stays empty here, so the size test in read always passes and the limit is left to the
// JSON reader.
BackupReader::BackupReader(QIODevice& input) : m_json(input, maximumBackupBytes) {}

void BackupReader::corrupted() const
{
    // A stream cut off at the limit looks malformed, so tooLong decides which of the two reasons
    // is given.
    throw DecodingError(m_json.tooLong() ? DecodingError::Reason::tooLarge : DecodingError::Reason::corrupted);
}

void BackupReader::missing()
{
    throw DecodingError(DecodingError::Reason::missing);
}

void BackupReader::check(bool ok)
{
    // Also throws when a call reported success but the reader failed earlier; check(true) after a
    // loop catches a failure that ended the loop.
    if (!ok || m_json.failed())
        corrupted();
}

template <class Member>
void BackupReader::readObject(Member&& member)
{
    // A null where a record or list should be counts as missing, not corrupted.
    if (m_json.peek() == JSONTextReader::Kind::null)
        missing();
    check(m_json.beginObject());
    // nextKey gives none both at the closing brace and on error; the check(true) below tells the
    // two apart.
    while (const std::optional<QString> key = m_json.nextKey())
        member(*key);
    check(true);
}

template <class T, class Element>
std::vector<T> BackupReader::readArray(Element&& element)
{
    if (m_json.peek() == JSONTextReader::Kind::null)
        missing();
    check(m_json.beginArray());
    std::vector<T> items;
    while (m_json.nextElement())
        items.push_back(element());
    check(true);
    return items;
}

bool BackupReader::consumeNull()
{
    if (m_json.peek() != JSONTextReader::Kind::null)
        return false;
    check(m_json.readNull());
    return true;
}

void BackupReader::requireValue()
{
    if (consumeNull())
        missing();
}

QString BackupReader::text()
{
    requireValue();
    const std::optional<QString> value = m_json.readString();
    check(value.has_value());
    return *value;
}

qint64 BackupReader::integer()
{
    requireValue();
    const std::optional<qint64> value = m_json.readInteger();
    check(value.has_value());
    return *value;
}

bool BackupReader::flag()
{
    requireValue();
    const std::optional<bool> value = m_json.readBool();
    check(value.has_value());
    return *value;
}

Instant BackupReader::instant()
{
    // Whole seconds only: a fraction is another form. Dates beyond DateBounds, which builds before
    // them wrote, are read; the restore moves them inside.
    const std::optional<Instant> parsed = ISO8601::parseWholeSecondsOfAnyYear(text());
    // An offset can carry a time outside the years 1 to 9999 in UTC, which cannot be written back.
    constexpr Instant first = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr Instant last = 253402300799.0;  // 9999-12-31T23:59:59Z
    // A failed parse and an out-of-range time both give corrupted: 9999-12-31T23:30:00-01:00 is
    // 10000-01-01T00:30:00Z, past last.
    if (!parsed || *parsed < first || *parsed > last)
        corrupted();
    return *parsed;
}

BusinessProfile BackupReader::profile()
{
    requireValue();
    // The kind is checked first so that only an object's raw text reaches fromJSON, which decodes
    // the profile's keys itself instead of record.
    if (m_json.peek() != JSONTextReader::Kind::object)
        corrupted();
    const std::optional<QByteArray> raw = m_json.rawValue();
    check(raw.has_value());
    const std::optional<BusinessProfile> decoded = BusinessProfile::fromJSON(*raw);
    if (!decoded)
        corrupted();
    return *decoded;
}

template <class T>
void BackupReader::readValue(T& value)
{
    // Any other T must be a vector of records with a BackupKeys table; an optional member arrives
    // here with its inner type, after emplace.
    if constexpr (std::is_same_v<T, QString>)
        value = text();
    else if constexpr (std::is_same_v<T, qint64>)
        value = integer();
    else if constexpr (std::is_same_v<T, bool>)
        value = flag();
    else if constexpr (std::is_same_v<T, Instant>)
        value = instant();
    else if constexpr (std::is_same_v<T, BusinessProfile>)
        value = profile();
    else
        value = readArray<typename T::value_type>([this] { return record<typename T::value_type>(); });
}

template <class D>
D BackupReader::record()
{
    // Counts the table's non-optional keys: EntryDTO has five keys, three of them optional, so two
    // are required.
    constexpr int requiredCount = std::apply(
        [](const auto&... field) {
            return (0 + ... + (isOptional<typename std::decay_t<decltype(field)>::Value> ? 0 : 1));
        },
        BackupKeys<D>::keys);
    D record;
    RequiredKeys required(requiredCount);
    readObject([&](const QString& key) {
        // Counts the required fields passed before the match, which gives the key's bit: for
        // EntryDTO "start", only notes is passed and required, so its bit is 1.
        int requiredIndex = 0;
        // Stops at the key's field; a key of none is skipped.
        const auto readKey = [&](const auto& field) {
            using V = typename std::decay_t<decltype(field)>::Value;
            if (key != QLatin1StringView(field.key)) {
                if constexpr (!isOptional<V>)
                    ++requiredIndex;
                return false;
            }
            if constexpr (isOptional<V>) {
                if (consumeNull())
                    record.*field.member = std::nullopt;
                else
                    readValue((record.*field.member).emplace());
            } else {
                readValue(record.*field.member);
                required.saw(requiredIndex);
            }
            return true;
        };
        // The fold stops at the first field whose key matches; a repeated key is read again and
        // the later value wins.
        const bool known =
            std::apply([&](const auto&... field) { return (readKey(field) || ...); }, BackupKeys<D>::keys);
        if (!known)
            check(m_json.skipValue());
    });
    if (!required.complete())
        missing();
    return record;
}

Backup BackupReader::read()
{
    if (m_bytes.size() > maximumBackupBytes)
        throw DecodingError(DecodingError::Reason::tooLarge);
    Backup b;
    // Bits 0 to 4 stand for version, exportedAt, profile, clients and invoices; the two parentless
    // lists stay empty when absent or null.
    RequiredKeys required(5);
    readObject([&](const QString& key) {
        if (key == u"version") {
            b.version = integer();
            required.saw(0);
        } else if (key == u"exportedAt") {
            b.exportedAt = instant();
            required.saw(1);
        } else if (key == u"profile") {
            b.profile = profile();
            required.saw(2);
        } else if (key == u"clients") {
            b.clients = readArray<ClientDTO>([this] { return record<ClientDTO>(); });
            required.saw(3);
        } else if (key == u"invoices") {
            b.invoices = readArray<InvoiceDTO>([this] { return record<InvoiceDTO>(); });
            required.saw(4);
        } else if (key == u"projectsWithoutClient") {
            if (!consumeNull())
                b.projectsWithoutClient = readArray<ProjectDTO>([this] { return record<ProjectDTO>(); });
        } else if (key == u"entriesWithoutProject") {
            if (!consumeNull())
                b.entriesWithoutProject = readArray<EntryDTO>([this] { return record<EntryDTO>(); });
        } else {
            check(m_json.skipValue());
        }
    });
    if (!required.complete())
        missing();
    // Any content after the top-level object makes the file corrupted.
    if (!m_json.atEnd())
        corrupted();
    return b;
}

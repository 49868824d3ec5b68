#include "exchange/BackupReader.h"

#include "exchange/DecodingError.h"
#include "exchange/ISO8601.h"

using namespace BackupExporter;

namespace {

// Marks required keys as they are read and reports the ones never seen.
class RequiredKeys
{
public:
    explicit RequiredKeys(int count) : m_all((1u << count) - 1) {}
    void saw(int index) { m_seen |= 1u << index; }
    bool complete() const { return m_seen == m_all; }

private:
    unsigned m_all;
    unsigned m_seen = 0;
};

} // namespace

BackupReader::BackupReader(const QByteArray& bytes) : m_bytes(bytes), m_json(m_bytes) {}

void BackupReader::corrupted()
{
    throw DecodingError(DecodingError::Reason::corrupted);
}

void BackupReader::missing()
{
    throw DecodingError(DecodingError::Reason::missing);
}

void BackupReader::check(bool ok)
{
    if (!ok || m_json.failed())
        corrupted();
}

template <class Member>
void BackupReader::readObject(Member&& member)
{
    if (m_json.peek() == JSONTextReader::Kind::null)
        missing();
    check(m_json.beginObject());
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
    // Whole seconds only: a fraction is another form.
    const std::optional<Instant> parsed = ISO8601::parseWholeSeconds(text());
    // An offset can carry a time outside the years 1 to 9999 in UTC, which cannot be written back.
    constexpr Instant first = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr Instant last = 253402300799.0;  // 9999-12-31T23:59:59Z
    if (!parsed || *parsed < first || *parsed > last)
        corrupted();
    return *parsed;
}

BusinessProfile BackupReader::profile()
{
    requireValue();
    if (m_json.peek() != JSONTextReader::Kind::object)
        corrupted();
    const std::optional<QByteArray> raw = m_json.rawValue();
    check(raw.has_value());
    const std::optional<BusinessProfile> decoded = BusinessProfile::fromJSON(*raw);
    if (!decoded)
        corrupted();
    return *decoded;
}

std::optional<QString> BackupReader::optionalText()
{
    return consumeNull() ? std::nullopt : std::optional<QString>(text());
}

std::optional<qint64> BackupReader::optionalInteger()
{
    return consumeNull() ? std::nullopt : std::optional<qint64>(integer());
}

std::optional<bool> BackupReader::optionalFlag()
{
    return consumeNull() ? std::nullopt : std::optional<bool>(flag());
}

std::optional<Instant> BackupReader::optionalInstant()
{
    return consumeNull() ? std::nullopt : std::optional<Instant>(instant());
}

std::optional<BusinessProfile> BackupReader::optionalProfile()
{
    return consumeNull() ? std::nullopt : std::optional<BusinessProfile>(profile());
}

EntryDTO BackupReader::entry()
{
    EntryDTO e;
    RequiredKeys required(2);
    readObject([&](const QString& key) {
        if (key == u"start") {
            e.start = instant();
            required.saw(0);
        } else if (key == u"notes") {
            e.notes = text();
            required.saw(1);
        } else if (key == u"end") {
            e.end = optionalInstant();
        } else if (key == u"invoiceNumber") {
            e.invoiceNumber = optionalText();
        } else if (key == u"billedRateCents") {
            e.billedRateCents = optionalInteger();
        } else {
            check(m_json.skipValue());
        }
    });
    if (!required.complete())
        missing();
    return e;
}

ProjectDTO BackupReader::project()
{
    ProjectDTO p;
    RequiredKeys required(4);
    readObject([&](const QString& key) {
        if (key == u"name") {
            p.name = text();
            required.saw(0);
        } else if (key == u"colorHex") {
            p.colorHex = text();
            required.saw(1);
        } else if (key == u"isArchived") {
            p.isArchived = flag();
            required.saw(2);
        } else if (key == u"entries") {
            p.entries = readArray<EntryDTO>([this] { return entry(); });
            required.saw(3);
        } else if (key == u"rateOverrideCents") {
            p.rateOverrideCents = optionalInteger();
        } else if (key == u"budgetHours") {
            p.budgetHours = optionalInteger();
        } else {
            check(m_json.skipValue());
        }
    });
    if (!required.complete())
        missing();
    return p;
}

ClientDTO BackupReader::client()
{
    ClientDTO c;
    RequiredKeys required(6);
    readObject([&](const QString& key) {
        if (key == u"name") {
            c.name = text();
            required.saw(0);
        } else if (key == u"email") {
            c.email = text();
            required.saw(1);
        } else if (key == u"address") {
            c.address = text();
            required.saw(2);
        } else if (key == u"currencyCode") {
            c.currencyCode = text();
            required.saw(3);
        } else if (key == u"hourlyRateCents") {
            c.hourlyRateCents = integer();
            required.saw(4);
        } else if (key == u"projects") {
            c.projects = readArray<ProjectDTO>([this] { return project(); });
            required.saw(5);
        } else if (key == u"dueDays") {
            c.dueDays = optionalInteger();
        } else if (key == u"taxBasisPoints") {
            c.taxBasisPoints = optionalInteger();
        } else {
            check(m_json.skipValue());
        }
    });
    if (!required.complete())
        missing();
    return c;
}

InvoiceDTO BackupReader::invoice()
{
    InvoiceDTO i;
    RequiredKeys required(11);
    readObject([&](const QString& key) {
        if (key == u"number") {
            i.number = text();
            required.saw(0);
        } else if (key == u"client") {
            i.client = text();
            required.saw(1);
        } else if (key == u"status") {
            i.status = text();
            required.saw(2);
        } else if (key == u"currencyCode") {
            i.currencyCode = text();
            required.saw(3);
        } else if (key == u"notes") {
            i.notes = text();
            required.saw(4);
        } else if (key == u"issueDate") {
            i.issueDate = instant();
            required.saw(5);
        } else if (key == u"dueDate") {
            i.dueDate = instant();
            required.saw(6);
        } else if (key == u"periodStart") {
            i.periodStart = instant();
            required.saw(7);
        } else if (key == u"periodEnd") {
            i.periodEnd = instant();
            required.saw(8);
        } else if (key == u"taxRateBasisPoints") {
            i.taxRateBasisPoints = integer();
            required.saw(9);
        } else if (key == u"roundingMinutes") {
            i.roundingMinutes = integer();
            required.saw(10);
        } else if (key == u"paidAt") {
            i.paidAt = optionalInstant();
        } else if (key == u"showsEntryDetails") {
            i.showsEntryDetails = optionalFlag();
        } else if (key == u"business") {
            i.business = optionalProfile();
        } else if (key == u"clientIndex") {
            i.clientIndex = optionalInteger();
        } else {
            check(m_json.skipValue());
        }
    });
    if (!required.complete())
        missing();
    return i;
}

Backup BackupReader::read()
{
    if (m_bytes.size() > maximumBackupBytes)
        throw DecodingError(DecodingError::Reason::tooLarge);
    Backup b;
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
            b.clients = readArray<ClientDTO>([this] { return client(); });
            required.saw(3);
        } else if (key == u"invoices") {
            b.invoices = readArray<InvoiceDTO>([this] { return invoice(); });
            required.saw(4);
        } else if (key == u"projectsWithoutClient") {
            if (!consumeNull())
                b.projectsWithoutClient = readArray<ProjectDTO>([this] { return project(); });
        } else if (key == u"entriesWithoutProject") {
            if (!consumeNull())
                b.entriesWithoutProject = readArray<EntryDTO>([this] { return entry(); });
        } else {
            check(m_json.skipValue());
        }
    });
    if (!required.complete())
        missing();
    if (!m_json.atEnd())
        corrupted();
    return b;
}

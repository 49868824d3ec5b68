// Any bytes through the CSV import path: decoding, the tokenizer, row parsing, the import into an
// empty library, a second import of the same rows and the export read back.
#include "exchange/CSVDecoding.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVImporter.h"
#include "model/ModelContainer.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = CSVDecoding::decode(bytes);
    CSVImporter::parseCSVRecords(text);

    static const QTimeZone zone("Europe/Berlin");
    std::vector<CSVImporter::Row> rows;
    try {
        rows = CSVImporter::parseRows(text, zone);
    } catch (const CSVImporter::ImportError&) {
        return 0;
    }
    check(!rows.empty());
    for (const auto& row : rows)
        check(row.end > row.start);

    const auto container = ModelContainer::inMemory();
    ModelContext& context = container->mainContext();
    const auto first = CSVImporter::importRows(rows, context);
    check(first.imported + first.skipped == qsizetype(rows.size()));
    check(context.fetchCount<TimeEntry>() == first.imported);

    // Everything is in the library now: a second import creates nothing.
    const auto second = CSVImporter::importRows(rows, context);
    check(second.imported == 0 && second.skipped == qsizetype(rows.size()) && second.newProjects == 0 &&
          second.newClientNames.isEmpty());

    // The export of what was imported reads back as the same number of rows.
    const QString csv = makeCSV(context.fetch<TimeEntry>(), QTimeZone::utc());
    check(CSVImporter::parseRows(csv, zone).size() == size_t(first.imported));
    return 0;
}

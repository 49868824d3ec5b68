#pragma once

#include "model/Instant.h"
#include "model/UserError.h"
#include "model/WriteRunner.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <vector>

class ModelContext;
class TimeEntry;

// Brings tracked time in from CSV text: the program's own export or a Toggl Track detailed
// report. parseRows reads the text, importRows writes the rows into the store.
namespace CSVImporter {

// One time row of the file. end is always later than start in rows parseRows returns.
struct Row
{
    QString client;
    QString project;
    QString notes;
    Instant start = 0;
    Instant end = 0;

    bool operator==(const Row&) const = default;
};

// Why a file gives no rows.
class ImportError : public UserError
{
public:
    enum Code { unrecognizedFormat, empty };

    explicit ImportError(Code code);
    Code code() const { return m_code; }

private:
    Code m_code;
};

struct ImportResult
{
    qsizetype imported = 0;
    // Spelled as created, in the order created.
    QStringList newClientNames;
    qsizetype newProjects = 0;
    // Rows already in the library or earlier in the same file.
    qsizetype skipped = 0;
};

// The records of the text, each a list of cells. Never fails.
std::vector<QStringList> parseCSVRecords(QStringView text);

// The time rows of the text in file order; rows that end at or before their start are left out.
// Wall-clock times of a detailed report are read in `timeZone`. Throws ImportError.
std::vector<Row> parseRows(QStringView text, const QTimeZone& timeZone);

// Creates the missing clients and projects and the entries that are not duplicates, then saves
// once, the file written through `runWrite` when given. All or nothing: when anything fails (the
// save throws StoreError) the context is as before the call.
ImportResult importRows(const std::vector<Row>& rows, ModelContext& context, const WriteRunner& runWrite = {});

// The duplicate key of a stored entry ending at `end`: project, start and end in whole seconds.
QString entryFingerprint(const TimeEntry& entry, Instant end);

} // namespace CSVImporter

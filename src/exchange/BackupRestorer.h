#pragma once

#include "exchange/BackupRecords.h"
#include "model/ModelContext.h"

#include <QDeadlineTimer>
#include <QHash>
#include <unordered_map>

// Inserts the records of one backup into a context, in file order: clients with their projects
// and entries, the projects and entries without a parent, the invoices (matched to their client
// by position, else by name), then the entries' invoice links by number. Dates beyond DateBounds
// are moved to the nearest one and counted; a link the program never makes (a running entry, an
// entry without its rate or of another client on an invoice) throws RestoreError. A million
// records take long: they can be inserted a piece at a time, going on where the last piece
// stopped. It does not save; restoreBackup checks the library, saves, and rolls back on a throw.
class BackupRestorer
{
public:
    BackupRestorer(const BackupExporter::Backup& backup, ModelContext& context);

    // Inserts until everything is or `deadline` has passed; true once everything is.
    bool insertSome(const QDeadlineTimer& deadline);
    // Once everything is inserted: the backup's profile with the counts of what was inserted and of
    // the entries whose invoice number matched no restored invoice.
    BackupExporter::RestoreResult result() const;

    // Records done between two looks at the clock, after the first.
    static constexpr int stepsPerLook = 64;

private:
    enum class Stage { clients, projectsWithoutClient, entriesWithoutProject, invoices, links, done };

    struct PendingLink
    {
        TimeEntryPtr entry;
        QString invoiceNumber;
        // The entry had no end in the file.
        bool running = false;
    };

    struct TextHash
    {
        size_t operator()(const QString& text) const { return qHash(text); }
    };

    // One record inserted or one link made.
    void step();
    // One step through `projects` and their entries; false once they are all inserted.
    bool stepThroughProjects(const std::vector<BackupExporter::ProjectDTO>& projects, const ClientPtr& client);
    void moveTo(Stage stage);

    ClientPtr insertClient(const BackupExporter::ClientDTO& record);
    ProjectPtr insertProject(const BackupExporter::ProjectDTO& record, const ClientPtr& client);
    // `instant` kept inside DateBounds; one beyond them counted as moved.
    Instant inBounds(Instant instant);
    void insertEntry(const BackupExporter::EntryDTO& record, const ProjectPtr& project);
    // Whether the invoice's client was found, so it went in.
    bool insertInvoice(const BackupExporter::InvoiceDTO& record);
    void link(const PendingLink& pending);

    const BackupExporter::Backup& m_backup;
    ModelContext& m_context;
    // Where the next step goes on: the stage, the position in its list and, for projects, in the
    // current one's entries; the client and project being filled.
    Stage m_stage = Stage::clients;
    size_t m_next = 0;
    size_t m_nextProject = 0;
    size_t m_nextEntry = 0;
    ClientPtr m_client;
    ProjectPtr m_project;
    // Restored clients in file order: what an invoice's clientIndex points into.
    std::vector<ClientPtr> m_clients;
    // The first client of each name.
    std::unordered_map<QString, ClientPtr, TextHash> m_clientsByName;
    // The last invoice of each number.
    std::unordered_map<QString, InvoicePtr, TextHash> m_invoicesByNumber;
    std::vector<PendingLink> m_pendingLinks;
    qint64 m_unlinked = 0;
    qint64 m_restoredInvoices = 0;
    qint64 m_movedDates = 0;
};

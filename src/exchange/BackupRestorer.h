#pragma once

#include "exchange/BackupExporter.h"
#include "model/ModelContext.h"

#include <QHash>
#include <unordered_map>

// Inserts the records of one backup into a context, in file order: clients with their projects
// and entries, the projects and entries without a parent, the invoices (matched to their client
// by position, else by name), then the entries' invoice links by number. It neither checks nor
// saves; restoreBackup does both around it.
class BackupRestorer
{
public:
    BackupRestorer(const BackupExporter::Backup& backup, ModelContext& context);

    // Inserts everything; the backup's profile with the counts of what was inserted and of the
    // entries whose invoice number matched no restored invoice.
    BackupExporter::RestoreResult insertContents();

private:
    struct PendingLink
    {
        TimeEntryPtr entry;
        QString invoiceNumber;
    };

    struct TextHash
    {
        size_t operator()(const QString& text) const { return qHash(text); }
    };

    void insertClient(const BackupExporter::ClientDTO& record);
    void insertProject(const BackupExporter::ProjectDTO& record, const ClientPtr& client);
    void insertEntry(const BackupExporter::EntryDTO& record, const ProjectPtr& project);
    // Whether the invoice's client was found, so it went in.
    bool insertInvoice(const BackupExporter::InvoiceDTO& record);
    qint64 link();

    const BackupExporter::Backup& m_backup;
    ModelContext& m_context;
    // Restored clients in file order: what an invoice's clientIndex points into.
    std::vector<ClientPtr> m_clients;
    // The first client of each name.
    std::unordered_map<QString, ClientPtr, TextHash> m_clientsByName;
    // The last invoice of each number.
    std::unordered_map<QString, InvoicePtr, TextHash> m_invoicesByNumber;
    std::vector<PendingLink> m_pendingLinks;
};

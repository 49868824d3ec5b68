#pragma once

#include "common/ScreenEnvironment.h"
#include "invoices/InvoicePreview.h"
#include "invoicing/InvoiceRenderSource.h"
#include "model/ChangeCursor.h"
#include "model/Invoice.h"
#include "model/Project.h"
#include "platform/PieceTimer.h"

#include <QObject>
#include <memory>
#include <unordered_map>

class QThread;

// Makes the invoice pane's document (its texts, pages, hours and e-mail text) and makes it again
// only when a change touches what it shows: the invoice, its entries, their projects' names and
// rates, its client, or the business settings and logo it prints. A small invoice's document is
// made at once. A large one's entries are copied a slice per event-loop turn, so no turn takes
// longer than a frame, and the document is made on a worker; only the newest version is shown.
class InvoiceDocumentMaker : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        std::shared_ptr<const InvoicePreview::Document> document;
        // The Hours card's value.
        QString hours;
        QString emailText;
    };

    InvoiceDocumentMaker(const ScreenEnvironment& environment, InvoicePtr invoice, QObject* parent = nullptr);
    ~InvoiceDocumentMaker() override;

    // Starts making the document anew; returns at once what it shows but its entries.
    InvoiceRenderModel make();
    // A newer document than the last one made is on its way.
    bool isMaking() const { return m_copying.isActive() || m_worker; }

Q_SIGNALS:
    // A change touched what the document shows.
    void outdated();
    void made(const InvoiceDocumentMaker::Result& result);

private:
    // What the document took from a project, to tell whether a change to it shows.
    struct ProjectFacts
    {
        ProjectPtr project;
        QString name;
        qint64 rateCents = 0;
    };

    struct Job
    {
        InvoiceRenderSource source;
        RegionSettings formats;
        Calendar calendar;
        PaperSize paper = PaperSize::letter;
    };

    void libraryChanged();
    void profileChanged();
    bool touches(const ChangeSet& changes) const;
    // Copies entries until `deadline`; true once every one is and the worker has the version.
    bool copySlice(const QDeadlineTimer& deadline);
    void copyEntries(size_t end);
    void startWorker();
    static Result makeResult(Job job);

    ScreenEnvironment m_environment;
    InvoicePtr m_invoice;
    ChangeCursor m_changes;
    // What the newest version took from the profile and the client.
    BusinessProfile m_profile;
    InvoiceRenderModel::Party m_billTo;
    // The version being made: its values, how many entries are copied, the projects seen.
    Job m_job;
    size_t m_copied = 0;
    std::unordered_map<const Project*, ProjectFacts> m_projects;
    PieceTimer m_copying;
    // A copied version waiting for the worker, the worker, the newest version asked for.
    std::unique_ptr<Job> m_waiting;
    QThread* m_worker = nullptr;
    int m_version = 0;
};

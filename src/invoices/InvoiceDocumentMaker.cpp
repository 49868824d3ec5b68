#include "invoices/InvoiceDocumentMaker.h"

#include "invoices/EmailText.h"
#include "invoices/InvoiceDetail.h"
#include "invoicing/InvoicePage.h"
#include "invoicing/LogoStore.h"
#include "model/Client.h"
#include "model/ModelContext.h"
#include "model/ProfileStore.h"
#include "model/TimeEntry.h"
#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QThread>
#include <tuple>

namespace {

// Documents of more entries are made on a worker: formatting them takes longer than a frame.
constexpr size_t entriesMadeHere = 2000;
// Entries copied between two looks at the clock (a few hundred microseconds on a busy machine:
// each entry is a few cache misses), and the copying one event-loop turn may do.
constexpr size_t copyChunk = 256;
constexpr int sliceMilliseconds = 4;

// Whether the document prints `a` and `b` differently: a key it shows, the sender's details from
// the invoice's own copy of the profile when it keeps one.
bool printsDifferently(const Invoice& invoice, const BusinessProfile& a, const BusinessProfile& b)
{
    const BusinessProfile x = invoice.snapshotProfile(a);
    const BusinessProfile y = invoice.snapshotProfile(b);
    const auto differs = [&](const auto& key) {
        switch (key.printing) {
        case ProfilePrinting::none:
            break;
        case ProfilePrinting::sender:
            return x.*key.member != y.*key.member;
        case ProfilePrinting::paper:
            return a.*key.member != b.*key.member;
        }
        return false;
    };
    return std::apply([&](const auto&... k) { return (differs(k) || ...); }, profileKeys);
}

} // namespace

InvoiceDocumentMaker::InvoiceDocumentMaker(const ScreenEnvironment& environment, InvoicePtr invoice, QObject* parent)
    : QObject(parent),
      m_environment(environment),
      m_invoice(std::move(invoice)),
      m_changes(environment.context),
      m_copying(sliceMilliseconds, [this](const QDeadlineTimer& deadline) { return copySlice(deadline); })
{
    connect(&environment.context, &ModelContext::changed, this, &InvoiceDocumentMaker::libraryChanged);
    connect(&environment.profiles, &ProfileStore::profileChanged, this, &InvoiceDocumentMaker::profileChanged);
    connect(&environment.logos, &LogoStore::logoChanged, this, &InvoiceDocumentMaker::outdated);
}

InvoiceDocumentMaker::~InvoiceDocumentMaker() = default;

InvoiceRenderModel InvoiceDocumentMaker::make()
{
    // Everything is made anew: the changes so far are in it.
    m_changes.take();
    ++m_version;
    m_profile = m_environment.profiles.profile();
    m_job = Job{makeRenderSource(*m_invoice, m_profile, std::nullopt, RenderItems::leftOut), RegionSettings::current(),
                m_environment.calendar(), m_profile.paperSize};
    m_billTo = m_job.source.billTo;
    InvoiceRenderModel heading = makeRenderModel(m_job.source, m_job.formats, m_job.calendar);
    m_projects.clear();
    m_copied = 0;
    const size_t entries = m_invoice->entries().size();
    m_job.source.items.reserve(entries);
    if (entries <= entriesMadeHere) {
        m_copying.stop();
        m_waiting.reset();
        copyEntries(entries);
        Q_EMIT made(makeResult(std::exchange(m_job, {})));
    } else {
        m_copying.start();
    }
    return heading;
}

void InvoiceDocumentMaker::copyEntries(size_t end)
{
    const auto& entries = m_invoice->entries();
    end = std::min(end, entries.size());
    if (m_copied >= end)
        return;
    const std::span<const TimeEntryPtr> part(entries.data() + m_copied, end - m_copied);
    InvoiceCalculator::appendCalculatorItems(m_job.source.items, part);
    const Project* last = nullptr;
    for (const TimeEntryPtr& entry : part) {
        ProjectPtr project = entry->project();
        if (!project || project.get() == last)
            continue;
        last = project.get();
        if (!m_projects.contains(last))
            m_projects.emplace(last, ProjectFacts{project, project->name(), project->effectiveRateCents()});
    }
    m_copied = end;
}

bool InvoiceDocumentMaker::copySlice(const QDeadlineTimer& deadline)
{
    // The invoice may have changed since the last slice; then its change makes it anew soon.
    const size_t entries = m_invoice->entries().size();
    while (m_copied < entries && !deadline.hasExpired())
        copyEntries(m_copied + copyChunk);
    if (m_copied < entries)
        return false;
    m_waiting = std::make_unique<Job>(std::exchange(m_job, {}));
    if (!m_worker)
        startWorker();
    return true;
}

void InvoiceDocumentMaker::startWorker()
{
    auto result = std::make_shared<Result>();
    const int version = m_version;
    m_worker = QThread::create([result, job = std::move(m_waiting)]() mutable {
        // The copy is let go here, not where the thread object ends.
        *result = makeResult(std::move(*std::exchange(job, {})));
        giveBackFreedMemory();
    });
    // The worker ends on its own when the maker goes first; it touches nothing of it. A quit
    // waits for it: the program's statics must outlive the locale and collator it uses.
    QThread* worker = m_worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(qApp, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    connect(worker, &QThread::finished, this, [this, result, version] {
        m_worker = nullptr;
        // Changes while it worked: only the newest version is worth making and showing.
        if (!m_waiting && version == m_version)
            Q_EMIT made(*result);
        InvoicePreview::release(std::exchange(result->document, {}));
        if (m_waiting)
            startWorker();
    });
    worker->start();
}

InvoiceDocumentMaker::Result InvoiceDocumentMaker::makeResult(Job job)
{
    const InvoiceRenderSource& source = job.source;
    InvoiceCalculator::Totals totals =
        InvoiceCalculator::calculateLines(source.items, source.roundingMinutes, source.taxRateBasisPoints);
    Result result;
    result.hours = InvoiceDetail::hoursValue(totals);
    auto document = std::make_shared<InvoicePreview::Document>();
    document->model = makeRenderModel(source, std::move(totals), job.formats, job.calendar);
    document->pages = pageSpans(document->model);
    document->paper = job.paper;
    result.emailText = emailText(document->model, source.billTo.name);
    result.document = std::move(document);
    return result;
}

void InvoiceDocumentMaker::libraryChanged()
{
    if (touches(m_changes.take()))
        Q_EMIT outdated();
}

void InvoiceDocumentMaker::profileChanged()
{
    if (printsDifferently(*m_invoice, m_profile, m_environment.profiles.profile()))
        Q_EMIT outdated();
}

bool InvoiceDocumentMaker::touches(const ChangeSet& changes) const
{
    if (changes.reset)
        return true;
    bool projectsOrClients = false;
    for (const auto* list : {&changes.inserted, &changes.updated, &changes.deleted}) {
        for (const RecordPtr& record : *list) {
            if (record == m_invoice)
                return true;
            if (const auto* entry = dynamic_cast<const TimeEntry*>(record.get())) {
                if (entry->invoice() == m_invoice)
                    return true;
            } else if (dynamic_cast<const Project*>(record.get()) || dynamic_cast<const Client*>(record.get())) {
                projectsOrClients = true;
            }
        }
    }
    if (!projectsOrClients)
        return false;
    // A project counts as changed when an entry starts on it; the document shows only its name
    // and rate, and the client's name, address and e-mail.
    for (const auto& [key, facts] : m_projects) {
        const Project& project = *facts.project;
        if (project.isDeleted() || project.name() != facts.name || project.effectiveRateCents() != facts.rateCents)
            return true;
    }
    const auto client = m_invoice->client();
    return client &&
           InvoiceRenderModel::Party{client->name(), client->address(), client->email(), QString()} != m_billTo;
}

#include "model/TimeEntry.h"

#include "model/Invoice.h"
#include "model/Project.h"
#include "model/SystemClock.h"

TimeEntryPtr TimeEntry::make(Instant start, const std::shared_ptr<Project>& project)
{
    TimeEntryPtr entry(new TimeEntry);
    entry->m.start = start;
    entry->setProject(project);
    return entry;
}

void TimeEntry::setProject(const std::shared_ptr<Project>& project)
{
    if (m.project == project)
        return;
    adoptContextOf(project);
    willChange();
    linkProject(project);
    didChange();
}

void TimeEntry::setInvoice(const std::shared_ptr<Invoice>& invoice)
{
    if (m.invoice == invoice)
        return;
    adoptContextOf(invoice);
    willChange();
    linkInvoice(invoice);
    didChange();
}

void TimeEntry::linkProject(const std::shared_ptr<Project>& project)
{
    auto self = std::static_pointer_cast<TimeEntry>(shared_from_this());
    if (m.project && isLinkable())
        removeFrom(m.project->m_entries, this);
    m.project = project;
    if (project && isLinkable())
        insertSorted(project->m_entries, self);
}

void TimeEntry::linkInvoice(const std::shared_ptr<Invoice>& invoice)
{
    auto self = std::static_pointer_cast<TimeEntry>(shared_from_this());
    if (m.invoice && isLinkable())
        removeFrom(m.invoice->m_entries, this);
    m.invoice = invoice;
    if (invoice && isLinkable())
        insertSorted(invoice->m_entries, self);
}

double TimeEntry::duration() const
{
    return m.end.value_or(SystemClock::now()) - m.start;
}

qint64 TimeEntry::effectiveRateCents() const
{
    if (m.billedRateCents)
        return *m.billedRateCents;
    if (m.project)
        return m.project->effectiveRateCents();
    return 0;
}

std::shared_ptr<const void> TimeEntry::captureFields() const
{
    return std::make_shared<Fields>(m);
}

void TimeEntry::restoreFields(const void* fields)
{
    const auto& f = *static_cast<const Fields*>(fields);
    if (f.project != m.project)
        linkProject(f.project);
    if (f.invoice != m.invoice)
        linkInvoice(f.invoice);
    m = f;
}

void TimeEntry::forEachRelated(const std::function<void(const RecordPtr&)>& visit) const
{
    if (m.project)
        visit(m.project);
    if (m.invoice)
        visit(m.invoice);
}

void TimeEntry::leaveInverseLists()
{
    if (m.project)
        removeFrom(m.project->m_entries, this);
    if (m.invoice)
        removeFrom(m.invoice->m_entries, this);
}

void TimeEntry::rejoinInverseLists()
{
    auto self = std::static_pointer_cast<TimeEntry>(shared_from_this());
    if (m.project)
        insertSorted(m.project->m_entries, self);
    if (m.invoice)
        insertSorted(m.invoice->m_entries, self);
}

void TimeEntry::detachLinks()
{
    leaveInverseLists();
    m.project.reset();
    m.invoice.reset();
}

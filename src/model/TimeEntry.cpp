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
    setLink(m.project, project, &Project::m_entries);
}

void TimeEntry::setInvoice(const std::shared_ptr<Invoice>& invoice)
{
    setLink(m.invoice, invoice, &Invoice::m_entries);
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
    relink(m.project, f.project, &Project::m_entries);
    relink(m.invoice, f.invoice, &Invoice::m_entries);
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
    leaveList(m.project, &Project::m_entries);
    leaveList(m.invoice, &Invoice::m_entries);
}

void TimeEntry::rejoinInverseLists()
{
    joinList(m.project, &Project::m_entries);
    joinList(m.invoice, &Invoice::m_entries);
}

void TimeEntry::detachLinks()
{
    leaveInverseLists();
    m.project.reset();
    m.invoice.reset();
}

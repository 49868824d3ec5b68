#include "model/TimeEntry.h"

#include "model/Invoice.h"
#include "model/Project.h"
#include "model/SystemClock.h"

TimeEntryPtr TimeEntry::create()
{
    // Made here, where the constructor may be called.
    struct Made : TimeEntry
    {
    };
    return std::make_shared<Made>();
}

TimeEntryPtr TimeEntry::make(Instant start, const std::shared_ptr<Project>& project)
{
    TimeEntryPtr entry = create();
    entry->m.start = start;
    entry->setProject(project);
    return entry;
}

void TimeEntry::setStart(Instant v)
{
    keepingProjectSums([&] { assign(m.start, v); });
}

void TimeEntry::setEnd(std::optional<Instant> v)
{
    keepingProjectSums([&] { assign(m.end, v); });
}

void TimeEntry::setProject(const std::shared_ptr<Project>& project)
{
    keepingProjectSums([&] { setLink(m.project, project, &Project::m_entries); });
}

void TimeEntry::keepingProjectSums(const std::function<void()>& change)
{
    if (m.project && m.project->holds(*this))
        m.project->countTimes(*this, -1);
    change();
    if (m.project && m.project->holds(*this))
        m.project->countTimes(*this, 1);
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
    keepingProjectSums([&] {
        relink(m.project, f.project, &Project::m_entries);
        relink(m.invoice, f.invoice, &Invoice::m_entries);
        m = f;
    });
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
    keepingProjectSums([this] { leaveList(m.project, &Project::m_entries); });
    leaveList(m.invoice, &Invoice::m_entries);
}

void TimeEntry::rejoinInverseLists()
{
    keepingProjectSums([this] { joinList(m.project, &Project::m_entries); });
    joinList(m.invoice, &Invoice::m_entries);
}

void TimeEntry::detachLinks()
{
    leaveInverseLists();
    m.project.reset();
    m.invoice.reset();
}

/*
 * Edits a time entry while keeping its project's time sums and its project's and invoice's entry
 * lists in step. Each change that can move the entry's times, rate, project or invoice runs inside
 * keepingProjectSums, which counts the entry out of its project before the change and in again
 * afterwards. Times are clamped to DateBounds on the way in. A running entry's end is NaN, and a
 * flag beside the cents says whether a billed rate is set.
 */
#include "model/TimeEntry.h"

#include "model/BlockPool.h"
#include "model/DateBounds.h"
#include "model/Invoice.h"
#include "model/Project.h"

TimeEntryPtr TimeEntry::create()
{
    // Made here, where the constructor may be called; pooled, as a library holds many.
    struct Made : TimeEntry
    {
    };
    return std::allocate_shared<Made>(BlockPool::Allocator<Made>());
}

TimeEntryPtr TimeEntry::make(Instant start, const std::shared_ptr<Project>& project)
{
    TimeEntryPtr entry = create();
    // Set directly rather than through setStart: the entry has no project yet, so there are no
    // sums to keep.
    entry->m.start = DateBounds::clamped(start);
    entry->setProject(project);
    return entry;
}

void TimeEntry::setStart(Instant v)
{
    keepingProjectSums([&] { assign(m.start, DateBounds::clamped(v)); });
}

void TimeEntry::setEnd(std::optional<Instant> v)
{
    if (v)
        v = DateBounds::clamped(*v);
    // NaN never equals itself: equal ends are found before the assignment.
    if (end() == v)
        return;
    keepingProjectSums([&] { assign(m.end, v.value_or(noEnd)); });
}

void TimeEntry::setBilledRateCents(std::optional<qint64> v)
{
    if (billedRateCents() == v)
        return;
    keepingProjectSums([&] {
        willChange();
        m.billedRateCents = v.value_or(0);
        m_hasBilledRate = v.has_value();
        didChange();
    });
}

void TimeEntry::setProject(const std::shared_ptr<Project>& project)
{
    keepingProjectSums([&] { setLink(m.project, project, &Project::m_entries); });
}

void TimeEntry::keepingProjectSums(const std::function<void()>& change)
{
    // Counts are taken out and put back only while the linked project holds this entry, so a
    // change that moves the entry to another project subtracts from the old project and adds to
    // the new one.
    if (m.project && m.project->holds(*this))
        m.project->countTimes(*this, -1);
    change();
    if (m.project && m.project->holds(*this))
        m.project->countTimes(*this, 1);
}

void TimeEntry::setInvoice(const std::shared_ptr<Invoice>& invoice)
{
    if (m.invoice == invoice)
        return;
    // The project sums what is unbilled.
    keepingProjectSums([&] { setLink(m.invoice, invoice, &Invoice::m_entries); });
}

qint64 TimeEntry::effectiveRateCents() const
{
    if (m_hasBilledRate)
        return m.billedRateCents;
    if (m.project)
        return m.project->effectiveRateCents();
    return 0;
}

namespace {

struct CapturedFields
{
    TimeEntry::Fields fields;
    bool hasBilledRate;
};

} // namespace

std::shared_ptr<const void> TimeEntry::captureFields() const
{
    // The billed-rate flag lives outside Fields, so it is captured beside them.
    return std::make_shared<CapturedFields>(CapturedFields{m, m_hasBilledRate});
}

void TimeEntry::restoreFields(const void* fields)
{
    const auto& captured = *static_cast<const CapturedFields*>(fields);
    const Fields& f = captured.fields;
    keepingProjectSums([&] {
        // The project and invoice lists are moved to the captured links before the fields are
        // copied over.
        relink(m.project, f.project, &Project::m_entries);
        relink(m.invoice, f.invoice, &Invoice::m_entries);
        m = f;
        m_hasBilledRate = captured.hasBilledRate;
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
    keepingProjectSums([this] {
        leaveList(m.project, &Project::m_entries);
        leaveList(m.invoice, &Invoice::m_entries);
    });
}

void TimeEntry::rejoinInverseLists()
{
    keepingProjectSums([this] {
        joinList(m.project, &Project::m_entries);
        joinList(m.invoice, &Invoice::m_entries);
    });
}

void TimeEntry::detachLinks()
{
    // Leaves the lists and the project's sums first, while the links still name the records to
    // leave.
    leaveInverseLists();
    m.project.reset();
    m.invoice.reset();
}

#pragma once

#include "model/Instant.h"
#include "model/Record.h"

#include <QString>
#include <cmath>
#include <limits>
#include <optional>

class Project;
class Invoice;
class TimeEntry;
using TimeEntryPtr = std::shared_ptr<TimeEntry>;

// One stretch of tracked time. Running while it has no end; billed while it has an invoice.
class TimeEntry : public Record
{
public:
    // Packed, as a library holds a million of them: no end is NaN (which the file cannot hold
    // either), and whether there is a billed rate is a flag kept beside the fields, where the
    // record's padding holds it.
    struct Fields
    {
        Instant start = 0;
        Instant end = noEnd;
        QString notes;
        std::shared_ptr<Project> project;
        std::shared_ptr<Invoice> invoice;
        qint64 billedRateCents = 0;
    };
    static constexpr Instant noEnd = std::numeric_limits<Instant>::quiet_NaN();

    // A running entry for `project` starting at `start`; joins the project's context.
    static TimeEntryPtr make(Instant start, const std::shared_ptr<Project>& project);

    EntityKind entity() const override { return EntityKind::timeEntry; }

    // Times beyond DateBounds are kept at the nearest bound, so every export reads back.
    Instant start() const { return m.start; }
    void setStart(Instant v);
    std::optional<Instant> end() const { return isRunning() ? std::nullopt : std::optional<Instant>(m.end); }
    void setEnd(std::optional<Instant> v);
    QString notes() const { return m.notes; }
    void setNotes(const QString& v) { assign(m.notes, v); }
    const std::shared_ptr<Project>& project() const { return m.project; }
    void setProject(const std::shared_ptr<Project>& project);
    std::shared_ptr<Invoice> invoice() const { return m.invoice; }
    void setInvoice(const std::shared_ptr<Invoice>& invoice);
    std::optional<qint64> billedRateCents() const
    {
        return m_hasBilledRate ? std::optional<qint64>(m.billedRateCents) : std::nullopt;
    }
    void setBilledRateCents(std::optional<qint64> v);

    bool isRunning() const { return std::isnan(m.end); }
    // The frozen rate, else the project's rate, else 0.
    qint64 effectiveRateCents() const;

private:
    friend class Project;
    friend class Invoice;
    friend class SQLiteStore;
    friend struct StoredColumns<TimeEntry>;
    TimeEntry() = default;
    // An empty entry, object and reference counts in one allocation.
    static TimeEntryPtr create();

    std::shared_ptr<const void> captureFields() const override;
    void restoreFields(const void* fields) override;
    void forEachRelated(const std::function<void(const RecordPtr&)>& visit) const override;
    void leaveInverseLists() override;
    void rejoinInverseLists() override;
    void detachLinks() override;
    // Runs `change` with this entry's times taken out of its project's sums, and put back in
    // the sums of the project that holds it afterwards.
    void keepingProjectSums(const std::function<void()>& change);

    bool m_hasBilledRate = false;
    Fields m;
};

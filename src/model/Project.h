#pragma once

#include "model/Instant.h"
#include "model/Record.h"

#include <QString>
#include <optional>

class Client;
class TimeEntry;
class Project;
using ProjectPtr = std::shared_ptr<Project>;

// A piece of work, usually for one client. Its entries are deleted with it.
class Project : public Record
{
public:
    struct Fields
    {
        QString name;
        std::shared_ptr<Client> client;
        std::optional<qint64> rateOverrideCents;
        QString colorHex = QStringLiteral("#4F7CFF");
        bool isArchived = false;
        std::optional<qint64> budgetHours;
    };

    // A new project named `name` for `client` (may be none); joins the client's context.
    static ProjectPtr make(const QString& name, const std::shared_ptr<Client>& client);

    EntityKind entity() const override { return EntityKind::project; }

    QString name() const { return m.name; }
    void setName(const QString& v) { assign(m.name, v); }
    std::shared_ptr<Client> client() const { return m.client; }
    void setClient(const std::shared_ptr<Client>& client);
    std::optional<qint64> rateOverrideCents() const { return m.rateOverrideCents; }
    void setRateOverrideCents(std::optional<qint64> v) { assign(m.rateOverrideCents, v); }
    QString colorHex() const { return m.colorHex; }
    void setColorHex(const QString& v) { assign(m.colorHex, v); }
    bool isArchived() const { return m.isArchived; }
    void setArchived(bool v) { assign(m.isArchived, v); }
    std::optional<qint64> budgetHours() const { return m.budgetHours; }
    void setBudgetHours(std::optional<qint64> v) { assign(m.budgetHours, v); }

    const std::vector<std::shared_ptr<TimeEntry>>& entries() const { return m_entries; }

    // The override when set (0 counts), else the client's rate, else 0.
    qint64 effectiveRateCents() const;
    // Share of the budget used at `now`; none without a budget of at least one hour. Answered from
    // sums kept as entries join, leave or change, not by reading every entry.
    std::optional<double> budgetFraction(Instant now) const;
    // End minus start of the finished entries, from the same sums.
    double finishedSeconds() const { return double(m_endedMs) / 1000.0; }
    // The same of the finished entries on no invoice (unbilled), and their value: each entry at
    // its own rate (its billed rate, else the project's), rounded to the cent, then summed and
    // clamped. Kept as entries change; the value is read again from the entries only after the
    // project's rate changed.
    double unbilledSeconds() const { return double(m_unbilledMs) / 1000.0; }
    qint64 unbilledCents() const;

private:
    friend class TimeEntry;
    friend class SQLiteStore;
    Project() = default;

    std::shared_ptr<const void> captureFields() const override;
    void restoreFields(const void* fields) override;
    void forEachRelated(const std::function<void(const RecordPtr&)>& visit) const override;
    std::vector<RecordPtr> cascadeTargets() const override;
    void leaveInverseLists() override;
    void rejoinInverseLists() override;
    void detachLinks() override;
    // Whether `entry` is in m_entries.
    bool holds(const TimeEntry& entry) const;
    // Adds (sign 1) or takes away (sign -1) an entry's times in the sums below.
    void countTimes(const TimeEntry& entry, int sign);

    Fields m;
    std::vector<std::shared_ptr<TimeEntry>> m_entries;
    // Over m_entries, in whole milliseconds so that adding and taking away never drift: the
    // ended entries' end minus start, and the running entries' number and starts.
    qint64 m_endedMs = 0;
    qint64 m_runningCount = 0;
    qint64 m_runningStartsMs = 0;
    // Over the unbilled entries: their time; the value of those with a billed rate; how many have
    // none, and their value at m_unbilledRateCents (the project's rate when it was last summed).
    qint64 m_unbilledMs = 0;
    __int128 m_unbilledBilledRateCents = 0;
    qint64 m_unbilledAtProjectRate = 0;
    mutable __int128 m_unbilledProjectRateCents = 0;
    mutable qint64 m_unbilledRateCents = 0;
};

#pragma once

#include "model/BusinessProfile.h"
#include "model/Calendar.h"
#include "model/DateBounds.h"
#include "model/InvoiceStatus.h"
#include "model/Record.h"

#include <QByteArray>
#include <QString>
#include <optional>

class Client;
class TimeEntry;
class Invoice;
using InvoicePtr = std::shared_ptr<Invoice>;

// A numbered bill for a client's entries. Deleting it releases its entries.
class Invoice : public Record
{
public:
    struct Fields
    {
        QString number;
        std::shared_ptr<Client> client;
        Instant issueDate = 0;
        Instant dueDate = 0;
        Instant periodStart = 0;
        Instant periodEnd = 0;
        qint64 taxRateBasisPoints = 0;
        QString statusRaw = QStringLiteral("draft");
        qint64 roundingMinutes = 6;
        QString notes;
        std::optional<Instant> paidAt;
        bool showsEntryDetails = true;
        std::optional<QByteArray> businessSnapshot;
        QString currencyCode;
    };

    static InvoicePtr make(const QString& number, Instant issueDate, Instant dueDate, Instant periodStart,
                           Instant periodEnd);

    EntityKind entity() const override { return EntityKind::invoice; }

    QString number() const { return m.number; }
    void setNumber(const QString& v) { assign(m.number, v); }
    std::shared_ptr<Client> client() const { return m.client; }
    void setClient(const std::shared_ptr<Client>& client);
    // Dates beyond DateBounds are kept at the nearest bound, so every export reads back.
    Instant issueDate() const { return m.issueDate; }
    void setIssueDate(Instant v) { assign(m.issueDate, DateBounds::clamped(v)); }
    Instant dueDate() const { return m.dueDate; }
    void setDueDate(Instant v) { assign(m.dueDate, DateBounds::clamped(v)); }
    Instant periodStart() const { return m.periodStart; }
    void setPeriodStart(Instant v) { assign(m.periodStart, DateBounds::clamped(v)); }
    Instant periodEnd() const { return m.periodEnd; }
    void setPeriodEnd(Instant v) { assign(m.periodEnd, DateBounds::clamped(v)); }
    qint64 taxRateBasisPoints() const { return m.taxRateBasisPoints; }
    void setTaxRateBasisPoints(qint64 v) { assign(m.taxRateBasisPoints, v); }
    QString statusRaw() const { return m.statusRaw; }
    void setStatusRaw(const QString& v) { assign(m.statusRaw, v); }
    qint64 roundingMinutes() const { return m.roundingMinutes; }
    void setRoundingMinutes(qint64 v) { assign(m.roundingMinutes, v); }
    QString notes() const { return m.notes; }
    void setNotes(const QString& v) { assign(m.notes, v); }
    std::optional<Instant> paidAt() const { return m.paidAt; }
    void setPaidAt(std::optional<Instant> v)
    {
        assign(m.paidAt, v ? std::optional<Instant>(DateBounds::clamped(*v)) : std::nullopt);
    }
    bool showsEntryDetails() const { return m.showsEntryDetails; }
    void setShowsEntryDetails(bool v) { assign(m.showsEntryDetails, v); }
    std::optional<QByteArray> businessSnapshot() const { return m.businessSnapshot; }
    void setBusinessSnapshot(const std::optional<QByteArray>& v) { assign(m.businessSnapshot, v); }
    QString currencyCode() const { return m.currencyCode; }
    void setCurrencyCode(const QString& v) { assign(m.currencyCode, v); }

    const std::vector<std::shared_ptr<TimeEntry>>& entries() const { return m_entries; }

    // The status read from statusRaw; unknown text reads as draft.
    InvoiceStatus status() const;
    // The invoice's own code, else the client's (even if empty), else the default.
    QString invoiceCurrency() const;
    // Writes the status; paid stamps paidAt with `now` unless it has one, any other status clears it.
    void setStatus(InvoiceStatus status, Instant now);
    // Sent and due on a day before the day of `now`.
    bool isOverdue(Instant now, const Calendar& calendar) const;
    // The profile copied at build time, or `fallback` when there is none or it cannot be read.
    BusinessProfile snapshotProfile(const BusinessProfile& fallback) const;

private:
    friend class TimeEntry;
    friend class SQLiteStore;
    friend struct StoredColumns<Invoice>;
    Invoice() = default;

    std::shared_ptr<const void> captureFields() const override;
    void restoreFields(const void* fields) override;
    void forEachRelated(const std::function<void(const RecordPtr&)>& visit) const override;
    void nullifyInverses() override;
    void leaveInverseLists() override;
    void rejoinInverseLists() override;
    void detachLinks() override;

    Fields m;
    std::vector<std::shared_ptr<TimeEntry>> m_entries;
};

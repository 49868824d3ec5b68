/*
 * Declares the Client record. Its editable values sit together in Fields and change through
 * Record's assign, and it keeps inverse lists of projects and invoices that Project, Invoice and
 * the store fill as friends. The private overrides connect Client to Record's snapshot, traversal,
 * cascade and deletion hooks.
 */
#pragma once

#include "model/Instant.h"
#include "model/Record.h"

#include <QString>
#include <optional>

class Project;
class Invoice;
class Client;
using ClientPtr = std::shared_ptr<Client>;

// A customer who is billed. Its projects are deleted with it; it cannot be deleted while it has
// invoices.
class Client : public Record
{
public:
    // A new client's currency, and that of money belonging to no client.
    static QString defaultCurrencyCode() { return QStringLiteral("USD"); }

    // All the client's own values sit in one struct, so captureFields and restoreFields copy every
    // field at once, including any field added here.
    struct Fields
    {
        QString name;
        QString email;
        QString address;
        QString currencyCode = defaultCurrencyCode();
        qint64 hourlyRateCents = 10000;
        Instant createdAt = 0;
        // An empty optional is kept apart from zero.
        std::optional<qint64> dueDays;
        std::optional<qint64> taxBasisPoints;
    };

    // A new client named `name`, created now; the creator inserts it.
    static ClientPtr make(const QString& name);

    EntityKind entity() const override { return EntityKind::client; }

    QString name() const { return m.name; }
    // Each setter goes through Record's assign rather than writing to m directly.
    void setName(const QString& v) { assign(m.name, v); }
    QString email() const { return m.email; }
    void setEmail(const QString& v) { assign(m.email, v); }
    QString address() const { return m.address; }
    void setAddress(const QString& v) { assign(m.address, v); }
    QString currencyCode() const { return m.currencyCode; }
    void setCurrencyCode(const QString& v) { assign(m.currencyCode, v); }
    qint64 hourlyRateCents() const { return m.hourlyRateCents; }
    void setHourlyRateCents(qint64 v) { assign(m.hourlyRateCents, v); }
    Instant createdAt() const { return m.createdAt; }
    void setCreatedAt(Instant v) { assign(m.createdAt, v); }
    std::optional<qint64> dueDays() const { return m.dueDays; }
    void setDueDays(std::optional<qint64> v) { assign(m.dueDays, v); }
    std::optional<qint64> taxBasisPoints() const { return m.taxBasisPoints; }
    void setTaxBasisPoints(std::optional<qint64> v) { assign(m.taxBasisPoints, v); }

    // Inverse lists, in row order.
    const std::vector<std::shared_ptr<Project>>& projects() const { return m_projects; }
    const std::vector<std::shared_ptr<Invoice>>& invoices() const { return m_invoices; }

private:
    friend class Project;
    friend class Invoice;
    friend class SQLiteStore;
    friend struct StoredColumns<Client>;
    // Construction is private, so clients come from make or from the friends; ChangeLog relies on
    // shared_from_this, so each client must be owned by a shared_ptr.
    Client() = default;

    std::shared_ptr<const void> captureFields() const override;
    void restoreFields(const void* fields) override;
    void forEachRelated(const std::function<void(const RecordPtr&)>& visit) const override;
    std::vector<RecordPtr> cascadeTargets() const override;
    QString denyReason() const override;
    // Both inverse-list hooks do nothing for a client.
    void leaveInverseLists() override {}
    void rejoinInverseLists() override {}
    void detachLinks() override;

    Fields m;
    // Filled by the friend classes; detachLinks empties both lists.
    std::vector<std::shared_ptr<Project>> m_projects;
    std::vector<std::shared_ptr<Invoice>> m_invoices;
};

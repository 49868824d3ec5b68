#pragma once

#include "invoicing/InvoiceCalculator.h"
#include "model/BusinessProfile.h"
#include "model/Calendar.h"
#include "model/RegionSettings.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>
#include <vector>

class Invoice;
struct InvoiceRenderSource;

// An invoice as finished texts: everything a page shows, formatted once for the user's formats and
// the invoice's currency, so the page layout makes no formatting decision of its own.
struct InvoiceRenderModel
{
    // A sender or recipient block; the address may hold several lines.
    struct Party
    {
        QString name;
        QString address;
        QString email;
        QString taxID;

        bool operator==(const Party&) const = default;
    };

    // One table row: an invoice line (project) or one entry listed under it.
    struct Row
    {
        enum class Kind { project, entry };

        static Row project(const QString& name, const QString& hours, const QString& rate, const QString& amount);
        static Row entry(const QString& date, const QString& notes, const QString& hours);

        Kind kind = Kind::project;
        // Project rows: name, hours, rate, amount. Entry rows: date, notes, hours.
        QString name;
        QString date;
        QString notes;
        QString hours;
        QString rate;
        QString amount;

        bool operator==(const Row&) const = default;
    };

    // The table's rows. Rows made from an invoice keep its priced lines and write a row's texts
    // only when asked for it: a page shows at most 34 rows, while the texts of a long invoice's
    // every row would take hundreds of megabytes. Rows given as texts are kept as they are.
    class Rows
    {
    public:
        Rows() = default;
        Rows(QList<Row> texts) : m_texts(std::move(texts)) {}
        // Each line's project row, then its entries' rows when `withEntries`: money in `currency`,
        // dates in `zone`, as `formats` write them.
        Rows(std::vector<InvoiceCalculator::Line> lines, bool withEntries, const QString& currency,
             const RegionSettings& formats, const QTimeZone& zone);

        qsizetype size() const;
        bool isEmpty() const { return size() == 0; }
        // Up to `count` rows from `first` on, their texts written now.
        QList<Row> mid(qsizetype first, qsizetype count) const;
        QList<Row> toList() const { return mid(0, size()); }
        // Changing rows writes every row's texts first.
        Row& operator[](qsizetype index) { return texts()[index]; }
        void append(const Row& row) { texts().append(row); }
        void clear() { *this = Rows(); }

        bool operator==(const Rows& other) const { return toList() == other.toList(); }

    private:
        struct Priced;

        QList<Row>& texts();

        QList<Row> m_texts;
        std::shared_ptr<const Priced> m_priced;
    };

    QString number;
    QString issueDate;
    QString dueDate;
    QString period;
    Party business;
    Party billTo;
    Rows rows;
    QString subtotal;
    std::optional<QString> taxLabel;
    QString tax;
    QString total;
    QString paymentInstructions;
    QString notes;
    std::optional<QImage> logo;
};

// The invoice's texts in `formats` (money and dates each in its own), dates in `calendar`'s zone.
// The sender comes from the invoice's profile copy (else `profile`); without `logo` the stored
// logo is loaded. Never fails.
InvoiceRenderModel makeRenderModel(const Invoice& invoice, const BusinessProfile& profile,
                                   const RegionSettings& formats, const Calendar& calendar,
                                   std::optional<QImage> logo = std::nullopt);
// The same texts from values copied out of the invoice; callable from any thread.
InvoiceRenderModel makeRenderModel(const InvoiceRenderSource& source, const RegionSettings& formats,
                                   const Calendar& calendar);
// The same with the source's items priced already; the rows keep the lines.
InvoiceRenderModel makeRenderModel(const InvoiceRenderSource& source, InvoiceCalculator::Totals totals,
                                   const RegionSettings& formats, const Calendar& calendar);

#pragma once

#include "common/ScreenEnvironment.h"
#include "common/ScreenView.h"
#include "invoices/InvoiceList.h"
#include "model/ChangeSet.h"
#include "ui/RowKey.h"

#include <QHash>
#include <optional>

class GlassCard;
class InvoiceDetailView;
class InvoiceRow;
class InvoiceSummary;
class InvoiceTotalCache;
class LazyList;
class ListDetailLayout;
class PageHeader;
class QScrollArea;
class SegmentedPicker;

// The main window's "Invoices" section: beside the detail pane, a column with the header and
// "New", the outstanding and overdue sums, the status filter and one row per invoice, newest
// first. It writes nothing itself: the sheet creates, the pane changes. It follows the store by
// change set, rebuilding only the rows whose invoice, client or total changed, with the totals
// kept per invoice; while its window is closed it does nothing.
class InvoicesView : public ScreenView
{
    Q_OBJECT

public:
    explicit InvoicesView(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    std::optional<PersistentIdentifier> selection() const { return m_selection; }
    void setSelection(const std::optional<PersistentIdentifier>& selection);
    InvoiceList::StatusFilter filter() const { return m_filter; }
    void setFilter(InvoiceList::StatusFilter filter);
    // The invoices the filter keeps, in list order.
    std::vector<InvoicePtr> filteredInvoices() const;
    // Opens the new-invoice sheet, which selects what it creates.
    void openNewInvoiceSheet();

    PageHeader* header() const { return m_header; }
    InvoiceSummary* summary() const { return m_summary; }
    SegmentedPicker* filterPicker() const { return m_filterPicker; }
    // The detail pane's view, none while the pane shows "Select an invoice".
    InvoiceDetailView* detailView() const;

protected:
    void didAppear() override;

private:
    void fetchInvoices();
    // Everything anew.
    void showList();
    void apply(const ChangeSet& changes);
    void showSummary();
    void showRows();
    void showPane();
    QWidget* makeRow(const RowKey& key);
    // The row Tab stops at: the selected one, else the first.
    std::optional<RowKey> tabStop() const;
    void followTabStop();
    // Selects the row `step` rows away from the selected one and moves the focus there.
    void stepSelection(int step);
    InvoiceRow* rowOf(const std::optional<PersistentIdentifier>& id) const;
    InvoicePtr selectedInvoice() const;

    ScreenEnvironment m_environment;
    // Every invoice, newest issue date first.
    std::vector<InvoicePtr> m_invoices;
    InvoiceTotalCache& m_totals;
    // The totals' generation the rows and the summary show.
    quint64 m_totalsShown = 0;
    std::optional<PersistentIdentifier> m_selection;
    InvoiceList::StatusFilter m_filter = InvoiceList::StatusFilter::all;

    PageHeader* m_header;
    GlassCard* m_empty;
    InvoiceSummary* m_summary;
    SegmentedPicker* m_filterPicker;
    LazyList* m_rows;
    QScrollArea* m_list;
    // The query's invoices by row key, for the rows the list asks for.
    QHash<RowKey, InvoicePtr> m_byKey;
    ListDetailLayout* m_layout;
};

/*
 * Runs the invoice screen: a scrolled column with the header, an empty-state card, the summary,
 * the status filter and a lazily built row list, beside a detail pane. fetchInvoices loads
 * m_invoices and m_byKey, and showSummary, showRows and showPane draw from them, so they must run
 * after it. Change sets arrive through apply(), which rebuilds only the rows whose invoice or
 * client changed or whose cached total moved; it spots a moved total by comparing the cache's
 * generation with the one last shown. The selection is held as a persistent id, so it survives
 * refetches, and setSelection keeps the row marks, the Tab stop and the pane in step with it.
 */
#include "invoices/InvoicesView.h"

#include "common/ScreenChanges.h"
#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoiceRow.h"
#include "invoices/InvoiceSummary.h"
#include "invoices/InvoiceTotalCache.h"
#include "invoices/NewInvoiceSheet.h"
#include "model/Client.h"
#include "model/ModelContext.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/LazyList.h"
#include "ui/ListDetailLayout.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/SegmentedPicker.h"
#include "ui/WindowShortcut.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Newest issue date first, so m_invoices.front() is the newest invoice, which didAppear selects.
FetchDescriptor<Invoice> newestFirst()
{
    FetchDescriptor<Invoice> descriptor;
    descriptor.sortKey = [](const Invoice& invoice) { return invoice.issueDate(); };
    descriptor.descending = true;
    return descriptor;
}

} // namespace

// The total cache belongs to the context and is shared, so a rebuilt screen reuses the totals
// already priced.
InvoicesView::InvoicesView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent), m_environment(environment), m_totals(InvoiceTotalCache::of(environment.context))
{
    setObjectName(QStringLiteral("InvoicesView"));

    const QKeySequence newKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    auto* add = GlowButtonStyle::makeButton(QStringLiteral("New"), QStringLiteral("plus"), true);
    add->setToolTip(QStringLiteral("New Invoice (%1)").arg(newKeys.toString(QKeySequence::NativeText)));
    connect(add, &QPushButton::clicked, this, &InvoicesView::openNewInvoiceSheet);
    // The shortcut and the "New" button open the same sheet.
    auto* shortcut = new WindowShortcut(newKeys, this);
    connect(shortcut, &QShortcut::activated, this, &InvoicesView::openNewInvoiceSheet);
    m_header = new PageHeader(QStringLiteral("Invoices"), QString(), {add});

    auto* createFirst = GlowButtonStyle::makeButton(QStringLiteral("New Invoice\u2026"), QStringLiteral("plus"), true);
    connect(createFirst, &QPushButton::clicked, this, &InvoicesView::openNewInvoiceSheet);
    m_empty = new GlassCard(16, std::nullopt, false);
    m_empty->setContent(
        new EmptyHero(QStringLiteral("doc.text.fill"), Palette::mintTeal(), QStringLiteral("No invoices yet"),
                      QStringLiteral("Turn tracked, unbilled time into a clean PDF invoice in one click."),
                      {createFirst}));

    m_summary = new InvoiceSummary;
    QStringList filterTitles;
    for (const InvoiceList::StatusFilter filter : InvoiceList::allStatusFilters())
        filterTitles << InvoiceList::statusFilterText(filter);
    m_filterPicker = new SegmentedPicker(filterTitles);
    m_filterPicker->setAccessibleName(QStringLiteral("Show"));
    // After this, setFilter keeps the picker's index and m_filter in step.
    m_filterPicker->setCurrentIndex(0);
    connect(m_filterPicker, &SegmentedPicker::picked, this,
            [this](int index) { setFilter(InvoiceList::allStatusFilters().value(index)); });

    // Rows are built only when the list asks for them, through makeRow.
    m_rows = new LazyList([this](const RowKey& key) { return makeRow(key); });
    m_rows->setSpacing(6);
    m_rows->setEstimatedRowHeight(64);

    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(22, 2, 22, 22);
    stack->setSpacing(16);
    for (QWidget* part :
         {static_cast<QWidget*>(m_header), static_cast<QWidget*>(m_empty), static_cast<QWidget*>(m_summary),
          static_cast<QWidget*>(m_filterPicker), static_cast<QWidget*>(m_rows)})
        stack->addWidget(part);
    stack->addStretch(1);
    m_list = new QScrollArea;
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    // Tab goes to the rows, not to the column around them.
    m_list->setFocusPolicy(Qt::ClickFocus);
    column->setAutoFillBackground(false);
    m_list->setWidget(column);

    // The pane starts as a bare widget; showPane, reached through showList below, replaces it with
    // the "Select an invoice" hero because it is not an EmptyHero.
    m_layout = new ListDetailLayout(m_list, new QWidget);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_layout);

    // Each change set from the store goes to apply().
    new ScreenChanges(environment.context, this, [this](const ChangeSet& changes) { apply(changes); });
    showList();
}

void InvoicesView::didAppear()
{
    // Select the newest invoice when nothing is selected.
    if (!m_selection && !m_invoices.empty())
        setSelection(m_invoices.front()->persistentModelID());
}

void InvoicesView::setSelection(const std::optional<PersistentIdentifier>& selection)
{
    // The same selection would rebuild nothing, and skipping it keeps the open pane and its state.
    if (selection == m_selection)
        return;
    // rowOf is null for a row not built yet; makeRow marks such a row as selected when it is
    // built.
    if (InvoiceRow* row = rowOf(m_selection))
        row->setSelected(false);
    m_selection = selection;
    if (InvoiceRow* row = rowOf(m_selection))
        row->setSelected(true);
    followTabStop();
    showPane();
}

void InvoicesView::setFilter(InvoiceList::StatusFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_filterPicker->setCurrentIndex(int(InvoiceList::allStatusFilters().indexOf(filter)));
    showRows();
}

std::vector<InvoicePtr> InvoicesView::filteredInvoices() const
{
    return InvoiceList::filteredInvoices(m_invoices, m_filter, m_environment.clock(), m_environment.calendar());
}

void InvoicesView::openNewInvoiceSheet()
{
    // No initial client is given; the callback selects the new invoice, so the pane opens on it.
    auto* sheet = new NewInvoiceSheet(
        m_environment, nullptr, [this](const InvoicePtr& invoice) { setSelection(invoice->persistentModelID()); },
        this);
    sheet->open();
}

InvoiceDetailView* InvoicesView::detailView() const
{
    return qobject_cast<InvoiceDetailView*>(m_layout->detail());
}

InvoiceRow* InvoicesView::rowOf(const std::optional<PersistentIdentifier>& id) const
{
    return id ? qobject_cast<InvoiceRow*>(m_rows->rowWidget(RowKey::of(*id))) : nullptr;
}

QWidget* InvoicesView::makeRow(const RowKey& key)
{
    // Every key given to the list comes from m_invoices, whose invoices fill m_byKey, so the
    // lookup finds an invoice.
    const InvoicePtr invoice = m_byKey.value(key);
    const PersistentIdentifier id = invoice->persistentModelID();
    // The total comes from the cache, so building a row again after scrolling prices nothing anew.
    auto* row = new InvoiceRow(invoice, m_selection == id, m_environment.clock(), m_environment.calendar(),
                               m_totals.totalCents(*invoice));
    // Only the Tab-stop row takes Tab focus; the others take focus only by click.
    row->setFocusPolicy(tabStop() == key ? Qt::StrongFocus : Qt::ClickFocus);
    connect(row, &InvoiceRow::clicked, this, [this, id] { setSelection(id); });
    connect(row, &InvoiceRow::stepRequested, this, &InvoicesView::stepSelection);
    return row;
}

std::optional<RowKey> InvoicesView::tabStop() const
{
    // For example, when the filter hides the selected invoice, the stop falls back to the first
    // row, and with no rows there is none.
    const QList<RowKey>& keys = m_rows->keys();
    if (m_selection && keys.contains(RowKey::of(*m_selection)))
        return RowKey::of(*m_selection);
    if (keys.isEmpty())
        return std::nullopt;
    return keys.first();
}

void InvoicesView::followTabStop()
{
    // One Tab stop for the whole list, as in any list; the arrows move inside it.
    const std::optional<RowKey> stop = tabStop();
    for (const RowKey& key : m_rows->keys()) {
        if (QWidget* row = m_rows->rowWidget(key))
            row->setFocusPolicy(key == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void InvoicesView::stepSelection(int step)
{
    const QList<RowKey>& keys = m_rows->keys();
    const std::optional<RowKey> stop = tabStop();
    if (!stop)
        return;
    // Without a selected row in the list, the first key selects the first row.
    const bool selectedShown = m_selection && RowKey::of(*m_selection) == *stop;
    // With keys [A, B, C] and B selected, step +1 gives index 2 (C) and -1 gives 0 (A); when the
    // selection is not listed, the stop is A, the step is ignored and A is selected.
    const qsizetype at = keys.indexOf(*stop) + (selectedShown ? step : 0);
    // No wrapping: a step past either end does nothing.
    if (at < 0 || at >= keys.size())
        return;
    const RowKey key = keys.at(at);
    setSelection(m_byKey.value(key)->persistentModelID());
    // The row may lie beyond the built ones: scrolling it into view builds it.
    const QRect place = m_rows->rowGeometry(key).translated(m_rows->mapTo(m_list->widget(), QPoint()));
    m_list->ensureVisible(place.center().x(), place.center().y(), 0, place.height() / 2 + m_rows->spacing());
    // The row can still be unbuilt at this point; the selection then moves without the focus.
    if (QWidget* row = m_rows->rowWidget(key)) {
        // A key moved the focus: its ring shows, also after a click put it in the list.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        row->setFocus(Qt::TabFocusReason);
    }
}

InvoicePtr InvoicesView::selectedInvoice() const
{
    if (!m_selection)
        return nullptr;
    // A linear search; null when the selected invoice is no longer fetched, for example after it
    // was deleted.
    for (const InvoicePtr& invoice : m_invoices)
        if (invoice->persistentModelID() == *m_selection)
            return invoice;
    return nullptr;
}

void InvoicesView::fetchInvoices()
{
    // A failed fetch shows as no invoices, so the empty card appears.
    try {
        m_invoices = m_environment.context.fetch(newestFirst());
    } catch (const StoreError&) {
        m_invoices.clear();
    }
    // The subtitle counts all invoices, not only the ones the filter keeps.
    m_header->setSubtitle(QString::number(m_invoices.size()) + QStringLiteral(" total"));
    const bool none = m_invoices.empty();
    m_empty->setVisible(none);
    m_summary->setVisible(!none);
    m_filterPicker->setVisible(!none);
    m_rows->setVisible(!none);
    m_byKey.clear();
    for (const InvoicePtr& invoice : m_invoices)
        m_byKey.insert(RowKey::of(invoice->persistentModelID()), invoice);
}

void InvoicesView::showList()
{
    // Fetch first, because the summary, the rows and the pane all read m_invoices and m_byKey.
    fetchInvoices();
    showSummary();
    showRows();
    // Totals, badges and names may have changed in the rows that stay.
    m_rows->updateAllRows();
    showPane();
}

void InvoicesView::apply(const ChangeSet& changes)
{
    // A reset may change anything, so everything is redrawn.
    if (changes.reset) {
        showList();
        return;
    }
    // The rows to build anew: those whose invoice or client changed, or whose total did.
    QSet<RowKey> changed;
    bool listChanged = false;
    bool clientChanged = false;
    for (const auto* records : {&changes.inserted, &changes.updated, &changes.deleted}) {
        for (const RecordPtr& record : *records) {
            if (const auto* invoice = dynamic_cast<const Invoice*>(record.get())) {
                listChanged = true;
                changed.insert(RowKey::of(invoice->persistentModelID()));
            } else if (const auto* client = dynamic_cast<const Client*>(record.get())) {
                clientChanged = true;
                for (const InvoicePtr& invoice : client->invoices())
                    changed.insert(RowKey::of(invoice->persistentModelID()));
            }
        }
    }
    // generation() first lets the cache take in the pending changes, so totals they touch are
    // already dropped and repriced below.
    const quint64 totals = m_totals.generation();
    const bool totalsChanged = totals != m_totalsShown;
    if (totalsChanged) {
        // Only built rows are checked, because unbuilt ones get a fresh total when made; deleted
        // invoices are skipped because their rows go with the refetch.
        for (const InvoiceRow* row : m_rows->builtRows<InvoiceRow>()) {
            if (!row->invoice()->isDeleted() && row->totalCents() != m_totals.totalCents(*row->invoice()))
                changed.insert(RowKey::of(row->invoice()->persistentModelID()));
        }
    }
    // Only an inserted, updated or deleted invoice changes which rows exist or their order.
    if (listChanged) {
        fetchInvoices();
        showRows();
    }
    // A client's currency is an invoice's when it has none of its own.
    if (listChanged || clientChanged || totalsChanged)
        showSummary();
    for (const RowKey& key : changed)
        m_rows->updateRow(key);
    showPane();
}

void InvoicesView::showSummary()
{
    // Remembered so the next apply() can tell whether any kept total was dropped since the summary
    // and the rows were drawn.
    m_totalsShown = m_totals.generation();
    m_summary->setInvoices(m_invoices, m_environment.clock(), m_environment.calendar(),
                           [this](const Invoice& invoice) { return m_totals.totalCents(invoice); });
}

void InvoicesView::showRows()
{
    QList<RowKey> keys;
    for (const InvoicePtr& invoice : filteredInvoices())
        keys.append(RowKey::of(invoice->persistentModelID()));
    m_rows->setKeys(keys);
    followTabStop();
}

void InvoicesView::showPane()
{
    const InvoicePtr invoice = selectedInvoice();
    // The same invoice is already shown, so the pane keeps its state.
    if (auto* detail = detailView(); detail && detail->invoice() == invoice)
        return;
    if (invoice) {
        m_layout->setDetail(new InvoiceDetailView(m_environment, invoice, [this] { setSelection(std::nullopt); }));
    } else if (detailView() || !qobject_cast<EmptyHero*>(m_layout->detail())) {
        // The pane shown before goes once control returns: it may be running the handler that got here.
        m_layout->setDetail(new EmptyHero(QStringLiteral("doc.richtext.fill"), Palette::graphite(),
                                          QStringLiteral("Select an invoice"),
                                          QStringLiteral("Its PDF preview, totals and actions appear here.")));
    }
}

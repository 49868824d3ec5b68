#include "invoices/InvoicesView.h"

#include "invoices/InvoiceDetailView.h"
#include "invoices/InvoiceRow.h"
#include "invoices/InvoiceSummary.h"
#include "invoices/NewInvoiceSheet.h"
#include "ui/Divider.h"
#include "ui/EmptyHero.h"
#include "ui/GlassCard.h"
#include "ui/GlowButtonStyle.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/SegmentedPicker.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int listWidth = 340;

FetchDescriptor<Invoice> newestFirst()
{
    FetchDescriptor<Invoice> descriptor;
    descriptor.sortKey = [](const Invoice& invoice) { return invoice.issueDate(); };
    descriptor.descending = true;
    return descriptor;
}

QPushButton* newButton(const QString& title)
{
    auto* button = new QPushButton(title);
    button->setIcon(Symbols::icon(QStringLiteral("plus")));
    GlowButtonStyle::apply(button, true);
    return button;
}

} // namespace

InvoicesView::InvoicesView(const ScreenEnvironment& environment, QWidget* parent)
    : ScreenView(parent), m_environment(environment), m_invoices(environment.context, newestFirst())
{
    setObjectName(QStringLiteral("InvoicesView"));

    const QKeySequence newKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    auto* add = newButton(QStringLiteral("New"));
    add->setToolTip(QStringLiteral("New Invoice (%1)").arg(newKeys.toString(QKeySequence::NativeText)));
    connect(add, &QPushButton::clicked, this, &InvoicesView::openNewInvoiceSheet);
    auto* shortcut = new QShortcut(newKeys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &InvoicesView::openNewInvoiceSheet);
    m_header = new PageHeader(QStringLiteral("Invoices"), QString(), {add});

    auto* createFirst = newButton(QStringLiteral("New Invoice\u2026"));
    connect(createFirst, &QPushButton::clicked, this, &InvoicesView::openNewInvoiceSheet);
    m_empty = new GlassCard(16, std::nullopt, false);
    m_empty->setContent(new EmptyHero(QStringLiteral("doc.text.fill"), Palette::mintTeal(),
                                      QStringLiteral("No invoices yet"),
                                      QStringLiteral("Turn tracked, unbilled time into a clean PDF invoice in one click."),
                                      {createFirst}));

    m_summary = new InvoiceSummary;
    QStringList filterTitles;
    for (const InvoiceList::StatusFilter filter : InvoiceList::allStatusFilters())
        filterTitles << InvoiceList::statusFilterText(filter);
    m_filterPicker = new SegmentedPicker(filterTitles);
    m_filterPicker->setAccessibleName(QStringLiteral("Show"));
    m_filterPicker->setCurrentIndex(0);
    connect(m_filterPicker, &SegmentedPicker::picked, this,
            [this](int index) { setFilter(InvoiceList::allStatusFilters().value(index)); });

    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);

    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(22, 2, 22, 22);
    stack->setSpacing(16);
    for (QWidget* part : {static_cast<QWidget*>(m_header), static_cast<QWidget*>(m_empty),
                          static_cast<QWidget*>(m_summary), static_cast<QWidget*>(m_filterPicker), m_rows})
        stack->addWidget(part);
    stack->addStretch(1);
    auto* list = new QScrollArea;
    list->setWidgetResizable(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    list->setWidget(column);
    list->setFixedWidth(listWidth);

    auto* pane = new QWidget;
    m_paneLayout = new QVBoxLayout(pane);
    m_paneLayout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(list);
    row->addWidget(new Divider(Qt::Vertical));
    row->addWidget(pane, 1);

    connect(&m_invoices, &LiveQueryBase::resultsChanged, this, &InvoicesView::showList);
    showList();
}

void InvoicesView::didAppear()
{
    // Select the newest invoice when nothing is selected.
    if (!m_selection && !m_invoices.results().empty())
        setSelection(m_invoices.results().front()->persistentModelID());
}

void InvoicesView::setSelection(const std::optional<PersistentIdentifier>& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    for (InvoiceRow* row : m_rows->findChildren<InvoiceRow*>(Qt::FindDirectChildrenOnly))
        row->setSelected(m_selection == row->invoice()->persistentModelID());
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
    return InvoiceList::filteredInvoices(m_invoices.results(), m_filter, m_environment.clock(),
                                         m_environment.calendar());
}

void InvoicesView::openNewInvoiceSheet()
{
    auto* sheet = new NewInvoiceSheet(m_environment, nullptr, [this](const InvoicePtr& invoice) {
        setSelection(invoice->persistentModelID());
    }, this);
    sheet->open();
}

InvoiceDetailView* InvoicesView::detailView() const
{
    return qobject_cast<InvoiceDetailView*>(m_pane);
}

InvoicePtr InvoicesView::selectedInvoice() const
{
    if (!m_selection)
        return nullptr;
    for (const InvoicePtr& invoice : m_invoices.results())
        if (invoice->persistentModelID() == *m_selection)
            return invoice;
    return nullptr;
}

void InvoicesView::showList()
{
    const std::vector<InvoicePtr>& invoices = m_invoices.results();
    m_header->setSubtitle(QString::number(invoices.size()) + QStringLiteral(" total"));
    const bool none = invoices.empty();
    m_empty->setVisible(none);
    m_summary->setVisible(!none);
    m_filterPicker->setVisible(!none);
    m_rows->setVisible(!none);
    m_summary->setInvoices(invoices, m_environment.clock(), m_environment.calendar());
    showRows();
    showPane();
}

void InvoicesView::showRows()
{
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        // A row may be the one whose click got here.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    const Instant now = m_environment.clock();
    const Calendar calendar = m_environment.calendar();
    for (const InvoicePtr& invoice : filteredInvoices()) {
        const PersistentIdentifier id = invoice->persistentModelID();
        auto* row = new InvoiceRow(invoice, m_selection == id, now, calendar);
        connect(row, &InvoiceRow::clicked, this, [this, id] { setSelection(id); });
        m_rowsLayout->addWidget(row);
    }
}

void InvoicesView::showPane()
{
    const InvoicePtr invoice = selectedInvoice();
    if (auto* detail = detailView(); detail && detail->invoice() == invoice)
        return;
    QWidget* pane;
    if (invoice) {
        pane = new InvoiceDetailView(m_environment, invoice, [this] { setSelection(std::nullopt); });
    } else {
        if (m_pane && !detailView())
            return;
        pane = new EmptyHero(QStringLiteral("doc.richtext.fill"), Palette::graphite(),
                             QStringLiteral("Select an invoice"),
                             QStringLiteral("Its PDF preview, totals and actions appear here."));
    }
    // The old pane may be running the handler that got here: it goes once control returns.
    if (m_pane) {
        m_paneLayout->removeWidget(m_pane);
        m_pane->hide();
        m_pane->deleteLater();
    }
    m_pane = pane;
    m_paneLayout->addWidget(pane);
}

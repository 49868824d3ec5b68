/*
 * Shows a dialog over NewInvoiceForm: each widget edit is passed into the form, and showForm and
 * showPrice redraw every widget from the form's state. The client choices come from a live query
 * kept in name order, and store or profile changes refresh both the choices and the form's
 * entries. The defaults for client, tax and period are prepared once, when the sheet is first
 * shown. Create asks the form for the invoice; on success it reports it through the callback and
 * closes, and on failure it stays open and shows the form's error.
 */
#include "invoices/NewInvoiceSheet.h"

#include "model/Formatting.h"
#include "model/NameCollator.h"
#include "model/ProfileStore.h"
#include "ui/ChoicePicker.h"
#include "ui/ColorHelpers.h"
#include "ui/DatePicker.h"
#include "ui/Divider.h"
#include "ui/FormRow.h"
#include "ui/FormSection.h"
#include "ui/GlassCard.h"
#include "ui/GroupedForm.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/PickerRow.h"
#include "ui/SectionLabel.h"
#include "ui/SheetScaffold.h"
#include "ui/SymbolImage.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Passed to SheetDialog as the sheet's width.
constexpr double sheetWidth = 520;

// The warning's rounded amber wash.
class WarningBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The amber gradient's first color at 14% opacity.
        QColor wash = Palette::amberOrange().at(0);
        wash.setAlphaF(0.14f);
        // A continuous rounded rectangle with radius 10 over the whole widget.
        painter.fillPath(KitPainter::continuousRect(rect(), 10), wash);
    }
};

// A row of the preview card: a title, room, and the texts after it.
QWidget* cardRow(QWidget* title, const QList<QWidget*>& trailing)
{
    // The stretch between the title and the trailing widgets pushes the trailing ones to the right
    // edge.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(title, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    for (QWidget* widget : trailing)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    return row;
}

KitText* secondaryText(const QString& text, const QFont& font = Typography::body())
{
    return new KitText(text, font, Palette::secondaryLabel());
}

} // namespace

NewInvoiceSheet::NewInvoiceSheet(const ScreenEnvironment& environment, const ClientPtr& initialClient,
                                 std::function<void(const InvoicePtr&)> onCreated, QWidget* parent)
    : SheetDialog(QStringLiteral("doc.text.fill"), Palette::mintTeal(), QStringLiteral("New Invoice"), QString(),
                  sheetWidth, new QWidget, parent),
      m_environment(environment),
      m_onCreated(std::move(onCreated)),
      m_form(environment.context, environment.profiles, environment.clock, environment.calendar(), initialClient),
      m_clients(environment.context, {{}, NameCollator::namesInOrder<Client>})
{
    auto* form = new GroupedForm;
    form->setContentMargins(QMargins(20, 18, 20, 14));
    FormSection* section = form->addSection();
    m_client = new ChoicePicker;
    m_client->setObjectName(QStringLiteral("client"));
    section->addRow(QStringLiteral("Client"), m_client);
    m_period = new ChoicePicker(std::nullopt);
    m_period->setObjectName(QStringLiteral("period"));
    m_period->setRows(presetPickerRows());
    section->addRow(QStringLiteral("Period"), m_period);
    const Calendar calendar = environment.calendar();
    m_from = new DatePicker(DatePicker::Components::date, calendar);
    m_fromRow = section->addRow(QStringLiteral("From"), m_from);
    m_through = new DatePicker(DatePicker::Components::date, calendar);
    m_throughRow = section->addRow(QStringLiteral("Through"), m_through);
    m_dates = new KitText(QString(), Typography::body(), Palette::primaryLabel());
    m_datesRow = section->addRow(QStringLiteral("Dates"), m_dates);
    m_tax = new QLineEdit;
    m_tax->setObjectName(QStringLiteral("tax"));
    m_tax->setPlaceholderText(QStringLiteral("0 or 8.25"));
    section->addRow(QStringLiteral("Tax %"), m_tax);
    m_rounding = new KitText(QString(), Typography::body(), Palette::primaryLabel());
    section->addRow(QStringLiteral("Rounding"), m_rounding);

    m_error = new KitText(QString(), Typography::callout(), Palette::systemRed());
    m_error->setWordWrap(true);
    m_error->setObjectName(QStringLiteral("error"));

    auto* content = scaffold()->content();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(form);
    m_warning = makeWarningRow();
    for (QWidget* block : {m_warning, makePreviewCard(), static_cast<QWidget*>(m_error)}) {
        auto* padded = new QVBoxLayout;
        // Bottom margins per block: 10 under the warning, 14 under the preview card, 8 under the
        // error.
        padded->setContentsMargins(20, 0, 20, block == m_error ? 8 : block == m_warning ? 10 : 14);
        padded->addWidget(block);
        column->addLayout(padded);
    }

    addCancelButton();
    m_create = addDefaultButton(QStringLiteral("Create Invoice"));

    connect(m_client, &ChoicePicker::picked, this, &NewInvoiceSheet::pickClient);
    connect(m_period, &ChoicePicker::picked, this, &NewInvoiceSheet::pickPreset);
    // The form refetches entries for the new custom day, and showForm redraws the dates and the
    // price.
    connect(m_from, &DatePicker::valueEdited, this, [this](Instant from) {
        m_form.setCustomFrom(from);
        showForm();
    });
    connect(m_through, &DatePicker::valueEdited, this, [this](Instant to) {
        m_form.setCustomTo(to);
        showForm();
    });
    // Only the price is redrawn, since a tax change neither refetches nor changes any other field.
    connect(m_tax, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.setTaxText(text);
        showPrice();
    });
    connect(m_create, &QPushButton::clicked, this, &NewInvoiceSheet::create);
    // The entries the invoice would bill change as well as the clients.
    connect(&environment.context, &ModelContext::changed, this, [this] {
        showClients();
        m_form.refresh();
        showForm();
    });
    // The profile supplies the rounding, the business name and the next number, so entries are
    // repriced and the whole form redrawn; the tax text is kept.
    connect(&environment.profiles, &ProfileStore::profileChanged, this, [this] {
        m_form.refresh();
        showForm();
    });
    showClients();
    showForm();
}

QWidget* NewInvoiceSheet::makeWarningRow()
{
    auto* row = new WarningBackground;
    row->setObjectName(QStringLiteral("businessNameWarning"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* symbol = new SymbolImage(QStringLiteral("exclamationmark.triangle.fill"), 13, Typography::Weight::regular,
                                   AppColor(Palette::amberOrange().at(1)));
    auto* message = new KitText(QStringLiteral("Your business name is empty, so the invoice header will be blank."),
                                Typography::callout(), Palette::primaryLabel());
    message->setWordWrap(true);
    auto* settings = new LinkButton(QStringLiteral("Open Settings"), Typography::callout());
    connect(settings, &LinkButton::clicked, this, [this] {
        // Settings open only when the environment supplies a way to open them.
        if (m_environment.openSettings)
            m_environment.openSettings(SettingsTab::business);
    });
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    layout->addWidget(message, 1);
    layout->addWidget(settings, 0, Qt::AlignVCenter);
    return row;
}

QWidget* NewInvoiceSheet::makePreviewCard()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionLabel(QStringLiteral("Preview")));

    // Shown instead of m_priced when there is nothing to price; showPrice switches between the
    // two.
    m_empty = new QWidget;
    m_empty->setMinimumHeight(50);
    auto* empty = new QHBoxLayout(m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(10);
    empty->addStretch(1);
    empty->addWidget(new SymbolImage(QStringLiteral("tray"), Typography::designSize(Typography::callout()),
                                     Typography::Weight::regular, Palette::tertiaryLabel()));
    empty->addWidget(secondaryText(QStringLiteral("No unbilled, finished entries for this client in this period."),
                                   Typography::callout()));
    empty->addStretch(1);
    column->addWidget(m_empty);

    m_priced = new QWidget;
    auto* priced = new QVBoxLayout(m_priced);
    priced->setContentsMargins(0, 0, 0, 0);
    priced->setSpacing(10);
    // Emptied and refilled with one row per line on each showPrice.
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(10);
    priced->addLayout(m_lines);
    priced->addWidget(new Divider);
    m_subtotal = new KitText(QString(), Typography::body(), Palette::primaryLabel());
    m_subtotalRow = cardRow(secondaryText(QStringLiteral("Subtotal")), {m_subtotal});
    priced->addWidget(m_subtotalRow);
    m_taxAmount = new KitText(QString(), Typography::body(), Palette::primaryLabel());
    m_taxRow = cardRow(secondaryText(QStringLiteral("Tax")), {m_taxAmount});
    priced->addWidget(m_taxRow);
    auto* totalTitle = new QWidget;
    auto* titles = new QHBoxLayout(totalTitle);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(8);
    titles->addWidget(new KitText(QStringLiteral("Total"), Typography::font(15, Typography::Weight::semibold),
                                  Palette::primaryLabel()),
                      0, Qt::AlignBaseline);
    m_entryCount = secondaryText(QString(), Typography::caption());
    titles->addWidget(m_entryCount, 0, Qt::AlignVCenter);
    m_total = new KitText(QString(), Typography::font(20, Typography::Weight::semibold), Palette::primaryLabel());
    m_total->setGradient(Palette::mintTeal());
    m_total->setObjectName(QStringLiteral("total"));
    priced->addWidget(cardRow(totalTitle, {m_total}));
    column->addWidget(m_priced);

    auto* card = new GlassCard(14, 14, false);
    card->setContent(body);
    return card;
}

void NewInvoiceSheet::setVisible(bool visible)
{
    // Once: a second run would undo a period the user chose.
    if (visible && !m_prepared) {
        m_prepared = true;
        m_form.prepareInvoiceDefaults(m_clients.results());
        showForm();
    }
    // Called after preparing, so the sheet first appears with its defaults.
    SheetDialog::setVisible(visible);
}

void NewInvoiceSheet::pickClient(const QVariant& tag)
{
    ClientPtr chosen;
    for (const ClientPtr& client : m_clients.results()) {
        // Matched by row id; an invalid tag matches nothing, which leaves the form without a
        // client.
        if (tag.isValid() && client->persistentModelID().rowId == tag.toLongLong())
            chosen = client;
    }
    m_form.setClient(chosen);
    showForm();
}

void NewInvoiceSheet::pickPreset(const QVariant& tag)
{
    m_form.setPreset(tag.value<DateRangePreset>());
    showForm();
}

void NewInvoiceSheet::showClients()
{
    QList<PickerRow> rows;
    bool chosenListed = false;
    for (const ClientPtr& client : m_clients.results()) {
        rows.append({client->name(), QVariant::fromValue(client->persistentModelID().rowId)});
        // Compared by pointer, so the chosen client counts as listed only while the query returns
        // that same object.
        chosenListed = chosenListed || client == m_form.client();
    }
    m_client->setRows(rows);
    // A client deleted while the sheet is open is no longer a choice.
    if (m_form.client() && !chosenListed)
        m_form.setClient(nullptr);
}

void NewInvoiceSheet::showForm()
{
    setSubtitle(QStringLiteral("Next number ") + m_form.nextNumberText());
    const ClientPtr client = m_form.client();
    m_client->setCurrentTag(client ? QVariant::fromValue(client->persistentModelID().rowId) : QVariant());
    m_period->setCurrentTag(QVariant::fromValue(m_form.preset()));
    const bool custom = m_form.preset() == DateRangePreset::custom;
    m_fromRow->setVisible(custom);
    m_throughRow->setVisible(custom);
    m_datesRow->setVisible(!custom);
    m_from->setValue(m_form.customFrom());
    m_through->setValue(m_form.customTo());
    m_dates->setText(m_form.datesText());
    // Written only when it differs, so text the user is typing is not reset under the cursor.
    if (m_tax->text() != m_form.taxText())
        m_tax->setText(m_form.taxText());
    m_rounding->setText(m_form.roundingText());
    m_warning->setVisible(m_form.businessNameIsEmpty());
    m_error->setText(m_form.error().value_or(QString()));
    m_error->setVisible(m_form.error().has_value());
    showPrice();
}

void NewInvoiceSheet::showPrice()
{
    const InvoiceCalculator::Totals& totals = m_form.pricing();
    const QString currency = m_form.currencyCode();
    auto money = [&](qint64 cents) { return formatMoney(cents, currency, RegionSettings::current().money); };

    // Each old line row is deleted together with its layout item before the current lines are
    // added.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const InvoiceCalculator::Line& line : totals.lines) {
        auto* amount = new KitText(money(line.amountCents), Typography::body(), Palette::primaryLabel());
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setMinimumWidth(90);
        m_lines->addWidget(cardRow(
            new KitText(line.projectName, Typography::font(13, Typography::Weight::medium), Palette::primaryLabel()),
            {secondaryText(formatDecimalHours(line.seconds) + QStringLiteral(" h \u00d7 ") + money(line.rateCents)),
             amount}));
    }
    const bool hasLines = !totals.lines.empty();
    m_empty->setVisible(!hasLines);
    m_priced->setVisible(hasLines);
    // Subtotal and tax rows appear only with at least one cent of tax; otherwise the total stands
    // alone.
    const bool taxed = totals.taxCents >= 1;
    m_subtotalRow->setVisible(taxed);
    m_taxRow->setVisible(taxed);
    m_subtotal->setText(money(totals.subtotalCents));
    m_taxAmount->setText(money(totals.taxCents));
    // Counts entries, not lines, so it can exceed the number of rows above.
    m_entryCount->setText(QString::number(m_form.previewEntries().size()) + QStringLiteral(" entries"));
    m_total->setText(money(totals.totalCents));
    // Enabled only with entries to bill and a readable tax rate.
    m_create->setEnabled(m_form.canCreate());
}

void NewInvoiceSheet::create()
{
    // On failure the form holds the error message, and showForm makes it visible.
    const InvoicePtr invoice = m_form.createInvoice();
    if (!invoice) {
        showForm();
        return;
    }
    // The callback runs before the dialog closes, so the caller sees the invoice while the sheet
    // is still open.
    if (m_onCreated)
        m_onCreated(invoice);
    accept();
}

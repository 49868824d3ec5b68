/*
 * Shows the list's two summary tiles, Outstanding and Overdue. Each tile is a glass card with a
 * symbol and a title over a value text. setInvoices works out the texts through
 * InvoiceList::summaryTexts, using the user's current money format, and sets them. The accessors
 * read back what the tiles show.
 */
#include "invoices/InvoiceSummary.h"

#include "invoices/InvoiceList.h"
#include "model/RegionSettings.h"
#include "ui/GlassCard.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SectionLabel.h"
#include "ui/SymbolImage.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A tile: the symbol and the title over the value, on a resting card.
GlassCard* summaryTile(const QString& icon, const QString& title, KitText* value)
{
    // The value label is made by the caller and only placed here, so the summary keeps its pointer
    // and can set the text later.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(new SymbolImage(icon, 11, Typography::Weight::semibold, Palette::secondaryLabel()));
    heading->addWidget(new SectionLabel(title));
    // The stretch keeps the symbol and title at the left.
    heading->addStretch(1);
    column->addLayout(heading);
    value->setMinimumScaleFactor(0.6);
    column->addWidget(value);
    auto* card = new GlassCard(14, 12, false);
    card->setContent(body);
    return card;
}

} // namespace

InvoiceSummary::InvoiceSummary(QWidget* parent)
    : QWidget(parent),
      m_outstanding(
          new KitText(QString(), Typography::font(17, Typography::Weight::semibold), Palette::primaryLabel())),
      m_overdue(new KitText(QString(), Typography::font(17, Typography::Weight::semibold), Palette::primaryLabel()))
{
    m_outstanding->setObjectName(QStringLiteral("outstanding"));
    m_overdue->setObjectName(QStringLiteral("overdue"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Both tiles stretch by 1, so they share the row equally.
    row->addWidget(summaryTile(QStringLiteral("hourglass"), QStringLiteral("Outstanding"), m_outstanding), 1);
    row->addWidget(summaryTile(QStringLiteral("exclamationmark.circle"), QStringLiteral("Overdue"), m_overdue), 1);
}

void InvoiceSummary::setInvoices(const std::vector<InvoicePtr>& invoices, Instant now, const Calendar& calendar,
                                 const std::function<qint64(const Invoice&)>& totalCents)
{
    // An empty totalCents makes summaryTexts price each sent invoice itself.
    const InvoiceList::SummaryTexts texts =
        InvoiceList::summaryTexts(invoices, now, calendar, RegionSettings::current().money, totalCents);
    m_outstanding->setText(texts.outstanding);
    m_overdue->setText(texts.overdue);
}

QString InvoiceSummary::outstandingText() const
{
    return m_outstanding->text();
}

QString InvoiceSummary::overdueText() const
{
    return m_overdue->text();
}

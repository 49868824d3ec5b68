/*
 * Builds one client card from a figure snapshot taken once in the constructor: a header row, a
 * figure strip, an optional last-invoice line, optional project chips and, when the figures allow
 * invoicing, a bottom button that calls the given callback. Each make helper builds its widgets
 * and also appends the texts it shows to m_texts, so the order of calls in the constructor is the
 * order of accessibleTexts. The getters read back stored child pointers, which stay null for parts
 * that were not built.
 */
#include "clients/ClientCard.h"

#include "clients/ClientFigureStrip.h"
#include "clients/InvoiceUnbilledButton.h"
#include "clients/ProjectChip.h"
#include "common/StatusBadge.h"
#include "model/Formatting.h"
#include "ui/Chip.h"
#include "ui/InitialTile.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double cardCorner = 16;
constexpr int padding = 16;
constexpr int chipLimit = 4;

} // namespace

ClientCard::ClientCard(const ClientPtr& client, Instant now, const Calendar& calendar, std::function<void()> onInvoice,
                       QWidget* parent)
    : HoverCard(cardCorner, false, parent), m_client(client), m_figures(ClientFigures::of(*client))
{
    // The content holds two layouts: the padded stack of sections, then the button row, which has
    // no top margin and so sits right under the stack's bottom padding.
    auto* content = new QWidget;
    auto* card = new QVBoxLayout(content);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);

    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(14);
    stack->addWidget(makeHeader());
    stack->addWidget(makeFigures());
    // The last-invoice line and the chip row are added only when there is something to show;
    // otherwise their pointers stay null and they add no texts.
    if (m_figures.lastInvoice)
        stack->addWidget(makeLastInvoice(now, calendar));
    if (!m_figures.activeProjects.empty())
        stack->addWidget(makeChips());
    card->addLayout(stack);

    if (m_figures.canInvoice()) {
        m_invoiceButton = new InvoiceUnbilledButton(
            formatMoney(m_figures.unbilledCents, client->currencyCode(), RegionSettings::current().money));
        // The callback is moved into the lambda and tested there, so an empty std::function from
        // the caller makes the button do nothing instead of throwing bad_function_call.
        connect(m_invoiceButton, &QAbstractButton::clicked, this, [onInvoice = std::move(onInvoice)] {
            if (onInvoice)
                onInvoice();
        });
        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(padding, 0, padding, padding);
        bottom->addWidget(m_invoiceButton);
        card->addLayout(bottom);
    }
    // Any spare height the card is given goes below the last row, keeping the sections at the top.
    card->addStretch(1);
    setContent(content);
}

QWidget* ClientCard::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new InitialTile(m_client->name(), Palette::clientAvatarColors(m_client->name()), 40), 0,
                   Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(
        new KitText(m_client->name(), Typography::font(15, Typography::Weight::semibold), Palette::primaryLabel()));
    const QString email = m_client->email();
    // A client without an e-mail shows "No email", and that same placeholder goes into the
    // accessible texts.
    const QString emailText = email.isEmpty() ? QStringLiteral("No email") : email;
    names->addWidget(new KitText(emailText, Typography::caption(), Palette::secondaryLabel()));
    row->addLayout(names, 1);
    const QString rate =
        formatMoney(m_client->hourlyRateCents(), m_client->currencyCode(), RegionSettings::current().money) + u"/h";
    row->addWidget(new Chip(rate, Palette::blue()), 0, Qt::AlignVCenter);
    m_texts << m_client->name() << emailText << rate;
    return header;
}

QWidget* ClientCard::makeFigures()
{
    // Each cell is a value and its caption; the accessible text joins them on one line, such as "3
    // Projects", while the strip draws them stacked.
    const QList<std::pair<QString, QString>> cells{
        {QString::number(m_figures.activeProjects.size()), QStringLiteral("Projects")},
        {formatHours(m_figures.unbilledSeconds), QStringLiteral("Unbilled")},
        {formatMoney(m_figures.unbilledCents, m_client->currencyCode(), RegionSettings::current().money),
         QStringLiteral("Value")},
    };
    for (const auto& [value, label] : cells)
        m_texts << value + u' ' + label;
    m_figureStrip = new ClientFigureStrip(cells);
    return m_figureStrip;
}

QWidget* ClientCard::makeLastInvoice(Instant now, const Calendar& calendar)
{
    const InvoicePtr& invoice = m_figures.lastInvoice;
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new KitText(QStringLiteral("Last invoice"), Typography::caption(), Palette::secondaryLabel()));
    auto* number =
        new KitText(invoice->number(), Typography::font(10, Typography::Weight::medium), Palette::primaryLabel());
    row->addWidget(number);
    // The middle dot belongs to the date text, so it appears both on screen and in lastInvoiceText
    // as "number · date".
    const QString date = u"· " + monthDayFormatter().string(invoice->issueDate());
    row->addWidget(new KitText(date, Typography::caption(), Palette::secondaryLabel()));
    row->addStretch(1);
    m_statusBadge = new StatusBadge(*invoice, now, calendar);
    row->addWidget(m_statusBadge);
    m_lastInvoiceText = invoice->number() + u' ' + date;
    m_texts << u"Last invoice " + m_lastInvoiceText << m_statusBadge->text();
    return line;
}

QWidget* ClientCard::makeChips()
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    const auto& projects = m_figures.activeProjects;
    // At most four chips are built, in the order of activeProjects; with six projects the loop
    // stops after four and the label below reads "+2".
    for (size_t i = 0; i < projects.size() && i < size_t(chipLimit); ++i) {
        auto* chip = new ProjectChip(projects[i]->name(), projects[i]->colorHex());
        row->addWidget(chip);
        m_chips.append(chip);
        m_texts << chip->name();
    }
    // The size check comes before the subtraction so the unsigned count never wraps; the label has
    // a fixed size policy so the stretch after it, not the label, takes the spare width.
    if (projects.size() > size_t(chipLimit)) {
        m_moreProjects = new KitText(u"+" + QString::number(projects.size() - chipLimit), Typography::caption(),
                                     Palette::secondaryLabel());
        m_moreProjects->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(m_moreProjects);
        m_texts << m_moreProjects->text();
    }
    row->addStretch(1);
    return line;
}

QStringList ClientCard::figureTexts() const
{
    // Reads the strip's value labels, which exist because the constructor always runs makeFigures.
    return m_figureStrip->values();
}

QStringList ClientCard::chipNames() const
{
    QStringList names;
    for (const ProjectChip* chip : m_chips)
        names << chip->name();
    return names;
}

QString ClientCard::moreProjectsText() const
{
    // Null when the client has four active projects or fewer.
    return m_moreProjects ? m_moreProjects->text() : QString();
}

QString ClientCard::lastInvoiceText() const
{
    return m_lastInvoiceText;
}

QStringList ClientCard::accessibleTexts() const
{
    return m_texts;
}

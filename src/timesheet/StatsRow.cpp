/*
 * Lays out three StatCards in a row of equal widths and fills them from TimesheetStats. cardTexts
 * turns the stats into value and detail pairs, and setStats keeps them in m_texts, so texts()
 * returns exactly what the cards show.
 */
#include "timesheet/StatsRow.h"

#include "model/Formatting.h"
#include "ui/StatCard.h"

#include <QHBoxLayout>

StatsRow::StatsRow(QWidget* parent)
    : QWidget(parent),
      m_cards{new StatCard(QStringLiteral("clock.fill"), Palette::violetBlue(), QStringLiteral("Tracked"), QString()),
              new StatCard(QStringLiteral("dollarsign"), Palette::mintTeal(), QStringLiteral("Billable value"),
                           QString()),
              new StatCard(QStringLiteral("tray.full.fill"), Palette::amberOrange(), QStringLiteral("Unbilled"),
                           QString())}
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (StatCard* card : m_cards)
        row->addWidget(card, 1);
    // Starts from the stats of no entries, so the cards never show blank values.
    setStats(TimesheetStats::compute({}, {}, 0));
}

void StatsRow::setStats(const TimesheetStats& stats)
{
    // Money is formatted for the current region.
    m_texts = cardTexts(stats, RegionSettings::current().money);
    for (size_t i = 0; i < m_cards.size(); ++i) {
        m_cards[i]->setValue(m_texts[i].value);
        m_cards[i]->setDetail(m_texts[i].detail);
    }
}

std::array<StatsRow::CardText, 3> StatsRow::cardTexts(const TimesheetStats& stats, const QLocale& locale)
{
    const QString count = QString::number(stats.entryCount) +
                          (stats.entryCount == 1 ? QStringLiteral(" entry") : QStringLiteral(" entries"));
    const QString ready = formatHours(stats.unbilledSeconds) + QStringLiteral(" ready to invoice");
    // Without one currency there is no single total: billable shows "Mixed" and unbilled falls
    // back to hours.
    if (!stats.currency) {
        return {CardText{formatHours(stats.trackedSeconds), count},
                CardText{QStringLiteral("Mixed"), QStringLiteral("Several currencies")},
                CardText{formatHours(stats.unbilledSeconds), ready}};
    }
    return {CardText{formatHours(stats.trackedSeconds), count},
            CardText{formatMoney(stats.billableCents, *stats.currency, locale), QStringLiteral("Before rounding")},
            CardText{formatMoney(stats.unbilledCents, *stats.currency, locale), ready}};
}

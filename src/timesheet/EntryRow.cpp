/*
 * A list row for one time entry. It shows a colour bar painted over a spacer, the project and
 * client names over the notes, optional Billed and Live chips, a continue button, the time range
 * and the duration. refresh re-reads everything from the entry and runs on construction and on
 * setEntry. The chips and the continue button are made the first time they are needed and
 * afterwards only shown or hidden; insertBefore places them ahead of the time text. standardHeight
 * computes the row height from the same fonts, insets and spacing that the layout uses.
 */
#include "timesheet/EntryRow.h"

#include "model/Client.h"
#include "model/Formatting.h"
#include "model/Invoice.h"
#include "model/Project.h"
#include "model/TimerService.h"
#include "timesheet/TimeRangeText.h"
#include "ui/Chip.h"
#include "ui/CircleIconButtonStyle.h"
#include "ui/ColorHelpers.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Bar colour for an entry without a project.
const QString noProjectColor = QStringLiteral("#999999");
// A fixed width lines the durations up in a column across rows.
constexpr int durationWidth = 54;
constexpr int barHeight = 30;
constexpr int verticalInset = 7;
// Used by both the text column's layout and standardHeight, so the computed height matches the
// laid-out one.
constexpr int nameNotesSpacing = 1;

QFont projectFont()
{
    return Typography::font(13, Typography::Weight::semibold);
}

QFont clientFont()
{
    return Typography::font(12);
}

} // namespace

EntryRow::EntryRow(TimerService& timer, const TimeEntryPtr& entry, bool selected, Instant now, QWidget* parent)
    : ListRow(10, selected, false, parent),
      m_timer(timer),
      m_entry(entry),
      m_bar(new QSpacerItem(4, barHeight, QSizePolicy::Fixed, QSizePolicy::Fixed)),
      m_project(new KitText(QString(), projectFont(), Palette::primaryLabel())),
      m_client(new KitText(QString(), clientFont(), Palette::tertiaryLabel())),
      m_notes(new KitText(QString(), Typography::callout(), Palette::secondaryLabel())),
      m_time(new KitText(QString(), Typography::callout(), Palette::secondaryLabel())),
      m_duration(new KitText(QString(), Typography::font(14, Typography::Weight::semibold), Palette::primaryLabel()))
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    m_layout = row;
    row->setContentsMargins(8, verticalInset, 8, verticalInset);
    row->setSpacing(12);
    // The bar is painted over a spacer; a box layout puts no spacing after spacers.
    row->addSpacerItem(m_bar);
    row->addSpacing(row->spacing());

    auto* names = new QHBoxLayout;
    names->setSpacing(5);
    names->addWidget(m_project);
    names->addWidget(m_client);
    names->addStretch(1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(nameNotesSpacing);
    texts->addLayout(names);
    texts->addWidget(m_notes);
    // Stretch 1 gives the text column the spare width, which pushes the time and duration to the
    // right edge.
    row->addLayout(texts, 1);

    // The continue button and the chips are made when a row needs them: most rows never do.
    row->addWidget(m_time);
    m_duration->setFixedWidth(durationWidth);
    m_duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_duration);
    setContent(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh(now);
}

void EntryRow::refresh(Instant now)
{
    // A deleted or detached entry is not read, and the row keeps its last texts.
    if (m_entry->isDeleted() || !m_entry->modelContext())
        return;
    const ProjectPtr project = m_entry->project();
    const ClientPtr client = project ? project->client() : nullptr;
    m_project->setText(project ? project->name() : QStringLiteral("No project"));
    m_client->setText(client ? client->name() : QString());
    m_client->setVisible(client != nullptr);
    const QString notes = m_entry->notes();
    m_notes->setText(notes.isEmpty() ? QStringLiteral("No notes") : notes);
    m_notes->setColor(notes.isEmpty() ? Palette::tertiaryLabel() : Palette::secondaryLabel());

    const InvoicePtr invoice = m_entry->invoice();
    // The Billed chip is made on the first invoiced refresh. It goes before the Live chip if that
    // exists, else before the time text.
    if (invoice && !m_billed) {
        m_billed = new Chip(QStringLiteral("Billed"), Palette::mintTeal().at(0), QStringLiteral("checkmark"));
        insertBefore(m_billed, m_live);
    }
    if (m_billed) {
        m_billed->setVisible(invoice != nullptr);
        if (invoice)
            m_billed->setToolTip(QStringLiteral("On invoice ") + invoice->number());
    }
    const bool running = m_entry->isRunning();
    if (running && !m_live) {
        m_live = new Chip(QStringLiteral("Live"), Palette::orangePink().at(1), QStringLiteral("record.circle"));
        // Live goes directly before the time text, so when both chips exist Billed stays to its
        // left.
        insertBefore(m_live, nullptr);
    }
    if (m_live)
        m_live->setVisible(running);
    m_time->setText(timeRangeText(*m_entry));
    // A running entry uses the timer's elapsed text when that is not empty.
    const QString elapsed = running ? m_timer.elapsedText() : QString();
    // Otherwise the length runs to the end, or to now while running. Example: start 09:00, no end,
    // now 10:30 gives formatHours(5400).
    m_duration->setText(elapsed.isEmpty() ? formatHours(m_entry->end().value_or(now) - m_entry->start()) : elapsed);
    updateContinueButton();
    update();
}

void EntryRow::setEntry(const TimeEntryPtr& entry, bool selected, Instant now)
{
    m_entry = entry;
    setSelected(selected);
    refresh(now);
}

QColor EntryRow::barColor() const
{
    const ProjectPtr project = m_entry->project();
    return colorFromHex(project ? project->colorHex() : noProjectColor);
}

QString EntryRow::projectText() const
{
    return m_project->text();
}

QString EntryRow::clientText() const
{
    return m_client->text();
}

QString EntryRow::notesText() const
{
    return m_notes->text();
}

QString EntryRow::timeText() const
{
    return m_time->text();
}

QString EntryRow::durationText() const
{
    return m_duration->text();
}

QStringList EntryRow::accessibleTexts() const
{
    QStringList texts{m_project->text()};
    if (!m_client->isHidden())
        texts << m_client->text();
    texts << m_notes->text();
    // Hidden chips are left out, so only the states shown are included.
    for (const Chip* chip : {m_billed, m_live})
        if (chip && !chip->isHidden())
            texts << chip->text();
    return texts << m_time->text() << m_duration->text();
}

int EntryRow::standardHeight()
{
    // The taller of the colour bar and the two lines of text, inside the insets.
    const auto lineHeight = [](const QFont& font) { return int(std::ceil(QFontMetricsF(font).height())); };
    // Example: with a name line of 17 px and notes of 16 px, 17 + 1 + 16 = 34 beats the 30 px bar,
    // so the height is 14 + 34 = 48.
    const int names = std::max(lineHeight(projectFont()), lineHeight(clientFont()));
    const int notes = lineHeight(Typography::callout());
    return 2 * verticalInset + std::max(barHeight, names + nameNotesSpacing + notes);
}

void EntryRow::insertBefore(QWidget* item, QWidget* before)
{
    // A null before means before the time text. The item takes that widget's index, which shifts
    // it and the items after it to the right.
    m_layout->insertWidget(m_layout->indexOf(before ? before : m_time), item);
}

void EntryRow::updateContinueButton()
{
    // Offered only on hover, and only for a stopped entry that has a project.
    const bool offered = isHovering() && !m_entry->isRunning() && m_entry->project();
    if (offered && !m_continue) {
        m_continue = new QPushButton(Symbols::icon(QStringLiteral("play.fill")), QString());
        CircleIconButtonStyle::apply(m_continue, {}, 22);
        m_continue->setToolTip(QStringLiteral("Continue tracking this"));
        m_continue->setAccessibleName(QStringLiteral("Continue tracking"));
        m_continue->setFocusPolicy(Qt::NoFocus);
        // The row may be handed another entry while the timer is busy with this one.
        connect(m_continue, &QPushButton::clicked, this, [this] {
            const TimeEntryPtr entry = m_entry;
            m_timer.continueTracking(entry);
        });
        // Placed before Billed, else before Live, else before the time text, so the button sits to
        // the left of the chips.
        insertBefore(m_continue, m_billed ? static_cast<QWidget*>(m_billed) : m_live);
    }
    if (m_continue)
        m_continue->setVisible(offered);
}

void EntryRow::hoverChanged()
{
    updateContinueButton();
}

void EntryRow::paintEvent(QPaintEvent* event)
{
    ListRow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(barColor());
    // The spacer's geometry is in the content widget's coordinates; mapTo converts its corner into
    // the row's.
    const QRect place = m_bar->geometry();
    const QRectF bar(m_layout->parentWidget()->mapTo(this, place.topLeft()), place.size());
    // Drawn after ListRow has painted, so the bar lies over the row background.
    painter.drawPath(KitPainter::continuousRect(bar, 2));
}

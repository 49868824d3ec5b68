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

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString noProjectColor = QStringLiteral("#999999");
constexpr int durationWidth = 54;

} // namespace

EntryRow::EntryRow(TimerService& timer, const TimeEntryPtr& entry, bool selected, Instant now, QWidget* parent)
    : ListRow(10, selected, false, parent),
      m_timer(timer),
      m_entry(entry),
      m_bar(new QWidget),
      m_project(new KitText(QString(), Typography::font(13, Typography::Weight::Semibold), Palette::primaryLabel())),
      m_client(new KitText(QString(), Typography::font(12), Palette::tertiaryLabel())),
      m_notes(new KitText(QString(), Typography::callout(), Palette::secondaryLabel())),
      m_continue(new QPushButton(Symbols::icon(QStringLiteral("play.fill")), QString())),
      m_billed(new Chip(QStringLiteral("Billed"), Palette::mintTeal().at(0), QStringLiteral("checkmark"))),
      m_live(new Chip(QStringLiteral("Live"), Palette::orangePink().at(1), QStringLiteral("record.circle"))),
      m_time(new KitText(QString(), Typography::callout(), Palette::secondaryLabel())),
      m_duration(new KitText(QString(), Typography::font(14, Typography::Weight::Semibold), Palette::primaryLabel()))
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(8, 7, 8, 7);
    row->setSpacing(12);
    m_bar->setFixedSize(4, 30);
    row->addWidget(m_bar);

    auto* names = new QHBoxLayout;
    names->setSpacing(5);
    names->addWidget(m_project);
    names->addWidget(m_client);
    names->addStretch(1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addLayout(names);
    texts->addWidget(m_notes);
    row->addLayout(texts, 1);

    CircleIconButtonStyle::apply(m_continue, {}, 22);
    m_continue->setToolTip(QStringLiteral("Continue tracking this"));
    m_continue->setAccessibleName(QStringLiteral("Continue tracking"));
    m_continue->setFocusPolicy(Qt::NoFocus);
    connect(m_continue, &QPushButton::clicked, this, [this] { m_timer.continueTracking(m_entry); });
    row->addWidget(m_continue);
    row->addWidget(m_billed);
    row->addWidget(m_live);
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
    m_billed->setVisible(invoice != nullptr);
    if (invoice)
        m_billed->setToolTip(QStringLiteral("On invoice ") + invoice->number());
    const bool running = m_entry->isRunning();
    m_live->setVisible(running);
    m_time->setText(timeRangeText(*m_entry));
    const QString elapsed = running ? m_timer.elapsedText() : QString();
    m_duration->setText(elapsed.isEmpty() ? formatHours(m_entry->end().value_or(now) - m_entry->start()) : elapsed);
    updateContinueButton();
    update();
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

void EntryRow::updateContinueButton()
{
    m_continue->setVisible(m_hovering && !m_entry->isRunning() && m_entry->project());
}

void EntryRow::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    updateContinueButton();
    ListRow::enterEvent(event);
}

void EntryRow::leaveEvent(QEvent* event)
{
    m_hovering = false;
    updateContinueButton();
    ListRow::leaveEvent(event);
}

void EntryRow::paintEvent(QPaintEvent* event)
{
    ListRow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(barColor());
    const QRectF bar(m_bar->mapTo(this, QPoint(0, 0)), m_bar->size());
    painter.drawPath(KitPainter::continuousRect(bar, 2));
}

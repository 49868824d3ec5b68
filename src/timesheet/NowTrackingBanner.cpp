/*
 * Shows the running entry as a fixed-height banner: badge, a "Now tracking" caption, the project
 * name, an editable notes field, the elapsed time and Stop. refresh re-reads the project's name
 * and colour and the notes on every change in the timer's model context. Stop saves the notes and
 * then stops the timer. paintEvent draws the card and, because the notes field has no frame, a
 * focus ring around it; the banner repaints whenever focus enters or leaves the field.
 */
#include "timesheet/NowTrackingBanner.h"

#include "common/ElapsedText.h"
#include "common/PulseDot.h"
#include "common/RunningNotesField.h"
#include "model/Project.h"
#include "model/TimerService.h"
#include "ui/Appearance.h"
#include "ui/ColorHelpers.h"
#include "ui/GlowButtonStyle.h"
#include "ui/IconBadge.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SectionLabel.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used for the badge when the entry has no project, and before the first refresh.
const QString noProjectColor = QStringLiteral("#7C6CFF");
constexpr double corner = 16;
constexpr double badgeSize = 38;
constexpr double notesFocusCorner = 7;

} // namespace

NowTrackingBanner::NowTrackingBanner(const ScreenEnvironment& environment, const TimeEntryPtr& entry, QWidget* parent)
    : QWidget(parent),
      m_timer(environment.timer),
      m_entry(entry),
      m_badge(new IconBadge(QStringLiteral("record.circle"), colorFromHex(noProjectColor), badgeSize)),
      m_name(new KitText(QString(), Typography::font(15, Typography::Weight::semibold), Palette::primaryLabel())),
      m_notes(new RunningNotesField(entry)),
      m_stop(new QPushButton(Symbols::icon(QStringLiteral("stop.fill")), QStringLiteral("Stop")))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->addWidget(m_badge);

    auto* caption = new QHBoxLayout;
    caption->setSpacing(6);
    caption->addWidget(new PulseDot(Palette::orangePink().at(1)));
    caption->addWidget(new SectionLabel(QStringLiteral("Now tracking")));
    caption->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addLayout(caption);
    column->addWidget(m_name);
    m_notes->setFont(Typography::callout());
    m_notes->setFrame(false);
    // A line edit keeps 2 px before its text; the notes start on the project name's line.
    m_notes->setTextMargins(-2, 0, 0, 0);
    column->addWidget(m_notes);
    row->addLayout(column, 1);

    row->addWidget(new ElapsedText(m_timer, 30));
    GlowButtonStyle::apply(m_stop, true, Palette::crimson());
    connect(m_stop, &QPushButton::clicked, this, &NowTrackingBanner::stop);
    row->addWidget(m_stop);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // resolved() fixes a colour for the current appearance, so the palette is rebuilt on every
    // appearance change.
    auto colorField = [this] {
        // A plain field: the card shows through it.
        QPalette palette = m_notes->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Palette::secondaryLabel().resolved());
        palette.setColor(QPalette::PlaceholderText, Palette::tertiaryLabel().resolved());
        m_notes->setPalette(palette);
    };
    connect(&environment.appearance, &Appearance::changed, this, colorField);
    colorField();
    connect(&m_timer.context(), &ModelContext::changed, this, &NowTrackingBanner::refresh);
    // The ring is painted by the banner, not the field, so the banner must repaint when focus
    // moves in or out of the notes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        if (from == m_notes || to == m_notes)
            update();
    });
    refresh();
}

QString NowTrackingBanner::projectLine() const
{
    return m_name->text();
}

QColor NowTrackingBanner::badgeColor() const
{
    return m_badge->color();
}

void NowTrackingBanner::refresh()
{
    // A deleted entry, or one without a context, has nothing to read; the banner keeps its last
    // texts.
    if (m_entry->isDeleted() || !m_entry->modelContext())
        return;
    const ProjectPtr project = m_entry->project();
    m_name->setText(project ? project->name() : QStringLiteral("No project"));
    m_badge->setColor(colorFromHex(project ? project->colorHex() : noProjectColor));
    m_notes->refresh();
}

void NowTrackingBanner::setEntry(const TimeEntryPtr& entry)
{
    m_entry = entry;
    // The notes field switches entry before refresh, so it reads the new entry's notes.
    m_notes->setEntry(entry);
    refresh();
}

void NowTrackingBanner::stop()
{
    // Saving first means the typed notes reach the entry before the timer ends it.
    m_notes->saveNotes();
    m_timer.stopTracking();
}

void NowTrackingBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KitPainter::fillShape(painter, QRectF(rect()), corner, Palette::surface().resolved(),
                          Palette::hairlineStrong().resolved());
    // The field has no frame of its own; the focus shows around it, clear of its text.
    if (m_notes->hasFocus())
        KitPainter::focusRing(painter, QRectF(m_notes->geometry()).adjusted(-6, 0, 6, 0), notesFocusCorner);
}

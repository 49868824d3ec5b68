/*
 * Builds a project row once, from a snapshot of the project's figures at `now`. The row holds an
 * empty slot for the colour dot, the name with Archived and Custom rate chips, a statistics
 * caption, an optional budget bar and the effective hourly rate. It ends in either a Running chip
 * or a dimmed start button. m_texts gathers the visible strings in layout order for
 * accessibleTexts. Hover moves fade the start button in and out, and paintEvent draws the colour
 * dot over the slot widget.
 */
#include "clients/ProjectRow.h"

#include "clients/BudgetBar.h"
#include "clients/ProjectFigures.h"
#include "model/Client.h"
#include "model/Formatting.h"
#include "ui/Chip.h"
#include "ui/CircleIconButtonStyle.h"
#include "ui/ColorHelpers.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double rowCorner = 11;
// The dot slot is 18 × 10 px, with the 10 px dot centred in it and 4 px spare on the left and
// right.
constexpr int dotSize = 10;
constexpr int dotPadding = 4;
constexpr int budgetBarWidth = 180;
constexpr double startSize = 26;
// The start button's opacity at rest; hovering raises it to 1.
constexpr double restingStartOpacity = 0.55;
constexpr int hoverMs = 120;

} // namespace

ProjectRow::ProjectRow(const ProjectPtr& project, bool isRunning, Instant now, std::function<void()> start,
                       QWidget* parent)
    : ListRow(rowCorner, false, true, parent),
      m_project(project),
      m_isRunning(isRunning),
      m_startAction(std::move(start)),
      m_dot(new QWidget),
      m_statistics(new KitText(QString(), Typography::caption(), Palette::secondaryLabel())),
      m_rate(new KitText(QString(), Typography::font(13, Typography::Weight::semibold), Palette::secondaryLabel()))
{
    const ProjectFigures figures = ProjectFigures::of(*project, now);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    m_dot->setFixedSize(dotSize + 2 * dotPadding, dotSize);
    row->addWidget(m_dot);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(
        new KitText(project->name(), Typography::font(13.5, Typography::Weight::semibold), Palette::primaryLabel()));
    // Strings are appended in the order they appear, so accessibleTexts reads name, chips,
    // statistics, budget, rate and then Running.
    m_texts << project->name();
    const auto addChip = [this, title](Chip* chip) {
        title->addWidget(chip);
        m_texts << chip->text();
    };
    if (project->isArchived())
        addChip(new Chip(QStringLiteral("Archived"), Palette::systemGray()));
    if (project->rateOverrideCents())
        addChip(new Chip(QStringLiteral("Custom rate"), Palette::blue()));
    title->addStretch(1);
    texts->addLayout(title);
    // The caption's budget part follows budgetHours, while the bar below follows budgetFraction.
    // The two tests differ, so a budget under one hour can show in the caption with no bar.
    m_statistics->setText(figures.statisticsLine(project->budgetHours()));
    texts->addWidget(m_statistics);
    m_texts << m_statistics->text();
    if (figures.budgetFraction) {
        m_budgetBar = new BudgetBar(*figures.budgetFraction);
        m_budgetBar->setFixedWidth(budgetBarWidth);
        texts->addWidget(m_budgetBar);
        m_texts << m_budgetBar->accessibleName();
    }
    row->addLayout(texts, 1);

    const ClientPtr client = project->client();
    // A project without a client is priced in the default currency, formatted for the current
    // region.
    m_rate->setText(formatMoney(project->effectiveRateCents(),
                                client ? client->currencyCode() : Client::defaultCurrencyCode(),
                                RegionSettings::current().money) +
                    u"/h");
    m_rate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_rate);
    m_texts << m_rate->text();

    // A running project gets the Running chip even when archived. Only a project that is neither
    // running nor archived gets the start button, so m_start and m_startFade stay null in every
    // other case.
    if (isRunning) {
        row->addWidget(new Chip(QStringLiteral("Running"), Palette::orangePink()[1], QStringLiteral("record.circle")));
        m_texts << QStringLiteral("Running");
    } else if (!project->isArchived()) {
        m_start = new QPushButton;
        m_start->setIcon(Symbols::icon(QStringLiteral("play.fill")));
        CircleIconButtonStyle::apply(m_start, {}, startSize);
        m_start->setAccessibleName(u"Start " + project->name());
        m_start->setToolTip(u"Start tracking " + project->name());
        m_start->setCursor(Qt::PointingHandCursor);
        // The button owns the opacity effect, while the row owns the animation that drives it.
        auto* opacity = new QGraphicsOpacityEffect(m_start);
        opacity->setOpacity(restingStartOpacity);
        m_start->setGraphicsEffect(opacity);
        m_startFade = new QPropertyAnimation(opacity, "opacity", this);
        m_startFade->setDuration(hoverMs);
        m_startFade->setEasingCurve(QEasingCurve::OutCubic);
        // An empty start action makes a click do nothing.
        connect(m_start, &QPushButton::clicked, this, [this] {
            if (m_startAction)
                m_startAction();
        });
        row->addWidget(m_start);
    }

    setContent(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString ProjectRow::statisticsText() const
{
    return m_statistics->text();
}

QString ProjectRow::rateText() const
{
    return m_rate->text();
}

QStringList ProjectRow::accessibleTexts() const
{
    return m_texts;
}

void ProjectRow::followHover()
{
    // Rows without a start button have no animation and ignore hover.
    if (!m_startFade)
        return;
    const double target = isHovering() ? 1.0 : restingStartOpacity;
    // Mouse moves call this again and again. When the animation already heads for the target it is
    // left running rather than restarted. Before the first run the end value is empty and reads as
    // 0, which matches neither target, so the first call always starts it.
    if (m_startFade->endValue().toDouble() == target)
        return;
    // With no start value set, the restarted fade begins at the current opacity. For example, a
    // fade halfway from 0.55 to 1 turns back down to 0.55 from there.
    m_startFade->stop();
    m_startFade->setEndValue(target);
    m_startFade->start();
}

void ProjectRow::mouseMoveEvent(QMouseEvent* event)
{
    // Base handling runs first, and the fade then follows the hover state it reports.
    ListRow::mouseMoveEvent(event);
    followHover();
}

void ProjectRow::leaveEvent(QEvent* event)
{
    ListRow::leaveEvent(event);
    followHover();
}

void ProjectRow::paintEvent(QPaintEvent* event)
{
    ListRow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor dot = colorFromHex(m_project->colorHex());
    // Archived projects draw their colour with saturation 0, keeping hue and lightness, which
    // gives a grey of the same brightness.
    if (m_project->isArchived())
        dot = QColor::fromHslF(dot.hslHueF(), 0, dot.lightnessF());
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    // The slot's top-left corner is mapped into row coordinates, and a 10 × 10 circle is drawn
    // around the slot's centre. The slot widget itself paints nothing.
    const QRectF box(m_dot->mapTo(this, QPoint(0, 0)), m_dot->size());
    painter.drawEllipse(QRectF(box.center() - QPointF(dotSize / 2.0, dotSize / 2.0), QSizeF(dotSize, dotSize)));
}

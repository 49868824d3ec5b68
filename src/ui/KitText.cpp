/*
 * Shows one text as a widget. It measures the text once per text and font through a shared table,
 * and on one line it fits the font to the width, elides at words and paints from a shared
 * LaidOutLine kept for the last width. Wrapping text goes through QPainter::drawText with the
 * height answered by heightForWidth. When rolling is on, setText records the old text and the
 * changed positions and restarts the animation. paintEvent then splits the line into runs of
 * moving and resting characters and slides each moving run between its old and new characters.
 * remeasure must follow any change that alters the measured size or the kept layout.
 */
#include "ui/KitText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr int rollDurationMs = 250;
constexpr qsizetype measuredTextsLimit = 4096;

// Key of the shared measurement table: a text is measured again under any other font, including
// one that differs only in size.
struct MeasuredText
{
    QString text;
    QFont font;

    friend bool operator==(const MeasuredText&, const MeasuredText&) = default;
};

size_t qHash(const MeasuredText& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font);
}

// Shared by every KitText on the thread that paints them; emptied whole by naturalSize when full
// and by event on an application font change.
QHash<MeasuredText, QSizeF>& measuredTexts()
{
    static QHash<MeasuredText, QSizeF> texts;
    return texts;
}

// Wrapping text breaks at words; otherwise the text is kept to one line, whatever newlines it
// holds.
int textFlags(Qt::Alignment alignment, bool wrap)
{
    return int(alignment) | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

} // namespace

KitText::KitText(const QString& text, const QFont& font, const AppColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_font(font), m_color(color)
{
    // The widget's own font is kept in step with m_font, so QWidget's font-dependent behaviour
    // matches what is painted.
    QWidget::setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KitText::setText(const QString& text)
{
    if (text == m_text)
        return;
    // A roll cut short leaves characters half way that the new one may not move: all of the
    // text is painted again.
    const bool interrupted = isRolling();
    m_previousText = m_text;
    m_text = text;
    remeasure();
    // No roll for a hidden widget, for the first text, or when rolling is off; m_rolling is then
    // emptied, so isRolling is false and the text paints at rest.
    const bool rolls = m_roll && isVisible() && !m_previousText.isEmpty();
    m_rolling = rolls ? changedCharacters(m_previousText, m_text) : QList<int>();
    if (rolls) {
        m_roll->stop();
        m_roll->start();
    }
    updateGeometry();
    // Only the rolling columns are repainted when a roll starts cleanly, for example the last two
    // characters of 0:00:09 becoming 0:00:10.
    update(rolls && !interrupted ? rollingRect() : rect());
}

void KitText::setFont(const QFont& font)
{
    m_font = font;
    QWidget::setFont(font);
    remeasure();
    updateGeometry();
    update();
}

void KitText::setColor(const AppColor& color)
{
    // Refreshes hand over the colour they had before: that paints nothing.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void KitText::setGradient(const QList<QColor>& colors)
{
    m_gradient = colors;
    update();
}

void KitText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    remeasure();
    update();
}

void KitText::setWordWrap(bool wrap, int maximumTextWidth)
{
    m_wordWrap = wrap;
    m_maximumTextWidth = maximumTextWidth;
    remeasure();
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    policy.setVerticalPolicy(wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(policy);
    updateGeometry();
}

void KitText::setMinimumScaleFactor(double factor)
{
    m_minimumScaleFactor = factor;
    // The natural size does not depend on the scale factor, so only the kept layout, fitted to the
    // old font, is dropped.
    m_line.reset();
    updateGeometry();
}

void KitText::setRollsOnChange(bool rolls)
{
    // Nothing to do when the state already matches; turning rolling off deletes the animation, and
    // with it any roll under way.
    if (rolls == (m_roll != nullptr))
        return;
    if (!rolls) {
        delete m_roll;
        m_roll = nullptr;
        return;
    }
    m_roll = new QVariantAnimation(this);
    m_roll->setStartValue(0.0);
    m_roll->setEndValue(1.0);
    m_roll->setDuration(rollDurationMs);
    m_roll->setEasingCurve(QEasingCurve::OutCubic);
    // Each frame repaints only the columns that move, not the whole widget.
    connect(m_roll, &QVariantAnimation::valueChanged, this, [this] { update(rollingRect()); });
    // At rest the whole text is painted once more: nothing of the roll stays.
    connect(m_roll, &QAbstractAnimation::finished, this, qOverload<>(&QWidget::update));
}

QList<int> KitText::changedCharacters(const QString& before, const QString& after)
{
    QList<int> changed;
    // With lengths that differ every position of `after` rolls, for example "9" to "10" gives 0
    // and 1; positions that exist only in `before` are never listed.
    for (int i = 0; i < after.size(); ++i) {
        if (before.size() != after.size() || before.at(i) != after.at(i))
            changed.append(i);
    }
    return changed;
}

bool KitText::isRolling() const
{
    // An animation still running after setText found nothing to roll does not count as rolling.
    return m_roll && m_roll->state() == QAbstractAnimation::Running && !m_rolling.isEmpty();
}

QList<int> KitText::rollingCharacters() const
{
    return isRolling() ? m_rolling : QList<int>();
}

QList<KitText::Run> KitText::runs(const QFont& font, const QRectF& area) const
{
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(m_text);
    // A line wider than the area is drawn elided, so the character positions measured here would
    // not match what is painted.
    if (width > area.width())
        return {};
    double left = area.left();
    if (m_alignment & Qt::AlignHCenter)
        left = area.center().x() - width / 2;
    else if (m_alignment & Qt::AlignRight)
        left = area.right() - width;
    QList<Run> result;
    // Groups neighbouring positions by whether they roll: "0:09" to "0:10" with positions 2 and 3
    // rolling gives a resting run of 2 then a rolling run of 2.
    for (int i = 0; i < m_text.size();) {
        const bool rolls = m_rolling.contains(i);
        int end = i + 1;
        while (end < m_text.size() && m_rolling.contains(end) == rolls)
            ++end;
        // Each run starts where the advance of everything before it ends, so the runs together sit
        // where the whole line would.
        const double x = left + metrics.horizontalAdvance(m_text.left(i));
        result.append({i, end - i, rolls,
                       QRectF(x, area.top(), metrics.horizontalAdvance(m_text.mid(i, end - i)), area.height())});
        i = end;
    }
    return result;
}

QRect KitText::rollingRect() const
{
    const QRectF area = QRectF(contentsRect());
    QRectF rolling;
    // A roll between texts of different lengths or in wrapped text moves everything, so the whole
    // widget is repainted.
    if (m_wordWrap || m_previousText.size() != m_text.size())
        return rect();
    const QList<Run> parts = runs(fittedFont(area.width()), area);
    if (parts.isEmpty())
        return rect();
    for (const Run& run : parts) {
        if (run.rolls)
            rolling |= run.rect;
    }
    // Whole pixels around the glyphs' antialiased edges, over the full height they travel.
    return QRect(int(std::floor(rolling.left())) - 1, 0, int(std::ceil(rolling.width())) + 2, height())
        .intersected(rect());
}

QSizeF KitText::naturalSize(const QString& text, const QFont& font)
{
    QHash<MeasuredText, QSizeF>& texts = measuredTexts();
    MeasuredText key{text, font};
    if (const auto found = texts.constFind(key); found != texts.cend())
        return found.value();
    // Past the limit the table starts empty rather than dropping single entries; sizes measured
    // before are kept by the widgets that asked for them.
    if (texts.size() >= measuredTextsLimit)
        texts.clear();
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    texts.insert(std::move(key), size);
    return size;
}

QSizeF KitText::measured() const
{
    if (!m_measured)
        m_measured = naturalSize(m_text, m_font);
    return *m_measured;
}

void KitText::remeasure()
{
    m_measured.reset();
    m_wrapped.reset();
    m_line.reset();
}

QSize KitText::sizeHint() const
{
    const QSizeF natural = measured();
    const QMargins margins = contentsMargins();
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (m_wordWrap) {
        // Asks for no more than the maximum text width, and for less when the text is narrower on
        // one line.
        const int width = int(std::ceil(std::min<double>(natural.width(), m_maximumTextWidth))) + extra.width();
        return {width, heightForWidth(width)};
    }
    return QSize(int(std::ceil(natural.width())), int(std::ceil(natural.height()))) + extra;
}

QSize KitText::minimumSizeHint() const
{
    // Room for at least an ellipsis.
    const QSizeF ellipsis = naturalSize(QStringLiteral("…"), m_font);
    // A wrapping text may be squeezed to no width, as it grows taller instead.
    return {m_wordWrap ? 0 : int(std::ceil(ellipsis.width())), int(std::ceil(ellipsis.height()))};
}

bool KitText::hasHeightForWidth() const
{
    return m_wordWrap;
}

int KitText::heightForWidth(int width) const
{
    if (!m_wordWrap)
        return QWidget::heightForWidth(width);
    const QMargins margins = contentsMargins();
    // The text's own width, without margins and capped at the maximum, is what both the cache and
    // the measuring use.
    const int wrapWidth = std::min(width - margins.left() - margins.right(), m_maximumTextWidth);
    if (!m_wrapped || m_wrapped->first != wrapWidth) {
        const QFontMetricsF metrics(m_font);
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e6), textFlags(m_alignment, true), m_text);
        // An empty text still takes one line's height.
        m_wrapped = std::pair(wrapWidth, int(std::ceil(std::max(bounds.height(), metrics.height()))));
    }
    return m_wrapped->second + margins.top() + margins.bottom();
}

QFont KitText::fittedFont(double width) const
{
    QFont font = m_font;
    const double natural = measured().width();
    if (natural <= width || m_minimumScaleFactor >= 1.0 || natural <= 0)
        return font;
    // With a natural width of 200, an area 150 wide and a minimum of 0.5, the scale is 0.75 and a
    // 12-point font becomes 9 points; below the minimum the text is then elided.
    const double scale = std::max(m_minimumScaleFactor, width / natural);
    font.setPointSizeF(m_font.pointSizeF() * scale);
    return font;
}

QRectF KitText::lineBox(const QFont& font, const QRectF& area) const
{
    // Centred by default; a band taller than the area is cut to it.
    const double height = std::min(QFontMetricsF(font).height(), area.height());
    double top = area.top() + (area.height() - height) / 2;
    if (m_alignment & Qt::AlignTop)
        top = area.top();
    else if (m_alignment & Qt::AlignBottom)
        top = area.bottom() - height;
    return QRectF(area.left(), top, area.width(), height);
}

void KitText::drawLine(QPainter& painter, const QString& text, const QRectF& rect, Qt::Alignment alignment) const
{
    const QFontMetricsF metrics(painter.font());
    painter.drawText(rect, textFlags(alignment, false), elidedAtWords(text, metrics, rect.width()));
}

QString KitText::elidedAtWords(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("\u2026");
    // Tries cuts at spaces from the last one back, so the longest head that still fits with "…"
    // wins: "Open recent file" may become "Open recent…".
    for (qsizetype space = text.lastIndexOf(u' '); space > 0; space = text.lastIndexOf(u' ', space - 1)) {
        const QString head = text.left(space).trimmed();
        if (!head.isEmpty() && metrics.horizontalAdvance(head + ellipsis) <= width)
            return head + ellipsis;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void KitText::drawKeptLine(QPainter& painter, const QRectF& area)
{
    if (!m_line || m_laidOutWidth != area.width()) {
        // A text that fits as measured needs no measuring again to be elided.
        const bool fits = measured().width() <= area.width();
        // The layout is shared with every other widget showing the same string in the same
        // resolved font, screen density and direction.
        m_line = LaidOutLine::shared(fits ? m_text : elidedAtWords(m_text, QFontMetricsF(painter.font()), area.width()),
                                     painter, layoutDirection());
        m_laidOutWidth = area.width();
    }
    m_line->draw(painter, area, m_alignment);
}

bool KitText::event(QEvent* event)
{
    // Another screen may resolve the font to other pixels; another direction places it elsewhere.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::LayoutDirectionChange)
        m_line.reset();
    // A font without a family of its own now measures in another.
    if (event->type() == QEvent::ApplicationFontChange) {
        // Every measurement made so far may now be wrong, not only this widget's.
        measuredTexts().clear();
        remeasure();
    }
    return QWidget::event(event);
}

void KitText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRectF area = QRectF(contentsRect());
    if (m_gradient.size() > 1) {
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        // Stops are spread evenly: three colours sit at 0, 0.5 and 1.
        for (qsizetype i = 0; i < m_gradient.size(); ++i)
            gradient.setColorAt(double(i) / double(m_gradient.size() - 1), m_gradient.at(i));
        painter.setPen(QPen(QBrush(gradient), 1));
    } else {
        painter.setPen(m_gradient.isEmpty() ? m_color.resolved() : m_gradient.first());
    }
    if (m_wordWrap) {
        painter.setFont(m_font);
        // Wider areas are narrowed to the maximum text width, split on both sides when centred,
        // otherwise taken off the right.
        if (area.width() > m_maximumTextWidth) {
            const double spare = area.width() - m_maximumTextWidth;
            area.adjust(m_alignment & Qt::AlignHCenter ? spare / 2 : 0, 0,
                        m_alignment & Qt::AlignHCenter ? -spare / 2 : -spare, 0);
        }
        painter.drawText(area, textFlags(m_alignment, true), m_text);
        return;
    }
    const QFont font = fittedFont(area.width());
    painter.setFont(font);
    const double progress = isRolling() ? m_roll->currentValue().toDouble() : 1.0;
    if (progress >= 1.0) {
        drawKeptLine(painter, area);
        return;
    }
    // For a 20-point area the travel is 12: at a quarter of the way the old text is 3 up at half
    // opacity, the new one 9 below at a quarter.
    const double travel = area.height() * 0.6;
    // The characters come and go inside their line: never above or below it.
    painter.setClipRect(lineBox(font, area));
    const auto roll = [&](const QString& before, const QString& after, const QRectF& box, Qt::Alignment alignment) {
        // The old characters are gone half way, before the new ones come near their place: no
        // trace of an old digit lingers beside its successor.
        painter.setOpacity(std::max(0.0, 1.0 - 2 * progress));
        drawLine(painter, before, box.translated(0, -travel * progress), alignment);
        painter.setOpacity(progress);
        drawLine(painter, after, box.translated(0, travel * (1.0 - progress)), alignment);
        painter.setOpacity(1.0);
    };
    // Without runs, the whole line rolls as one piece in the area.
    const QList<Run> parts = m_previousText.size() == m_text.size() ? runs(font, area) : QList<Run>();
    if (parts.isEmpty()) {
        roll(m_previousText, m_text, area, m_alignment);
        return;
    }
    // Each run in a box of its own width, so it is drawn where it stands in the whole line.
    const Qt::Alignment inRun = (m_alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    for (const Run& run : parts) {
        const QString now = m_text.mid(run.start, run.length);
        // One point of slack over the run's measured advance keeps the fit test of elidedAtWords
        // from cutting the run.
        const QRectF box = run.rect.adjusted(0, 0, 1, 0);
        if (run.rolls)
            roll(m_previousText.mid(run.start, run.length), now, box, inRun);
        else
            drawLine(painter, now, box, inRun);
    }
}

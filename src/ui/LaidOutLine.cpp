/*
 * Lays out a text as one unwrapped line with QTextLayout and keeps each layout in a shared table
 * keyed by text, font, screen density and direction. shared returns the kept line or builds and
 * stores a new one. draw places that line in a box by alignment, mirrored for right-to-left text,
 * and clips only when the line spills out of the box. Holders keep their lines alive through
 * shared pointers even after the table is emptied.
 */
#include "ui/LaidOutLine.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

// Enough for every text of a few screens; beyond it the lines start afresh (their holders
// keep theirs).
constexpr qsizetype sharedLinesLimit = 1024;

// Two lines match only if text, font, logical vertical DPI and direction all match.
struct LineKey
{
    QString text;
    QFont font;
    int dpi;
    Qt::LayoutDirection direction;

    friend bool operator==(const LineKey&, const LineKey&) = default;
};

size_t qHash(const LineKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.dpi, int(key.direction));
}

} // namespace

LaidOutLine::LaidOutLine(const QString& text, const QFont& font, Qt::LayoutDirection direction) : m_direction(direction)
{
    // Line breaks and tabs become spaces, so the text always stays on the single line created
    // below.
    QString line = text;
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            c = u' ';
    }
    m_layout = std::make_unique<QTextLayout>(line, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    QTextLine first = m_layout->createLine();
    // A line this wide never breaks, so the whole text lies on the first line.
    first.setLineWidth(0x01000000);
    first.setPosition(QPointF(0, 0));
    m_layout->endLayout();
}

std::shared_ptr<const LaidOutLine> LaidOutLine::shared(const QString& text, const QPainter& painter,
                                                       Qt::LayoutDirection direction)
{
    static QHash<LineKey, std::shared_ptr<const LaidOutLine>> lines;
    // The font a painter holds is resolved for its device: the same font on another screen
    // lays out to other pixels.
    LineKey key{text, painter.font(), painter.device() ? painter.device()->logicalDpiY() : 0, direction};
    if (const auto found = lines.constFind(key); found != lines.cend())
        return found.value();
    // Full tables are emptied whole; lines already handed out stay valid in their holders.
    if (lines.size() >= sharedLinesLimit)
        lines.clear();
    auto line = std::make_shared<const LaidOutLine>(text, key.font, direction);
    lines.insert(std::move(key), line);
    return line;
}

LaidOutLine::LaidOutLine(LaidOutLine&&) noexcept = default;
LaidOutLine::~LaidOutLine() = default;

void LaidOutLine::draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const
{
    // Leading and trailing alignment turn into left or right according to the line's direction.
    const Qt::Alignment visual = QStyle::visualAlignment(m_direction, alignment);
    const QTextLine line = m_layout->lineAt(0);
    const double height = line.ascent() + line.descent();
    double y = box.top();
    if (visual & Qt::AlignBottom)
        y += box.height() - height;
    else if (visual & Qt::AlignVCenter)
        y += (box.height() - height) / 2;
    double x = box.left();
    if (visual & Qt::AlignRight)
        x += box.width() - line.horizontalAdvance();
    else if (visual & Qt::AlignHCenter)
        x += (box.width() - line.horizontalAdvance()) / 2;
    // Clipping costs a save and restore, so it is set only when the line passes beyond the box.
    const bool clips = !box.contains(QRectF(x, y, line.naturalTextWidth(), height));
    if (clips) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    m_layout->draw(&painter, QPointF(x, y));
    if (clips)
        painter.restore();
}

/*
 * Lays out one invoice page and, when given a painter, draws it; with no painter the same pass
 * only measures. A Pass walks the page top to bottom: first the footer, which fixes the line
 * nothing else may cross, then the header on the first page, then the table, then the totals and
 * the notes and payment blocks on the last page. Every text goes through draw, which records its
 * rectangle, text and font in the returned Layout and skips anything below that line. The Layout
 * also counts the extra text lines taken by the wrapped header and totals, which pageSpans uses to
 * split the rows.
 */
#include "invoicing/InvoicePageView.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Sizes and gaps in the painter's units, points in the PDF.
constexpr double logoBoxWidth = 160;
constexpr double logoBoxHeight = 44;
constexpr double logoGap = 6;
constexpr double headerSpacing = 18;
constexpr double headerGap = 22;
constexpr double senderSpacing = 2;
constexpr double invoiceSpacing = 3;
constexpr double billToGap = 40;
constexpr double defaultSpacing = 8;
constexpr double columnSpacing = 8;
constexpr double hoursWidth = 50;
constexpr double rateWidth = 80;
constexpr double amountWidth = 90;
constexpr double entryIndent = 14;
constexpr double entryDateWidth = 80;
constexpr double projectRowLift = 2;
constexpr double closingGap = 14;
constexpr double closingSpacing = 18;
constexpr double gridColumnGap = 24;
constexpr double gridRowGap = 4;
constexpr double captionSpacing = 3;

// Ends the last kept line when wrapped text is cut at the footer.
const QString ellipsis = QStringLiteral("\u2026");

// Roboto from the font database, registered from the Debian package's files when fontconfig does
// not list it (the PDF embeds it either way).
QString fontFamily()
{
    // Decided on the first call; later calls return the same name without checking the font
    // database again. The name is returned even when the files could not be added.
    static const QString family = [] {
        const QString roboto = QStringLiteral("Roboto");
        if (!QFontDatabase::families().contains(roboto)) {
            const QString folder = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");
            for (const char* face : {"Regular", "Medium", "Bold"})
                QFontDatabase::addApplicationFont(folder + QStringLiteral("Roboto-") + QLatin1String(face) +
                                                  QStringLiteral(".ttf"));
        }
        return roboto;
    }();
    return family;
}

// Sizes are pixels of the painter's coordinate system: points in the PDF, scaled in the preview.
QFont makeFont(int size, QFont::Weight weight, double letterSpacing = 0)
{
    QFont font(fontFamily());
    font.setPixelSize(size);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// User text on one line: line breaks and other control characters become spaces.
QString singleLine(const QString& text)
{
    QString line = text;
    // CR LF goes first, so it becomes one space, not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : line) {
        // Other_Control covers LF, CR and tab.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return line;
}

// The lines of a text as its line breaks (LF, CR LF or a lone CR) give them.
QStringList paragraphs(const QString& text)
{
    QString normalized = text;
    // CR LF first, so it is not read as two breaks; an empty text gives one empty line.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalized.split(QLatin1Char('\n'));
}

struct Style
{
    QFont font;
    QColor color;
};

} // namespace

// One walk over the view's page; with a null painter nothing is painted, but out is filled the
// same way. Each layout() and paint() call makes a new Pass, since run moves limit and fills out.
class InvoicePageView::Pass
{
public:
    // width is clamped at zero, so margins wider than the page give an empty column, not a
    // negative one. limit starts at the page's bottom until footer() raises it.
    Pass(const InvoicePageView& view, QPainter* painter) : v(view), p(painter)
    {
        const QSizeF size = view.pageSize();
        out.page = QRectF(QPointF(0, 0), size);
        limit = size.height();
        left = v.m_margin;
        width = std::max(0.0, size.width() - 2 * v.m_margin);
        right = left + width;
        body = makeFont(10, QFont::Normal);
        caption = {makeFont(8, QFont::Medium, 0.8), v.m_muted};
    }

    Layout run()
    {
        if (p) {
            // Saved here and restored at the end of run, so the clip, pen, font and hints set
            // while drawing stay out of the caller's painter state.
            p->save();
            // Keep a clip the caller set (the preview's viewport); add the page's edges to it.
            p->setClipRect(out.page, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            p->fillRect(out.page, Qt::white);
            p->setRenderHint(QPainter::SmoothPixmapTransform);
            p->setRenderHint(QPainter::Antialiasing);
            p->setRenderHint(QPainter::TextAntialiasing);
        }
        const InvoicePage& page = v.m_page;
        // Footer first: it sets limit, which every later draw, fill and wrapped call checks.
        footer();
        double y = v.m_margin;
        if (page.index == 0) {
            // A header taller than the page split allowed for gives way to the page's rows: its
            // texts are cut above the table rather than rows left out at the footer.
            const double footerTop = limit;
            // While the header is laid out, limit rises to keep the gap, the column headers, the
            // 1-point rule and every row of the page: at row height 17 with 10 rows it rises by 22
            // + 17 + 1 + 170 = 210. Header texts are cut at that line and its bottom is capped
            // there.
            limit -= headerGap + v.m_rowHeight + 1 + v.m_rowHeight * static_cast<double>(page.rows.size());
            y = std::min(header(y), limit) + headerGap;
            // Restored, so the table and the closing may reach down to the footer.
            limit = footerTop;
        }
        // The first page shows the column headers even without rows; a later page without rows
        // holds only the closing block.
        if (page.index == 0 || !page.rows.isEmpty())
            y = table(y);
        // Totals, notes and payment go on the last page.
        if (page.index == page.count - 1)
            closing(y + closingGap);
        if (p)
            p->restore();
        return out;
    }

private:
    const InvoicePageView& v;
    QPainter* p;
    Layout out;
    double left = 0;
    double width = 0;
    double right = 0;
    // Nothing but the footer is drawn below this line.
    double limit = 0;
    QFont body;
    Style caption;

    Style ink(const QFont& font) const { return {font, v.m_ink}; }
    Style muted(const QFont& font) const { return {font, v.m_muted}; }

    // Advance of one line; letter spacing counts between characters only, not after the last.
    static double advanceOf(const QFontMetricsF& metrics, const QFont& font, const QString& text)
    {
        const double advance = metrics.horizontalAdvance(text);
        // With 1.5 letter spacing, a measured advance of 100 becomes 98.5.
        return text.isEmpty() ? advance : advance - font.letterSpacing();
    }

    // Width of the text's longest line when nothing wraps.
    static double naturalWidth(const QString& text, const Style& style)
    {
        const QFontMetricsF metrics(style.font);
        double widest = 0;
        // Each paragraph is measured as one line, as line() would draw it; the widest wins.
        for (const QString& paragraph : paragraphs(text))
            widest = std::max(widest, advanceOf(metrics, style.font, singleLine(paragraph)));
        return widest;
    }

    static double lineHeight(const Style& style) { return QFontMetricsF(style.font).height(); }

    // A height in lines of the page's default text, the page split's unit, rounded up.
    int inTextLines(double height) const { return static_cast<int>(std::ceil(height / lineHeight(ink(body)) - 1e-6)); }

    // One line of text in `box`: truncated with an ellipsis at the end when too long, aligned left
    // or right, centred vertically. Returns the rectangle the text takes.
    QRectF line(const QString& text, const Style& style, const QRectF& box, Qt::Alignment align = Qt::AlignLeft)
    {
        const QFontMetricsF metrics(style.font);
        QString shown = singleLine(text);
        double advance = advanceOf(metrics, style.font, shown);
        // The 0.01 tolerance keeps a text that fits up to rounding from being elided.
        if (advance > box.width() + 0.01) {
            shown = metrics.elidedText(shown, Qt::ElideRight, box.width());
            // Measured again, so right alignment uses the shown text's width.
            advance = advanceOf(metrics, style.font, shown);
        }
        const double x = align & Qt::AlignRight ? box.right() - advance : box.left();
        // Centred on the font's height inside the box.
        const QRectF rect(x, box.top() + (box.height() - metrics.height()) / 2, advance, metrics.height());
        draw(shown, style, rect, metrics.ascent());
        return rect;
    }

    // A single line stacked at `y` in a column from `x` of at most `maxWidth`.
    QRectF stackLine(const QString& text, const Style& style, double x, double y, double maxWidth,
                     Qt::Alignment align = Qt::AlignLeft)
    {
        // The box is exactly one line tall, so the line sits at y.
        return line(text, style, QRectF(x, y, maxWidth, lineHeight(style)), align);
    }

    // A text on the lines it takes.
    struct Block
    {
        // The area of the lines actually shown.
        QRectF rect;
        // What the text's lines after its first take, also those left out at the footer.
        double extraHeight = 0;
    };

    // Text wrapped at word boundaries (anywhere inside over-long words) to `maxWidth`; each line
    // break of the text starts a new line. The block is as wide as its longest line and sits at
    // the left or the right of the column; its lines start at its left edge. Lines that would
    // reach the footer are left out and the last shown line ends in an ellipsis.
    Block wrapped(const QString& text, const Style& style, double x, double y, double maxWidth,
                  Qt::Alignment align = Qt::AlignLeft)
    {
        const QFontMetricsF metrics(style.font);
        QStringList lines;
        QTextOption option;
        // Words longer than the line are broken anywhere.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& paragraph : paragraphs(text)) {
            const QString clean = singleLine(paragraph);
            QTextLayout layout(clean, style.font);
            layout.setTextOption(option);
            layout.beginLayout();
            bool any = false;
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(maxWidth);
                // Trimmed, so spaces at a break neither widen a line nor shift its start.
                lines.append(clean.mid(l.textStart(), l.textLength()).trimmed());
                any = true;
            }
            layout.endLayout();
            // An empty paragraph keeps an empty line, so the vertical spacing stays.
            if (!any)
                lines.append(QString());
        }
        const double h = metrics.height();
        // Taken before lines are cut at the footer, so the page split sees the whole growth even
        // when text is left out.
        const double extraHeight = h * static_cast<double>(lines.size() - 1);
        // Lines whose whole height fits above limit: with h = 12 and 40 points left, 3 of 5 lines
        // are kept, the third ending in an ellipsis, and extraHeight stays 48.
        const qsizetype fitting = std::max<qsizetype>(0, static_cast<qsizetype>((limit - y) / h));
        if (fitting < lines.size()) {
            lines.resize(fitting);
            if (!lines.isEmpty())
                lines.last() = metrics.elidedText(lines.last() + ellipsis, Qt::ElideRight, maxWidth);
        }
        double used = 0;
        for (const QString& l : lines)
            used = std::max(used, metrics.horizontalAdvance(l));
        used = std::min(used, maxWidth);
        // Right alignment moves the whole block; its lines still start at the block's left edge.
        const double blockLeft = align & Qt::AlignRight ? x + maxWidth - used : x;
        for (qsizetype i = 0; i < lines.size(); ++i)
            draw(lines.at(i), style, QRectF(blockLeft, y + i * h, metrics.horizontalAdvance(lines.at(i)), h),
                 metrics.ascent());
        // The height counts shown lines only; with none kept, the rect is zero high.
        return {QRectF(blockLeft, y, used, h * lines.size()), extraHeight};
    }

    // Text that would reach into the footer (only when the page split underestimated the texts)
    // is left out rather than drawn over the counter or off the page.
    void draw(const QString& text, const Style& style, const QRectF& rect, double ascent)
    {
        // A skipped text is not recorded in out.texts either.
        if (rect.bottom() > limit + 0.01)
            return;
        // Recorded with or without a painter, so layout() reports the texts paint() draws. Empty
        // texts are recorded but nothing is painted.
        out.texts.append({rect, text, style.font});
        if (!p || text.isEmpty())
            return;
        p->setPen(style.color);
        if (style.font.letterSpacing() == 0) {
            p->setFont(style.font);
            // drawText takes the baseline, hence top plus ascent.
            p->drawText(QPointF(rect.left(), rect.top() + ascent), text);
            return;
        }
        // The PDF engine drops a font's letter spacing in drawText; laid-out glyph runs keep it.
        QTextLayout layout(text, style.font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            p->drawGlyphRun(rect.topLeft(), run);
    }

    void fill(const QRectF& rect, const QColor& color)
    {
        // Nothing is filled when only measuring, and a rule that would pass limit is left out.
        if (p && rect.bottom() <= limit)
            p->fillRect(rect, color);
    }

    void footer()
    {
        const Style style = muted(makeFont(8, QFont::Normal));
        const double h = lineHeight(style);
        const double bottom = out.page.height() - v.m_margin;
        const QString text = QStringLiteral("Page ") + QString::number(v.m_page.index + 1) + QStringLiteral(" of ") +
                             QString::number(v.m_page.count);
        out.footer = line(text, style, QRectF(left, bottom - h, width, h), Qt::AlignRight);
        // limit becomes the top of the counter's line, so page content stops there.
        limit = bottom - h;
    }

    double header(double top)
    {
        const InvoiceRenderModel& m = v.m_model;

        // Invoice column first: the sender column takes the width it leaves.
        const Style title{makeFont(22, QFont::Bold, 1.5), v.m_ink};
        const Style number = ink(makeFont(11, QFont::Medium));
        const QString issued = QStringLiteral("Issued ") + m.issueDate;
        const QString due = QStringLiteral("Due ") + m.dueDate;
        // The widest of the column's four texts, but at most half the content width: with width
        // 500, at most 250.
        const double columnWidth =
            std::min(width / 2,
                     std::max({naturalWidth(QStringLiteral("INVOICE"), title), naturalWidth(m.number, number),
                               naturalWidth(issued, muted(body)), naturalWidth(due, muted(body))}));
        const double columnLeft = right - columnWidth;
        double y = stackLine(QStringLiteral("INVOICE"), title, columnLeft, top, columnWidth, Qt::AlignRight).bottom();
        double invoiceGrowth = 0;
        // Each wraps right-aligned under the one before, 3 points apart; invoiceGrowth adds the
        // lines past each one's first.
        for (const auto& [text, style] :
             {std::pair{m.number, number}, std::pair{issued, muted(body)}, std::pair{due, muted(body)}}) {
            const Block block = wrapped(text, style, columnLeft, y + invoiceSpacing, columnWidth, Qt::AlignRight);
            y = block.rect.bottom();
            invoiceGrowth += block.extraHeight;
        }
        out.invoiceColumn = QRectF(columnLeft, top, columnWidth, y - top);

        // The sender column runs from the left edge to 8 points short of the invoice column, never
        // negative.
        const double senderWidth = std::max(0.0, columnLeft - defaultSpacing - left);
        y = top;
        if (hasLogo()) {
            const QImage& image = *m.logo;
            // Scaled to fit 160 by 44, keeping its aspect: a 320 by 44 image gets scale 0.5, so
            // 160 by 22, set 11 points down to centre it.
            const double scale = std::min(logoBoxWidth / image.width(), logoBoxHeight / image.height());
            const QSizeF size(image.width() * scale, image.height() * scale);
            out.logo = QRectF(QPointF(left, y + (logoBoxHeight - size.height()) / 2), size);
            if (p)
                p->drawImage(out.logo, image);
            // Text below the logo starts under its whole box, however short the image.
            y += logoBoxHeight + logoGap + senderSpacing;
        }
        const Style senderName = ink(makeFont(13, QFont::Medium));
        // An empty name still takes its line.
        const Block name = m.business.name.isEmpty()
                               ? Block{stackLine(QStringLiteral(" "), senderName, left, y, senderWidth)}
                               : wrapped(m.business.name, senderName, left, y, senderWidth);
        y = name.rect.bottom();
        double senderGrowth = name.extraHeight;
        // Returns the block's growth, so each caller decides whether it counts.
        auto add = [&](const QString& text, const Style& style) {
            const Block block = wrapped(text, style, left, y + senderSpacing, senderWidth);
            y = block.rect.bottom();
            return block.extraHeight;
        };
        // The page split estimates the addresses' lines by itself.
        if (!m.business.address.isEmpty())
            add(m.business.address, ink(body));
        if (!m.business.email.isEmpty())
            senderGrowth += add(m.business.email, muted(body));
        if (!m.business.taxID.isEmpty())
            senderGrowth += add(QStringLiteral("Tax ID: ") + m.business.taxID, muted(body));
        out.sender = QRectF(left, top, senderWidth, y - top);
        // The first row ends at the lower of its two columns.
        double rowBottom = std::max(out.sender.bottom(), out.invoiceColumn.bottom());

        // Second row: bill-to, then the period 40 to its right.
        const double rowTop = rowBottom + headerSpacing;
        // The period column is as wide as its caption or text, at most half the width.
        const double periodWidth = std::min(width / 2, std::max(naturalWidth(QStringLiteral("PERIOD"), caption),
                                                                naturalWidth(m.period, ink(body))));
        const Style clientName = ink(makeFont(11, QFont::Medium));
        // Bill-to takes its widest text, but leaves the 40-point gap and the period column to its
        // right, never going below zero.
        const double billToWidth =
            std::min(std::max({naturalWidth(QStringLiteral("BILL TO"), caption),
                               naturalWidth(m.billTo.name, clientName), naturalWidth(m.billTo.address, ink(body)),
                               naturalWidth(m.billTo.email, muted(body))}),
                     std::max(0.0, width - billToGap - periodWidth));

        y = stackLine(QStringLiteral("BILL TO"), caption, left, rowTop, billToWidth).bottom() + senderSpacing;
        double billToGrowth = 0;
        if (!m.billTo.name.isEmpty()) {
            const Block block = wrapped(m.billTo.name, clientName, left, y, billToWidth);
            y = block.rect.bottom();
            billToGrowth += block.extraHeight;
        }
        // Address growth is not counted; the page split estimates address lines itself.
        if (!m.billTo.address.isEmpty())
            y = wrapped(m.billTo.address, ink(body), left, y + senderSpacing, billToWidth).rect.bottom();
        if (!m.billTo.email.isEmpty()) {
            const Block block = wrapped(m.billTo.email, muted(body), left, y + senderSpacing, billToWidth);
            y = block.rect.bottom();
            billToGrowth += block.extraHeight;
        }
        out.billTo = QRectF(left, rowTop, billToWidth, y - rowTop);

        const double periodLeft = left + billToWidth + billToGap;
        // The period caption starts level with the bill-to caption.
        y = stackLine(QStringLiteral("PERIOD"), caption, periodLeft, rowTop, periodWidth).bottom() + senderSpacing;
        const Block period = wrapped(m.period, ink(body), periodLeft, y, periodWidth);
        out.period = QRectF(periodLeft, rowTop, periodWidth, period.rect.bottom() - rowTop);

        // Each row grows by at most the larger of its two columns' growths.
        out.headerExtraLines =
            inTextLines(std::max(senderGrowth, invoiceGrowth) + std::max(billToGrowth, period.extraHeight));
        // The header ends at the lower of the second row's columns; run caps it at limit.
        rowBottom = std::max(out.billTo.bottom(), out.period.bottom());
        out.header = QRectF(left, top, width, rowBottom - top);
        return rowBottom;
    }

    bool hasLogo() const
    {
        const auto& logo = v.m_model.logo;
        return logo && !logo->isNull();
    }

    double table(double top)
    {
        // The description takes what the three fixed columns and their three 8-point gaps leave:
        // width 500 gives 500 − 24 − 220 = 256.
        const double descriptionWidth = std::max(0.0, width - 3 * columnSpacing - hoursWidth - rateWidth - amountWidth);
        const double hoursLeft = left + descriptionWidth + columnSpacing;
        const double rateLeft = hoursLeft + hoursWidth + columnSpacing;
        const double amountLeft = rateLeft + rateWidth + columnSpacing;
        const double rowHeight = v.m_rowHeight;

        out.columnHeaders = QRectF(left, top, width, rowHeight);
        line(QStringLiteral("DESCRIPTION"), caption, QRectF(left, top, descriptionWidth, rowHeight));
        line(QStringLiteral("HOURS"), caption, QRectF(hoursLeft, top, hoursWidth, rowHeight), Qt::AlignRight);
        line(QStringLiteral("RATE"), caption, QRectF(rateLeft, top, rateWidth, rowHeight), Qt::AlignRight);
        line(QStringLiteral("AMOUNT"), caption, QRectF(amountLeft, top, amountWidth, rowHeight), Qt::AlignRight);

        // A 1-point rule under the column headers; rows start below it.
        out.tableRule = QRectF(left, top + rowHeight, width, 1);
        fill(out.tableRule, v.m_rule);

        const Style projectName = ink(makeFont(10, QFont::Medium));
        const Style figures = ink(body);
        const Style entry = muted(makeFont(9, QFont::Normal));
        // Entry notes start after the 14-point indent, the 80-point date and a gap, and end where
        // the description column ends.
        const double notesLeft = left + entryIndent + entryDateWidth + columnSpacing;
        const double notesWidth = std::max(0.0, left + descriptionWidth - notesLeft);
        double y = out.tableRule.bottom();
        out.rows.reserve(v.m_page.rows.size());
        // Each row's texts go through line(), so long texts are elided, never wrapped, and every
        // row takes exactly rowHeight, as run's reservation for the header assumes.
        for (const InvoiceRenderModel::Row& row : v.m_page.rows) {
            const QRectF rect(left, y, width, rowHeight);
            out.rows.append(rect);
            if (row.kind == InvoiceRenderModel::Row::Kind::project) {
                // Project rows' boxes start 2 points lower and are 2 points shorter, so their text
                // centres 1 point below the row's middle.
                const double t = y + projectRowLift;
                const double h = rowHeight - projectRowLift;
                line(row.name, projectName, QRectF(left, t, descriptionWidth, h));
                line(row.hours, figures, QRectF(hoursLeft, t, hoursWidth, h), Qt::AlignRight);
                line(row.rate, figures, QRectF(rateLeft, t, rateWidth, h), Qt::AlignRight);
                line(row.amount, figures, QRectF(amountLeft, t, amountWidth, h), Qt::AlignRight);
            } else {
                line(row.date, entry, QRectF(left + entryIndent, y, entryDateWidth, rowHeight));
                // Entry rows show date, notes and hours in the smaller muted font, with rate and
                // amount left empty; empty notes show an em dash.
                line(row.notes.isEmpty() ? QStringLiteral("\u2014") : row.notes, entry,
                     QRectF(notesLeft, y, notesWidth, rowHeight));
                line(row.hours, entry, QRectF(hoursLeft, y, hoursWidth, rowHeight), Qt::AlignRight);
            }
            y += rowHeight;
        }
        out.table = QRectF(left, top, width, y - top);
        return y;
    }

    void closing(double top)
    {
        const InvoiceRenderModel& m = v.m_model;
        out.closingRule = QRectF(left, top, width, 1);
        fill(out.closingRule, v.m_rule);
        double y = out.closingRule.bottom() + closingSpacing;

        struct GridRow
        {
            QString label;
            Style labelStyle;
            QString value;
            Style valueStyle;
        };
        const QFont totalFont = makeFont(12, QFont::Bold);
        // Subtotal, then tax only when the model has a tax label, then the total in bold.
        QList<GridRow> grid{{QStringLiteral("Subtotal"), muted(body), m.subtotal, ink(body)}};
        if (m.taxLabel)
            grid.append({*m.taxLabel, muted(body), m.tax, ink(body)});
        grid.append({QStringLiteral("Total"), ink(totalFont), m.total, ink(totalFont)});

        double valueWidth = 0;
        double labelWidth = 0;
        for (const GridRow& row : grid) {
            valueWidth = std::max(valueWidth, naturalWidth(row.value, row.valueStyle));
            labelWidth = std::max(labelWidth, naturalWidth(row.label, row.labelStyle));
        }
        // Values take at most half the width; labels take what remains after the 24-point gap.
        valueWidth = std::min(valueWidth, width / 2);
        labelWidth = std::min(labelWidth, width - valueWidth - gridColumnGap);
        const double valueLeft = right - valueWidth;
        const double labelLeft = valueLeft - gridColumnGap - labelWidth;
        const double gridTop = y;
        double totalsGrowth = 0;
        for (const GridRow& row : grid) {
            // The gap goes between rows, not above the first.
            if (y > gridTop)
                y += gridRowGap;
            const Block label = wrapped(row.label, row.labelStyle, labelLeft, y, labelWidth, Qt::AlignRight);
            const Block value = wrapped(row.value, row.valueStyle, valueLeft, y, valueWidth, Qt::AlignRight);
            y = std::max(label.rect.bottom(), value.rect.bottom());
            // A row grows by the larger of its two sides, since they sit side by side.
            totalsGrowth += std::max(label.extraHeight, value.extraHeight);
        }
        // Notes and payment growth stay out of this count; pageSpans estimates them from their
        // lengths.
        out.totalsExtraLines = inTextLines(totalsGrowth);
        out.totals = QRectF(labelLeft, gridTop, right - labelLeft, y - gridTop);

        // A caption, then its text one caption line and 3 points below at full width; y moves to
        // the text's bottom.
        auto block = [&](const QString& title, const QString& text) {
            const double blockTop = y + closingSpacing;
            stackLine(title, caption, left, blockTop, width);
            y = wrapped(text, ink(body), left, blockTop + lineHeight(caption) + captionSpacing, width).rect.bottom();
            return QRectF(left, blockTop, width, y - blockTop);
        };
        // Notes come before the payment instructions.
        if (!m.notes.isEmpty())
            out.notes = block(QStringLiteral("NOTES"), m.notes);
        if (!m.paymentInstructions.isEmpty())
            out.payment = block(QStringLiteral("PAYMENT"), m.paymentInstructions);
        out.closingBlock = QRectF(left, top, width, y - top);
    }
};

InvoicePageView::InvoicePageView(InvoicePage page, InvoiceRenderModel model, PaperSize paper, double margin,
                                 double rowHeight, QColor ink, QColor muted, QColor rule)
    : m_page(std::move(page)),
      m_model(std::move(model)),
      m_paper(paper),
      m_margin(margin),
      m_rowHeight(rowHeight),
      m_ink(ink),
      m_muted(muted),
      m_rule(rule)
{
}

InvoicePageView InvoicePageView::printed(InvoicePage page, InvoiceRenderModel model, PaperSize paper)
{
    // The printed page: 48-point margins, 17-point rows, black ink, grey secondary text and
    // lighter grey rules.
    return InvoicePageView(std::move(page), std::move(model), paper, 48, 17, QColor(0, 0, 0),
                           QColor::fromRgbF(0.45f, 0.45f, 0.45f), QColor::fromRgbF(0.82f, 0.82f, 0.82f));
}

QSizeF InvoicePageView::pageSize() const
{
    return pointSize(m_paper);
}

InvoicePageView::Layout InvoicePageView::layout() const
{
    // No painter: the pass measures and records geometry only.
    return Pass(*this, nullptr).run();
}

InvoicePageView::Layout InvoicePageView::paint(QPainter& painter) const
{
    return Pass(*this, &painter).run();
}

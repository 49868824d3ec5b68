/*
 * Estimates how many table rows fit on each invoice page and cuts the model's rows into page
 * spans. Text lengths become estimated wrapped lines, and lines become table rows. paginate then
 * fills a first page, then full later pages, and adds an empty last page when the closing block
 * would not fit beside the last rows. makePage builds one page from the spans, so a caller can
 * make and draw pages one at a time instead of holding them all.
 */
#include "invoicing/InvoicePage.h"

#include "invoicing/InvoicePageView.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace {

constexpr double addressCharactersPerLine = 45;
constexpr double footerCharactersPerLine = 90;
constexpr int logoAllowance = 4;
constexpr double lineToRow = 13.0 / 17.0;
constexpr int firstPageRows = 22;
constexpr int minimumFirstPageRows = 4;
constexpr int laterPageRows = 34;
constexpr int singlePageRowsWithClosing = 12;
constexpr int lastPageRowsWithClosing = 26;

int pieceLines(qsizetype characters, double charactersPerLine)
{
    // An empty piece, as between two line feeds, still takes one line.
    if (characters == 0)
        return 1;
    // 100 characters at 45 per line give ceil(2.22) = 3 lines.
    const double lines = std::ceil(static_cast<double>(characters) / charactersPerLine);
    // A width of zero (or less) must not overflow the count.
    if (!(lines < 1.0e9))
        return 1'000'000'000;
    return std::max(1, static_cast<int>(lines));
}

// Rounded up: 5 lines give ceil(5 × 13 / 17) = ceil(3.82) = 4 rows.
int asRows(int lines)
{
    return static_cast<int>(std::ceil(lines * lineToRow));
}

} // namespace

int wrappedLineCount(const QString& text, double charactersPerLine)
{
    if (text.isEmpty())
        return 0;
    // Counts grapheme clusters, so a base letter with a combining accent is one character; CR LF
    // forms one cluster, so it counts as a character, not a break.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 lines = 0;
    qsizetype pieceCharacters = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end - start == 1 && text.at(start) == QLatin1Char('\n')) {
            lines += pieceLines(pieceCharacters, charactersPerLine);
            pieceCharacters = 0;
        } else {
            ++pieceCharacters;
        }
        start = end;
    }
    // The text after the last line feed counts too, so "ab\n" gives two lines.
    lines += pieceLines(pieceCharacters, charactersPerLine);
    return static_cast<int>(std::min<qint64>(lines, 1'000'000'000));
}

QList<PageSpan> pageSpans(const InvoiceRenderModel& model)
{
    const int addressLines = std::max(wrappedLineCount(model.business.address, addressCharactersPerLine),
                                      wrappedLineCount(model.billTo.address, addressCharactersPerLine));
    // Only address lines beyond the second count as extra header lines; a shown logo adds 4 more.
    int header = std::max(0, addressLines - 2);
    if (model.logo && !model.logo->isNull())
        header += logoAllowance;
    // Payment lines beyond the second count likewise; notes add all their lines plus 2.
    int footer = std::max(0, wrappedLineCount(model.paymentInstructions, footerCharactersPerLine) - 2);
    if (!model.notes.isEmpty())
        footer += wrappedLineCount(model.notes, footerCharactersPerLine) + 2;
    // Names, e-mails, the number, the period and the totals wrap as well: the page view counts
    // their extra lines, on the narrower paper so the count holds for both.
    const InvoicePageView::Layout measured = InvoicePageView::printed(InvoicePage{}, model, PaperSize::a4).layout();
    // The measured page has no rows, so its growth depends only on the model's texts.
    return paginate(model.rows.size(), header + measured.headerExtraLines, footer + measured.totalsExtraLines);
}

QList<InvoicePage> makePages(const InvoiceRenderModel& model)
{
    const QList<PageSpan> spans = pageSpans(model);
    QList<InvoicePage> pages;
    pages.reserve(spans.size());
    for (int i = 0; i < spans.size(); ++i)
        pages.append(makePage(model, spans, i));
    return pages;
}

InvoicePage makePage(const InvoiceRenderModel& model, const QList<PageSpan>& spans, int index)
{
    const PageSpan& span = spans.at(index);
    // The added closing page's span {rows, 0} gives an empty row list.
    return InvoicePage{index, static_cast<int>(spans.size()), model.rows.mid(span.first, span.count)};
}

QList<PageSpan> paginate(qsizetype rows, int headerAllowance, int footerAllowance)
{
    const int a = asRows(headerAllowance);
    const int b = asRows(footerAllowance);
    // A tall header never leaves the first page fewer than 4 rows: a = 20 still gives 4.
    const qsizetype firstCapacity = std::max(firstPageRows - a, minimumFirstPageRows);

    QList<PageSpan> spans;
    qsizetype taken = 0;
    // A do-while, so zero rows still give one page, span {0, 0}.
    do {
        const qsizetype capacity = spans.isEmpty() ? firstCapacity : laterPageRows;
        const qsizetype size = std::min(capacity, rows - taken);
        spans.append(PageSpan{taken, size});
        taken += size;
    } while (taken < rows);

    // What the last page may hold and still fit the closing block; a lone page also carries the
    // header. Example: 15 rows, no allowances: one page of 15, room 12, so an empty page {15, 0}
    // takes the closing. Room can fall below zero, and then even an empty lone page is followed by
    // a closing page.
    const qsizetype room = spans.size() == 1 ? singlePageRowsWithClosing - a - b : lastPageRowsWithClosing - b;
    if (spans.last().count > room)
        spans.append(PageSpan{rows, 0});
    return spans;
}

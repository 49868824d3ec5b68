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
    if (characters == 0)
        return 1;
    const double lines = std::ceil(static_cast<double>(characters) / charactersPerLine);
    // A width of zero (or less) must not overflow the count.
    if (!(lines < 1.0e9))
        return 1'000'000'000;
    return std::max(1, static_cast<int>(lines));
}

int asRows(int lines)
{
    return static_cast<int>(std::ceil(lines * lineToRow));
}

} // namespace

int wrappedLineCount(const QString& text, double charactersPerLine)
{
    if (text.isEmpty())
        return 0;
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
    lines += pieceLines(pieceCharacters, charactersPerLine);
    return static_cast<int>(std::min<qint64>(lines, 1'000'000'000));
}

QList<InvoicePage> makePages(const InvoiceRenderModel& model)
{
    const int addressLines = std::max(wrappedLineCount(model.business.address, addressCharactersPerLine),
                                      wrappedLineCount(model.billTo.address, addressCharactersPerLine));
    int header = std::max(0, addressLines - 2);
    if (model.logo && !model.logo->isNull())
        header += logoAllowance;
    int footer = std::max(0, wrappedLineCount(model.paymentInstructions, footerCharactersPerLine) - 2);
    if (!model.notes.isEmpty())
        footer += wrappedLineCount(model.notes, footerCharactersPerLine) + 2;
    // Names, e-mails, the number, the period and the totals wrap as well: the page view counts
    // their extra lines, on the narrower paper so the count holds for both.
    const InvoicePageView::Layout measured = InvoicePageView::printed(InvoicePage{}, model, PaperSize::a4).layout();
    return paginate(model.rows, header + measured.headerExtraLines, footer + measured.totalsExtraLines);
}

QList<InvoicePage> paginate(const QList<InvoiceRenderModel::Row>& rows, int headerAllowance, int footerAllowance)
{
    const int a = asRows(headerAllowance);
    const int b = asRows(footerAllowance);
    const qsizetype firstCapacity = std::max(firstPageRows - a, minimumFirstPageRows);

    QList<QList<InvoiceRenderModel::Row>> chunks;
    qsizetype taken = 0;
    do {
        const qsizetype capacity = chunks.isEmpty() ? firstCapacity : laterPageRows;
        const qsizetype size = std::min(capacity, rows.size() - taken);
        chunks.append(rows.mid(taken, size));
        taken += size;
    } while (taken < rows.size());

    const qsizetype room = chunks.size() == 1 ? singlePageRowsWithClosing - a - b : lastPageRowsWithClosing - b;
    if (chunks.last().size() > room)
        chunks.append(QList<InvoiceRenderModel::Row>());

    QList<InvoicePage> pages;
    pages.reserve(chunks.size());
    for (qsizetype i = 0; i < chunks.size(); ++i)
        pages.append(InvoicePage{static_cast<int>(i), static_cast<int>(chunks.size()), chunks.at(i)});
    return pages;
}

#include "ui/GrowingTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <algorithm>

namespace {

// Marks the paragraph that continues the line of the one before.
constexpr int softBreakProperty = QTextFormat::UserProperty + 1;
// The line break that opens a paragraph when it came as other than a line feed (CR LF, CR,
// U+2029), so the text reads back as it was set.
constexpr int givenBreakProperty = QTextFormat::UserProperty + 2;
// A line separator (U+2028) that came with the text; one typed with Shift+Return is a line feed.
constexpr int givenSeparatorProperty = QTextFormat::UserProperty + 3;

// The characters a text cursor turns into a paragraph break (two of them Qt's frame marks).
bool opensParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

} // namespace

GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent), m_minimumLines(minimumLines), m_maximumLines(maximumLines)
{
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
    fitHeight();
}

QString GrowingTextEdit::text() const
{
    return textBetween(0, document()->characterCount() - 1);
}

void GrowingTextEdit::setText(const QString& text)
{
    // As setPlainText: nothing to undo, the cursor at the start.
    document()->setUndoRedoEnabled(false);
    setPlainText(QString());
    QTextCursor cursor(document());
    insertInPieces(cursor, text, Breaks::asGiven);
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

int GrowingTextEdit::documentPosition(qsizetype textPosition) const
{
    // A soft break is a document position more than in the text, CR LF one less.
    qsizetype left = textPosition;
    QTextBlock block = document()->begin();
    for (;; block = block.next()) {
        if (block.position() > 0) {
            left -= breakBefore(block).size();
            if (left < 0)
                return block.position() - 1;
        }
        if (left <= block.length() - 1 || !block.next().isValid())
            break;
        left -= block.length() - 1;
    }
    return block.position() + static_cast<int>(std::min<qsizetype>(left, block.length() - 1));
}

void GrowingTextEdit::insertInPieces(QTextCursor& cursor, const QString& text, Breaks breaks)
{
    const QTextBlockFormat paragraph = cursor.blockFormat();
    QTextCharFormat softBreak;
    softBreak.setProperty(softBreakProperty, true);
    // The text itself carries no mark, so a Return typed into it is a real line break.
    const QTextCharFormat plain;
    cursor.beginEditBlock();
    // Characters since the last line break, before the cursor in its paragraph included.
    qsizetype run = cursor.selectionStart() - cursor.block().position();
    qsizetype from = 0;
    // Line feeds among them become paragraphs of their own accord.
    const auto insertUpTo = [&](qsizetype to) {
        if (to > from)
            cursor.insertText(text.mid(from, to - from), plain);
        from = to;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool paragraphBreak = opensParagraph(c);
        if (paragraphBreak || c == QChar::LineSeparator) {
            run = 0;
            if (breaks == Breaks::asLineFeeds || c == u'\n')
                continue;
            // Any other break is marked with its own text.
            insertUpTo(i);
            const qsizetype length = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
            QTextCharFormat given;
            if (paragraphBreak) {
                given.setProperty(givenBreakProperty, text.mid(i, length));
                cursor.insertBlock(paragraph, given);
            } else {
                given.setProperty(givenSeparatorProperty, true);
                cursor.insertText(QString(c), given);
            }
            from = i + length;
            i = from - 1;
            continue;
        }
        // A surrogate pair stays in one piece; the text's end needs no break.
        if (++run < pieceLength || c.isHighSurrogate() || i + 1 == text.size())
            continue;
        // After a blank near the end where there is one, so no word is cut in two.
        qsizetype cut = i + 1;
        for (qsizetype j = i; j > from && j > i - pieceLength / 10; --j) {
            if (text.at(j) == u' ') {
                cut = j + 1;
                break;
            }
        }
        insertUpTo(cut);
        cursor.insertBlock(paragraph, softBreak);
        run = i + 1 - cut;
    }
    insertUpTo(text.size());
    cursor.endEditBlock();
}

QString GrowingTextEdit::textBetween(int from, int to) const
{
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from)
            text += breakBefore(block);
        const int start = std::max(from, block.position());
        const int end = std::min(to, block.position() + block.length() - 1);
        const QString part = block.text().mid(start - block.position(), end - start);
        if (!part.contains(QChar::LineSeparator)) {
            text += part;
            continue;
        }
        // Shift+Return puts a line separator inside the paragraph; the text has a line feed there.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int first = std::max(start, fragment.position());
            const int last = std::min(end, fragment.position() + fragment.length());
            if (first >= last)
                continue;
            QString piece = fragment.text().mid(first - fragment.position(), last - first);
            if (!fragment.charFormat().boolProperty(givenSeparatorProperty))
                piece.replace(QChar::LineSeparator, QLatin1Char('\n'));
            text += piece;
        }
    }
    return text;
}

QString GrowingTextEdit::breakBefore(const QTextBlock& block)
{
    // The marks sit in the format of the separator that opens the paragraph.
    const QTextCharFormat format = block.charFormat();
    if (format.boolProperty(softBreakProperty))
        return {};
    const QVariant given = format.property(givenBreakProperty);
    return given.isValid() ? given.toString() : QStringLiteral("\n");
}

bool GrowingTextEdit::isSoftBreak(int position) const
{
    // The mark sits in the format of the paragraph that the separator opens.
    const QTextBlock next = document()->findBlock(position + 1);
    return position >= 0 && next.isValid() && next.position() == position + 1 &&
           next.charFormat().boolProperty(softBreakProperty);
}

void GrowingTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Shift+Return's line separator is a line feed in the text, also where it would take the
    // format of one that came with the text.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isReadOnly() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        QTextCursor cursor = textCursor();
        cursor.insertText(QString(QChar::LineSeparator), QTextCharFormat());
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // A key that would only cross a soft break acts on the character beyond it.
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const bool plain = !cursor.hasSelection() && event->modifiers() == Qt::NoModifier;
    const bool before = plain && isSoftBreak(position - 1);
    const bool after = plain && isSoftBreak(position);
    if ((before && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left)) ||
        (after && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Right))) {
        const bool back = before && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left);
        cursor.movePosition(back ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter);
        setTextCursor(cursor);
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData* GrowingTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void GrowingTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    // Pasted like typed: its line breaks are line feeds.
    insertInPieces(cursor, source->text(), Breaks::asLineFeeds);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void GrowingTextEdit::setOutlined(bool outlined)
{
    m_outlined = outlined;
    viewport()->update();
}

QSize GrowingTextEdit::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), height()};
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), heightForLines(m_minimumLines)};
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // Wrapped lines change with the width.
    fitHeight();
}

void GrowingTextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!m_outlined)
        return;
    QPainter painter(viewport());
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = viewport()->rect();
    option.lineWidth = 1;
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, this);
}

void GrowingTextEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    // The text area repaints only around the caret; the outline shows the focus all around.
    if (m_outlined)
        viewport()->update();
}

void GrowingTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_outlined)
        viewport()->update();
}

void GrowingTextEdit::scrollContentsBy(int dx, int dy)
{
    // Scrolling moves the pixels of the outline with the text.
    QPlainTextEdit::scrollContentsBy(dx, dy);
    viewport()->update();
}

int GrowingTextEdit::heightForLines(int lines) const
{
    const QMargins margins = contentsMargins();
    // The room a frame took before the outline moved onto the text area: the text needs it too.
    constexpr int outlineRoom = 2;
    return lines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + margins.top() +
           margins.bottom() + 2 * outlineRoom;
}

void GrowingTextEdit::fitHeight()
{
    // The plain-text layout counts lines (wrapped ones included) per block. Past the largest
    // count the rest does not matter, so a key in long notes does not walk all their lines.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && lines < m_maximumLines; block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const int target = heightForLines(std::clamp(lines, m_minimumLines, m_maximumLines));
    if (target != height()) {
        setFixedHeight(target);
        updateGeometry();
    }
}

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
    insertInPieces(cursor, text);
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

int GrowingTextEdit::documentPosition(qsizetype textPosition) const
{
    // Each soft break before the position is one document position more.
    int position = 0;
    qsizetype left = textPosition;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.position() > 0 && !isSoftBreak(block.position() - 1))
            --left;
        position = block.position();
        if (left <= block.length() - 1)
            return position + static_cast<int>(std::max<qsizetype>(left, 0));
        left -= block.length() - 1;
    }
    return position;
}

void GrowingTextEdit::insertInPieces(QTextCursor& cursor, const QString& text)
{
    QTextCharFormat softBreak;
    softBreak.setProperty(softBreakProperty, true);
    // The text itself carries no mark, so a Return typed into it is a real line break.
    const QTextCharFormat plain;
    cursor.beginEditBlock();
    // Characters since the last line break, before the cursor in its paragraph included.
    qsizetype run = cursor.selectionStart() - cursor.block().position();
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            run = 0;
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
        cursor.insertText(text.mid(from, cut - from), plain);
        cursor.insertBlock();
        cursor.mergeBlockCharFormat(softBreak);
        from = cut;
        run = i + 1 - cut;
    }
    cursor.insertText(text.mid(from), plain);
    cursor.endEditBlock();
}

QString GrowingTextEdit::textBetween(int from, int to) const
{
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && !isSoftBreak(block.position() - 1))
            text += QLatin1Char('\n');
        const int start = std::max(from, block.position());
        const int end = std::min(to, block.position() + block.length() - 1);
        text += QStringView(block.text()).mid(start - block.position(), end - start);
    }
    // Shift+Return puts a line separator inside the paragraph; the text has a line break there.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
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
    insertInPieces(cursor, source->text());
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
    // The plain-text layout counts lines (wrapped ones included) per block.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const int target = heightForLines(std::clamp(lines, m_minimumLines, m_maximumLines));
    if (target != height()) {
        setFixedHeight(target);
        updateGeometry();
    }
}

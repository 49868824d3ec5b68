#include "ui/GrowingTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <algorithm>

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
    return lines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + margins.top()
           + margins.bottom() + 2 * outlineRoom;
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

#pragma once

#include <QPlainTextEdit>

class QTextBlock;

// A plain-text field whose height follows its lines between a smallest and a largest count,
// scrolling beyond that. Its outline, unless switched off for a field that sits in a frame of
// another's, is a line edit's, drawn on the text area itself: at a fractional scale the text area
// rounds over a frame drawn around it.
//
// Qt lays out a paragraph all at once, and a paragraph without a break opportunity in quadratic
// time: a million characters on one line took minutes to show. So a line longer than
// `pieceLength` is held in pieces, each a paragraph of its own joined to the one before by a soft
// break the text never contains. Read and set the text with text() and setText(), which know the
// soft breaks; copying, pasting, Backspace, Delete and the arrow keys pass over them. text() gives
// back exactly what setText() was given, its CR LF, CR and line and paragraph separators
// included, however much of it was edited around them; what is typed or pasted has line feeds.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int pieceLength = 1000;

    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    void setOutlined(bool outlined);
    QString text() const;
    void setText(const QString& text);
    // The document position of a position in text().
    int documentPosition(qsizetype textPosition) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int heightForLines(int lines) const;
    void fitHeight();
    enum class Breaks { asGiven, asLineFeeds };
    // Inserts `text` at the cursor (over its selection), long lines in pieces, its line breaks
    // kept as they are or read back as line feeds.
    void insertInPieces(QTextCursor& cursor, const QString& text, Breaks breaks);
    // The text between two document positions, soft breaks left out.
    QString textBetween(int from, int to) const;
    // The text of the break that opens `block`: "" for a soft one.
    static QString breakBefore(const QTextBlock& block);
    // Whether the paragraph separator at the document position is a soft break.
    bool isSoftBreak(int position) const;

    int m_minimumLines;
    int m_maximumLines;
    bool m_outlined = true;
};

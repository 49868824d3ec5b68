#pragma once

#include <QPlainTextEdit>

// A plain-text field whose height follows its lines between a smallest and a largest count,
// scrolling beyond that. Its outline is a line edit's, drawn on the text area itself: at a
// fractional scale the text area rounds over a frame drawn around it.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int heightForLines(int lines) const;
    void fitHeight();

    int m_minimumLines;
    int m_maximumLines;
};

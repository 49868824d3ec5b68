#pragma once

#include <QPlainTextEdit>

// A plain-text field whose height follows its lines between a smallest and a largest count,
// scrolling beyond that. Its outline, unless switched off for a field that sits in a frame of
// another's, is a line edit's, drawn on the text area itself: at a fractional scale the text area
// rounds over a frame drawn around it.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    void setOutlined(bool outlined);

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
    bool m_outlined = true;
};

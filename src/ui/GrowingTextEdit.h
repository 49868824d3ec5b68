#pragma once

#include <QPlainTextEdit>

// A plain-text field whose height follows its lines between a smallest and a largest count,
// scrolling beyond that.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int heightForLines(int lines) const;
    void fitHeight();

    int m_minimumLines;
    int m_maximumLines;
};

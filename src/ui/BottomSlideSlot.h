#pragma once

#include <QWidget>

class QPropertyAnimation;

// One widget at its full size, `margin` from the slot's edges, that comes in from the slot's
// bottom edge and leaves through it with a fade: the slot grows or shrinks from the bottom and
// clips the widget, which keeps its shape all the way (the sidebar's mini timer card).
class BottomSlideSlot : public QWidget
{
    Q_OBJECT

public:
    BottomSlideSlot(QWidget* content, int margin, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    void slideIn(int milliseconds);
    // Slides out, then deletes itself.
    void slideOut(int milliseconds);
    bool isSliding() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void slide(bool in, int milliseconds);
    void place();

    QWidget* m_content;
    int m_margin;
    QPropertyAnimation* m_height = nullptr;
};

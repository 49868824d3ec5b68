#pragma once

#include <QScrollArea>

// A scroll area that asks for its content's whole size and scrolls it, as one piece, only when it
// is given less height: the content always keeps at least the height it asks for at the area's
// width, so nothing inside it squeezes or scrolls on its own. It draws no background, has no
// frame and no horizontal bar, and follows the content's changes of size. Its vertical bar lies
// over the content's trailing edge (where forms keep a margin): the content is as wide as the
// area, with the bar or without.
class FittingScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit FittingScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The bar the user sees, while the content is taller than the area.
    QScrollBar* shownBar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int contentHeight(int width) const;
    void placeContent();
    void placeBar();

    QScrollBar* m_bar;
};

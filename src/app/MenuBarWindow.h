#pragma once

#include <QImage>
#include <QWidget>

class MenuBarPanel;
class QScrollArea;

// The tray's popup around MenuBarPanel: as tall as the panel's content after every change,
// opened beside the tray item on the screen edge the tray sits on, never over the item, and
// always inside the screen's available area. Where the room is too short, the panel's project
// list gives up rows, and only then does the whole panel scroll. A hairline outlines it, with a
// soft shadow where the desktop composites windows.
class MenuBarWindow : public QWidget
{
    Q_OBJECT

public:
    // Takes the panel as its content.
    explicit MenuBarWindow(MenuBarPanel* panel);

    MenuBarPanel* panel() const { return m_panel; }
    // Opens beside `anchor`: the tray item's rectangle, or the pointer's position when the tray
    // does not tell where its item is.
    void open(const QRect& anchor);
    // Where the panel's frame goes, in global coordinates (the shadow lies outside it).
    QRect frameRect() const;
    bool scrolls() const;

    // The part of `available` beside `anchor`, on the side away from the tray's edge.
    static QRect room(const QRect& anchor, const QRect& screen, const QRect& available);
    // The frame of `size` beside `anchor`: below a tray at the top, above one at the bottom,
    // beside one at the left or right, moved and cut to lie inside the room beside it.
    static QRect placement(const QSize& size, const QRect& anchor, const QRect& screen, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Sizes the window to the panel's content and places it beside the anchor.
    void fit();

    MenuBarPanel* m_panel;
    QScrollArea* m_scroll;
    QRect m_anchor;
    QMargins m_shadowMargins;
    QImage m_shadow;
};

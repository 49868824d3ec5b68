#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <optional>

class QWidget;

// Keeps a sheet over its window and on its screen. It opens centred on the window it belongs to
// (on the screen's available geometry without one), inside the available geometry, and is
// centred afresh when its window moves or resizes. In between its top edge stays where it is:
// rows and captions that come and go grow or shrink it at the bottom, so nothing jumps under the
// pointer. It never reaches past the bottom of the screen: it moves up as far as it must, back
// down to its place as it shrinks, and only a sheet taller than the whole available height has
// its scrolling body held shorter. The sheet owns it.
class SheetPlacement : public QObject
{
    Q_OBJECT

public:
    // `body` is the part of the sheet that scrolls when the sheet would not fit.
    SheetPlacement(QWidget* sheet, QWidget* body);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sheet's height with its whole body, frame included.
    int wantedHeight() const;
    // Holds the body short enough for the sheet to fit the available height.
    void fit();
    // The widgets from the body up to the sheet ask their layouts afresh.
    void forgetSizes();
    // Centred over the window, then fitted.
    void centre();
    // At the top kept, or as far above it as the screen's bottom asks; centred across the
    // window, inside the screen.
    void keepTop();
    // What the sheet is centred over: its window's frame, or the screen without a window shown.
    QRect over() const;

    QWidget* m_sheet;
    QWidget* m_body;
    QPointer<QWidget> m_host;
    // The top of the sheet's frame while it is open, once placed.
    std::optional<int> m_top;
    // The frame the placement reckoned with: the window manager's is known only once it has
    // framed the sheet, after it showed.
    QMargins m_frame;
};

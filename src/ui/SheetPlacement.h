#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a sheet over its window and on its screen: centred on the window it belongs to (on the
// screen's available geometry without one) when it shows, and again whenever it changes size or
// the window moves or resizes, always inside the available geometry. It never grows taller than
// that room: its scrolling body is held shorter instead. The sheet owns it.
class SheetPlacement : public QObject
{
    Q_OBJECT

public:
    // `body` is the part of the sheet that scrolls when the sheet would not fit.
    SheetPlacement(QWidget* sheet, QWidget* body);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();
    void place();

    QWidget* m_sheet;
    QWidget* m_body;
    QPointer<QWidget> m_host;
};

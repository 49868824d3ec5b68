#pragma once

#include <QWidget>

// A main-window screen. The main window only hides when closed, so a screen and its state
// survive until the user switches sections. Steps that run each time the screen comes into view
// go into didAppear(). MainView calls appear() when the screen is first shown, when the window
// is shown again after it was closed, and when the screen replaces another in a visible window;
// not when the window only comes back from being minimised.
class ScreenView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void appear()
    {
        didAppear();
        Q_EMIT appeared();
    }

Q_SIGNALS:
    void appeared();

protected:
    virtual void didAppear() {}
};

#pragma once

#include "model/ChangeCursor.h"

#include <QObject>
#include <functional>

class ModelContext;
class QWidget;

// The store's changes as one screen follows them: handed over once per turn of the event loop
// while the screen is on screen; while it is not (its window closed) nothing at all is done, and
// everything that changed meanwhile is handed over, in one change set, when it shows again.
class ScreenChanges : public QObject
{
public:
    // `apply` gets each change set; `screen` is watched for being shown.
    ScreenChanges(ModelContext& context, QWidget* screen, std::function<void(const ChangeSet&)> apply);

    // Whether changes wait for the screen to show.
    bool isWaiting() const { return m_waiting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    void handOver();

    ChangeCursor m_cursor;
    QWidget* m_screen;
    std::function<void(const ChangeSet&)> m_apply;
    bool m_waiting = false;
};

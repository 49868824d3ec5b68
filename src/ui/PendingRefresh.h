#pragma once

#include <QObject>
#include <functional>

// A refresh asked for by several signals of one change runs once, when the event loop takes up
// its queue again: a switch of the running entry and the save behind it cost one refresh, and
// what is shown is final before the window paints (paint requests wait behind other events).
class PendingRefresh : public QObject
{
public:
    PendingRefresh(std::function<void()> refresh, QObject* parent);

    // Asked again before it ran, the refresh still runs once.
    void schedule();
    bool isPending() const { return m_pending; }
    // Runs the refresh at once; one asked for earlier does not run again.
    void runNow();

private:
    std::function<void()> m_refresh;
    bool m_pending = false;
};

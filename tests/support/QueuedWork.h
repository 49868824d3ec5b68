#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

// Runs the work the event loop holds: posted events and queued calls, timers that are due (a zero
// timer's every step), objects let go with deleteLater, and whatever these queue in turn, until a
// turn of the loop delivers no event at all. It never waits for time to pass: a timer not yet due
// and an animation's next frame stay queued. False when work still came after `turns` turns.
inline bool runQueuedWork(int turns = 1000)
{
    struct Deliveries : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent*) override
        {
            ++count;
            return false;
        }
    } deliveries;
    QCoreApplication::instance()->installEventFilter(&deliveries);
    for (int turn = 0; turn < turns; ++turn) {
        deliveries.count = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (deliveries.count == 0) {
            QCoreApplication::instance()->removeEventFilter(&deliveries);
            return true;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&deliveries);
    return false;
}

// Runs every animation under `root` that has an end to its end at once, as if its time had passed;
// a pulse that repeats for ever runs on. True when one ran.
inline bool finishAnimations(const QObject& root)
{
    QList<QPointer<QAbstractAnimation>> running;
    for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) {
        // A group runs its own animations.
        if (!animation->group() && animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0)
            running << animation;
    }
    // Ending one may end or delete others.
    for (const QPointer<QAbstractAnimation>& animation : std::as_const(running)) {
        if (animation && animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->totalDuration());
    }
    return !running.isEmpty();
}

// What `root` comes to by itself: its animations ended and the work queued meanwhile run, until
// neither is left. False when it never came to rest.
inline bool settle(const QObject& root, int rounds = 100)
{
    for (int round = 0; round < rounds; ++round) {
        if (!runQueuedWork())
            return false;
        if (!finishAnimations(root))
            return true;
    }
    return false;
}

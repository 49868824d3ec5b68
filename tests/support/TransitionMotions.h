#pragma once

#include "ui/TransitionEffect.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QStringList>

// Holds every animation of the program still, from where it starts, until the test moves the time
// on: what an animation does is then checked however slow the machine is.
class StillAnimations : public QAnimationDriver
{
public:
    StillAnimations() { install(); }
    ~StillAnimations() override { uninstall(); }

    qint64 elapsed() const override { return isRunning() ? m_time : 0; }
    // Animations started since the last turn of the event loop join in first.
    void moveOn(int milliseconds)
    {
        QCoreApplication::processEvents();
        m_time += milliseconds;
        advance();
    }

protected:
    void start() override
    {
        m_time = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_time = 0;
};

// What each animation of a transition does, sorted: "opacity 0>1 350ms", with " of the widget"
// for a property of the widget rather than of the effect.
inline QStringList transitionMotions(const TransitionEffect* effect)
{
    QStringList motions;
    for (const auto* animation : effect->animation()->findChildren<QPropertyAnimation*>()) {
        const auto value = [](const QVariant& value) {
            return value.canConvert<double>() ? QString::number(value.toDouble()) : value.toString();
        };
        motions << QStringLiteral("%1 %2>%3 %4ms%5")
                       .arg(QString::fromLatin1(animation->propertyName()), value(animation->startValue()),
                            value(animation->endValue()))
                       .arg(animation->duration())
                       .arg(animation->targetObject() == effect ? QString() : QStringLiteral(" of the widget"));
    }
    motions.sort();
    return motions;
}

// Runs `effect`'s transition to its end at once, and lets what it leaves behind go.
inline void finishTransition(TransitionEffect* effect)
{
    effect->animation()->setCurrentTime(effect->animation()->totalDuration());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

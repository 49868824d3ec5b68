#pragma once

#include <QAccessibleWidget>

class HoverCard;

// What assistive technology learns of a HoverCard: the role its owner gives it, whether it can
// be selected and is, and a press action that clicks it. Made for every card by a factory that
// the first card installs.
class HoverCardAccessible : public QAccessibleWidget
{
public:
    static void ensureInstalled();

    explicit HoverCardAccessible(HoverCard* card);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    HoverCard* card() const;
};

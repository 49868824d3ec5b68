#pragma once

#include <QAccessibleWidget>

class HoverCard;

// What assistive technology learns of a HoverCard: one element named by its texts; a button
// when its screen acts on its clicks or double clicks, offering a press action that clicks it
// and an "Edit" action that double-clicks it; whether it can be selected and is. Made for every
// card by a factory that the first card installs.
class HoverCardAccessible : public QAccessibleWidget
{
public:
    static void ensureInstalled();
    // The name of the action that opens the card's record in its editor.
    static QString editAction();

    explicit HoverCardAccessible(HoverCard* card);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    HoverCard* card() const;
};

#pragma once

#include "ui/Palette.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;

// The empty state of a screen, centred in all the room it gets: a 56-point icon badge, the title
// (22 points medium), the message (centred, wrapping within 380 points) and the action buttons.
class EmptyHero : public QWidget
{
    Q_OBJECT

public:
    EmptyHero(const QString& icon, const ColorList& colors, const QString& title, const QString& message,
              const QList<QWidget*>& actions = {}, QWidget* parent = nullptr);

    void addAction(QWidget* action);

private:
    QHBoxLayout* m_actions;
};

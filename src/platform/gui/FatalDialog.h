#pragma once

#include <QString>

// The dialog of a start-up that cannot go on: the message as plain text and one button.
class FatalDialog
{
public:
    static void show(const QString& message);
};

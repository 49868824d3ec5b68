#pragma once

#include <QString>
#include <functional>

// The end of a start-up that cannot go on: the message goes to stderr and, once the interface
// has installed a presenter, into a dialog, so a program started from a launcher never just
// vanishes. Then the process exits with a failure status.
class FatalStop
{
public:
    // Shows the message to the user; it returns once they have read it.
    using Presenter = std::function<void(const QString& message)>;

    static void setPresenter(Presenter presenter);
    [[noreturn]] static void stop(const QString& message);
};

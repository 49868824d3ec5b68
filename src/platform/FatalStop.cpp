#include "platform/FatalStop.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

FatalStop::Presenter& presenter()
{
    static FatalStop::Presenter shown;
    return shown;
}

} // namespace

void FatalStop::setPresenter(Presenter shown)
{
    presenter() = std::move(shown);
}

void FatalStop::stop(const QString& message)
{
    // Nothing has started that a quit would save, and a quit asked for by a signal does nothing
    // before the main loop runs: SIGTERM and SIGINT end the program at once, even while the
    // message is shown (set before it is written, so one sent on reading it is not lost).
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (presenter())
        presenter()(message);
    std::exit(EXIT_FAILURE);
}

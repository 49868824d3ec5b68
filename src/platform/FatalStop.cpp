#include "platform/FatalStop.h"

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
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (presenter())
        presenter()(message);
    std::exit(EXIT_FAILURE);
}

#pragma once

#include <QCoreApplication>
#include <memory>

// One `T` at a time, made for a number of entries on first use and kept while callers ask for
// the same number: libraries that take long to make are made once per size. It goes before the
// application does, as its widgets must.
template <class T>
T& sharedBySize(int entries)
{
    static std::unique_ptr<T> current;
    static const bool cleanup = [] {
        qAddPostRoutine([] { current.reset(); });
        return true;
    }();
    Q_UNUSED(cleanup);
    if (!current || current->entries != entries) {
        current.reset();
        current = std::make_unique<T>(entries);
    }
    return *current;
}

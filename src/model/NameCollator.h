#pragma once

#include <QLocale>
#include <QString>
#include <memory>

struct UCollator;

// The one name order of the program: the user's locale, case-insensitive, numbers by value
// ("Project 2" before "Project 10", "alpha" before "Beta"). The C/POSIX locale sorts by ICU's root.
class NameCollator
{
public:
    explicit NameCollator(const QLocale& locale);
    ~NameCollator();
    NameCollator(const NameCollator&) = delete;
    NameCollator& operator=(const NameCollator&) = delete;

    // The shared collator for the user's collation locale.
    static const NameCollator& shared();

    // Negative, zero or positive like strcmp; equal means equal under the collation.
    int compare(const QString& a, const QString& b) const;
    bool lessThan(const QString& a, const QString& b) const { return compare(a, b) < 0; }
    // Two records in the shared order of their names, as a fetch's sortBy.
    template <class T>
    static bool namesInOrder(const T& a, const T& b)
    {
        return shared().lessThan(a.name(), b.name());
    }

private:
    UCollator* m_collator = nullptr;
};

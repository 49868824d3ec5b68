#pragma once

#include "platform/EnumeratorTable.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// A case of a text-backed enumeration and the text it is stored by.
template <class E>
struct TextCase
{
    E value;
    QStringView raw;
};

// An enumeration stored by its text opts in by specialising this with a table of every case, in
// any order: `static constexpr auto cases = std::to_array<TextCase<E>>({...})`.
template <class E>
struct TextBackedEnum;

template <class E>
concept TextBacked = requires
{
    TextBackedEnum<E>::cases;
};

// The cases in declared order.
template <TextBacked E>
constexpr auto textCases = [] {
    static_assert(holdsEachEnumeratorOnce(TextBackedEnum<E>::cases, &TextCase<E>::value),
                  "every case of a text-backed enumeration needs exactly one text");
    return placedByEnumerator(TextBackedEnum<E>::cases, &TextCase<E>::value);
}();

template <TextBacked E>
QString rawValue(E value)
{
    for (const TextCase<E>& entry : textCases<E>) {
        if (entry.value == value)
            return entry.raw.toString();
    }
    return {};
}

// The case whose text is exactly `raw` (case matters); none for any other text.
template <TextBacked E>
std::optional<E> fromRawValue(QStringView raw)
{
    for (const TextCase<E>& entry : textCases<E>) {
        if (entry.raw == raw)
            return entry.value;
    }
    return std::nullopt;
}

// Every case, in declared order.
template <TextBacked E>
QList<E> allCases()
{
    QList<E> all;
    for (const TextCase<E>& entry : textCases<E>)
        all.append(entry.value);
    return all;
}

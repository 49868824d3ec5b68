#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Tables with one row per enumerator of an enumeration counted from 0, such as the preferences'
// names or a stored enumeration's texts. The rows may be written in any order; the table is
// placed by enumerator, and whether every enumerator has exactly one row is checked when
// compiling, the count taken from the enumeration itself.

// Whether V is a declared enumerator: GCC and Clang spell any other value of the type as a cast,
// "(E)4", in a function's name.
template <auto V>
constexpr bool isEnumerator()
{
    constexpr std::string_view function = __PRETTY_FUNCTION__;
    return function[function.rfind("V = ") + 4] != '(';
}

// How many enumerators E declares.
template <class E, std::size_t N = 0>
constexpr std::size_t enumeratorCount()
{
    if constexpr (isEnumerator<static_cast<E>(N)>())
        return enumeratorCount<E, N + 1>();
    else
        return N;
}

// Whether `rows` hold each enumerator of E exactly once, under the member `key`.
template <class E, class Row, std::size_t N>
constexpr bool holdsEachEnumeratorOnce(const std::array<Row, N>& rows, E Row::*key)
{
    if (N != enumeratorCount<E>())
        return false;
    std::array<bool, N> seen{};
    for (const Row& row : rows) {
        const auto index = static_cast<std::size_t>(row.*key);
        if (index >= N || seen[index])
            return false;
        seen[index] = true;
    }
    return true;
}

// `rows` each at its enumerator's index; they must hold each enumerator once.
template <class E, class Row, std::size_t N>
constexpr std::array<Row, N> placedByEnumerator(const std::array<Row, N>& rows, E Row::*key)
{
    std::array<Row, N> placed{};
    for (const Row& row : rows)
        placed[static_cast<std::size_t>(row.*key)] = row;
    return placed;
}

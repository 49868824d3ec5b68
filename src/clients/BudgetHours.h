#pragma once

#include <QString>
#include <optional>

// A typed hours budget as whole hours: the number as the C library reads it ("," counts as "."),
// rounded half away from zero. None unless the whole text (blanks around it aside) is one number
// above 0 that is finite and fits 64 bits; so "0.4" gives 0, while "0", "-1", "inf" and "1e999"
// give none.
std::optional<qint64> parseBudgetHours(const QString& text);

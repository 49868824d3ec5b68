/*
 * Trims only spaces and tabs from both ends; text made only of them becomes empty.
 */
#include "model/SearchText.h"

SearchText::SearchText(const QString& typed)
{
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype first = 0;
    qsizetype last = typed.size();
    while (first < last && blank(typed[first]))
        ++first;
    // The loop stops at first, so an all-blank text is not scanned twice. For example, "\t a \n"
    // becomes "a \n".
    while (last > first && blank(typed[last - 1]))
        --last;
    m_text = typed.mid(first, last - first);
}

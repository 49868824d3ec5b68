/*
 * Trims tabs and Unicode space separators from both ends of a text, and copies only when something
 * was cut.
 */
#include "model/TextTrimming.h"

namespace {

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView blankFree(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

QString trimmedOfBlanks(QStringView text)
{
    return blankFree(text).toString();
}

QString trimmedOfBlanks(QString&& text)
{
    // Nothing was cut, so the given string comes back as it is; otherwise the trimmed view is
    // copied.
    if (blankFree(text).size() == text.size())
        return std::move(text);
    return trimmedOfBlanks(QStringView(text));
}

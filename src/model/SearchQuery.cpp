#include "model/SearchQuery.h"

#include "model/TextTrimming.h"

SearchQuery::SearchQuery(const QString& typed) : m_text(trimmedOfBlanks(typed)) {}

bool SearchQuery::matches(const QString& candidate) const
{
    return m_text.isEmpty() || candidate.contains(m_text, Qt::CaseInsensitive);
}

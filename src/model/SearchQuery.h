#pragma once

#include <QString>

// The text of a search field, ready for matching: spaces and tabs trimmed from both ends (a line
// break stays part of it), the rest taken literally. An empty query matches everything.
class SearchQuery
{
public:
    explicit SearchQuery(const QString& typed);

    bool isEmpty() const { return m_text.isEmpty(); }
    QString text() const { return m_text; }
    // Whether `candidate` contains the query, ignoring case.
    bool matches(const QString& candidate) const;

private:
    QString m_text;
};

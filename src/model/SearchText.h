#pragma once

#include <QString>

// What a search field looks for: the typed text without the spaces and tabs around it (a line
// break stays part of it). It matches a text that contains it, whatever the letter case, every
// character taken as plain text; an empty search matches everything.
class SearchText
{
public:
    explicit SearchText(const QString& typed);

    QString text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool matches(const QString& text) const { return text.contains(m_text, Qt::CaseInsensitive); }

private:
    QString m_text;
};

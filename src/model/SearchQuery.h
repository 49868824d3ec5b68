#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

// The text of a search field, ready for matching: spaces and tabs trimmed from both ends (a line
// break stays part of it). A candidate matches when it contains the query with case ignored the
// locale's way: full case folding ("STRASSE" finds "Straße"; in Turkish and Azerbaijani "I" pairs
// with "ı" and "İ" with "i"), spellings that Unicode holds equivalent alike, accents kept. An
// empty query matches everything.
class SearchQuery
{
public:
    explicit SearchQuery(const QString& typed, const QLocale& locale = QLocale());

    bool isEmpty() const { return m_text.isEmpty(); }
    QString text() const { return m_text; }
    bool matches(QStringView candidate) const;

private:
    QString m_text;
    // The query in the form candidates are brought to before the test.
    QString m_folded;
    bool m_turkic;
    bool m_foldedIsAscii;
};

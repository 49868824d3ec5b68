#include "model/SearchQuery.h"

#include "model/ICU.h"
#include "model/TextTrimming.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// `text` fully case-folded, then composed (NFC), into `out`. Composing after folding makes a
// decomposed "e" and accent equal to "é" without letting "e" find "é".
void fold(QStringView text, bool turkic, QString& out)
{
    if (text.isEmpty()) {
        out.resize(0);
        return;
    }
    const uint32_t options = turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    ICU::fill(out, text.size(), [&](UChar* buffer, int32_t capacity, UErrorCode* status) {
        return u_strFoldCase(buffer, capacity, source, length, options, status);
    });
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    const auto* folded = reinterpret_cast<const UChar*>(out.utf16());
    const auto foldedLength = static_cast<int32_t>(out.size());
    if (U_FAILURE(status) || unorm2_spanQuickCheckYes(nfc, folded, foldedLength, &status) == foldedLength)
        return;
    thread_local QString composed;
    if (ICU::fill(composed, out.size(), [&](UChar* buffer, int32_t capacity, UErrorCode* error) {
            return unorm2_normalize(nfc, folded, foldedLength, buffer, capacity, error);
        }))
        out.swap(composed);
}

} // namespace

SearchQuery::SearchQuery(const QString& typed, const QLocale& locale)
    : m_text(trimmedOfBlanks(typed)),
      m_turkic(locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani)
{
    fold(m_text, m_turkic, m_folded);
    m_foldedIsAscii = isAscii(m_folded);
}

bool SearchQuery::matches(QStringView candidate) const
{
    if (m_text.isEmpty())
        return true;
    // Most names and notes are ASCII: folded, they are only lowered (outside Turkic locales, where
    // "I" lowers to "ı"), so they cannot hold a folded query with other letters.
    if (!m_turkic && isAscii(candidate))
        return m_foldedIsAscii && candidate.contains(m_folded, Qt::CaseInsensitive);
    thread_local QString folded;
    fold(candidate, m_turkic, folded);
    return QStringView(folded).contains(m_folded);
}

#include "invoicing/BuildError.h"

namespace {

const char* messageOf(BuildError::Kind kind)
{
    switch (kind) {
    case BuildError::Kind::noEntries:
        return "There are no unbilled, finished entries for this client and range.";
    case BuildError::Kind::emptyNumber:
        return "The invoice number can't be empty.";
    case BuildError::Kind::duplicateNumber:
        return "Another invoice already uses that number.";
    case BuildError::Kind::notDraft:
        return "Only draft invoices can be renumbered.";
    }
    return "";
}

} // namespace

BuildError::BuildError(Kind kind) : std::runtime_error(messageOf(kind)), m_kind(kind) {}

QString BuildError::message() const
{
    return QString::fromUtf8(messageOf(m_kind));
}

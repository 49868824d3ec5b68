/*
 * Maps each BuildError kind to the fixed sentence the screens show, and keeps the kind alongside
 * it so that equality compares kinds, not messages.
 */
#include "invoicing/BuildError.h"

namespace {

QString messageOf(BuildError::Kind kind)
{
    switch (kind) {
    case BuildError::Kind::noEntries:
        return QStringLiteral("There are no unbilled, finished entries for this client and range.");
    case BuildError::Kind::emptyNumber:
        return QStringLiteral("The invoice number can't be empty.");
    case BuildError::Kind::duplicateNumber:
        return QStringLiteral("Another invoice already uses that number.");
    case BuildError::Kind::notDraft:
        return QStringLiteral("Only draft invoices can be renumbered.");
    }
    // Reached only by a value outside the four named kinds, which then gets an empty message.
    return {};
}

} // namespace

BuildError::BuildError(Kind kind) : UserError(messageOf(kind)), m_kind(kind) {}

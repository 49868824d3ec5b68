/*
 * Gives each DecodingError reason its user-facing message, which is passed to UserError at
 * construction.
 */
#include "exchange/DecodingError.h"

namespace BackupExporter {

namespace {

QString text(DecodingError::Reason reason)
{
    switch (reason) {
    case DecodingError::Reason::missing:
        return QStringLiteral("The data couldn't be read because it is missing.");
    case DecodingError::Reason::tooLarge:
        return QStringLiteral("That file is too large to restore.");
    case DecodingError::Reason::corrupted:
        // corrupted breaks out to share the fallback message, which also covers any value outside
        // the enumerators.
        break;
    }
    return QStringLiteral("The data couldn't be read because it isn't in the correct format.");
}

} // namespace

DecodingError::DecodingError(Reason reason) : UserError(text(reason)), m_reason(reason) {}

} // namespace BackupExporter

#pragma once

#include "model/UserError.h"

namespace BackupExporter {

// Bytes that are not a backup file.
class DecodingError : public UserError
{
public:
    enum class Reason {
        // A required key is absent or null.
        missing,
        // Not JSON, a value of the wrong kind or out of range, a date in another form, too deep.
        corrupted,
        // More than maximumBackupBytes.
        tooLarge,
    };

    explicit DecodingError(Reason reason);
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

} // namespace BackupExporter

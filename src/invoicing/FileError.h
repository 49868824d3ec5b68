#pragma once

#include "model/UserError.h"

// A failure reading or writing one of the program's documents (the logo, an invoice's PDF, the
// invoices folder).
class FileError : public UserError
{
public:
    enum class Code {
        // The chosen file is not an image that can be decoded (or is too large to decode safely).
        fileReadCorruptFile,
        // Scaling or encoding the image failed.
        fileWriteUnknown,
        // A folder or file could not be created or written; the detail is the whole message,
        // naming it and the reason.
        fileWriteFailed,
    };

    explicit FileError(Code code, const QString& detail = QString());
    Code code() const { return m_code; }

private:
    Code m_code;
};

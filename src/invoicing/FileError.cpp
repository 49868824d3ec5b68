/*
 * Builds each FileError's message: fixed text for the two image codes, and the caller's detail
 * otherwise.
 */
#include "invoicing/FileError.h"

namespace {

QString messageOf(FileError::Code code, const QString& detail)
{
    switch (code) {
    case FileError::Code::fileReadCorruptFile:
        return QStringLiteral("The file couldn't be opened because it isn't in the correct format.");
    case FileError::Code::fileWriteUnknown:
        return QStringLiteral("The file couldn't be saved.");
    case FileError::Code::fileWriteFailed:
        // Falls through, so a failed write shows the caller's detail as the whole message.
        break;
    }
    return detail;
}

} // namespace

FileError::FileError(Code code, const QString& detail) : UserError(messageOf(code, detail)), m_code(code) {}

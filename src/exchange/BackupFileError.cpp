/*
 * Hands the message to std::runtime_error and also keeps it as text.
 */
#include "exchange/BackupFileError.h"

BackupFileError::BackupFileError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

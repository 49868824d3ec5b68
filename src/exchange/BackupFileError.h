#pragma once

#include "model/UserError.h"

// A backup or snapshot file, or its folder, could not be read or written.
class BackupFileError : public UserError
{
public:
    using UserError::UserError;
};

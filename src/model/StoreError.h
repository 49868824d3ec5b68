#pragma once

#include "model/UserError.h"

// A failure of the object store: opening, fetching, counting, deleting or saving.
class StoreError : public UserError
{
public:
    using UserError::UserError;
};

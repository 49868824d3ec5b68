#pragma once

#include "model/UserError.h"

// A failure of building or renumbering an invoice that the user can act on; the screens show its
// message as it stands.
class BuildError : public UserError
{
public:
    enum class Kind { noEntries, emptyNumber, duplicateNumber, notDraft };

    explicit BuildError(Kind kind);

    Kind kind() const { return m_kind; }

    bool operator==(const BuildError& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

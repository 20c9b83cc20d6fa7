#pragma once
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"

namespace kivo {

// Read-only users (also read-only administrators) may look at everything
// and change nothing: every command that changes data asks here first.
// Shows "Sie haben hierfür keine Berechtigung!" and returns false for them.
inline bool AenderungErlaubt(const ProgrammStatus& status, Dialoge& dialoge)
{
    if (!status.NurLesen)
        return true;
    dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
    return false;
}

} // namespace kivo

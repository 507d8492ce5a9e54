#include "platform/ib/IBError.h"

#include <ibase.h>
#include <iberror.h>

EIBError::EIBError(const QString& message, int sqlCode, qint64 gdsCode)
    : EDatabaseError(message), sqlCode_(sqlCode), gdsCode_(gdsCode)
{
}

bool EIBError::IsLockConflict() const noexcept
{
    return gdsCode_ == isc_lock_conflict || gdsCode_ == isc_deadlock
        || gdsCode_ == isc_update_conflict || gdsCode_ == isc_lock_timeout;
}

bool EIBError::IsUniqueViolation() const noexcept
{
    return gdsCode_ == isc_unique_key_violation || gdsCode_ == isc_no_dup;
}

bool EIBError::IsForeignKeyViolation() const noexcept
{
    return gdsCode_ == isc_foreign_key;
}

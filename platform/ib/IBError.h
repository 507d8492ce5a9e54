#pragma once

#include "platform/rtl/Exception.h"

// An error reported by the Firebird engine or client: the engine's message text, the SQLCODE and
// the first GDS code of the status vector. Callers tell the common refusals apart by code.
class EIBError : public EDatabaseError {
public:
    EIBError(const QString& message, int sqlCode, qint64 gdsCode);
    const char* ClassName() const noexcept override { return "EIBError"; }

    int SQLCode() const noexcept { return sqlCode_; }
    qint64 IBErrorCode() const noexcept { return gdsCode_; }

    bool IsLockConflict() const noexcept;      // update conflict / deadlock / lock timeout
    bool IsUniqueViolation() const noexcept;   // unique or primary key
    bool IsForeignKeyViolation() const noexcept;

private:
    int sqlCode_;
    qint64 gdsCode_;
};

// An error of our own client layer (bad parameter name, statement not prepared...).
OFICINEX_DECLARE_EXCEPTION(EIBClientError, EDatabaseError);

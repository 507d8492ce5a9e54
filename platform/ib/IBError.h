#pragma once

#include "platform/rtl/Exception.h"

#include <QList>

// An error reported by the Firebird engine or client: the engine's message text, the SQLCODE and
// the first GDS code of the status vector. Callers tell the common refusals apart by code.
class EIBError : public EDatabaseError {
public:
    // codes: every GDS code of the status vector, the first one included.
    // concurrentTransaction: the transaction a conflict met, when the engine names it.
    EIBError(const QString& message, int sqlCode, qint64 gdsCode, QList<qint64> codes = {},
             qint64 concurrentTransaction = 0);
    const char* ClassName() const noexcept override { return "EIBError"; }

    int SQLCode() const noexcept { return sqlCode_; }
    qint64 IBErrorCode() const noexcept { return gdsCode_; }
    const QList<qint64>& IBErrorCodes() const noexcept { return codes_; }
    qint64 ConcurrentTransaction() const noexcept { return concurrentTransaction_; }

    bool IsLockConflict() const noexcept;      // update conflict / deadlock / lock timeout
    // The engine's "update conflicts with concurrent update": a waiting read-committed statement
    // whose row another transaction changed and committed (run again, it sees the committed row),
    // but also the victim of a deadlock on record-version sessions, whose other transaction is
    // still active: ConcurrentTransaction tells which one was met.
    bool IsUpdateConflict() const noexcept;
    bool IsUniqueViolation() const noexcept;   // unique or primary key
    bool IsForeignKeyViolation() const noexcept;
    // The connection to the server broke or the server ended it: nothing of the transaction stays.
    bool IsConnectionLost() const noexcept;
    // A text or number the column cannot hold (truncation, numeric overflow).
    bool IsValueTooBig() const noexcept;
    bool IsNotNullViolation() const noexcept;
    // The text of an exception the database's own triggers and procedures raise (written by the
    // shop's developers for the clerk), without the engine's lines around it; empty for any other
    // error.
    QString UserExceptionText() const;

private:
    int sqlCode_;
    qint64 gdsCode_;
    QList<qint64> codes_;
    qint64 concurrentTransaction_ = 0;
};

// An error of our own client layer (bad parameter name, statement not prepared...).
OFICINEX_DECLARE_EXCEPTION(EIBClientError, EDatabaseError);
// A parameter's value does not fit the column it goes to (a text too long, a number too big): the
// statement is not run, and the message, in Portuguese, names the parameter.
OFICINEX_DECLARE_EXCEPTION(EIBValueOutOfRange, EIBClientError);

/*
 * Sorts Firebird errors by the GDS codes taken from the status vector, so callers can react
 * without reading message text. Some tests look at the first code alone, others also search the
 * whole list. UserExceptionText works on the formatted message instead and cuts out the text of a
 * database exception.
 */
#include "platform/ib/IBError.h"

#include <ibase.h>
#include <iberror.h>

#include <QStringList>

EIBError::EIBError(const QString& message, int sqlCode, qint64 gdsCode, QList<qint64> codes,
                   qint64 concurrentTransaction)
    : EDatabaseError(message), sqlCode_(sqlCode), gdsCode_(gdsCode), codes_(std::move(codes)),
      concurrentTransaction_(concurrentTransaction)
{
    // An error built with a first code and no list, as in RestoreIfLost, gets a list of one, so
    // both places agree.
    if (codes_.isEmpty() && gdsCode_ != 0)
        codes_.append(gdsCode_);
}

bool EIBError::IsUpdateConflict() const noexcept
{
    return gdsCode_ == isc_update_conflict || codes_.contains(isc_update_conflict);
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

bool EIBError::IsConnectionLost() const noexcept
{
    // The break may stand behind a more general first code, so the list is searched too.
    for (const qint64 code : {static_cast<qint64>(isc_network_error), static_cast<qint64>(isc_net_read_err),
                              static_cast<qint64>(isc_net_write_err), static_cast<qint64>(isc_conn_lost),
                              static_cast<qint64>(isc_lost_db_connection), static_cast<qint64>(isc_att_shutdown),
                              static_cast<qint64>(isc_shutdown), static_cast<qint64>(isc_bad_db_handle)})
        if (gdsCode_ == code || codes_.contains(code))
            return true;
    return false;
}

bool EIBError::IsValueTooBig() const noexcept
{
    return gdsCode_ == isc_arith_except || codes_.contains(isc_string_truncation)
        || codes_.contains(isc_numeric_out_of_range);
}

bool EIBError::IsNotNullViolation() const noexcept
{
    return gdsCode_ == isc_not_valid;
}

QString EIBError::UserExceptionText() const
{
    if (gdsCode_ != isc_except && gdsCode_ != isc_except2)
        return QString();
    // The engine's lines: "exception N", the exception's name, its text, then where it was raised.
    QStringList lines = Message().split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('-')))
            line.remove(0, 1);
    QStringList text;
    // Index 2 skips the number and the name: "exception 5", "E_SALDO", "Sem saldo", "At trigger T"
    // gives "Sem saldo". A text of several lines is kept up to the "At " line.
    for (qsizetype index = 2; index < lines.size() && !lines[index].startsWith(QLatin1String("At ")); ++index)
        text << lines[index];
    return text.join(QLatin1Char('\n')).trimmed();
}

#pragma once

#include <QString>

class TIBTransaction;

// Rows of LOG_SYS, the event log shared by the family's programs: the text (at most 200
// characters), the user, the station, the date and time, a two-digit type and an attached text.
// Types written by this program: 3 deleted, 4 changed, 5 service order reversed, 6 cancelled,
// 8 a supervisor authorized a cancellation or reversal.

// With ownTransaction the row is committed at once in a transaction of its own; otherwise it goes
// into the global Connection's shared transaction and lives or dies with the caller's work.
void WriteLogSys(const QString& text, quint8 type, bool ownTransaction, const QString& attached = QString());

// Writes the row in the given transaction, on its database; nothing is committed.
void WriteLogSysTrans(const QString& text, quint8 type, TIBTransaction* transaction,
                      const QString& attached = QString());

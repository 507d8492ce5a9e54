/*
 * Adds rows to log_sys through one common insert. WriteLogSys picks the transaction, its own or
 * the global connection's, while WriteLogSysTrans takes the caller's. Both then hand a statement
 * to InsertRow, which fills in the clock, the current user and the station and executes it.
 */
#include "core/syslog/LogSys.h"

#include <QDateTime>
#include <memory>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

namespace {

constexpr int kMaxObservacoes = 200;

void InsertRow(TIBSQL& statement, const QString& text, quint8 type, const QString& attached)
{
    statement.SetSQL(QStringLiteral(
        "insert into log_sys (id, data, hora, observacoes, acodusuario, tipo, sestacao, arq_xml) "
        "values (gen_id(log_sys_idgen, 1), :data, :hora, :observacoes, :acodusuario, :tipo, "
        ":sestacao, :arq_xml)"));
    // Read once, so that date and time belong to the same instant even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    statement.ParamByName(QStringLiteral("data")).SetAsDate(now.date());
    statement.ParamByName(QStringLiteral("hora")).SetAsTime(now.time());
    statement.ParamByName(QStringLiteral("observacoes")).SetAsString(text.left(kMaxObservacoes));
    statement.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(GetCodUsuarioAtual());
    // Padded with a zero to two digits: 4 is written as "04", 12 as "12".
    statement.ParamByName(QStringLiteral("tipo")).SetAsString(QStringLiteral("%1").arg(type, 2, 10, QChar(u'0')));
    statement.ParamByName(QStringLiteral("sestacao")).SetAsInteger(GetLocalConfig().GetEstacaoID());
    statement.ParamByName(QStringLiteral("arq_xml")).SetAsString(attached);
    statement.ExecQuery();
}

} // namespace

void WriteLogSys(const QString& text, quint8 type, bool ownTransaction, const QString& attached)
{
    TIBDatabase* database = Connection().GetDatabase();
    // Declared before the statement, so the statement lets go of it first.
    std::unique_ptr<TIBTransaction> own;
    if (ownTransaction) {
        own = std::make_unique<TIBTransaction>();
        own->SetDefaultDatabase(database);
    }
    TIBSQL statement(database, own ? own.get() : Connection().GetTransaction());
    try {
        if (own)
            own->StartTransaction();
        InsertRow(statement, text, type, attached);
        if (own)
            own->Commit();
    } catch (...) {
        // On failure the shared transaction is left alone, since it holds the caller's work; an
        // own one is rolled back only if it is still open, which it is not when the start itself
        // failed.
        if (own && own->InTransaction())
            own->Rollback();
        throw;
    }
}

void WriteLogSysTrans(const QString& text, quint8 type, TIBTransaction* transaction, const QString& attached)
{
    // The transaction must not be null, as its database is read here.
    TIBSQL statement(transaction->DefaultDatabase(), transaction);
    InsertRow(statement, text, type, attached);
}

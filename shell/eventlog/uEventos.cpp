/*
 * Records events as rows of LOG_SYS, each written by one insert on the database and transaction
 * given to the logger. LogUser and LogCurrentUser fill in the station, and the latter the user as
 * well, before handing over to Log. A single process-wide logger is made on demand, while other
 * callers may build their own on the transaction they work in.
 */
#include "shell/eventlog/uEventos.h"

#include <QDateTime>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {

constexpr int kMaxObservacoes = 200;

std::unique_ptr<TSysEventLogger> processLogger;

}  // namespace

TSysEventLogger::TSysEventLogger(TIBDatabase* database, TIBTransaction* transaction)
    : database_(database), transaction_(transaction)
{
}

void TSysEventLogger::Log(quint8 tipo, const QString& texto, int estacao, int usuario)
{
    // Date and time come from one reading of the clock, so an event near midnight cannot pair the
    // old date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    tipo_ = tipo;
    texto_ = texto;
    data_ = now.date();
    hora_ = now.time();
    estacao_ = estacao;
    usuario_ = usuario;
    // The members are already set, so the accessors also describe an event refused here for a
    // blank text.
    if (texto.trimmed().isEmpty())
        throw Exception(QStringLiteral("Faltando a descrição do Evento"));

    TIBSQL statement(database_, transaction_);
    statement.SetSQL(QStringLiteral(
        "insert into log_sys (id, data, hora, observacoes, acodusuario, tipo, sestacao) "
        "values (gen_id(log_sys_idgen, 1), :data, :hora, :observacoes, :acodusuario, :tipo, :sestacao)"));
    statement.ParamByName(QStringLiteral("data")).SetAsDate(data_);
    statement.ParamByName(QStringLiteral("hora")).SetAsTime(hora_);
    // Just the stored text is cut to 200 characters; Texto() keeps it whole.
    statement.ParamByName(QStringLiteral("observacoes")).SetAsString(texto.left(kMaxObservacoes));
    statement.ParamByName(QStringLiteral("acodusuario")).SetAsInteger(usuario);
    // Stored as text padded to two digits: 3 becomes "03".
    statement.ParamByName(QStringLiteral("tipo")).SetAsString(QStringLiteral("%1").arg(tipo, 2, 10, QChar(u'0')));
    statement.ParamByName(QStringLiteral("sestacao")).SetAsInteger(estacao);
    statement.ExecQuery();
}

void TSysEventLogger::LogUser(quint8 tipo, const QString& texto, int usuario)
{
    Log(tipo, texto, GetLocalConfig().GetEstacaoID(), usuario);
}

void TSysEventLogger::LogCurrentUser(quint8 tipo, const QString& texto)
{
    const QVariant usuario = GetCodUsuarioAtual();
    // With no user logged on the event is recorded under user 0.
    Log(tipo, texto, GetLocalConfig().GetEstacaoID(), VarIsClear(usuario) ? 0 : usuario.toInt());
}

TSysEventLogger* GetSysEventLogger(bool peekOnly)
{
    if (!processLogger && !peekOnly)
        processLogger = std::make_unique<TSysEventLogger>(Connection().Database1, Connection().IBTransaction1);
    return processLogger.get();
}

void FreeSysEventLogger()
{
    processLogger.reset();
}

/*
 * Inserts a row into usuarios_notificacoes, either as a complete unit of work or as part of the
 * caller's. AddNotificacao settles which transaction to use, delegates the insert to
 * AddNotificacaoTrans and then commits.
 */
#include "shell/notifications/NotificacoesUtils.h"

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

void TNotificacoesUtils::AddNotificacao(int usuario, const QString& nomeNotif, const QString& assunto,
                                        const QString& conteudo, TIBTransaction* transaction)
{
    // Declared ahead of the guard so that it is destroyed after it: the session supplies the
    // transaction the guard works on.
    IConnectionSessionPtr session;
    if (!transaction) {
        session = Connection().NewSession(DefaultSessionParams());
        session->StartTransaction();
        transaction = session->GetTransaction();
    }
    // Must exist before the insert, so that an exception there unwinds through the guard.
    TSaveGuard guard(*transaction, TSaveEnd::Ending);
    AddNotificacaoTrans(usuario, nomeNotif, assunto, conteudo, *transaction);
    guard.Commit();
}

void TNotificacoesUtils::AddNotificacaoTrans(int usuario, const QString& nomeNotif, const QString& assunto,
                                             const QString& conteudo, TIBTransaction& transaction)
{
    // The statement runs on the global connection's database, so the transaction has to be one
    // that serves it.
    TIBSQL insert(Connection().Database1, &transaction);
    insert.SetSQL(QStringLiteral(
        "insert into usuarios_notificacoes (usuario_id, nome_notif, assunto, conteudo) "
        "values (:usuario_id, :nome_notif, :assunto, :conteudo)"));
    insert.ParamByName(QStringLiteral("usuario_id")).SetAsInteger(usuario);
    insert.ParamByName(QStringLiteral("nome_notif")).SetAsString(nomeNotif);
    insert.ParamByName(QStringLiteral("assunto")).SetAsString(assunto);
    insert.ParamByName(QStringLiteral("conteudo")).SetAsString(conteudo);
    insert.ExecQuery();
}

/*
 * Runs the monthly inventory generator as a task and turns its outcome into a user notification.
 * Execute opens a connection and session of its own, commits or rolls back, and leaves a JSON
 * result. On a failure that result is filled before the exception goes on, so the completion and
 * error callbacks can share one notifier that reads just the task's result and data.
 */
#include "products/inventario/uGeracaoInventarioTask.h"

#include <QJsonObject>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBTransaction.h"
#include "shell/notifications/NotificacoesUtils.h"

namespace {

const QString kCodRes = QStringLiteral("cod_res");
const QString kMsg = QStringLiteral("msg");

}  // namespace

TGeracaoInventarioTask::TGeracaoInventarioTask(const QString& databaseName, const QString& empresa, TRelogio relogio)
    : databaseName_(databaseName), empresa_(empresa), relogio_(std::move(relogio))
{
}

void TGeracaoInventarioTask::Execute()
{
    SetResult({});
    TConnection connection;
    connection.SetDatabaseName(databaseName_);
    IConnectionSessionPtr session;
    try {
        connection.Open();
        // With nowait, a row held by another station raises a conflict at once instead of
        // blocking, and the generator counts on that when it claims the month.
        session = connection.NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
        session->StartTransaction();
        int id = -1;
        {
            TGeradorInventarios gerador(session, empresa_, relogio_);
            id = gerador.Gerar();
        }
        // The generator commits with the transaction kept open, so this commit is what ends it,
        // also after -1.
        session->Commit();
        SetData(0);
        if (id == -1)
            SetResult({{kCodRes, QStringLiteral("002")}, {kMsg, QStringLiteral("Inventário gerado anteriormente")}});
        else
            SetResult({{kCodRes, QStringLiteral("000")},
                       {kMsg, QStringLiteral("Inventário gerado com sucesso. No.: %1").arg(id, 6, 10, QLatin1Char('0'))}});
    } catch (const Exception& error) {
        // The session is still null when opening the connection or creating the session failed.
        if (session && session->GetTransaction()->InTransaction())
            session->Rollback();
        SetData(1);
        SetResult({{kCodRes, QStringLiteral("001")}, {kMsg, error.Message()}});
        session.reset();
        throw;
    }
    session.reset();
}

void NotificarGeracaoInventario(TCustomTask* task)
{
    const QJsonObject result = task->GetResult();
    const QString codRes = result.value(kCodRes).toString();
    if (codRes == QLatin1String("000")) {
        TNotificacoesUtils::AddNotificacao(0, QStringLiteral("NTF_INV_002"), QStringLiteral("Inventário gerado com sucesso"),
                                           result.value(kMsg).toString());
    } else if (codRes != QLatin1String("002")) {
        // An empty code counts as a failure too; without a msg the text comes from the task's
        // data.
        const QString conteudo = result.contains(kMsg) ? result.value(kMsg).toString() : task->GetData().toString();
        TNotificacoesUtils::AddNotificacao(0, QStringLiteral("NTF_INV_001"), QStringLiteral("Erro gerando o inventário"),
                                           conteudo);
    }
}

TCustomTask* CreateGeracaoInventarioTask(TRelogio relogio)
{
    auto* task = new TGeracaoInventarioTask(DatabaseServer + DatabasePath, GetCodEmpresaAtualText(), std::move(relogio));
    task->SetOnComplete(NotificarGeracaoInventario);
    // The failure is the clerk's to see as a notification, not as an error box at start-up.
    task->SetOnError([](TCustomTask* failed, const Exception&) { NotificarGeracaoInventario(failed); });
    return task;
}

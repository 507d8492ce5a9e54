/*
 * Cancels a service order or reverses it to state A, together with its receivables, cheques, stock
 * reservations, history and log. Both commands first check the state, then ask for confirmation
 * and authorization, and only then open the save guard, take the order's row and check again. All
 * the writes share the connection's default transaction and are committed once at the end. The
 * origin, list or dialog, decides whether the conclusion date is cleared, how the reversal is
 * logged and whether a cancel is sent to the warehouse server.
 */
#include "orders/listas/uCancelamentoOS.h"

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/syslog/LogSys.h"
#include "orders/conferencia/WmsConferenciaMercadoriasServicos.h"
#include "orders/model/dmBasePedidos.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "products/produtos/dmBaseProdutos.h"
#include "shell/auth/fmDlgAutorizacao.h"
#include "shell/controls/kwDialogs.h"
#include "shell/users/dmUsuarios.h"

namespace {

const QString kPedirCredenciais = QStringLiteral("Para continuar, solicite as credenciais de quem tenha");

// The text must name its parameter :pedido_id, the only one bound here. It runs in the transaction
// the caller gave to sql.
void Executar(TIBSQL& sql, const QString& texto, int pedidoId)
{
    sql.SetSQL(texto);
    sql.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    sql.ExecQuery();
}

// A receivable already paid, partly paid or settled belongs to the cashier: deleting it would lose
// money received, so an order holding one is neither cancelled nor reversed here.
void RecusarRecebiveisFechados(TIBSQL& sql, int pedidoId)
{
    // Nulls count as untouched: a null status reads as A and a null valor_pago as 0. A row in
    // state A with valor_pago 10 is counted and blocks the command, and so is one that has only
    // data_pgto filled.
    sql.SetSQL(QStringLiteral(
        "select count(*) from contasreceber where pedido_id = :pedido_id and "
        "(coalesce(status, 'A') <> 'A' or coalesce(valor_pago, 0) <> 0 or data_pgto is not null)"));
    sql.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    sql.ExecQuery();
    const int fechados = sql.Fields()[0].AsInteger();
    // Closed before the possible throw and before the caller uses the same TIBSQL for its next
    // statement.
    sql.Close();
    if (fechados > 0)
        throw EValidationError(QStringLiteral(
            "Não é possível alterar esta ordem de serviço: ela tem contas a receber já pagas ou baixadas."));
}

// The new state is written only over the state the checks read: a station that changed the order
// in between makes the update find no row.
void MudarStatus(TIBSQL& sql, int pedidoId, const QString& de, const QString& para, bool limparConclusao)
{
    // The %1 sits right after the 1, so the text becomes "modify + 1, dataconclusao = null" when
    // the date is to be cleared and just "modify + 1" otherwise.
    sql.SetSQL(QStringLiteral("update pedidos set status = :para, modify = modify + 1%1 "
                              "where id = :pedido_id and status = :de")
                   .arg(limparConclusao ? QStringLiteral(", dataconclusao = null") : QString()));
    sql.ParamByName(QStringLiteral("para")).SetAsString(para);
    sql.ParamByName(QStringLiteral("de")).SetAsString(de);
    sql.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    sql.ExecQuery();
    if (sql.RowsAffected() == 1)
        return;
    // No row was updated, so the state is read once more to pick the message. An order that no
    // longer exists gives an empty state and ends in the general error, as does a failed reversal.
    const QString agora = TCancelamentoOS::LerStatusAtual(pedidoId, QString());
    if (agora == QLatin1String("C") && para == QLatin1String("C"))
        throw EValidationError(QStringLiteral("A ordem de serviço já está cancelada"));
    throw EOperacaoInvalida(QStringLiteral("Erro: Não foi possível atualizar o status do Pedido/OS."));
}

// Only C, B and X are refused; an order in another state, such as A or P, can be cancelled.
void RecusarCancelamento(const QString& status)
{
    if (status == QLatin1String("C"))
        throw EValidationError(QStringLiteral("A ordem de serviço já está cancelada"));
    if (status == QLatin1String("B"))
        throw EValidationError(QStringLiteral("Não é possível cancelar um ordem de serviço já baixada"));
    if (status == QLatin1String("X"))
        throw EValidationError(QStringLiteral("Não é possível cancelar uma ordem de serviço que está sendo baixada no caixa"));
}

// The opposite approach to the cancel: only C and P are accepted, and an empty or unknown state is
// refused.
void RecusarEstorno(const QString& status)
{
    if (status != QLatin1String("C") && status != QLatin1String("P"))
        throw EValidationError(QStringLiteral(
            "Não é possível estornar uma ordem de serviço que não esteja cancelada ou aguardando pagamento"));
}

// Inside the unit of work the order's row is taken and its state read again: a station that
// changed the order since the checks (or is changing it now, and is waited for) makes the command
// refuse with the state it left.
QString StatusTravado(TIBTransaction& transaction, int pedidoId, const std::function<void(const QString&)>& recusar)
{
    const QString status = TBasePedidos::TravarPedido(
        transaction, pedidoId,
        QStringLiteral("A ordem de serviço está sendo alterada em outra estação. Aguarde um instante e repita a operação."));
    // An empty state means there was no order to take.
    if (status.isEmpty())
        throw EValidationError(QStringLiteral("Registro não localizado."));
    // The callback refuses by throwing, so a returned status has passed the command's own rule
    // while the row is held.
    recusar(status);
    return status;
}

// With no users module loaded the answer is no, which leads Autorizar to ask for someone else's
// credentials.
bool DireitoDoUsuario(const QString& direito)
{
    return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(direito);
}

}  // namespace

QString TCancelamentoOS::LerStatusAtual(int pedidoId, const QString& statusLido)
{
    TIBSQL sql(Connection().GetDatabase(), Connection().GetTransaction());
    sql.SetSQL(QStringLiteral("select status from pedidos where id = :pedido_id"));
    sql.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    sql.ExecQuery();
    // When the row is missing, the state the caller had read is returned, so the first check still
    // has something to judge; the check under the lock then refuses the order. The value is
    // trimmed so that padding cannot defeat the one-letter comparisons.
    const QString status = sql.Eof() ? statusLido : sql.Fields()[0].AsTrimString();
    sql.Close();
    return status;
}

// Returns normally only when the command may go on. PorOutro is set only if another person's
// credentials were accepted, and the callers log that person's code and name in that case.
TCancelamentoOS::TAutorizacao TCancelamentoOS::Autorizar(const QString& direito, const QString& mensagem)
{
    TAutorizacao autorizacao;
    if (DireitoDoUsuario(direito))
        return autorizacao;
    if (!TfrmDlgAutorizacao::Authorize(direito, mensagem + QStringLiteral("\r\n") + kPedirCredenciais,
                                       autorizacao.Codigo, autorizacao.Nome))
        throw EValidationError(QStringLiteral("Acesso negado!"));
    autorizacao.PorOutro = true;
    return autorizacao;
}

// Returns an empty text when the warehouse accepted, or its reason when it refused. An exception
// closes the status window and goes on, so Cancelar does not reach its commit.
QString TCancelamentoOS::CancelarNoWms(int pedidoId)
{
    // The three status callbacks are optional for the caller; opening and closing are tested
    // before each call.
    if (StatusAbrir)
        StatusAbrir(QStringLiteral("Cancelando a conferência do pedido de mercadorias no servidor WMS..."));
    try {
        // On the shared session and without commits of its own: the warehouse's rows join this
        // unit of work and go with it.
        IWmsConferenciaMercadoriasServicosPtr servicos = TWmsConferenciaMercadoriasServicos::Create(
            Connection().GetDefaultSession(), TWmsConferenciaMercadoriasServicos::ConfiguracaoDoSistema(), false);
        servicos->SetOnProgress(StatusTexto);
        // LastRefusal is asked only after CancelOrder has returned false.
        const QString recusa = servicos->CancelOrder(pedidoId) ? QString() : servicos->LastRefusal();
        if (StatusFechar)
            StatusFechar();
        return recusa;
    } catch (...) {
        if (StatusFechar)
            StatusFechar();
        throw;
    }
}

// Returns false only when the user declines the confirmation, before anything is written; refusals
// come as exceptions.
bool TCancelamentoOS::Cancelar(const TPedidoCancelamento& pedido)
{
    // The checks before the guard spare the user pointless questions. The ones after it decide,
    // because the order may change while a dialog is open.
    RecusarCancelamento(LerStatusAtual(pedido.Id, pedido.StatusLido));
    TIBTransaction& transaction = *Connection().GetTransaction();
    TIBSQL sql(Connection().GetDatabase(), &transaction);
    RecusarRecebiveisFechados(sql, pedido.Id);
    if (Confirmar && !Confirmar())
        return false;
    // Asked before the guard is opened, so the order's row is not held while someone types
    // credentials.
    const TAutorizacao autorizacao =
        Autorizar(QStringLiteral("S_CANC_OS"), QStringLiteral("Você não tem permissão para cancelar uma ordem de serviço."));

    TSaveGuard guard(transaction);
    const QString status = StatusTravado(transaction, pedido.Id, RecusarCancelamento);
    // Repeated because a receivable may have been paid since the first check, and the rows are
    // about to be deleted.
    RecusarRecebiveisFechados(sql, pedido.Id);
    // The log entry joins the same transaction as the cancel. Code 7 is written as 007 and number
    // 123 as 0000000123, and the text is cut to 200 characters.
    if (autorizacao.PorOutro)
        WriteLogSysTrans(Format(QStringLiteral("Autorizado cancelamento de ordem de serviço por %.3d-%s. "
                                               "Nº Ordem de serviço = %.10d"),
                                {autorizacao.Codigo, autorizacao.Nome, pedido.Numero})
                             .left(200),
                         8, &transaction);
    Executar(sql, QStringLiteral("delete from contasreceber where pedido_id = :pedido_id"), pedido.Id);
    // The status read under the lock is the one the update requires. An order found in P is
    // changed only where status is still P.
    MudarStatus(sql, pedido.Id, status, QStringLiteral("C"), origem_ == TOrigemCancelamento::Dialogo);
    TBasePedidos::AddHistorico(true, QStringLiteral(" "), pedido.Id, QStringLiteral("O.S. CANCELADA"),
                               QStringLiteral("C"), -1, &transaction);
    Executar(sql, QStringLiteral("delete from pedidos_cheques where pedido_id = :pedido_id"), pedido.Id);
    TBaseProdutos produtos(nullptr, Connection().GetDatabase(), &transaction, false, 0);
    // The reservations are released in this same transaction, so they go together with the change
    // of state.
    produtos.CancelarReservasDoPedido(pedido.Id);
    WriteLogSysTrans(Format(QStringLiteral("OS %.6d Cancelada"), {pedido.Numero}), 6, &transaction);
    // The cancel at the desk leaves the warehouse alone: only the list sends it there.
    const QString recusaWms = origem_ == TOrigemCancelamento::Lista && Config().GetUsaConferenciaWms()
        ? CancelarNoWms(pedido.Id)
        : QString();
    // The warehouse is called before this commit, so its rows are included and an exception from
    // it leaves the cancel uncommitted. A plain refusal does not stop the commit.
    guard.Commit();
    // Shown after the commit, so the message is true when read and no transaction waits for the
    // user to close it.
    if (!recusaWms.isEmpty())
        ShowWarning(QStringLiteral("A ordem de serviço foi cancelada, mas o servidor WMS não cancelou o seu pedido de "
                                   "mercadorias: %1\r\nCancele-o também no WMS.")
                        .arg(recusaWms));
    return true;
}

// Follows the same path as Cancelar, but looks at the links to other orders, the kind and the
// receivables only once the row is held.
bool TCancelamentoOS::Estornar(const TPedidoCancelamento& pedido)
{
    RecusarEstorno(LerStatusAtual(pedido.Id, pedido.StatusLido));
    TIBTransaction& transaction = *Connection().GetTransaction();
    TIBSQL sql(Connection().GetDatabase(), &transaction);
    if (Confirmar && !Confirmar())
        return false;
    const TAutorizacao autorizacao =
        Autorizar(QStringLiteral("S_ESTO_OS"), QStringLiteral("Você não tem permissão para estornar uma ordem de serviço."));

    TSaveGuard guard(transaction);
    // Gives C or P, the only states RecusarEstorno lets through, and MudarStatus later expects to
    // find that same state.
    const QString status = StatusTravado(transaction, pedido.Id, RecusarEstorno);
    if (autorizacao.PorOutro)
        WriteLogSysTrans(Format(QStringLiteral("Autorizado estorno de ordem de serviço por %.3d-%s. "
                                               "Nº Ordem de serviço = %.10d"),
                                {autorizacao.Codigo, autorizacao.Nome, pedido.Numero})
                             .left(200),
                         8, &transaction);
    // One row is enough, since only the existence of an order that names this one as its origin
    // matters.
    sql.SetSQL(QStringLiteral("select first 1 id from pedidos where pedido_id_orig = :pedido_id"));
    sql.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedido.Id);
    sql.ExecQuery();
    const bool origem = !sql.Eof();
    sql.Close();
    if (origem)
        throw EValidationError(QStringLiteral("Não é possível estornar. Orçamento vinculado a uma ordem de serviço."));
    sql.SetSQL(QStringLiteral("select tipo from pedidos where id = :pedido_id"));
    sql.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedido.Id);
    sql.ExecQuery();
    const bool existe = !sql.Eof();
    const QString tipo = existe ? sql.Fields()[0].AsTrimString() : QString();
    sql.Close();
    // The existence is kept in a flag because the query is closed before the check, and an empty
    // tipo alone would not tell a missing order from one without a kind.
    if (!existe)
        throw EValidationError(QStringLiteral("Registro não localizado."));
    if (tipo != QLatin1String("R"))
        throw EValidationError(QStringLiteral("Não é possível estornar um orçamento"));
    // Has to come before the delete below, which would otherwise remove receivables already paid.
    RecusarRecebiveisFechados(sql, pedido.Id);

    Executar(sql, QStringLiteral("delete from contasreceber where pedido_id = :pedido_id"), pedido.Id);
    MudarStatus(sql, pedido.Id, status, QStringLiteral("A"), origem_ == TOrigemCancelamento::Dialogo);
    TBasePedidos::AddHistorico(true, QStringLiteral(" "), pedido.Id, QStringLiteral("O.S. ESTORNADA"),
                               QStringLiteral("A"), -1, &transaction);
    Executar(sql, QStringLiteral("delete from pedidos_cheques where pedido_id = :pedido_id"), pedido.Id);
    TBaseProdutos produtos(nullptr, Connection().GetDatabase(), &transaction, false, 0);
    // The old reservations are cancelled first and then made again from the order. In the other
    // order, the cancel would also undo the new ones.
    produtos.CancelarReservasDoPedido(pedido.Id);
    produtos.ReservarPeloPedido(pedido.Id, true, false);
    // Only the log text depends on the origin: number 123 becomes "OS 000123 Estornada" from the
    // dialog and "O.S 000123 Estornada" from the list.
    const QString texto = origem_ == TOrigemCancelamento::Dialogo ? QStringLiteral("OS %.6d Estornada")
                                                                   : QStringLiteral("O.S %.6d Estornada");
    WriteLogSysTrans(Format(texto, {pedido.Numero}), 5, &transaction);
    guard.Commit();
    return true;
}

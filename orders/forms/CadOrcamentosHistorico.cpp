/*
 * Turns each header or item row that a save applies into journal text and, depending on the row,
 * queue entries, log lines and a notice. Registrar picks the handler by dataset and kind of
 * update; the handler reads old and new values from the delta, has codes turned into descriptions
 * and passes the result to Historico and Fila. Item handlers also read the order's number, status
 * and client from the controller's header dataset, which must still be on the same order. The
 * lookup modules and the queue statement are created at first use and kept for later rows.
 */
#include "orders/forms/CadOrcamentosHistorico.h"

#include <QStringList>

#include "core/codes/TiposProduto.h"
#include "core/config/Config.h"
#include "core/syslog/LogSys.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/model/dmBasePedidos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SQLResolver.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "registers/formaspgto/dmFormasPgto.h"
#include "registers/mecanicos/dmMecanicos.h"
#include "registers/situacoes/dmSituacoes.h"
#include "registers/vendedores/dmVendedores.h"
#include "shell/notifications/NotificacoesUtils.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Separates the entries of one journal text; it is put between them by join, so the text does not
// end with a break.
const QString kLinha = QStringLiteral("\r\n");

QVariant Novo(TDataSet& dataSet, const char* name)
{
    return dataSet.FieldByName(QLatin1String(name)).Value();
}

// The value before the change. Handlers of changed and deleted rows take their keys from here; an
// inserted row has no earlier value and is read through Novo.
QVariant Antigo(TDataSet& dataSet, const char* name)
{
    return dataSet.FieldByName(QLatin1String(name)).OldValue();
}

// Leaves the decision to the resolver's own test, so null and untouched columns need no special
// handling in the handlers.
bool Mudou(TDataSet& dataSet, const char* name)
{
    return TSQLResolver::FieldChanged(dataSet.FieldByName(QLatin1String(name)));
}

// Null and unassigned values become an empty text, so that a missing column leaves a gap in the
// message.
QString Texto(const QVariant& value)
{
    return VarIsClear(value) ? QString() : value.toString();
}

// Goes through text, so a code kept as characters works as well as a number: " 07 " gives 7. Null,
// and text that is not a whole number, give 0.
int Inteiro(const QVariant& value)
{
    return VarIsClear(value) ? 0 : value.toString().trimmed().toInt();
}

// A quantity as the journal writes it: "2", "2,5".
QString Qtde(const QVariant& value)
{
    return VarIsClear(value) ? QString() : FloatToStr(value.toDouble());
}

}  // namespace

// Only the reference is kept: the controller must outlive this object.
TCadOrcamentosHistorico::TCadOrcamentosHistorico(TCustomCadOrcamentosController& controller) : c_(controller) {}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions.
TCadOrcamentosHistorico::~TCadOrcamentosHistorico() = default;

// The dataset is recognised by its address, so the caller must pass the controller's own Pedido or
// Items; another dataset is ignored. A deleted header row writes nothing, while a deleted item has
// its own handler.
void TCadOrcamentosHistorico::Registrar(TClientDataSet& delta, TUpdateKind kind)
{
    if (&delta == &c_.Pedido) {
        if (kind == TUpdateKind::ukInsert)
            CabecalhoIncluido(delta);
        else if (kind == TUpdateKind::ukModify)
            CabecalhoAlterado(delta);
    } else if (&delta == &c_.Items) {
        if (kind == TUpdateKind::ukInsert)
            ItemIncluido(delta);
        else if (kind == TUpdateKind::ukModify)
            ItemAlterado(delta);
        else
            ItemExcluido(delta);
    }
}

// A null order id reaches the journal as 0, by way of Inteiro. The transaction is fetched from
// qryOrcamentos at each call.
void TCadOrcamentosHistorico::Historico(const QVariant& pedidoId, const QString& texto, const QString& status)
{
    TBasePedidos::AddHistorico(true, QStringLiteral(" "), Inteiro(pedidoId), texto, status, -1,
                               c_.qryOrcamentos.Transaction());
}

// Adds one row to the queue, with processado fixed at 'F'. Every parameter is set on each call,
// since the statement is reused and would otherwise carry over the value of the previous row.
void TCadOrcamentosHistorico::Fila(const QVariant& pedidoId, const QVariant& itemId, const QVariant& produto,
                                   const QVariant& qtde, const QString& tipo, const QString& opType,
                                   const QVariant& status)
{
    if (!fila_) {
        fila_ = std::make_unique<TIBSQL>(c_.qryOrcamentos.Database(), c_.qryOrcamentos.Transaction());
        fila_->SetSQL(QStringLiteral("insert into tbl_itens_separacao "
                                     "(pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status) "
                                     "values (:pedido_id, :item_id, :acodproduto, :qtde, :tipo, :op_type, 'F', :status)"));
    }
    // The statement outlives a single save, so it is tied again to the transaction the query uses
    // now, not to the one it had when created.
    fila_->SetTransaction(c_.qryOrcamentos.Transaction());
    fila_->ParamByName(QStringLiteral("pedido_id")).SetAsVariant(pedidoId);
    fila_->ParamByName(QStringLiteral("item_id")).SetAsVariant(itemId);
    fila_->ParamByName(QStringLiteral("acodproduto")).SetAsVariant(produto);
    // A missing quantity is queued as 0, not as null.
    fila_->ParamByName(QStringLiteral("qtde")).SetAsDouble(VarIsClear(qtde) ? 0.0 : qtde.toDouble());
    fila_->ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
    fila_->ParamByName(QStringLiteral("op_type")).SetAsString(opType);
    fila_->ParamByName(QStringLiteral("status")).SetAsVariant(status);
    fila_->ExecQuery();
}

// Item entries carry the order's status; the STATUS column in an item's delta is the item's own
// and means something else.
QString TCadOrcamentosHistorico::StatusCabecalho() const
{
    return c_.Pedido.FieldByName(QStringLiteral("STATUS")).AsString();
}

// Decides by the product type in the row itself; handlers use it to keep whatever is not
// merchandise out of the queue.
bool TCadOrcamentosHistorico::IsMercadoria(TClientDataSet& delta) const
{
    return TTiposProduto::IsMercadoria(delta.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString().trimmed());
}

// The key is looked up as trimmed text, while the number printed is the ID of the record found.
// With "SITUACAO: %.3d-%s", ID 7 gives "SITUACAO: 007-" and the description; a null or unknown
// code gives "SITUACAO: 000-".
QString TCadOrcamentosHistorico::Situacao(const QVariant& codigo, const QString& formato)
{
    if (!situacoes_)
        situacoes_ = std::make_unique<TSituacoes>(nullptr, c_.qryOrcamentos.Database(), c_.qryOrcamentos.Transaction());
    if (!VarIsClear(codigo) && situacoes_->OpenByKey(Texto(codigo).trimmed()))
        return Format(formato, {Inteiro(situacoes_->FieldByName(QStringLiteral("ID")).Value()), situacoes_->GetDescricao()});
    return Format(formato, {0, QString()});
}

QString TCadOrcamentosHistorico::FormaPgto(const QVariant& codigo, const QString& formato)
{
    if (!formasPgto_)
        formasPgto_ = std::make_unique<TFormasPgto>(nullptr, c_.qryOrcamentos.Database(), c_.qryOrcamentos.Transaction());
    // The key is text at least two digits wide: 5 becomes "05" and 12 stays "12". Unlike the other
    // lookups, an unknown code is still printed, with an empty description after the dash; a null
    // code leaves both parts empty.
    const QString texto = VarIsClear(codigo) ? QString() : QStringLiteral("%1").arg(Inteiro(codigo), 2, 10, QLatin1Char('0'));
    const QString descricao = !texto.isEmpty() && formasPgto_->OpenByKey(texto) ? formasPgto_->GetDescricao() : QString();
    return Format(formato, {texto, descricao});
}

// The key is numeric here. A null or unknown code does not stop the save: the entry shows 000 and
// no name.
QString TCadOrcamentosHistorico::Vendedor(const QVariant& codigo, const QString& formato)
{
    if (!vendedores_)
        vendedores_ = std::make_unique<TVendedores>(nullptr, c_.qryOrcamentos.Database(), c_.qryOrcamentos.Transaction());
    if (!VarIsClear(codigo) && vendedores_->OpenByKey(Inteiro(codigo)))
        return Format(formato, {Inteiro(vendedores_->GetCodigo()), vendedores_->GetNome()});
    return Format(formato, {0, QString()});
}

// Works as Vendedor does, including the 000 without a name when the technician is not found.
QString TCadOrcamentosHistorico::Mecanico(const QVariant& codigo, const QString& formato)
{
    if (!mecanicos_)
        mecanicos_ = std::make_unique<TMecanicos>(nullptr, c_.qryOrcamentos.Database(), c_.qryOrcamentos.Transaction());
    if (!VarIsClear(codigo) && mecanicos_->OpenByKey(Inteiro(codigo)))
        return Format(formato, {Inteiro(mecanicos_->GetCodigo()), mecanicos_->GetNome()});
    return Format(formato, {0, QString()});
}

// Writes the opening entry as a single journal text of five lines: the title, then situation,
// payment form, receptionist and technician. The delta must already hold the new order's ID.
void TCadOrcamentosHistorico::CabecalhoIncluido(TClientDataSet& delta)
{
    const QVariant id = Novo(delta, "ID");
    QStringList linhas;
    linhas << QStringLiteral("LANÇAMENTO DE ") + c_.GetTitulo() + QStringLiteral(" INICIADO")
           << Situacao(Novo(delta, "SITUACAO"), QStringLiteral("SITUACAO: %.3d-%s"))
           << FormaPgto(Novo(delta, "FORMAPGTO"), QStringLiteral("FORMA DE PGTO: %s-%s"))
           << Vendedor(Novo(delta, "VENDEDOR_ID"), QStringLiteral("RECEPCIONISTA: %.3d-%s"))
           << Mecanico(Novo(delta, "MECANICO_ID"), QStringLiteral("TÉCNICO (VISTORIA): %.3d-%s"));
    Historico(id, linhas.join(kLinha), Texto(Novo(delta, "STATUS")));

    // This update finds its row only because the provider has already inserted the order; run any
    // earlier, it would change nothing and raise no error.
    TIBSQL bloqueio(c_.qryOrcamentos.Database(), c_.qryOrcamentos.Transaction());
    bloqueio.SetSQL(QStringLiteral("update pedidos set bloqueado = 'T' where id = :id"));
    bloqueio.ParamByName(QStringLiteral("id")).SetAsVariant(id);
    bloqueio.ExecQuery();

    // A service order also queues one row for the order as a whole: no item, no product, quantity
    // 0. Quotes do not enter the queue.
    if (!c_.ModoOrcamento)
        Fila(id, VarNull(), VarNull(), 0, QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("E"));
}

// Collects one line for each watched column that changed and writes them as a single entry.
// Changes in other columns leave no line of their own.
void TCadOrcamentosHistorico::CabecalhoAlterado(TClientDataSet& delta)
{
    // NewValue is unassigned when the status was not touched, and then the old one still holds.
    // The test is VarIsEmpty and not VarIsClear, so a status deliberately set to null is not
    // replaced by the old one.
    const QVariant statusNovo = delta.FieldByName(QStringLiteral("STATUS")).NewValue();
    const QString status = Texto(VarIsEmpty(statusNovo) ? Antigo(delta, "STATUS") : statusNovo);
    QStringList linhas;
    // The headline appears only once JaSalvou is set: FINALIZADO when the resulting status is P,
    // otherwise ALTERADO. Before that, only the column lines below can produce an entry.
    if (c_.JaSalvou)
        linhas << c_.GetTitulo()
                      + (status.trimmed() == QLatin1String("P") ? QStringLiteral(" FINALIZADO") : QStringLiteral(" ALTERADO"));
    if (Mudou(delta, "FORMAPGTO"))
        linhas << FormaPgto(Novo(delta, "FORMAPGTO"), QStringLiteral("FORMA DE PGTO ALTERADA: %s-%s"));
    if (Mudou(delta, "VENDEDOR_ID"))
        linhas << Vendedor(Novo(delta, "VENDEDOR_ID"), QStringLiteral("RECEPCIONISTA ALTERADO: %.3d-%s"));
    if (Mudou(delta, "LOCAL"))
        linhas << Format(QStringLiteral("LOCAL ALTERADO: %s"), {Texto(Novo(delta, "LOCAL"))});
    if (Mudou(delta, "MECANICO_ID"))
        linhas << Mecanico(Novo(delta, "MECANICO_ID"), QStringLiteral("TÉCNICO (VISTORIA) ALTERADO: %.3d-%s"));
    if (Mudou(delta, "SITUACAO"))
        linhas << Situacao(Novo(delta, "SITUACAO"), QStringLiteral("SITUAÇÃO ALTERADA: %.3d-%s"));
    // Unlike the lines above, this one names the client being left: replacing client 42 writes
    // "CLIENTE ALTERADO: 00042-" and that client's name. No line is added when there was no client
    // before or it is not found.
    if (Mudou(delta, "CLIENTE_ID")) {
        const QVariant anterior = Antigo(delta, "CLIENTE_ID");
        if (!clientes_)
            clientes_ = std::make_unique<TClientes>(nullptr, c_.qryOrcamentos.Database(), c_.qryOrcamentos.Transaction());
        if (!VarIsClear(anterior) && clientes_->OpenByKey(Inteiro(anterior)))
            linhas << Format(QStringLiteral("CLIENTE ALTERADO: %.5d-%s"), {Inteiro(anterior), clientes_->GetNome()});
    }
    // With nothing collected no empty entry is written. The old ID is used because a change does
    // not touch the key.
    if (!linhas.isEmpty())
        Historico(Antigo(delta, "ID"), linhas.join(kLinha), status);
}

void TCadOrcamentosHistorico::ItemIncluido(TClientDataSet& delta)
{
    const QVariant pedidoId = Novo(delta, "PEDIDO_ID");
    // For product 15, quantity 2,5, unit UN, price 10 and discount 1 the text reads "INCL. ITEM
    // 15: 2,5 UN x 10,00 - 1,00 =" followed by the total, which CalcTotalItem works out from the
    // same row.
    Historico(pedidoId,
              Format(QStringLiteral("INCL. ITEM %s: %s %s x %.2n %s %.2n = %.2n"),
                     {Texto(Novo(delta, "PRODUTO_ID")), Qtde(Novo(delta, "QTDE")), Texto(Novo(delta, "AUNIDADE")),
                      delta.FieldByName(QStringLiteral("VALORUNIT")).AsFloat(), QStringLiteral("-"),
                      delta.FieldByName(QStringLiteral("VR_DESCONTO")).AsFloat(),
                      TCustomCadOrcamentosController::CalcTotalItem(delta)}),
              StatusCabecalho());
    // Queued only when all three hold: a service order, merchandise, and an item status of E. The
    // journal entry above is written in any case.
    if (!c_.ModoOrcamento && IsMercadoria(delta) && Texto(Novo(delta, "STATUS")).trimmed() == QLatin1String("E"))
        Fila(pedidoId, Novo(delta, "ITEM_ID"), Novo(delta, "PRODUTO_ID"), Novo(delta, "QTDE"), QStringLiteral("S"),
             QStringLiteral("I"), Novo(delta, "STATUS"));
}

// Handles two independent events, a new quantity and a status going from E to F. If one change
// brings both, a service order's merchandise gets two queue rows: first the new quantity with the
// old status, then the old quantity with the new status.
void TCadOrcamentosHistorico::ItemAlterado(TClientDataSet& delta)
{
    const bool ordemServico = !c_.ModoOrcamento && IsMercadoria(delta);
    // Going from 2 to 3 writes "QTDE ALTERADA DE 2 PARA 3" to the journal and a similar line to
    // the log, for quotes too.
    if (Mudou(delta, "QTDE")) {
        Historico(Antigo(delta, "PEDIDO_ID"),
                  Format(QStringLiteral("ALTERAÇÃO DO ITEM %s: QTDE ALTERADA DE %s PARA %s"),
                         {Texto(Antigo(delta, "PRODUTO_ID")), Qtde(Antigo(delta, "QTDE")), Qtde(Novo(delta, "QTDE"))}),
                  StatusCabecalho());
        WriteLogSysTrans(Format(QStringLiteral("Qtde Alterada: %s-%s: %s Nº %.10d, De: %s Para: %s"),
                                {Texto(Antigo(delta, "PRODUTO_ID")), Texto(Antigo(delta, "DESCR_SERVICO")),
                                 c_.GetTitulo(), c_.Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger(),
                                 Qtde(Antigo(delta, "QTDE")), Qtde(Novo(delta, "QTDE"))}),
                         4, c_.qryOrcamentos.Transaction());
        // The queue receives the full new quantity, not the difference: 3 when 2 became 3.
        if (ordemServico)
            Fila(Antigo(delta, "PEDIDO_ID"), Antigo(delta, "ITEM_ID"), Antigo(delta, "PRODUTO_ID"), Novo(delta, "QTDE"),
                 QStringLiteral("E"), QStringLiteral("U"), Antigo(delta, "STATUS"));
    }
    // An item cancelled while it waits for the warehouse's inbound check.
    if (ordemServico && Texto(Antigo(delta, "STATUS")).trimmed() == QLatin1String("E")
        && Texto(Novo(delta, "STATUS")).trimmed() == QLatin1String("F"))
        Fila(Antigo(delta, "PEDIDO_ID"), Antigo(delta, "ITEM_ID"), Antigo(delta, "PRODUTO_ID"), Antigo(delta, "QTDE"),
             QStringLiteral("E"), QStringLiteral("U"), Novo(delta, "STATUS"));
}

// A deleted row has only old values, so everything about the item is read through Antigo, while
// the order's number and client come from the header dataset.
void TCadOrcamentosHistorico::ItemExcluido(TClientDataSet& delta)
{
    const QString produto = Texto(Antigo(delta, "PRODUTO_ID"));
    const QString descricao = Texto(Antigo(delta, "DESCR_SERVICO"));
    // This reason from the row goes to the log and the notice. The journal takes its reason from
    // the controller's GetMotivoExclusao, looked up by the item's id.
    const QString motivo = Texto(Antigo(delta, "MOTIVO_CANCELAMENTO"));
    const int numero = c_.Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger();
    Historico(Antigo(delta, "PEDIDO_ID"),
              Format(QStringLiteral("EXCLUSÃO DO ITEM %s-%s\r\nMotivo: %s"),
                     {produto, descricao, c_.GetMotivoExclusao(Inteiro(Antigo(delta, "ITEM_ID")))}),
              StatusCabecalho());
    WriteLogSysTrans(Format(QStringLiteral("Item Excluído: %s-%s, %s Nº %.10d, Cliente: %s - %s, Motivo: %s"),
                            {produto, descricao, c_.GetTitulo(), numero,
                             c_.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).DisplayText(),
                             c_.Pedido.FieldByName(QStringLiteral("NOMECLIENTE")).DisplayText(), motivo}),
                     3, c_.qryOrcamentos.Transaction());
    TUsuarios& usuario = Usuarios();
    // The notice is written for quotes and service orders alike and names the current user, so a
    // user must be available when items are deleted. The order number is padded to six digits here
    // and to ten in the log: 123 gives 000123 and 0000000123.
    TNotificacoesUtils::AddNotificacaoTrans(
        usuario.GetCodigo().toInt(), QStringLiteral("NTF_SRV_001"),
        Format(QStringLiteral("Service - ") + c_.GetTitulo() + QStringLiteral(": %.6d. Item Excluído: %s-%s, Motivo: %s"),
               {numero, produto, descricao, motivo}),
        Format(QStringLiteral("Exclusão realizada por: %.3d-%s"), {usuario.GetCodigo().toInt(), usuario.GetNome()}),
        *c_.qryOrcamentos.Transaction());
    // Deletion is the only queue step that also depends on GetUsaConferenciaWms; the inserts and
    // changes above are queued without asking it. The quantity sent is the one the item had before
    // it was removed.
    if (Config().GetUsaConferenciaWms() && !c_.ModoOrcamento && IsMercadoria(delta))
        Fila(Antigo(delta, "PEDIDO_ID"), Antigo(delta, "ITEM_ID"), Antigo(delta, "PRODUTO_ID"), Antigo(delta, "QTDE"),
             QStringLiteral("E"), QStringLiteral("D"), Antigo(delta, "STATUS"));
}

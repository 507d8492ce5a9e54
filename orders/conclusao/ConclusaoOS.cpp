/*
 * Runs the checks that come before a service order is concluded and writes the whole conclusion to
 * the database in one transaction. The validations either return or stop the caller with an abort,
 * so they belong before Gravar, which tests the order's status itself under a lock on its row.
 * Gravar then replaces the installments, updates the order, compares each category's discount with
 * what LerItens finds on the items, and lets Ratear spread those that differ. Stock reservations
 * and the history entry come last, and nothing is kept unless the guard's commit at the end is
 * reached.
 */
#include "orders/conclusao/ConclusaoOS.h"

#include <cmath>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/money/MoneyRules.h"
#include "core/settings/LocalConfig.h"
#include "core/syslog/LogSys.h"
#include "orders/model/dmBasePedidos.h"
#include "orders/model/dmPedidos_Items.h"
#include "orders/model/uPlacas.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"
#include "products/estoque/uEstoque.h"
#include "shell/controls/kwDialogs.h"

namespace {

// Amounts closer than this count as equal, so the noise of floating-point sums does not trigger a
// write. Item gross values and shares are compared a hundred times finer, at 0.000001.
constexpr double kToleranciaGravacao = 0.0001;

// Holds what the warning tells the clerk. It is filled only when ContaBloqueada returns true;
// otherwise it keeps its previous content.
struct TContaBloqueada {
    QString Nome;
    QString Cliente;
    QString Motivo;
};

// The first blocked account the statement finds, if any.
bool ContaBloqueada(TIBSQL& query, TContaBloqueada& conta)
{
    // Both searches left join the accounts, so a client without one still gives a row, with
    // BLOQUEADA null. Such rows are passed over like unblocked ones.
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        if (query.FieldByName(QStringLiteral("BLOQUEADA")).AsTrimString() != QLatin1String("T"))
            continue;
        // The client's name is taken by position because it is p.nomecliente in one statement and
        // cl.anome in the other. Both selects must keep it as their second column.
        conta = {query.FieldByName(QStringLiteral("NOME")).AsTrimString(), query.Fields()[1].AsTrimString(),
                 query.FieldByName(QStringLiteral("MOTIVO")).AsTrimString()};
        // Closing on this path as well as after the loop leaves the same query object free for the
        // caller's next SetSQL.
        query.Close();
        return true;
    }
    query.Close();
    return false;
}

}  // namespace

// One item of the order as the spreading needs it. LerItens fills the list in ascending ItemId,
// and Ratear relies on that order both to choose the last valued item and to match the items with
// the data set.
struct TConclusaoOS::TItemRateio {
    int ItemId = 0;
    QString ProdutoId;
    // False when the left join found no such product in the order's company; Ratear refuses the
    // item if its category is being spread.
    bool ProdutoExiste = false;
    TCategoriaOS Categoria = TCategoriaOS::OutrosProdutos;
    long double Bruto = 0;  // quantity x unit price
    // The discount the item carries now, after VrDescontoConclusao. Gravar sums it per category,
    // and Ratear uses it to skip items that are already right.
    double VrDesconto = 0;
};

// The answer to either question only decides whether the details are shown: Yes and No both end in
// Abort. The caller therefore goes on only when neither search finds a blocked account.
void TConclusaoOS::ValidarContasBloqueadas(const QString& placa, bool formaAVista) const
{
    if (!Config().GetControlarCredito())
        return;
    // In edition 30 a cash payment passes without either search; with the other payment forms the
    // accounts are still checked.
    if (codCliente_ == 30 && formaAVista)
        return;
    TIBTransaction& transaction = *Connection().GetTransaction();
    TIBSQL query(Connection().GetDatabase(), &transaction);
    TContaBloqueada conta;
    // A shared plate skips only this first search; the one by the vehicle's owner below still
    // runs.
    if (!IsPlacaCompartilhada(placa)) {
        query.SetSQL(QStringLiteral(
            "select p.cliente_id, p.nomecliente, p.placa, c.id, c.nome, c.bloqueada, c.motivo\n"
            "from pedidos p left join contas c on(p.cliente_id = c.cliente_id)\n"
            "where p.placa = :placa and p.acodempresa = :acodempresa\n"
            "group by p.cliente_id, p.nomecliente , p.placa, c.id, c.nome, c.bloqueada, c.motivo"));
        query.ParamByName(QStringLiteral("placa")).SetAsString(placa);
        query.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        if (ContaBloqueada(query, conta)) {
            if (AskYesNo(QStringLiteral("Veículo com restrição. Deseja ver os detalhes?"),
                         QStringLiteral("Informações sobre o veiculo.")))
                ShowWarning(QStringLiteral("Conta: ") + conta.Nome + QStringLiteral(" / ") + conta.Cliente
                            + QStringLiteral(" bloqueada!\r\nMotivo: ") + conta.Motivo);
            Abort();
        }
    }
    query.SetSQL(QStringLiteral(
        "select v.cliente_id, cl.anome, v.placa, c.id, c.nome, c.bloqueada, c.motivo\n"
        "from veiculos v left join contas c on(v.cliente_id = c.cliente_id)\n"
        " inner join cliente cl on(v.cliente_id = cl.acodcliente)\n"
        "where v.placa = :placa "));
    query.ParamByName(QStringLiteral("placa")).SetAsString(placa);
    if (ContaBloqueada(query, conta)) {
        if (AskYesNo(QStringLiteral("Cliente com restrição. Deseja ver os detalhes?"),
                     QStringLiteral("Informações sobre o veiculo")))
            ShowWarning(QStringLiteral("Conta: ") + conta.Nome + QStringLiteral(" / ") + conta.Cliente
                        + QStringLiteral(" bloqueada.\r\nMotivo: ") + conta.Motivo);
        Abort();
    }
}

// The outcomes are tested in this order: pass, ask about cheques, ask about other installments,
// refuse. Code 5 with incomplete installments and no cash form reaches the setting: with
// GetPermiteChequesZero true the clerk may confirm, otherwise the warning is shown and the
// conclusion stops.
void TConclusaoOS::ValidarPagamento(int codigo, bool formaAVista, bool parcelasCorretas) const
{
    if (codigo == 0 || formaAVista || parcelasCorretas || codigo == 2)
        return;
    // Codes 1 and 8 are settled here, so the setting tested below has no effect on them.
    if (codigo == 1 || codigo == 8) {
        if (!AskYesNo(QStringLiteral("ATENÇÃO! Os Cheques ainda não foram geradas corretamente. Confirma?"),
                      QStringLiteral("Alerta")))
            Abort();
        return;
    }
    if (Config().GetPermiteChequesZero()) {
        if (!AskYesNo(QStringLiteral("ATENÇÃO! As Duplicatas/Boletos/Cartão ainda não foram geradas corretamente. Confirma?"),
                      QStringLiteral("Alerta")))
            Abort();
        return;
    }
    ShowWarning(QStringLiteral("ATENÇÃO! As Duplicatas/Boletos/Cartão ainda não foram geradas corretamente. \r"
                               "Para continuar a finalização será necessário gerar as parcelas corretamente."));
    Abort();
}

bool TConclusaoOS::TemConferenciaPendente(int pedidoId)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral(
        "select\n i.pedido_id, cast(count(*) as integer) qtd_reg\nfrom\n itemspedido i\nwhere\n i.status = 'F'\n"
        " and i.pedido_id = :pedido_id\ngroup by 1"));
    query.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    query.ExecQuery();
    // The group by gives no row at all when no item has status F, so Eof has to be tested before
    // the count is read.
    const bool pendente = !query.Eof() && query.FieldByName(QStringLiteral("QTD_REG")).AsInteger() > 0;
    query.Close();
    return pendente;
}

// Reads through the given transaction, so Gravar sees the items as they stand within its own unit
// of work. Columns are taken by position: a change to the select list must be carried over to the
// indexes below.
std::vector<TConclusaoOS::TItemRateio> TConclusaoOS::LerItens(TIBTransaction& transaction, int pedidoId) const
{
    // The product of the order's own company: a code two companies share gives one row.
    TIBSQL query(transaction.DefaultDatabase() ? transaction.DefaultDatabase() : Connection().GetDatabase(), &transaction);
    query.SetSQL(QStringLiteral(
        "select i.item_id, i.produto_id, i.qtde, i.valorunit, i.vr_desconto, i.servico_terc, i.lpeca_original,\n"
        " p.acodproduto, p.tipoproduto, p.alegendaaliquota, i.acrescimo_desconto\n"
        "from itemspedido i\n"
        " inner join pedidos o on (o.id = i.pedido_id)\n"
        " left join produtos p on (p.acodproduto = i.produto_id and p.acodempresa = o.acodempresa)\n"
        "where i.pedido_id = :pedido_id\n"
        "order by i.item_id"));
    query.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    std::vector<TItemRateio> itens;
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        TItemConclusao item;
        item.Qtde = query.Fields()[2].AsDouble();
        item.ValorUnit = query.Fields()[3].AsDouble();
        item.ServicoTerc = query.Fields()[5].AsTrimString();
        item.LPecaOriginal = query.Fields()[6].AsTrimString();
        item.TipoProduto = query.Fields()[8].AsTrimString();
        item.LegendaAliquota = query.Fields()[9].AsTrimString();
        TItemRateio lido;
        lido.ItemId = query.Fields()[0].AsInteger();
        lido.ProdutoId = query.Fields()[1].AsTrimString();
        // Column 7 is the product's own code, null when the left join has no match. The item stays
        // in the list so that Ratear can name its product in the refusal.
        lido.ProdutoExiste = !query.Fields()[7].IsNull();
        lido.Categoria = TCalculoConclusaoOS::CategoriaDoItem(item, codCliente_);
        // Left unrounded, because Ratear takes its proportions from it.
        lido.Bruto = static_cast<long double>(item.Qtde) * item.ValorUnit;
        lido.VrDesconto = VrDescontoConclusao(query.Fields()[4].AsDouble(), query.Fields()[10].AsTrimString());
        itens.push_back(lido);
    }
    query.Close();
    return itens;
}

// Works in three passes: it sums the gross of each category and finds its last valued item,
// computes the shares, then writes them through the transaction's data set. Categories whose flag
// is false are skipped in all three, so their items keep their discounts. For 10.00 over three
// items of 100.00 the first two get 3.33 each and the last gets 3.34.
void TConclusaoOS::Ratear(TIBTransaction& transaction, int pedidoId, const std::vector<TItemRateio>& itens,
                          const std::array<bool, kCategoriasOS>& ratear,
                          const std::array<double, kCategoriasOS>& valores) const
{
    std::array<long double, kCategoriasOS> base{};
    std::array<int, kCategoriasOS> ultimo{};
    // -1 marks a category without an item of value: nobody takes the remainder there and each
    // share is 0.
    ultimo.fill(-1);
    for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
        const TItemRateio& item = itens[i];
        const int c = static_cast<int>(item.Categoria);
        if (!ratear[c])
            continue;
        // Tested before this method writes anything, and only for categories that are being
        // spread.
        if (!item.ProdutoExiste)
            throw EValidationError(Format(QStringLiteral("Produto: %s não encontrado."), {item.ProdutoId}));
        base[c] += item.Bruto;
        // The remainder goes to the last item that has a value: an item worth nothing takes no share.
        if (item.Bruto > kToleranciaGravacao / 100)
            ultimo[c] = i;
    }

    // The shares, item by item, in the order read.
    std::vector<double> partes(itens.size(), 0);
    // What each category has handed out so far, needed to work out the remainder for its last
    // item.
    std::array<long double, kCategoriasOS> dado{};
    for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
        const int c = static_cast<int>(itens[i].Categoria);
        if (!ratear[c])
            continue;
        double parte = 0;
        // The last valued item takes what is left instead of its own proportion, which makes up
        // for the fractions cut from the others. With 6.66 of 10.00 already given it gets 3.34; a
        // lone item gets the full amount.
        if (i == ultimo[c])
            parte = static_cast<double>(RoundABNT(static_cast<long double>(valores[c]) - dado[c], 2));
        else if (base[c] > 0 && itens[i].Bruto > 0)
            parte = static_cast<double>(TruncTo(itens[i].Bruto * valores[c] / base[c], -2));
        partes[i] = parte;
        dado[c] += parte;
    }

    TPedidos_Items& modulo = TPedidos_Items::DaTransacao(
        transaction.DefaultDatabase() ? transaction.DefaultDatabase() : Connection().GetDatabase(), transaction);
    modulo.OpenPedido(pedidoId, QVariant());
    std::size_t i = 0;
    for (modulo.First(); !modulo.Eof(); modulo.Next()) {
        const int itemId = modulo.GetItem_ID();
        // This merges two lists that both have to rise by item id: i only moves forward, so a data
        // set in another order would leave items without their share. Items found in only one of
        // the lists are passed over.
        while (i < itens.size() && itens[i].ItemId < itemId)
            ++i;
        if (i >= itens.size() || itens[i].ItemId != itemId || !ratear[static_cast<int>(itens[i].Categoria)])
            continue;
        const double parte = partes[i];
        // Amount and percentage must both agree for the write to be skipped. An item without gross
        // value never meets the test, so it is written with 0 in both fields.
        if (std::fabs(parte - itens[i].VrDesconto) <= kToleranciaGravacao / 100 && itens[i].Bruto > 0
            && std::fabs(modulo.GetDesconto() - parte / static_cast<double>(itens[i].Bruto) * 100) <= kToleranciaGravacao)
            continue;  // already carries its share
        modulo.Edit();
        modulo.SetVr_Desconto(parte);
        // Derived from the rounded share, so the percentage describes the amount really stored:
        // 3.33 on a gross of 50.00 gives 6.66.
        modulo.SetDesconto(itens[i].Bruto > 0 ? static_cast<double>(parte / itens[i].Bruto * 100) : 0);
        modulo.Save();
    }
    modulo.Close();
}

// The one-category case of Ratear: only this category's flag is true, so the zeros in the other
// entries are never applied. It opens no guard of its own; the changes stay in the caller's
// transaction.
void TConclusaoOS::RatearDesconto(TIBTransaction& transaction, int pedidoId, TCategoriaOS categoria,
                                  double desconto) const
{
    std::array<bool, kCategoriasOS> ratear{};
    std::array<double, kCategoriasOS> valores{};
    ratear[static_cast<int>(categoria)] = true;
    valores[static_cast<int>(categoria)] = desconto;
    Ratear(transaction, pedidoId, LerItens(transaction, pedidoId), ratear, valores);
}

// Any exception on the way leaves the guard uncommitted, which undoes the steps before it, so no
// partial conclusion remains. New writes belong between the status tests and the commit, and must
// use this same transaction.
void TConclusaoOS::Gravar(const TDadosConclusao& dados) const
{
    TIBTransaction& transaction = *Connection().GetTransaction();
    TIBDatabase* database = Connection().GetDatabase();
    const int estacao = GetLocalConfig().GetEstacaoID();
    const QVariant usuario = GetCodUsuarioAtual();
    // A leaves the order open, so it can be saved again; P makes a later call stop at the last of
    // the status tests below.
    const QString status = dados.Concluir ? QStringLiteral("P") : QStringLiteral("A");

    TSaveGuard guard(transaction);
    // The order's row is taken first: a second station concluding, cancelling or saving it waits,
    // then reads the state this conclusion leaves and is refused.
    const QString naoLocalizado =
        QStringLiteral("Erro: Ordem de serviço/Orçamento não localizado(a) ou foi alterado por outro usuário");
    const QString atual = TBasePedidos::TravarPedido(transaction, dados.PedidoId, naoLocalizado);
    if (atual.isEmpty())
        throw EValidationError(naoLocalizado);
    TIBSQL query(database, &transaction);
    // The status comes from the locked row and not from the caller, whose copy may be out of date.
    // A is not among the refused states and goes on.
    if (atual == QLatin1String("Y"))
        throw EValidationError(QStringLiteral("Erro: A ordem de serviço está aguardando pagamento dos serviços"));
    if (atual == QLatin1String("B"))
        throw EValidationError(QStringLiteral("Erro: A ordem de serviço está baixada"));
    if (atual == QLatin1String("C"))
        throw EValidationError(QStringLiteral("Erro: A ordem de serviço está cancelada"));
    if (atual == QLatin1String("X"))
        throw EValidationError(QStringLiteral("Erro: A ordem de serviço está baixando no caixa"));
    if (atual == QLatin1String("P"))
        throw EValidationError(QStringLiteral("Erro: A ordem de serviço está aguardando pagamento"));

    // The stored installments are dropped here and written anew from dados further down, so an
    // empty list leaves the order with none.
    query.SetSQL(QStringLiteral("delete from pedidos_cheques where pedido_id = :pedido_id"));
    query.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(dados.PedidoId);
    query.ExecQuery();

    // The order's row in one write: its state and who concluded it, and the totals as the dialog
    // priced them (the stored discount of its items follows the items, as the roll prints it).
    const double geral = static_cast<double>(RoundABNT(static_cast<long double>(dados.ValorGeral) + dados.Adicional, 2));
    query.SetSQL(QStringLiteral(
        "update pedidos set\n"
        "  status = :status,\n"
        "  dataconclusao = :dataconclusao,\n"
        "  nvalor_ent = :nvalor_ent,\n"
        "  nvalordesc = :nvalordesc,\n"
        "  nvalordescit = :nvalordescit,\n"
        "  valorpedido = :valorpedido,\n"
        "  nvalorbruto = :valorbruto,\n"
        "  percentualdesconto = :percentualdesconto,\n"
        "  formapgto = :formapgto,\n"
        "  estacao_id = :estacao_id,\n"
        "  acodusuario = :acodusuario\n"
        "where id = :id"));
    query.ParamByName(QStringLiteral("status")).SetAsString(status);
    query.ParamByName(QStringLiteral("dataconclusao")).SetAsDateTime(dados.DataConclusao);
    query.ParamByName(QStringLiteral("nvalor_ent")).SetAsDouble(dados.Entrada);
    // General and additional discount are stored as one sum, apart from the items' discount in
    // nvalordescit. With 10.00 and 5.50 this is 15.50, and over subtotals of 200.00 the percentage
    // becomes 7.75.
    query.ParamByName(QStringLiteral("nvalordesc")).SetAsDouble(geral);
    query.ParamByName(QStringLiteral("nvalordescit")).SetAsDouble(dados.SomaDesc);
    query.ParamByName(QStringLiteral("valorpedido")).SetAsDouble(dados.TotalGeral);
    query.ParamByName(QStringLiteral("valorbruto")).SetAsDouble(dados.SomaBruto);
    // Nothing left to discount from: the percentage is 0 rather than a division by zero.
    query.ParamByName(QStringLiteral("percentualdesconto"))
        .SetAsDouble(dados.SomaSubTotais > kToleranciaGravacao ? geral / dados.SomaSubTotais * 100 : 0);
    query.ParamByName(QStringLiteral("formapgto")).SetAsString(dados.FormaPgto);
    query.ParamByName(QStringLiteral("estacao_id")).SetAsInteger(estacao);
    query.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(usuario);
    query.ParamByName(QStringLiteral("id")).SetAsInteger(dados.PedidoId);
    query.ExecQuery();

    // A category is spread again whenever its box differs from what its items carry: a discount
    // cleared by a general discount or another payment form reaches the items too.
    const std::vector<TItemRateio> itens = LerItens(transaction, dados.PedidoId);
    std::array<long double, kCategoriasOS> carregado{};
    for (const TItemRateio& item : itens)
        carregado[static_cast<int>(item.Categoria)] += item.VrDesconto;
    std::array<bool, kCategoriasOS> ratear{};
    bool algum = false;
    for (int c = 0; c < kCategoriasOS; ++c) {
        // A box of 0 over items carrying 12.00 differs, so the spread runs with 0 and clears them;
        // equal sums leave the items untouched.
        ratear[c] = std::fabs(static_cast<double>(dados.DescontoCategoria[c] - carregado[c])) > kToleranciaGravacao;
        algum = algum || ratear[c];
    }
    if (algum)
        Ratear(transaction, dados.PedidoId, itens, ratear, dados.DescontoCategoria);

    query.SetSQL(QStringLiteral(
        "insert into pedidos_cheques (id, pedido_id, acodempresa, data, valor, gerado_contasreceb) "
        "values (gen_id(pedidos_cheques_idgen,1), :pedido_id, :acodempresa, :data, :valor, 'F')"));
    for (const TParcelaOS& parcela : dados.Parcelas) {
        query.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(dados.PedidoId);
        query.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        // Only the day matters for an installment, so it is written as the start of that day; the
        // dialog reads it back as a plain date.
        query.ParamByName(QStringLiteral("data")).SetAsDateTime(parcela.Data.startOfDay());
        query.ParamByName(QStringLiteral("valor")).SetAsDouble(parcela.Valor);
        query.ExecQuery();
    }

    // Logged only when a supervisor's name came along. The entry is handed the same transaction as
    // the conclusion, and its text is cut to 200 characters.
    if (!dados.SupervisorAdicional.isEmpty())
        WriteLogSysTrans(Format(QStringLiteral("Autorização de desconto adicional na OS: %s R$: %8.2f"),
                                {dados.NumeroTexto, dados.Adicional})
                             .left(200),
                         3, &transaction);

    // The shop's stock strategy, as the products module makes it, without a products data set: the
    // reservations are brought to the items, refused when stock is short unless the shop sells
    // without stock.
    const IEstoquePtr estoque = TEstoqueFactory::CreateEstoque(database, &transaction, true, true,
                                                               Config().GetPermiteEmissaoRomaneio());
    // A refusal at this point also undoes the status, discounts and installments written above.
    estoque->AcertarReservasDoPedido(GetCodEmpresaAtualText(), dados.PedidoId, !Config().GetVenderSemEstoque());

    TBasePedidos::AddHistorico(true, QStringLiteral(" "), dados.PedidoId, QStringLiteral("ORDEM DE SERVIÇO CONCLUÍDA"),
                               status, -1, &transaction);
    guard.Commit();
}

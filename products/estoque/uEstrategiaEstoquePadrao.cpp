/*
 * Keeps three records of a product's stock in step: the balance per sector in produtos_estoque,
 * the totals in produtos and the movements in movestoq. Quantities travel signed, negative for
 * goods going out, and a movement is written after the balances it explains. Entries land in
 * blocked stock until DisponibilizarEstoque releases them, while sales, transfers and adjustments
 * work on available or reserved stock. Subclasses change how a sector's change reaches the totals
 * by overriding the _Atualizar methods. Later steps can throw after earlier ones have written, so
 * an operation belongs in one transaction.
 */
#include "products/estoque/uEstrategiaEstoquePadrao.h"

#include <cmath>
#include <vector>

#include "core/criteria/Restricoes.h"
#include "core/logger/Logger.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "shell/eventlog/uEventos.h"

namespace {

constexpr quint8 kEventoAlteracao = 4;

void SetChave(TIBSQL& statement, const QString& produto, const QString& empresa)
{
    statement.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    statement.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
}

// A SQL sum over no rows yields null, as does a lookup without a row; both count as zero stock.
double AsDouble(const QVariant& value)
{
    return VarIsClear(value) ? 0.0 : value.toDouble();
}

}  // namespace

// Default link between a sector and the product's totals: the sector is ignored and the same
// quantity goes to the product. Subclasses override it to skip the totals or to update a further
// sector as well.
void TEstrategiaEstoquePadrao::_AtualizarProduto(const QString& produto, const QString& empresa, double quant, int,
                                                 int tipo)
{
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, tipo, false);
}

// The reserved counterpart of _AtualizarProduto. Sector and order are ignored here but still
// passed, because an override may need them.
void TEstrategiaEstoquePadrao::_AtualizarReservaProduto(const QString& produto, const QString& empresa, double quant,
                                                        int, int)
{
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, kEstoqueReservado, false);
}

// Takes a signed change: -5 lowers the available stock by 5 and 5 raises it. The caller's choice
// about checking the balance applies to the sector row only; the product's totals follow without a
// check.
void TEstrategiaEstoquePadrao::BaixarDisponivel(const QString& produto, const QString& empresa, double quant,
                                                int setor, bool verificarSaldo)
{
    TRastreioMetodo rastreio([&] { return Format(QStringLiteral("TEstrategiaEstoquePadrao.BaixarDisponivel('%s', '%s', %g, %d, %s)"),
                                    {produto, empresa, quant, setor, BoolToStr(verificarSaldo, true)}); });
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, setor, kEstoqueAtual, verificarSaldo);
    _AtualizarProduto(produto, empresa, quant, setor, kEstoqueAtual);
}

// Lowers what an order holds reserved for the product. The result is not compared with zero, so
// the caller must not consume more than was reserved.
void TEstrategiaEstoquePadrao::BaixarReservaDoPedido(const QString& produto, const QString& empresa, double quant,
                                                    int pedidoId)
{
    GetLogger()->Debug(QStringLiteral("Eliminando a reserva do produto..."));
    TIBSQL& update = Statement(QStringLiteral(
        "update estoq_reserv set\n quant = quant - :quant\n"
        "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (pedido_id = :pedido_id)"));
    // Callers pass outgoing quantities as negatives, while the statement subtracts. Without the
    // absolute value, consuming -5 would raise the reservation by 5.
    update.ParamByName(QStringLiteral("quant")).SetAsDouble(std::fabs(quant));
    SetChave(update, produto, empresa);
    update.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    // No row means the order has no reservation for this product. The sector's reserved balance
    // has already been lowered when BaixarReservado gets here, so the exception must lead to a
    // rollback.
    if (Executar(update, produto) == 0)
        throw EOperationError(
            QStringLiteral("Não foi possível baixar os reservados porque o registro não foi encontrado"));
    GetLogger()->Debug(QStringLiteral("Reserva eliminada com sucesso"));
}

// Changes reserved stock in three places: the sector, the order's reservation and the product's
// totals. Available stock is not touched in this class.
void TEstrategiaEstoquePadrao::BaixarReservado(const QString& produto, const QString& empresa, double quant,
                                               int setor, int pedidoId)
{
    TRastreioMetodo rastreio([&] { return Format(QStringLiteral("TEstrategiaEstoquePadrao.BaixarReservado('%s', '%s', %g, %d, %d)"),
                                    {produto, empresa, quant, setor, pedidoId}); });
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, setor, kEstoqueReservado, false);
    // Transfers between sectors pass 0 as the order, which leaves the reservations of orders
    // alone.
    if (pedidoId > 0)
        BaixarReservaDoPedido(produto, empresa, quant, pedidoId);
    _AtualizarReservaProduto(produto, empresa, quant, setor, pedidoId);
}

// Common path for sales and transfers. The sign of quant gives the direction and daReserva picks
// the balance: -3 with daReserva false takes 3 from available stock and writes an "S" of -3.
// verificarSaldo has no effect when the goods come from the reservation.
void TEstrategiaEstoquePadrao::MovimentarEstoque(const QString& produto, const QString& empresa,
                                                 const QDateTime& data, double quant, int setor, bool verificarSaldo,
                                                 const QVariant& cliente, const QVariant& numNota,
                                                 const QVariant& fornecedor, const QVariant& devolucao,
                                                 const QString& observacao, int usuario, bool daReserva, int pedidoId)
{
    if (daReserva)
        BaixarReservado(produto, empresa, quant, setor, pedidoId);
    else
        BaixarDisponivel(produto, empresa, quant, setor, verificarSaldo);
    // The type follows from the sign, and a quantity within the tolerance of zero is recorded as
    // "S".
    _InsereMovEstoque(produto, empresa, setor, data, quant > kToleranciaEstoque ? QStringLiteral("E") : QStringLiteral("S"),
                      quant, cliente, numNota, fornecedor, devolucao, observacao, usuario, false);
}

// quant is the difference to apply, not the balance wanted: to go from 10 to 8, pass -2. The
// balance check is on, and the movement carries no customer, invoice or supplier.
void TEstrategiaEstoquePadrao::AjustarEstoque(const QString& produto, const QString& empresa, const QDateTime& data,
                                              double quant, int setor, const QString& observacao, int usuario)
{
    BaixarDisponivel(produto, empresa, quant, setor, true);
    _InsereMovEstoque(produto, empresa, setor, data, quant > kToleranciaEstoque ? QStringLiteral("E") : QStringLiteral("S"),
                      quant, VarNull(), VarNull(), VarNull(), VarNull(), observacao, usuario, true);
}

// Received goods go to blocked stock and cannot be sold until DisponibilizarEstoque moves them.
// The product's totals are written directly, not through _AtualizarProduto, so a subclass that
// empties that method still has its blocked total changed here.
void TEstrategiaEstoquePadrao::LancarEntrada(const QString& produto, const QString& empresa, int setor,
                                             const QDateTime& data, double quant, const QVariant& numNota,
                                             const QVariant& fornecedor, const QString& observacao, int usuario)
{
    // A negative quantity would be an exit recorded as "E". Values just below zero pass, as
    // rounding residue from floating point.
    if (quant < -kToleranciaEstoque)
        throw EArgumentoInvalido(QStringLiteral("Quantidade inválida"));
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, setor, kEstoqueBloqueado, false);
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, kEstoqueBloqueado, false);
    _InsereMovEstoque(produto, empresa, setor, data, QStringLiteral("E"), quant, VarNull(), numNota, fornecedor,
                      VarNull(), observacao, usuario, false);
}

// Takes goods out of blocked stock, the counterpart of LancarEntrada, and without a balance check.
// quant comes in positive, since the direction is already given by the method.
void TEstrategiaEstoquePadrao::LancarSaida(const QString& produto, const QString& empresa, int setor,
                                           const QDateTime& data, double quant, const QVariant& numNota,
                                           const QVariant& fornecedor, const QString& observacao, int usuario)
{
    if (quant < -kToleranciaEstoque)
        throw EArgumentoInvalido(QStringLiteral("Quantidade inválida"));
    // Balances and movement use the same negative value: 4 going out is stored as -4. Readers of
    // movestoq rely on this sign when they sum the exits.
    const double delta = -quant;
    _BaixaEstoqueProdutosEstoque(produto, empresa, delta, setor, kEstoqueBloqueado, false);
    _BaixaEstoqueProdutosEstoque(produto, empresa, delta, kEstoqueBloqueado, false);
    _InsereMovEstoque(produto, empresa, setor, data, QStringLiteral("S"), delta, VarNull(), numNota, fornecedor,
                      VarNull(), observacao, usuario, false);
}

// Moves a quantity from blocked to available, so the overall stock stays the same: with 10 blocked
// and 2 available, releasing 4 leaves 6 and 6. No movement is written, because the goods were
// already recorded on entry.
void TEstrategiaEstoquePadrao::DisponibilizarEstoque(const QString& produto, const QString& empresa, double quant,
                                                     int setor)
{
    // The blocked balance is tested in the update itself, so there is no gap between checking and
    // changing it.
    TIBSQL& setorUpdate = Statement(QStringLiteral(
        "/* TEstrategiaEstoquePadrao.DisponibilizarEstoque() */\n"
        "update produtos_estoque set\n nestoqbloq = nestoqbloq - :quant, nestoqatual = nestoqatual + :quant\n"
        "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (setor_id = :setor_id)\n"
        " and (nestoqbloq >= :quant)"));
    setorUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    SetChave(setorUpdate, produto, empresa);
    setorUpdate.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    // Zero rows can mean a missing row or too little blocked stock. The statement cannot tell
    // which, so the message names both.
    if (Executar(setorUpdate, produto) == 0)
        throw EOperationError(Format(
            QStringLiteral("Não foi possível disponibilizar a quantidade solicitada do produto %s no setor %d porque não "
                           "há quantidade suficiente no estoque \"Ag. marcação de preços\" ou o registro não foi "
                           "encontrado"),
            {produto, setor}));
    // Same condition on the product's totals. If the sector passed and this fails, the totals no
    // longer match the sum of the sectors, which is why the message points to synchronising.
    TIBSQL& produtoUpdate = Statement(QStringLiteral(
        "/* TEstrategiaEstoquePadrao.DisponibilizarEstoque() */\n"
        "update produtos set\n nestoqbloq = nestoqbloq - :quant, nestoqatual = nestoqatual + :quant\n"
        "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto)\n"
        " and (nestoqbloq >= :quant)"));
    produtoUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    SetChave(produtoUpdate, produto, empresa);
    if (Executar(produtoUpdate, produto) == 0)
        throw EOperationError(Format(
            QStringLiteral("Não foi possível disponibilizar a quantidade solicitada do produto %s porque não há "
                           "quantidade suficiente no estoque \"Ag. marcação de preços\" ou o registro não foi "
                           "encontrado. Tente sincronizar os estoques usando a ferramenta especial pra isso no menu "
                           "Ferramentas"),
            {produto}));
}

// A stock counts as initialised once it has a movement of type "I", whatever its quantity. A null
// sector asks whether this holds for any sector of the product.
bool TEstrategiaEstoquePadrao::IsEstoqueInicializado(const QString& produto, const QString& empresa,
                                                     const QVariant& setor)
{
    QString sql = QStringLiteral("select count(*) from movestoq where acodproduto = :acodproduto and "
                                 "acodempresa = :acodempresa and atipomov = 'I'");
    if (!VarIsClear(setor))
        sql += QStringLiteral(" and setor_id = :setor_id");
    TIBSQL& query = Statement(sql);
    SetChave(query, produto, empresa);
    // Must mirror the condition that added the filter: the parameter exists in the statement only
    // when a sector was given.
    if (!VarIsClear(setor))
        query.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor.toInt());
    return AsDouble(Scalar(query, produto)) > 0;
}

// Opens a new period for a sector: available and initial stock are set to quant, not added to, and
// reserved and blocked stock are cleared. It may run again for the same sector; the newest "I"
// movement then becomes the starting point for the methods that compute balances.
void TEstrategiaEstoquePadrao::_InicializeEstoque(const QString& produto, const QString& empresa, double quant,
                                                  const QDateTime& data, int setor, int usuario)
{
    if (quant < -kToleranciaEstoque)
        throw EArgumentoInvalido(QStringLiteral("Não pode inicializar o estoque com quantidade negativa"));
    TIBSQL& setorUpdate = Statement(QStringLiteral(
        "/* TEstrategiaEstoquePadrao._InicializeEstoque() */\n"
        "update produtos_estoque set\n nestoqatual = :quant, nestoqinicial = :quant, dencerramento = :dencerramento,\n"
        " nestoqreserv = 0, nestoqbloq = 0\n"
        "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (setor_id = :setor_id)"));
    setorUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    setorUpdate.ParamByName(QStringLiteral("dencerramento")).SetAsDate(data.date());
    SetChave(setorUpdate, produto, empresa);
    setorUpdate.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    // A sector without its stock row did not change: no totals and no movement for it.
    if (Executar(setorUpdate, produto) == 0)
        throw EOperationError(Format(QStringLiteral("Não foi possível atualizar o estoque do produto %s. "
                                                    "Produto não encontrado no setor %d ou quantidade insuficiente"),
                                     {produto, setor}));
    // Once some sector has an "I" movement, writing quant straight to the product would wipe out
    // the other sectors. If sector 1 holds 10 and sector 4 now opens with 5, summing the sectors
    // gives 15. The call is virtual, so a subclass decides which sectors count.
    if (IsEstoqueInicializado(produto, empresa, VarNull())) {
        SincronizarEstoqueProduto(produto, empresa);
    } else {
        // First initialisation of the product: with no earlier period to preserve, its totals
        // simply become this quantity.
        TIBSQL& produtoUpdate = Statement(QStringLiteral(
            "/* TEstrategiaEstoquePadrao._InicializeEstoque() */\n"
            "update produtos set\n nestoqatual = :quant, nestoqinicial = :quant, nestoqreserv = 0, nestoqbloq = 0\n"
            "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto)"));
        produtoUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
        SetChave(produtoUpdate, produto, empresa);
        Executar(produtoUpdate, produto);
    }
    // Has to stay last. Written earlier, this movement would make the check above find the product
    // already initialised, and the first initialisation would never take its own branch.
    _InsereMovEstoque(produto, empresa, setor, data, QStringLiteral("I"), quant, VarNull(), VarNull(), VarNull(),
                      VarNull(), QStringLiteral("Estoque Inicial"), usuario, false);
}

void TEstrategiaEstoquePadrao::VerificarProdutoExiste(const QString& produto, const QString& empresa)
{
    TIBSQL& query = Statement(QStringLiteral(
        "select count(*) from produtos where acodproduto = :acodproduto and acodempresa = :acodempresa"));
    SetChave(query, produto, empresa);
    if (AsDouble(Scalar(query, produto)) <= 0)
        throw ERecNotFoundError(QStringLiteral("Produto não localizado"));
}

// Corrects the opening balance after the fact by applying the difference wherever the old value
// had an effect. Changing 10 to 12 adds 2 to the initial movement, to the available and initial
// stock of sector and product, and to later inventories: 7 available become 9.
void TEstrategiaEstoquePadrao::AlterarSaldoInicial(const QString& produto, const QString& empresa, double novoSaldo,
                                                   bool verificarProduto, int setor)
{
    if (novoSaldo < -kToleranciaEstoque)
        throw EArgumentoInvalido(Format(QStringLiteral("Não é possível alterar o saldo inicial do produto \"%s\". "
                                                       "Saldo inicial inválido: %f"),
                                        {produto, novoSaldo}));
    if (verificarProduto)
        VerificarProdutoExiste(produto, empresa);

    // The latest initial movement opens the current period: only it takes the change.
    TIBSQL& inicial = Statement(QStringLiteral(
        "select first 1 icontador, dimplantacao, nqtdemov\nfrom movestoq\n"
        "where acodproduto = :acodproduto and acodempresa = :acodempresa and atipomov = 'I' and setor_id = :setor_id\n"
        "order by icontador desc"));
    SetChave(inicial, produto, empresa);
    inicial.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    Executar(inicial, produto);
    // Without an initial movement there is nothing to correct; the sector has to be initialised
    // first.
    if (inicial.Eof()) {
        inicial.Close();
        const QString texto = Format(QStringLiteral("O estoque do produto \"%s\" ainda não foi inicializado"), {produto});
        GetLogger()->Debug(texto);
        throw EOperacaoInvalida(texto);
    }
    // The fields are read before Close, while the cursor still stands on the row.
    const int contador = inicial.Fields()[0].AsInteger();
    const QDateTime dataInicial = inicial.Fields()[1].AsDateTime();
    const double saldoAnterior = inicial.Fields()[2].IsNull() ? 0.0 : inicial.Fields()[2].AsDouble();
    inicial.Close();
    // An unchanged balance ends here, leaving no writes and no event in the log.
    if (std::fabs(novoSaldo - saldoAnterior) <= kToleranciaEstoque)
        return;

    const double delta = novoSaldo - saldoAnterior;
    // icontador pins the update to the movement just read, so initial movements of earlier periods
    // keep their quantities.
    TIBSQL& movimento = Statement(QStringLiteral("update movestoq set\n  nqtdemov = nqtdemov + :quant\n"
                                                 "where icontador = :icontador"));
    movimento.ParamByName(QStringLiteral("quant")).SetAsDouble(delta);
    movimento.ParamByName(QStringLiteral("icontador")).SetAsInteger(contador);
    Executar(movimento, produto);

    // The balance check is off, so a lower opening balance is applied even when part of the goods
    // has already left.
    BaixarDisponivel(produto, empresa, delta, setor, false);
    _BaixaEstoqueProdutosEstoque(produto, empresa, delta, setor, kEstoqueInicial, false);
    _BaixaEstoqueProdutosEstoque(produto, empresa, delta, kEstoqueInicial, false);

    // Inventories dated after the initial movement were taken with the old opening balance in
    // them, so each is shifted by the same difference. Those on or before that moment stay as they
    // are.
    TIBSQL& inventarios = Statement(QStringLiteral(
        "select * from inventarios where data > :data and acodempresa = :acodempresa"));
    inventarios.ParamByName(QStringLiteral("data")).SetAsDateTime(dataInicial);
    inventarios.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    std::vector<int> ids;
    // The ids are gathered and the cursor closed before the updates begin, so no update runs while
    // the result is still being read.
    for (Executar(inventarios, produto); !inventarios.Eof(); inventarios.Next())
        ids.push_back(inventarios.FieldByName(QStringLiteral("id")).AsInteger());
    inventarios.Close();
    for (int id : ids) {
        TIBSQL& item = Statement(QStringLiteral("update inventarios_items set\n  quant = quant + :quant\n"
                                                "where acodproduto = :acodproduto and inventario_id = :inventario_id"));
        item.ParamByName(QStringLiteral("quant")).SetAsDouble(delta);
        item.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
        item.ParamByName(QStringLiteral("inventario_id")).SetAsInteger(id);
        // The row count is ignored because an inventory need not contain the product.
        Executar(item, produto);
    }

    TSysEventLogger(Database(), Transaction())
        .LogCurrentUser(kEventoAlteracao, Format(QStringLiteral("Saldo inicial do produto %s alterado de %.4g para %.4g"),
                                                 {produto, saldoAnterior, novoSaldo}));
}

// Reaches a wanted available balance by working back to the opening balance that would produce it,
// then handing over to AlterarSaldoInicial. That method applies only a difference, so the target
// is met exactly when the present balance agrees with the movements.
void TEstrategiaEstoquePadrao::AlterarEstoqueAtual(const QString& produto, const QString& empresa, double estoque,
                                                   int setor)
{
    if (estoque < -kToleranciaEstoque)
        throw EArgumentoInvalido(Format(QStringLiteral("Não é possível alterar o saldo inicial do produto \"%s\". "
                                                       "Estoque atual inválido: %f"),
                                        {produto, estoque}));
    VerificarProdutoExiste(produto, empresa);
    const double bloqueado = GetEstoqueSetor(produto, empresa, setor, kEstoqueBloqueado);
    // Entries into blocked stock are already recorded as "E" movements but are not yet available.
    // Counting them as available would give a wrong opening balance.
    if (std::fabs(bloqueado) > 0.001)
        throw EValidationError(QStringLiteral("Erro: Não é possível realizar operação quando há estoque bloqueado para "
                                              "o produto. Verifique e tente novamente"));
    // Sums the current period only, that is, movements numbered after the sector's last "I". Exits
    // are stored negative and are turned round here, so -3 counts as 3. An aggregate without
    // grouping returns one row even when nothing matches, so no end-of-data test is needed.
    TIBSQL& somas = Statement(QStringLiteral(
        "select\n"
        " coalesce(sum(case when m.atipomov = 'E' then m.nqtdemov else 0 end), 0) entradas,\n"
        " coalesce(sum(case when m.atipomov = 'S' then -m.nqtdemov else 0 end), 0) saidas\n"
        "from movestoq m\n"
        "where m.acodproduto = :acodproduto and m.acodempresa = :acodempresa and m.setor_id = :setor_id\n"
        " and m.nqtdemov <> 0\n"
        " and m.icontador > coalesce((select max(i.icontador) from movestoq i where i.acodproduto = :acodproduto\n"
        "   and i.acodempresa = :acodempresa and i.setor_id = :setor_id and i.atipomov = 'I'), 0)"));
    SetChave(somas, produto, empresa);
    somas.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    Executar(somas, produto);
    const double entradas = somas.Fields()[0].AsDouble();
    const double saidas = somas.Fields()[1].AsDouble();
    somas.Close();
    // Solves opening + entries - exits = target. For a target of 20 with 8 in and 3 out, the
    // opening is 15. A target of 2 would give -3, which AlterarSaldoInicial refuses.
    AlterarSaldoInicial(produto, empresa, estoque + saidas - entradas, true, setor);
}

// Takes an order's goods out of available stock in the default sector, with one movement per
// product. GetSetorPadrao is virtual, so a subclass can direct the sale to another sector.
void TEstrategiaEstoquePadrao::BaixarEstoquePeloPedido(int pedidoId, bool verificarSaldo, int usuario)
{
    TIBSQL& pedido = Statement(QStringLiteral("select p.numero, p.acodempresa from pedidos p where p.id = :pedido_id"));
    pedido.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    Executar(pedido, QString());
    if (pedido.Eof()) {
        pedido.Close();
        throw ERecNotFoundError(QStringLiteral("Pedido"), QString::number(pedidoId));
    }
    const int numero = pedido.Fields()[0].AsInteger();
    const QString empresa = pedido.Fields()[1].AsTrimString();
    pedido.Close();

    // The product of the order's own company: a code kept by two companies counts once.
    TIBSQL& itens = Statement(QStringLiteral(
        "/* TEstrategiaEstoquePadrao.BaixarEstoquePeloPedido() */\n"
        "select i.produto_id acodproduto, sum(i.qtde) soma\n"
        "from itemspedido i\n"
        "inner join produtos p on (i.produto_id = p.acodproduto and p.acodempresa = :acodempresa)\n"
        "where i.pedido_id = :pedido_id\n"
        " and coalesce(p.tipoproduto, '') not in ('2', '3')\n"
        "group by i.produto_id"));
    itens.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    itens.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    std::vector<std::pair<QString, double>> produtos;
    // The list is copied out first so that the query is closed before MovimentarEstoque starts
    // issuing its own statements.
    for (Executar(itens, QString()); !itens.Eof(); itens.Next())
        produtos.emplace_back(itens.Fields()[0].AsTrimString(), itens.Fields()[1].AsDouble());
    itens.Close();

    // The number is padded to six digits: order 123 appears as 000123.
    const QString observacao = QStringLiteral("FINAL. OF. PED. Nº ") + FormatFloat(QStringLiteral("000000"), numero);
    // One timestamp is shared by the whole order, so its movements carry the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    // The sum is negated because goods leave. With daReserva false, reservations stay untouched.
    for (const auto& [produto, soma] : produtos)
        MovimentarEstoque(produto, empresa, agora, -soma, GetSetorPadrao(), verificarSaldo, VarNull(), VarNull(),
                          VarNull(), VarNull(), observacao, usuario, false, pedidoId);
}

// A transfer is an exit and an entry of the same size, which cancel out in the product's totals.
// With daReserva true both sides work on reserved stock, so the goods stay reserved after the
// move. quant is expected to be positive; a negative one would reverse the direction.
void TEstrategiaEstoquePadrao::TransferirEntreSetores(const QString& produto, const QString& empresa, int origem,
                                                      int destino, double quant, int usuario,
                                                      const QString& observacao, bool daReserva)
{
    // Both sectors are checked before anything moves, so a destination that was never initialised
    // cannot leave the transfer half done.
    for (int setor : {origem, destino})
        if (!IsEstoqueInicializado(produto, empresa, setor))
            throw EValidationError(Format(QStringLiteral("Estoque %d não inicializado"), {setor}));
    const QDateTime agora = QDateTime::currentDateTime();
    // The balance check is off, and order 0 keeps BaixarReservado away from the orders'
    // reservations.
    MovimentarEstoque(produto, empresa, agora, -quant, origem, false, VarNull(), VarNull(), VarNull(), VarNull(),
                      observacao, usuario, daReserva, 0);
    MovimentarEstoque(produto, empresa, agora, quant, destino, false, VarNull(), VarNull(), VarNull(), VarNull(),
                      observacao, usuario, daReserva, 0);
}

// Reads one balance column for one sector, a list of sectors or, with null, the sum over the
// product's sectors. A sector without a row reads as 0, so the result does not tell an empty
// sector from a missing one.
double TEstrategiaEstoquePadrao::GetEstoqueSetor(const QString& produto, const QString& empresa,
                                                 const QVariant& setor, int tipo)
{
    // A column name cannot be a bound parameter, so it is placed in the SQL text.
    const QString campo = GetCampoEstoque(tipo);
    QString sql = QStringLiteral("/* TEstrategiaEstoquePadrao.GetEstoqueSetor() */\n");
    const bool lista = setor.typeId() == QMetaType::QVariantList || setor.typeId() == QMetaType::QStringList;
    if (lista)
        sql += QStringLiteral("select sum(%1) from produtos_estoque\nwhere (acodempresa = :acodempresa) and "
                              "(acodproduto = :acodproduto) and %2")
                   .arg(campo, Restricoes().In(QStringLiteral("setor_id"), setor)->ToSQL());
    else if (VarIsClear(setor))
        sql += QStringLiteral("select sum(%1) from produtos_estoque\nwhere (acodempresa = :acodempresa) and "
                              "(acodproduto = :acodproduto)").arg(campo);
    else
        sql += QStringLiteral("select %1 from produtos_estoque\nwhere (acodempresa = :acodempresa) and "
                              "(acodproduto = :acodproduto) and (setor_id = :setor_id)").arg(campo);
    TIBSQL& query = Statement(sql);
    SetChave(query, produto, empresa);
    // Only the single-sector form contains :setor_id; a list is already written into the text.
    if (!lista && !VarIsClear(setor))
        query.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor.toInt());
    return AsDouble(Scalar(query, produto));
}

double TEstrategiaEstoquePadrao::GetEstoqueDisponivel(const QString& produto, const QString& empresa)
{
    // Sector 1 alone is what can be sold; stock in other sectors is not counted.
    return GetEstoqueSetor(produto, empresa, 1, kEstoqueAtual);
}

double TEstrategiaEstoquePadrao::GetEstoqueReservado(const QString& produto, const QString& empresa)
{
    return GetEstoqueSetor(produto, empresa, 1, kEstoqueReservado);
}

// Rebuilds a sector's balance at the end of a day from the movements instead of the stored
// balance. It starts at the latest initial movement and applies what was booked after it up to
// that day: 10 initial, 5 in and 3 out give 12.
double TEstrategiaEstoquePadrao::GetEstoqueDoDiaNoSetor(const QString& produto, const QString& empresa,
                                                        const QVariant& setor, const QDate& data)
{
    const int setorId = setor.toInt();
    TIBSQL& contador = Statement(QStringLiteral(
        "/* TBaseProdutos.GetEstoqueDoDiaNoSetor() CONTADOR INICIAL */\n"
        "select max(icontador) from movestoq\n"
        "where acodempresa = :acodempresa and acodproduto = :acodproduto and setor_id = :setor_id and atipomov = 'I'"));
    SetChave(contador, produto, empresa);
    contador.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setorId);
    const QVariant contadorInicial = Scalar(contador, produto);
    // With no initial movement the number becomes 0: the quantity lookup then finds nothing and
    // the sums run over the sector's whole history.
    const int inicial = VarIsClear(contadorInicial) ? 0 : contadorInicial.toInt();

    TIBSQL& quantidade = Statement(QStringLiteral(
        "/* TBaseProdutos.GetEstoqueDoDiaNoSetor() QTDE INICIAL */\n"
        "select nqtdemov from movestoq where icontador = :icontador and setor_id = :setor_id"));
    quantidade.ParamByName(QStringLiteral("icontador")).SetAsInteger(inicial);
    quantidade.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setorId);
    const double quantInicial = AsDouble(Scalar(quantidade, produto));

    // The limit is the last millisecond of the day, so movements made during that day are included
    // by the <= comparison.
    const QDateTime fimDoDia(data, QTime(23, 59, 59, 999));
    // Entries and exits share the same key and limits; only the SQL differs, and it must contain
    // the parameters bound here.
    auto soma = [&](const QString& sql) {
        TIBSQL& query = Statement(sql);
        SetChave(query, produto, empresa);
        query.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setorId);
        query.ParamByName(QStringLiteral("icontador")).SetAsInteger(inicial);
        query.ParamByName(QStringLiteral("fim")).SetAsDateTime(fimDoDia);
        return AsDouble(Scalar(query, produto));
    };
    const double entradas = soma(QStringLiteral(
        "/* TBaseProdutos.GetEstoqueDoDiaNoSetor() QTDE ENTRADA */\n"
        "select sum(nqtdemov) from movestoq\n"
        "where acodempresa = :acodempresa and acodproduto = :acodproduto and setor_id = :setor_id\n"
        " and atipomov = 'E' and icontador > :icontador and dimplantacao <= :fim"));
    // Exits sum to a negative number, so the sign is dropped here and the subtraction below takes
    // them off once. The >= differs from the > used for entries without effect, since the row with
    // that number is of type "I".
    const double saidas = std::fabs(soma(QStringLiteral(
        "/* TBaseProdutos.GetEstoqueDoDiaNoSetor() QTDE SAIDA */\n"
        "select sum(nqtdemov) from movestoq\n"
        "where acodempresa = :acodempresa and acodproduto = :acodproduto and setor_id = :setor_id\n"
        " and atipomov = 'S' and icontador >= :icontador and dimplantacao <= :fim")));
    return quantInicial + entradas - saidas;
}

// Overwrites the product's four totals with sums over its sectors. condicaoSetor is raw SQL
// appended to the conditions, so it is either empty or starts with " and ".
void TEstrategiaEstoquePadrao::SincronizarProduto(const QString& produto, const QString& empresa,
                                                  const QString& comentario, const QString& condicaoSetor)
{
    // With no matching sector rows the grouped query is empty, nothing matches, and the product
    // keeps its old totals instead of dropping to zero. The merge has no insert branch, so it
    // cannot create a product.
    TIBSQL& merge = Statement(comentario + QStringLiteral(
        "\nmerge into produtos p\n"
        "using (select acodempresa, acodproduto, sum(nestoqinicial) nestoqinicial, sum(nestoqatual) nestoqatual,\n"
        "              sum(nestoqreserv) nestoqreserv, sum(nestoqbloq) nestoqbloq\n"
        "       from produtos_estoque\n"
        "       where acodproduto = :acodproduto and acodempresa = :acodempresa%1\n"
        "       group by acodempresa, acodproduto) e\n"
        "on (p.acodproduto = e.acodproduto and p.acodempresa = e.acodempresa)\n"
        "when matched then update set nestoqinicial = e.nestoqinicial, nestoqatual = e.nestoqatual,\n"
        " nestoqreserv = e.nestoqreserv, nestoqbloq = e.nestoqbloq").arg(condicaoSetor));
    SetChave(merge, produto, empresa);
    Executar(merge, produto);
}

void TEstrategiaEstoquePadrao::SincronizarEstoqueProduto(const QString& produto, const QString& empresa)
{
    // The empty condition lets every sector of the product into the sums.
    SincronizarProduto(produto, empresa, QStringLiteral("/* TEstrategiaEstoquePadrao.SincronizarEstoqueProduto() */"),
                       QString());
}

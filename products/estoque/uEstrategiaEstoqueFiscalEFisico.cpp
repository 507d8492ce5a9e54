/*
 * Carries stock changes in a physical sector over to the row 1000 above it. Entries, exits and
 * initial balances run the base method first and then repeat the change on the mirror, so a
 * refused argument throws before the mirror is touched. Ordinary movements differ: the base
 * MovimentarEstoque already reaches the mirror's balance through the _AtualizarProduto and
 * BaixarReservado overrides, and the override here adds only the mirror's movement. One operation
 * spans several statements, so they must share a transaction to stay in step.
 */
#include "products/estoque/uEstrategiaEstoqueFiscalEFisico.h"

#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

// Serves both as the distance to the mirror (sector 1 maps to 1001) and as the border between
// physical and fiscal sectors.
constexpr int kEspelho = 1000;

}  // namespace

// Decides which sectors get a second movement on their mirror: 1 and 4 do, while 2, 3 and 1001 do
// not.
bool TEstrategiaEstoqueFiscalEFisico::IsSetorFisicoComum(int setor)
{
    return setor < kEspelho && setor % kEspelho != 2 && setor % kEspelho != 3;
}

// Runs from the base BaixarDisponivel after the sector's own row has changed. With sector 1 and
// quant -5, row 1001 and then the product's totals each lose 5; with sector 1001 only the totals
// remain to be changed, because that row was already written.
void TEstrategiaEstoqueFiscalEFisico::_AtualizarProduto(const QString& produto, const QString& empresa, double quant,
                                                        int setor, int tipo)
{
    if (setor <= kEspelho)
        _BaixaEstoqueProdutosEstoque(produto, empresa, quant, setor + kEspelho, tipo, false);
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, tipo, false);
}

void TEstrategiaEstoqueFiscalEFisico::_AtualizarReservaProduto(const QString& produto, const QString& empresa,
                                                               double quant, int setor, int)
{
    // Consuming a reservation of the fiscal sector takes the goods out of the physical one now.
    if (setor < kEspelho)
        _BaixaEstoqueProdutosEstoque(produto, empresa, quant, setor, kEstoqueAtual, false);
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, kEstoqueReservado, false);
}

// Replaces the base version instead of calling it, because the reservation sits on the fiscal row.
// For sector 1, quant -5 and a positive order id, it takes 5 off the reserved stock of 1001, off
// the order's reservation, off the available stock of sector 1 and off the product's reserved
// total.
void TEstrategiaEstoqueFiscalEFisico::BaixarReservado(const QString& produto, const QString& empresa, double quant,
                                                      int setor, int pedidoId)
{
    TRastreioMetodo rastreio([&] { return 
        Format(QStringLiteral("TEstrategiaEstoqueFiscalEFisico.BaixarReservado('%s', '%s', %g, %d, %d)"),
               {produto, empresa, quant, setor, pedidoId}); });
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, setor > 999 ? setor : setor + kEspelho, kEstoqueReservado,
                                 false);
    if (pedidoId > 0)
        BaixarReservaDoPedido(produto, empresa, quant, pedidoId);
    // Receives the sector as given, not the mirror: the override needs a number below 1000 to know
    // that physical goods must leave too.
    _AtualizarReservaProduto(produto, empresa, quant, setor, pedidoId);
}

// Offers the physical sector first and then its mirror, with the same date, quantity and user; a
// sector from 1000 up is offered once.
void TEstrategiaEstoqueFiscalEFisico::InicializarEstoqueSeNecessario(const QString& produto, const QString& empresa,
                                                                     int setor, const QDateTime& data, double quant,
                                                                     int usuario)
{
    TEstrategiaEstoquePadrao::InicializarEstoqueSeNecessario(produto, empresa, setor, data, quant, usuario);
    if (setor < kEspelho)
        TEstrategiaEstoquePadrao::InicializarEstoqueSeNecessario(produto, empresa, setor + kEspelho, data, quant,
                                                                 usuario);
}

// The base sets the physical row to quant, but the mirror is added to: a mirror holding 10 whose
// sector opens with 5 ends at 15.
void TEstrategiaEstoqueFiscalEFisico::_InicializeEstoque(const QString& produto, const QString& empresa, double quant,
                                                         const QDateTime& data, int setor, int usuario)
{
    TEstrategiaEstoquePadrao::_InicializeEstoque(produto, empresa, quant, data, setor, usuario);
    auto somaNoEspelho = [&](const QString& campo) {
        TIBSQL& update = Statement(QStringLiteral(
            "/* TEstrategiaEstoqueFiscalEFisico._InicializeEstoque() */\n"
            "update produtos_estoque set\n  %1 = %1 + :quant\n"
            "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (setor_id = :setor_id)").arg(campo));
        update.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
        update.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        update.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
        update.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor + kEspelho);
        Executar(update, produto);
    };
    // The row count is not checked here, so a sector without a mirror row passes silently.
    somaNoEspelho(QStringLiteral("nestoqinicial"));
    if (!IsSetorFisicoComum(setor))
        return;
    somaNoEspelho(QStringLiteral("nestoqatual"));
    // Must be asked before the insert below, which would itself count as an initial movement. A
    // mirror that already has one records the quantity as an entry, so its period is not opened
    // again.
    const QString tipo = IsEstoqueInicializado(produto, empresa, setor + kEspelho) ? QStringLiteral("E")
                                                                                   : QStringLiteral("I");
    // A quantity within the tolerance of zero leaves no movement on the mirror.
    if (qAbs(quant) > kToleranciaEstoque) {
        TIBSQL& insert = Statement(QStringLiteral(
            "/* TEstrategiaEstoqueRomaneios._InicializeEstoque() */\n"
            "insert into movestoq (dimplantacao, acodempresa, acodproduto, nqtdemov, aobservacao, acodusuario,\n"
            " atipomov, setor_id)\n"
            "values (:dimplantacao, :acodempresa, :acodproduto, :nqtdemov, :aobservacao, :acodusuario,\n"
            " :atipomov, :setor_id)"));
        insert.ParamByName(QStringLiteral("dimplantacao")).SetAsDateTime(data);
        insert.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        insert.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
        insert.ParamByName(QStringLiteral("nqtdemov")).SetAsDouble(quant);
        insert.ParamByName(QStringLiteral("aobservacao"))
            .SetAsString(QStringLiteral("Estoque Inicial Ref.: Setor ") + QString::number(setor));
        insert.ParamByName(QStringLiteral("acodusuario")).SetAsInteger(usuario);
        insert.ParamByName(QStringLiteral("atipomov")).SetAsString(tipo);
        insert.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor + kEspelho);
        Executar(insert, produto);
    }
    // The base wrote the product's totals before the mirror received its share. As the totals are
    // sums of the fiscal sectors, they have to be summed again now.
    SincronizarEstoqueProduto(produto, empresa);
}

// The base books the sector, the product's totals and the first movement; the mirror then gets the
// same blocked quantity and an entry of its own. The totals are not touched a second time.
void TEstrategiaEstoqueFiscalEFisico::LancarEntrada(const QString& produto, const QString& empresa, int setor,
                                                    const QDateTime& data, double quant, const QVariant& numNota,
                                                    const QVariant& fornecedor, const QString& observacao,
                                                    int usuario)
{
    TEstrategiaEstoquePadrao::LancarEntrada(produto, empresa, setor, data, quant, numNota, fornecedor, observacao,
                                            usuario);
    if (!IsSetorFisicoComum(setor))
        return;
    _BaixaEstoqueProdutosEstoque(produto, empresa, quant, setor + kEspelho, kEstoqueBloqueado, false);
    _InsereMovEstoque(produto, empresa, setor + kEspelho, data, QStringLiteral("E"), quant, VarNull(), numNota,
                      fornecedor, VarNull(), observacao, usuario, false);
}

void TEstrategiaEstoqueFiscalEFisico::LancarSaida(const QString& produto, const QString& empresa, int setor,
                                                  const QDateTime& data, double quant, const QVariant& numNota,
                                                  const QVariant& fornecedor, const QString& observacao, int usuario)
{
    TEstrategiaEstoquePadrao::LancarSaida(produto, empresa, setor, data, quant, numNota, fornecedor, observacao,
                                          usuario);
    if (!IsSetorFisicoComum(setor))
        return;
    // The caller passes a positive quantity, so the sign is turned here as in the base: an exit of
    // 4 is booked as -4 in both the balance and the movement.
    _BaixaEstoqueProdutosEstoque(produto, empresa, -quant, setor + kEspelho, kEstoqueBloqueado, false);
    _InsereMovEstoque(produto, empresa, setor + kEspelho, data, QStringLiteral("S"), -quant, VarNull(), numNota,
                      fornecedor, VarNull(), observacao, usuario, false);
}

void TEstrategiaEstoqueFiscalEFisico::DisponibilizarEstoque(const QString& produto, const QString& empresa,
                                                            double quant, int setor)
{
    TEstrategiaEstoquePadrao::DisponibilizarEstoque(produto, empresa, quant, setor);
    if (setor >= kEspelho)
        return;
    // Unlike the base statement, this one has no condition on the blocked balance, so zero rows
    // means that the mirror has no row. By then the physical sector and the product's totals have
    // already been changed.
    TIBSQL& update = Statement(QStringLiteral(
        "/* TEstrategiaEstoqueFiscalEFisico.DisponibilizarEstoque() */\n"
        "update produtos_estoque set\n nestoqbloq = nestoqbloq - :quant, nestoqatual = nestoqatual + :quant\n"
        "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (setor_id = :setor_id)"));
    update.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    update.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    update.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    update.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor + kEspelho);
    if (Executar(update, produto) == 0)
        throw EOperationError(Format(
            QStringLiteral("Não foi possível disponibilizar a quantidade solicitada do produto %s no setor %d porque não "
                           "há quantidade suficiente no estoque \"Ag. marcação de preços\" ou o registro não foi "
                           "encontrado"),
            {produto, setor + kEspelho}));
}

double TEstrategiaEstoqueFiscalEFisico::GetEstoqueDisponivel(const QString& produto, const QString& empresa)
{
    // Only sector 1001 counts; stock in other fiscal sectors is left out.
    return GetEstoqueSetor(produto, empresa, 1001, kEstoqueAtual);
}

double TEstrategiaEstoqueFiscalEFisico::GetEstoqueReservado(const QString& produto, const QString& empresa)
{
    return GetEstoqueSetor(produto, empresa, 1001, kEstoqueReservado);
}

void TEstrategiaEstoqueFiscalEFisico::MovimentarEstoque(const QString& produto, const QString& empresa,
                                                        const QDateTime& data, double quant, int setor,
                                                        bool verificarSaldo, const QVariant& cliente,
                                                        const QVariant& numNota, const QVariant& fornecedor,
                                                        const QVariant& devolucao, const QString& observacao,
                                                        int usuario, bool daReserva, int pedidoId)
{
    TEstrategiaEstoquePadrao::MovimentarEstoque(produto, empresa, data, quant, setor, verificarSaldo, cliente, numNota,
                                                fornecedor, devolucao, observacao, usuario, daReserva, pedidoId);
    // The balances are finished at this point, so changing the mirror's balance here would count
    // the movement twice. Only the movement is added, with its sign kept: quant -3 gives an "S" of
    // -3.
    if (IsSetorFisicoComum(setor))
        _InsereMovEstoque(produto, empresa, setor + kEspelho, data,
                          quant > kToleranciaEstoque ? QStringLiteral("E") : QStringLiteral("S"), quant, cliente, numNota,
                          fornecedor, devolucao, observacao, usuario, false);
}

void TEstrategiaEstoqueFiscalEFisico::SincronizarEstoqueProduto(const QString& produto, const QString& empresa)
{
    // The condition is pasted straight after the fixed ones in the SQL, hence the leading " and ".
    SincronizarProduto(produto, empresa,
                       QStringLiteral("/* TEstrategiaEstoqueFiscalEFisico._InicializeEstoque() */"),
                       QStringLiteral(" and ") + SetoresDosTotais());
}

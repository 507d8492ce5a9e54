// Reservations of orders and stock requisitions: available stock moved to the reserved column of
// a sector and of the product, and for an order its one ESTOQ_RESERV row per product.
#include <cmath>
#include <map>
#include <vector>

#include <QScopeGuard>
#include <QSet>

#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "products/estoque/uEstrategiaEstoqueFiscalEFisico.h"
#include "products/estoque/uEstrategiaEstoquePadrao.h"

namespace estoque_reservas {

// ReservarNoSetor makes no new ESTOQ_RESERV row for a quantity whose absolute value is at or below
// this, though an existing row still takes it in.
constexpr double kToleranciaReserva = 0.00001;
// Distance between a sector and its mirror: sector 3 has 1003. Numbers from 1000 up are taken as
// mirrors already and stay as they are.
constexpr int kEspelhoFiscal = 1000;

const QString kComentarioReservar = QStringLiteral("/* TEstrategiaEstoquePadrao._Reservar() */\n");
const QString kComentarioPedido = QStringLiteral("/* TEstrategiaEstoquePadrao.ReservarPeloPedido() */\n");
const QString kComentarioCancelarReservas = QStringLiteral("/* TEstrategiaEstoquePadrao.CancelarReservasDoPedido() */\n");

// Order states whose items may be reserved, and the two service types that never hold stock.
const QString kCondicaoPedido = QStringLiteral(
    " and (p.lfaturado = 'F')\n"
    " and (coalesce(prd.tipoproduto, '') not in ('2', '3'))\n"
    " and (p.status in ('A','P','S','O','F','R','U','B'))");

// The reservation's statements, made once: a whole order runs them item after item. The sector's
// and the product's move available stock to reserved by :quant, the guarded ones only while the
// available stock covers it.
const QString kCondicaoDisponivel = QStringLiteral(" and (nestoqatual >= :quant)");
// Both columns move by the same :quant, so their sum stays the same: 10 available and 2 reserved
// become 7 and 5 for a :quant of 3. A negative :quant moves stock back the other way.
const QString kReservarSetor = kComentarioReservar + QStringLiteral(
    "update produtos_estoque set\n"
    " nestoqatual = nestoqatual - :quant, nestoqreserv = nestoqreserv + :quant\n"
    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (setor_id = :setor_id)");
// With a null nestoqatual the guard is not true, so such a row is left alone just like one whose
// stock is short; the caller sees zero rows changed in both cases.
const QString kReservarSetorGuardado = kReservarSetor + kCondicaoDisponivel;
const QString kReservarProduto = kComentarioReservar + QStringLiteral(
    "update produtos set\n"
    " nestoqatual = nestoqatual - :quant, nestoqreserv = nestoqreserv + :quant\n"
    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto)");
const QString kReservarProdutoGuardado = kReservarProduto + kCondicaoDisponivel;
// Adds to the row and never creates it. Zero rows changed is how ReservarNoSetor learns that the
// order has no row for the product yet.
const QString kSomarReserva = kComentarioReservar + QStringLiteral(
    "update estoq_reserv\n"
    "set quant = quant + :quant\n"
    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (pedido_id = :pedido_id)");
// The station and the order id come from PEDIDOS itself, so an unknown order inserts zero rows
// without a database error, and InserirReserva has to check the count. The casts give the
// parameters a type, which the engine cannot work out for them in a select list; the quantity is
// brought to three decimals there.
const QString kNovaReserva = kComentarioReservar + QStringLiteral(
    "insert into estoq_reserv\n"
    "(acodempresa, acodproduto, sestacao, quant, pedido_id)\n"
    "select cast(:acodempresa as varchar(2)), cast(:acodproduto as varchar(14)), p.estacao_id,\n"
    " cast(:quant as numeric(18,3)), p.id\n"
    "from pedidos p\n"
    "where p.id = :pedido_id");

// An order's items to reserve, with the order's company (the joins as ReservarPeloPedido explains).
const QString kItensDoPedido = kComentarioPedido + QStringLiteral(
    "select i.produto_id acodproduto, p.acodempresa, i.status, i.qtde quant\n"
    "from itemspedido i\n"
    "inner join pedidos p on (i.pedido_id = p.id)\n"
    "left join produtos prd on (i.produto_id = prd.acodproduto and prd.acodempresa = p.acodempresa)\n"
    "where (p.id = :pedido_id) and (prd.id is not null)\n") + kCondicaoPedido;

// Releasing a reservation: the sector's and the product's reserved stock back to available.
const QString kDevolverSetor = kComentarioCancelarReservas + QStringLiteral(
    "update produtos_estoque set\n"
    " nestoqatual = nestoqatual + :quant, nestoqreserv = nestoqreserv - :quant\n"
    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (setor_id = :setor_id)");
const QString kDevolverProduto = kComentarioCancelarReservas + QStringLiteral(
    "update produtos set\n"
    " nestoqatual = nestoqatual + :quant, nestoqreserv = nestoqreserv - :quant\n"
    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto)");

void Chave(TIBSQL& statement, const QString& produto, const QString& empresa)
{
    statement.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    statement.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
}

// One text for two causes: an update that changed no row cannot tell a short stock from a missing
// stock row.
QString MensagemSemEstoque(const QString& produto, int setor, int pedidoId)
{
    return Format(QStringLiteral("Não foi possível reservar a quantidade solicitada do produto %s no setor %d pedido id %d "
                                 "porque não há quantidade suficiente no estoque ou o registro não foi encontrado"),
                  {produto, setor, pedidoId});
}

// Only the message text of the first error is carried over. Its type is lost, so callers that need
// to tell errors apart must do so before this wrapping.
EEstoqueError ErroDeReserva(const QString& produto, int pedidoId, const QString& mensagem)
{
    return EEstoqueError(Format(QStringLiteral("Ocorreu um erro tentando reservar o estoque do produto %s pedido id "
                                               "%d\r\n%s"),
                                {produto, pedidoId, mensagem}));
}

// Copy of one item line, so that the cursor can be closed before the first stock update.
struct TItemReserva {
    QString produto;
    QString empresa;
    QString status;
    double quant = 0;
};

struct TReservaPedido {
    QString produto;
    double quant = 0;
};

}  // namespace estoque_reservas

using namespace estoque_reservas;

// Writes in a fixed order: the sector row, the product row, then the order's ESTOQ_RESERV row. The
// sector decides: when it refuses, the exception comes before the other two are touched. A
// positive pedidoId is an order, a negative one a requisition, and zero is refused because it is
// neither.
void TEstrategiaEstoquePadrao::ReservarNoSetor(const QString& produto, const QString& empresa, double quant, int setor,
                                               int pedidoId, bool exigirDisponivel)
{
    if (pedidoId == 0)
        throw EArgumentoInvalido(QStringLiteral("Pedido_ID não pode ser zero"));
    ReservarNaLinhaDoSetor(produto, empresa, quant, setor, pedidoId, exigirDisponivel);

    TIBSQL& produtoUpdate = Statement(exigirDisponivel ? kReservarProdutoGuardado : kReservarProduto);
    produtoUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    Chave(produtoUpdate, produto, empresa);
    // The count is not looked at. With the guard, a product total that does not cover quant stays
    // as it was and the reservation goes on, since the sector has already accepted it.
    // AcertarReservasDoPedido repeats this behaviour, so both must change together.
    Executar(produtoUpdate, produto);

    // A requisition moves the columns only.
    if (pedidoId < 0)
        return;
    // While ReservarPeloPedido runs an order, the set tells which products already have a row,
    // which saves an update bound to find nothing. The product is added after its insert, so a
    // second item of it is summed: items of 2 and 3 insert a row of 2, then update it to 5.
    if (linhasDoPedido_ && !linhasDoPedido_->contains(produto)) {
        if (std::fabs(quant) > kToleranciaReserva) {
            InserirReserva(produto, empresa, quant, pedidoId);
            linhasDoPedido_->insert(produto);
        }
        return;
    }

    // Reached when no set is loaded, or when the set says that the row is there.
    TIBSQL& reservaUpdate = Statement(kSomarReserva);
    reservaUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    Chave(reservaUpdate, produto, empresa);
    reservaUpdate.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    // Zero rows changed means that the row is missing, and it is created below unless the quantity
    // is negligible.
    if (Executar(reservaUpdate, produto) > 0 || std::fabs(quant) <= kToleranciaReserva)
        return;

    InserirReserva(produto, empresa, quant, pedidoId);
}

// Shared by ReservarNoSetor, which passes an item's quantity, and AcertarReservasDoPedido, which
// passes a difference. A difference of -2 gives 2 back to available. Zero rows changed is an error
// here, unlike for the product row.
void TEstrategiaEstoquePadrao::ReservarNaLinhaDoSetor(const QString& produto, const QString& empresa, double quant,
                                                      int setor, int pedidoId, bool exigirDisponivel)
{
    TIBSQL& setorUpdate = Statement(exigirDisponivel ? kReservarSetorGuardado : kReservarSetor);
    setorUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    Chave(setorUpdate, produto, empresa);
    setorUpdate.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    if (Executar(setorUpdate, produto) == 0)
        throw EOperationError(MensagemSemEstoque(produto, setor, pedidoId));
}

// Expects that the order has no row for the product yet, and leaves the stock columns to the
// caller.
void TEstrategiaEstoquePadrao::InserirReserva(const QString& produto, const QString& empresa, double quant,
                                              int pedidoId)
{
    TIBSQL& reservaInsert = Statement(kNovaReserva);
    Chave(reservaInsert, produto, empresa);
    reservaInsert.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    reservaInsert.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    int inseridos = 0;
    try {
        inseridos = Executar(reservaInsert, produto);
    } catch (const EIBError& e) {
        // Another station created the order's row for this product first: the key refuses a twin.
        if (e.IsUniqueViolation())
            throw EEstoqueError(MensagemEstoqueEmUso(produto));
        throw;
    }
    // The insert selects from PEDIDOS, so zero rows means that no order has this id.
    if (inseridos == 0)
        throw EOperationError(QStringLiteral("_Reservar: Não foi possível inserir registro na tabela ESTOQ_RESERV"));
}

// Runs ReservarNoSetor and turns its failures, the zero order id included, into an EEstoqueError
// naming the product and the order.
void TEstrategiaEstoquePadrao::_Reservar(const QString& produto, const QString& empresa, double quant, int setor,
                                         int pedidoId, bool exigirDisponivel)
{
    try {
        ReservarNoSetor(produto, empresa, quant, setor, pedidoId, exigirDisponivel);
    } catch (const Exception& e) {
        throw ErroDeReserva(produto, pedidoId, e.Message());
    }
}

// Reserves in the mirror sector alone: 3 is written as 1003, and 1003 stays 1003. The product row
// and the order's row are handled by ReservarNoSetor as for any other sector. Errors leave here as
// they were thrown, without the wrapping of the other _Reservar.
void TEstrategiaEstoqueFiscalEFisico::_Reservar(const QString& produto, const QString& empresa, double quant,
                                                int setor, int pedidoId, bool exigirDisponivel)
{
    if (pedidoId == 0)
        throw EArgumentoInvalido(QStringLiteral("Pedido_ID não pode ser zero"));
    ReservarNoSetor(produto, empresa, quant, setor < kEspelhoFiscal ? setor + kEspelhoFiscal : setor, pedidoId,
                    exigirDisponivel);
}

// Picks one of three queries by the sign of pedidoId and by limitarAoDisponivel, reads all items
// into memory, notes which products already have a row, and then reserves item by item. An
// exception at one item stops the rest. It adds to what is reserved, so running it twice for an
// order reserves twice.
void TEstrategiaEstoquePadrao::ReservarPeloPedido(int pedidoId, bool exigirDisponivel, bool limitarAoDisponivel)
{
    if (pedidoId == 0)
        throw EArgumentoInvalido(QStringLiteral("pPedidoId não pode ser zero"));
    const int setorPadrao = GetSetorPadrao();
    // Items join the products and the stock of the order's own company: a code kept by two
    // companies must not be reserved twice. The product is an outer join kept only where found:
    // as an inner join the engine walked every product of the company for each order.
    QString sql;
    // The limited query cuts each item to the sector's available stock: 5 asked with 3 available
    // gives 3. A null stock makes minvalue null, which is read as 0 and skipped, and an item
    // without a stock row in the sector drops out through the inner join.
    if (limitarAoDisponivel && pedidoId > 0)
        sql = kComentarioPedido + QStringLiteral(
            "select i.produto_id acodproduto, p.acodempresa, i.status, minvalue(i.qtde, pe.nestoqatual) quant\n"
            "from itemspedido i\n"
            "inner join pedidos p on (i.pedido_id = p.id)\n"
            "left join produtos prd on (i.produto_id = prd.acodproduto and prd.acodempresa = p.acodempresa)\n"
            "inner join produtos_estoque pe on (i.produto_id = pe.acodproduto and pe.acodempresa = p.acodempresa\n"
            " and pe.setor_id = :setor_id)\n"
            "where (p.id = :pedido_id) and (prd.id is not null)\n") + kCondicaoPedido;
    else if (pedidoId < 0)
        sql = kComentarioPedido + QStringLiteral(
            "select i.acodproduto, r.acodempresa, 'E' status, i.qtde_atendida quant\n"
            "from requisicoes_items i\n"
            "inner join requisicoes r on (i.requisicao_id = r.id)\n"
            "inner join produtos p on (i.acodproduto = p.acodproduto and p.acodempresa = r.acodempresa)\n"
            "where (r.id = :pedido_id)\n"
            " and (coalesce(p.tipoproduto, '') not in ('2', '3'))");
    else
        sql = kItensDoPedido;
    TIBSQL& itens = Statement(sql);
    // For a requisition the negative number is compared with requisicoes.id as it is, sign
    // included.
    itens.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    // Only the limited query has :setor_id, so this condition must stay the same as the one that
    // chose that query.
    if (limitarAoDisponivel && pedidoId > 0)
        itens.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setorPadrao);
    // All items are read before the first reservation, because reserving changes the stock that
    // the limited query reads.
    std::vector<TItemReserva> lidos;
    for (Executar(itens, QString()); !itens.Eof(); itens.Next())
        lidos.push_back({itens.Fields()[0].AsTrimString(), itens.Fields()[1].AsTrimString(),
                         itens.Fields()[2].AsTrimString(),
                         itens.Fields()[3].IsNull() ? 0.0 : itens.Fields()[3].AsDouble()});
    itens.Close();

    QSet<QString> linhas;
    // Requisitions have no ESTOQ_RESERV rows, so the set is loaded for orders alone. The first
    // item's company serves for all, since every item read belongs to the same order.
    if (pedidoId > 0 && !lidos.empty()) {
        TIBSQL& reservas = Statement(kComentarioPedido + QStringLiteral(
            "select acodproduto from estoq_reserv where (acodempresa = :acodempresa) and (pedido_id = :pedido_id)"));
        reservas.ParamByName(QStringLiteral("acodempresa")).SetAsString(lidos.front().empresa);
        reservas.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
        for (Executar(reservas, QString()); !reservas.Eof(); reservas.Next())
            linhas.insert(reservas.Fields()[0].AsTrimString());
        reservas.Close();
        linhasDoPedido_ = &linhas;
    }
    // The member points at a local set. The guard clears it on return and on an exception, and
    // runs before the set is destroyed, being declared after it; otherwise a later reservation
    // would use a dead pointer.
    const auto esquecer = qScopeGuard([this] { linhasDoPedido_ = nullptr; });
    for (const TItemReserva& item : lidos) {
        // Limited to what is available: a sector already at or below zero gives nothing to reserve.
        if (limitarAoDisponivel && item.quant < 0)
            continue;
        // Items in a state other than E are read but not reserved; the requisition query supplies
        // a constant E to pass this test. Without the limit a negative quantity goes through and
        // gives stock back: -2 raises the available stock by 2.
        if (std::fabs(item.quant) > kToleranciaEstoque && item.status == QLatin1String("E"))
            _Reservar(item.produto, item.empresa, item.quant, setorPadrao, pedidoId, exigirDisponivel);
    }
}

// Gives back what the ESTOQ_RESERV rows say, not what the items say now, so items edited since the
// reservation do not distort the release. All of it goes to the default sector. An order without
// rows changes no stock and is no error.
void TEstrategiaEstoquePadrao::CancelarReservasDoPedido(const QString& empresa, int pedidoId)
{
    try {
        TIBSQL& reservas = Statement(kComentarioCancelarReservas + QStringLiteral(
            "select pedido_id, acodproduto, quant\n"
            "from estoq_reserv\n"
            "where (acodempresa = :acodempresa) and (pedido_id = :pedido_id)"));
        reservas.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        reservas.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
        std::vector<TReservaPedido> lidas;
        for (Executar(reservas, QString()); !reservas.Eof(); reservas.Next())
            lidas.push_back({reservas.Fields()[1].AsTrimString(),
                             reservas.Fields()[2].IsNull() ? 0.0 : reservas.Fields()[2].AsDouble()});
        reservas.Close();

        const int setorPadrao = GetSetorPadrao();
        for (const TReservaPedido& reserva : lidas) {
            try {
                TIBSQL& setorUpdate = Statement(kDevolverSetor);
                setorUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(reserva.quant);
                Chave(setorUpdate, reserva.produto, empresa);
                setorUpdate.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setorPadrao);
                // A missing stock row stops the release before the order's rows are deleted, so
                // they do not vanish while stock is still held.
                if (Executar(setorUpdate, reserva.produto) == 0)
                    throw EOperationError(QStringLiteral(
                        "CancelarReservasDoPedido: Não foi possível atualizar a tabela PRODUTOS_ESTOQUE"));

                TIBSQL& produtoUpdate = Statement(kDevolverProduto);
                produtoUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(reserva.quant);
                Chave(produtoUpdate, reserva.produto, empresa);
                if (Executar(produtoUpdate, reserva.produto) == 0)
                    throw EOperationError(
                        QStringLiteral("CancelarReservasDoPedido: Não foi possível atualizar a tabela PRODUTOS"));
            } catch (const EIBError& e) {
                // The broken constraint is recognised by its name inside the error text. If one is
                // renamed in the database, its error falls through to the rethrow and shows the
                // engine's own text.
                if (e.SQLCode() == -297) {
                    const QString& texto = e.Message();
                    if (texto.contains(QLatin1String("CHK_PRODUTOS_EST_RESERV"))
                        || texto.contains(QLatin1String("CHK_PRODUTOS_ESTOQUE_RESERV")))
                        throw EEstoqueError(Format(
                            QStringLiteral("Houve uma tentativa de retirar do ESTOQUE RESERVADO do produto %s uma "
                                           "quantidade superior à quantidade disponível"),
                            {reserva.produto}));
                    if (texto.contains(QLatin1String("CHK_PRODUTOS_ESTOQ_RESERV")))
                        throw EEstoqueError(Format(
                            QStringLiteral("Houve uma tentativa de retirar do ESTOQUE RESERVADO do produto %s uma "
                                           "quantidade superior à quantidade disponível ou atribuir um valor "
                                           "desconhecido"),
                            {reserva.produto}));
                }
                throw;
            }
        }

        // Deleted last, once every row's quantity is back in both stock tables, since these rows
        // are the only source of the quantities used above.
        TIBSQL& remover = Statement(kComentarioCancelarReservas + QStringLiteral(
            "delete from estoq_reserv\n"
            "where (acodempresa = :acodempresa) and (pedido_id = :pedido_id)"));
        remover.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        remover.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
        Executar(remover, QString());
    } catch (const Exception& e) {
        // Also wraps the more precise messages thrown inside the loop, so their text follows this
        // heading.
        throw EEstoqueError(QStringLiteral("Ocorreu um erro tentando cancelar as reservas do pedido.\r\n") + e.Message());
    }
}

namespace estoque_reservas {

// Quantities are kept with three decimals: two differ when they are half a thousandth apart.
constexpr double kMeioMilesimo = 0.0005;

// What the order holds of one product (its row, the stock rows) and what its items ask, in the
// order read.
struct TAcertoReserva {
    QString produto;
    // Kept apart from tem, because a row with a null or zero quantity still has to be updated or
    // deleted, not inserted.
    bool linha = false;
    double tem = 0;
    QVariant estacao;
    // Kept one by one beside their sum in precisa, for the case where the product's total cannot
    // cover them all. Empty means that the order no longer asks for the product and its row must
    // go.
    std::vector<double> itens;
    double precisa = 0;
    // Judged by a non-null nestoqatual, so a stock row with a null quantity counts as missing too.
    bool setorExiste = false;
    double setorAtual = 0, setorReservado = 0;
    bool produtoExiste = false;
    double produtoAtual = 0, produtoReservado = 0;
};

// The products of the order's rows of the company and of its items, each with its row, its stock
// in the sector and its product's stock, and last the order's station.
const QString kEstadoReservas = QStringLiteral(
    "/* TEstrategiaEstoquePadrao.AcertarReservasDoPedido() */\n"
    "select k.acodproduto, r.acodproduto, r.quant, r.sestacao, e.nestoqatual, e.nestoqreserv,\n"
    " prd.id, prd.nestoqatual, prd.nestoqreserv, (select estacao_id from pedidos where id = :pedido_id)\n"
    "from (select acodproduto from estoq_reserv where (acodempresa = :acodempresa) and (pedido_id = :pedido_id)\n"
    " union select i.produto_id from itemspedido i where (i.pedido_id = :pedido_id)) k\n"
    "left join estoq_reserv r on (r.acodempresa = :acodempresa and r.acodproduto = k.acodproduto\n"
    " and r.pedido_id = :pedido_id)\n"
    "left join produtos_estoque e on (e.acodempresa = :acodempresa and e.acodproduto = k.acodproduto\n"
    " and e.setor_id = :setor_id)\n"
    "left join produtos prd on (prd.acodempresa = :acodempresa and prd.acodproduto = k.acodproduto)");

// The order's row of a product set to the quantity, with the order's station as a new row takes it.
const QString kAcertarReserva = QStringLiteral(
    "/* TEstrategiaEstoquePadrao.AcertarReservasDoPedido() */\n"
    "update estoq_reserv set quant = :quant, sestacao = (select estacao_id from pedidos where id = :pedido_id)\n"
    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (pedido_id = :pedido_id)");
const QString kApagarReserva = QStringLiteral(
    "/* TEstrategiaEstoquePadrao.AcertarReservasDoPedido() */\n"
    "delete from estoq_reserv\n"
    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (pedido_id = :pedido_id)");

double Quantidade(const TIBXSQLVAR& campo)
{
    return campo.IsNull() ? 0.0 : campo.AsDouble();
}

// Two nulls are equal and a null differs from any number. Without the first test a null would
// convert to 0 and match a station 0.
bool MesmaEstacao(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toInt() == b.toInt();
}

}  // namespace estoque_reservas

// Brings the order's reservations to what its items ask now by writing differences instead of
// releasing all and reserving again. With a row of 5 and items of 3 and 4, precisa is 7 and the
// sector moves only 2. Cases that this cannot reproduce exactly go to the plain way, and that is
// decided before the first write.
void TEstrategiaEstoquePadrao::AcertarReservasDoPedido(const QString& empresa, int pedidoId, bool exigirDisponivel)
{
    // Requisitions (and order 0, which is refused) keep the plain way, with its messages.
    const auto cancelarEReservar = [&] {
        // The release goes first, so that the stock held by the order itself counts as available
        // when its items are reserved again.
        CancelarReservasDoPedido(empresa, pedidoId);
        ReservarPeloPedido(pedidoId, exigirDisponivel, false);
    };
    if (pedidoId <= 0)
        return cancelarEReservar();
    const int setor = GetSetorPadrao();

    // The map joins items of the same product and is walked in product order, so two runs over the
    // same products write them in the same order.
    std::map<QString, TAcertoReserva> reservas;
    TIBSQL& itens = Statement(kItensDoPedido);
    itens.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    bool simples = true;
    for (Executar(itens, QString()); !itens.Eof(); itens.Next()) {
        const double quant = Quantidade(itens.Fields()[3]);
        // A skipped item makes no entry. If its product has a row from before, the entry is made
        // while the state is read, with nothing asked.
        if (std::fabs(quant) <= kToleranciaEstoque || itens.Fields()[2].AsTrimString() != QLatin1String("E"))
            continue;
        // A returned quantity, or an order of another company than the one released: the plain way.
        simples = simples && quant > 0 && itens.Fields()[1].AsTrimString() == empresa;
        TAcertoReserva& reserva = reservas[itens.Fields()[0].AsTrimString()];
        reserva.itens.push_back(quant);
        reserva.precisa += quant;
    }
    itens.Close();
    // Tested only after the cursor is closed, because the plain way runs this same item query
    // again.
    if (!simples)
        return cancelarEReservar();

    TIBSQL& estado = Statement(kEstadoReservas);
    estado.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    estado.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    estado.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    QVariant estacaoPedido;
    for (Executar(estado, QString()); !estado.Eof(); estado.Next()) {
        // The station is the same on every line, so overwriting it each time does no harm.
        estacaoPedido = estado.Fields()[9].AsVariant();
        const QString produto = estado.Fields()[0].AsTrimString();
        const bool linha = !estado.Fields()[1].IsNull();
        auto achada = reservas.find(produto);
        if (achada == reservas.end()) {
            if (!linha)
                continue;  // an item that reserves nothing
            // A row whose product has no counting item left: precisa stays 0, so a row of 4 gives
            // a difference of -4, a full release.
            achada = reservas.emplace(produto, TAcertoReserva()).first;
        }
        TAcertoReserva& reserva = achada->second;
        reserva.linha = linha;
        reserva.tem = Quantidade(estado.Fields()[2]);
        reserva.estacao = estado.Fields()[3].AsVariant();
        reserva.setorExiste = !estado.Fields()[4].IsNull();
        reserva.setorAtual = Quantidade(estado.Fields()[4]);
        reserva.setorReservado = Quantidade(estado.Fields()[5]);
        reserva.produtoExiste = !estado.Fields()[6].IsNull();
        reserva.produtoAtual = Quantidade(estado.Fields()[7]);
        reserva.produtoReservado = Quantidade(estado.Fields()[8]);
    }
    estado.Close();

    // Whatever the release or the reservation would refuse (a missing stock row, more released than
    // reserved, stock short) goes the plain way, which refuses it with its own message.
    for (auto& [produto, reserva] : reservas) {
        reserva.produto = produto;
        // What is still to be taken, or given back when negative. The available stock needs to
        // cover only this: with 5 held, 8 asked and 2 available the difference of 3 is too much,
        // just as 8 would be after a release to 7.
        const double diferenca = reserva.precisa - reserva.tem;
        if (!reserva.setorExiste
            || (reserva.linha
                && (!reserva.produtoExiste || reserva.setorReservado < reserva.tem - kMeioMilesimo
                    || reserva.produtoReservado < reserva.tem - kMeioMilesimo))
            || (exigirDisponivel && reserva.setorAtual < diferenca - kMeioMilesimo))
            return cancelarEReservar();
    }

    // Per product: the sector row by the difference, the product row always (as the release and the
    // reservation both write it), the order's row where its quantity or station changes.
    const auto acertar = [&](const TAcertoReserva& reserva) {
        const QString& produto = reserva.produto;
        const double diferenca = reserva.precisa - reserva.tem;
        // Read above as enough: refused only when another station took it since.
        if (std::fabs(diferenca) > kMeioMilesimo)
            ReservarNaLinhaDoSetor(produto, empresa, diferenca, setor, pedidoId, exigirDisponivel);

        // Each item's reservation takes from the product's total only while it covers the item:
        // when the total covers them all, one write does; else item after item as they are read.
        bool produtoFeito = false;
        // One write equals the item by item result only when the total covers the whole
        // difference, or when no guard applies.
        if (!exigirDisponivel || reserva.produtoAtual >= diferenca - kMeioMilesimo) {
            TIBSQL& produtoUpdate = Statement(exigirDisponivel ? kReservarProdutoGuardado : kReservarProduto);
            produtoUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(diferenca);
            Chave(produtoUpdate, produto, empresa);
            // With the guard, zero rows means that the total fell since it was read, or that the
            // product is missing, and the item by item way takes over. Without the guard there is
            // nothing left to try.
            produtoFeito = Executar(produtoUpdate, produto) > 0 || !exigirDisponivel;
        }
        // Example: total 1, row of 4, items 5 and 2. The release makes the total 5, the first item
        // takes it to 0, and the second finds too little and is passed over without an error, as
        // ReservarNoSetor would do.
        if (!produtoFeito) {
            if (reserva.linha) {
                TIBSQL& devolver = Statement(kDevolverProduto);
                devolver.ParamByName(QStringLiteral("quant")).SetAsDouble(reserva.tem);
                Chave(devolver, produto, empresa);
                Executar(devolver, produto);
            }
            TIBSQL& produtoUpdate = Statement(kReservarProdutoGuardado);
            // The counts are ignored on purpose of the same rule, so a smaller item may still be
            // taken after a larger one was passed over.
            for (const double quant : reserva.itens) {
                produtoUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
                Chave(produtoUpdate, produto, empresa);
                Executar(produtoUpdate, produto);
            }
        }

        // The test is on the items and not on precisa, so no row of quantity zero is left behind.
        if (reserva.itens.empty()) {
            TIBSQL& apagar = Statement(kApagarReserva);
            Chave(apagar, produto, empresa);
            apagar.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
            Executar(apagar, produto);
        } else if (!reserva.linha) {
            // If another station has made the row since it was read, the unique key refuses this
            // one and the user gets the stock in use message.
            InserirReserva(produto, empresa, reserva.precisa, pedidoId);
        } else if (std::fabs(diferenca) > kMeioMilesimo || !MesmaEstacao(reserva.estacao, estacaoPedido)) {
            // The row is set to the full quantity, not increased by the difference. A changed
            // station alone is enough to write it, since a release and a new reservation would
            // also take the order's present station.
            TIBSQL& acertarLinha = Statement(kAcertarReserva);
            acertarLinha.ParamByName(QStringLiteral("quant")).SetAsDouble(reserva.precisa);
            Chave(acertarLinha, produto, empresa);
            acertarLinha.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
            Executar(acertarLinha, produto);
        }
    };
    // Failures get the same wrapping as in _Reservar, so the user sees the product and the order
    // whichever way was taken.
    for (const auto& [produto, reserva] : reservas) {
        try {
            acertar(reserva);
        } catch (const Exception& e) {
            throw ErroDeReserva(produto, pedidoId, e.Message());
        }
    }
}

// Reservations of orders and stock requisitions: available stock moved to the reserved column of
// a sector and of the product, and for an order its one ESTOQ_RESERV row per product.
#include <cmath>
#include <vector>

#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "products/estoque/uEstrategiaEstoqueFiscalEFisico.h"
#include "products/estoque/uEstrategiaEstoquePadrao.h"

namespace estoque_reservas {

constexpr double kToleranciaReserva = 0.00001;
constexpr int kEspelhoFiscal = 1000;

const QString kComentarioReservar = QStringLiteral("/* TEstrategiaEstoquePadrao._Reservar() */\n");
const QString kComentarioPedido = QStringLiteral("/* TEstrategiaEstoquePadrao.ReservarPeloPedido() */\n");
const QString kComentarioCancelarReservas = QStringLiteral("/* TEstrategiaEstoquePadrao.CancelarReservasDoPedido() */\n");

// Order states whose items may be reserved, and the two service types that never hold stock.
const QString kCondicaoPedido = QStringLiteral(
    " and (p.lfaturado = 'F')\n"
    " and (coalesce(prd.tipoproduto, '') not in ('2', '3'))\n"
    " and (p.status in ('A','P','S','O','F','R','U','B'))");

void Chave(TIBSQL& statement, const QString& produto, const QString& empresa)
{
    statement.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    statement.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
}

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

void TEstrategiaEstoquePadrao::ReservarNoSetor(const QString& produto, const QString& empresa, double quant, int setor,
                                               int pedidoId, bool exigirDisponivel)
{
    if (pedidoId == 0)
        throw EArgumentoInvalido(QStringLiteral("Pedido_ID não pode ser zero"));
    // The texts are made once: a whole order runs them item after item.
    static const QString kCondicao = QStringLiteral(" and (nestoqatual >= :quant)");
    static const QString kSetor = kComentarioReservar + QStringLiteral(
        "update produtos_estoque set\n"
        " nestoqatual = nestoqatual - :quant, nestoqreserv = nestoqreserv + :quant\n"
        "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (setor_id = :setor_id)");
    static const QString kSetorGuardado = kSetor + kCondicao;
    static const QString kProduto = kComentarioReservar + QStringLiteral(
        "update produtos set\n"
        " nestoqatual = nestoqatual - :quant, nestoqreserv = nestoqreserv + :quant\n"
        "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto)");
    static const QString kProdutoGuardado = kProduto + kCondicao;
    static const QString kReserva = kComentarioReservar + QStringLiteral(
        "update estoq_reserv\n"
        "set quant = quant + :quant\n"
        "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (pedido_id = :pedido_id)");
    static const QString kNovaReserva = kComentarioReservar + QStringLiteral(
        "insert into estoq_reserv\n"
        "(acodempresa, acodproduto, sestacao, quant, pedido_id)\n"
        "select cast(:acodempresa as varchar(2)), cast(:acodproduto as varchar(14)), p.estacao_id,\n"
        " cast(:quant as numeric(18,3)), p.id\n"
        "from pedidos p\n"
        "where p.id = :pedido_id");

    TIBSQL& setorUpdate = Statement(exigirDisponivel ? kSetorGuardado : kSetor);
    setorUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    Chave(setorUpdate, produto, empresa);
    setorUpdate.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    if (Executar(setorUpdate, produto) == 0)
        throw EOperationError(Format(
            QStringLiteral("Não foi possível reservar a quantidade solicitada do produto %s no setor %d pedido id %d "
                           "porque não há quantidade suficiente no estoque ou o registro não foi encontrado"),
            {produto, setor, pedidoId}));

    TIBSQL& produtoUpdate = Statement(exigirDisponivel ? kProdutoGuardado : kProduto);
    produtoUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    Chave(produtoUpdate, produto, empresa);
    Executar(produtoUpdate, produto);

    // A requisition moves the columns only.
    if (pedidoId < 0)
        return;

    TIBSQL& reservaUpdate = Statement(kReserva);
    reservaUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    Chave(reservaUpdate, produto, empresa);
    reservaUpdate.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    if (Executar(reservaUpdate, produto) > 0 || std::fabs(quant) <= kToleranciaReserva)
        return;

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
    if (inseridos == 0)
        throw EOperationError(QStringLiteral("_Reservar: Não foi possível inserir registro na tabela ESTOQ_RESERV"));
}

void TEstrategiaEstoquePadrao::_Reservar(const QString& produto, const QString& empresa, double quant, int setor,
                                         int pedidoId, bool exigirDisponivel)
{
    try {
        ReservarNoSetor(produto, empresa, quant, setor, pedidoId, exigirDisponivel);
    } catch (const Exception& e) {
        throw EEstoqueError(Format(QStringLiteral("Ocorreu um erro tentando reservar o estoque do produto %s pedido id "
                                                  "%d\r\n%s"),
                                   {produto, pedidoId, e.Message()}));
    }
}

void TEstrategiaEstoqueFiscalEFisico::_Reservar(const QString& produto, const QString& empresa, double quant,
                                                int setor, int pedidoId, bool exigirDisponivel)
{
    if (pedidoId == 0)
        throw EArgumentoInvalido(QStringLiteral("Pedido_ID não pode ser zero"));
    ReservarNoSetor(produto, empresa, quant, setor < kEspelhoFiscal ? setor + kEspelhoFiscal : setor, pedidoId,
                    exigirDisponivel);
}

void TEstrategiaEstoquePadrao::ReservarPeloPedido(int pedidoId, bool exigirDisponivel, bool limitarAoDisponivel)
{
    if (pedidoId == 0)
        throw EArgumentoInvalido(QStringLiteral("pPedidoId não pode ser zero"));
    const int setorPadrao = GetSetorPadrao();
    // Items join the products and the stock of the order's own company: a code kept by two
    // companies must not be reserved twice. The product is an outer join kept only where found:
    // as an inner join the engine walked every product of the company for each order.
    QString sql;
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
        sql = kComentarioPedido + QStringLiteral(
            "select i.produto_id acodproduto, p.acodempresa, i.status, i.qtde quant\n"
            "from itemspedido i\n"
            "inner join pedidos p on (i.pedido_id = p.id)\n"
            "left join produtos prd on (i.produto_id = prd.acodproduto and prd.acodempresa = p.acodempresa)\n"
            "where (p.id = :pedido_id) and (prd.id is not null)\n") + kCondicaoPedido;
    TIBSQL& itens = Statement(sql);
    itens.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    if (limitarAoDisponivel && pedidoId > 0)
        itens.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setorPadrao);
    std::vector<TItemReserva> lidos;
    for (Executar(itens, QString()); !itens.Eof(); itens.Next())
        lidos.push_back({itens.Fields()[0].AsTrimString(), itens.Fields()[1].AsTrimString(),
                         itens.Fields()[2].AsTrimString(),
                         itens.Fields()[3].IsNull() ? 0.0 : itens.Fields()[3].AsDouble()});
    itens.Close();

    for (const TItemReserva& item : lidos) {
        // Limited to what is available: a sector already at or below zero gives nothing to reserve.
        if (limitarAoDisponivel && item.quant < 0)
            continue;
        if (std::fabs(item.quant) > kToleranciaEstoque && item.status == QLatin1String("E"))
            _Reservar(item.produto, item.empresa, item.quant, setorPadrao, pedidoId, exigirDisponivel);
    }
}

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
                TIBSQL& setorUpdate = Statement(kComentarioCancelarReservas + QStringLiteral(
                    "update produtos_estoque set\n"
                    " nestoqatual = nestoqatual + :quant, nestoqreserv = nestoqreserv - :quant\n"
                    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto) and (setor_id = :setor_id)"));
                setorUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(reserva.quant);
                Chave(setorUpdate, reserva.produto, empresa);
                setorUpdate.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setorPadrao);
                if (Executar(setorUpdate, reserva.produto) == 0)
                    throw EOperationError(QStringLiteral(
                        "CancelarReservasDoPedido: Não foi possível atualizar a tabela PRODUTOS_ESTOQUE"));

                TIBSQL& produtoUpdate = Statement(kComentarioCancelarReservas + QStringLiteral(
                    "update produtos set\n"
                    " nestoqatual = nestoqatual + :quant, nestoqreserv = nestoqreserv - :quant\n"
                    "where (acodempresa = :acodempresa) and (acodproduto = :acodproduto)"));
                produtoUpdate.ParamByName(QStringLiteral("quant")).SetAsDouble(reserva.quant);
                Chave(produtoUpdate, reserva.produto, empresa);
                if (Executar(produtoUpdate, reserva.produto) == 0)
                    throw EOperationError(
                        QStringLiteral("CancelarReservasDoPedido: Não foi possível atualizar a tabela PRODUTOS"));
            } catch (const EIBError& e) {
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

        TIBSQL& remover = Statement(kComentarioCancelarReservas + QStringLiteral(
            "delete from estoq_reserv\n"
            "where (acodempresa = :acodempresa) and (pedido_id = :pedido_id)"));
        remover.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        remover.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
        Executar(remover, QString());
    } catch (const Exception& e) {
        throw EEstoqueError(QStringLiteral("Ocorreu um erro tentando cancelar as reservas do pedido.\r\n") + e.Message());
    }
}

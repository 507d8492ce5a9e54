// Saving a new service order of 50 goods through the service-order form's controller with the
// reservation on saving and the warehouse goods check on: the save (checks, numbering, header, items,
// journal and queue rows), the order's stock reserved in the same transaction, the commit, then the
// order sent to the warehouse server on 127.0.0.1 in a transaction of its own. Against the bare
// client with statements of its own, prepared once outside the timed rounds: the save of
// bench/OrdemServicoLoja.h, the goods reserved up to the sector's stock, the commit, and the send of
// bench/WmsBare.h with bare libcurl. Both sides' orders, reservations, stock moved, requests and
// marks are compared by checksum. The shop holds 30,000 orders of two companies with 150,000 items
// and 2,000 products both companies share, each with stock in the sales sector.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "bench/LojaPedidos.h"
#include "bench/OrdemServicoLoja.h"
#include "bench/ReservaBare.h"
#include "bench/WmsBare.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/logger/ProgramFolder.h"
#include "orders/forms/CadOSController.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "tests/support/LoopbackHttpServer.h"

#include <curl/curl.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using bench::os::kItens;
constexpr int kRounds = 9;

// Every product of the first company holds stock in the sales sector.
const char* const kEstoque = R"(
    insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual)
      select acodempresa, acodproduto, 1, 1000000 from produtos where acodempresa = '1';
    update produtos set nestoqatual = 1000000 where acodempresa = '1';
    commit;
)";

// The bare reservation of a new order: it holds no reservation yet, so nothing is given back; each
// of its goods (one line per product, as the bare save writes them) reserved up to the stock of the
// sales sector, on the sector, on the product and in the order's reservation row.
class ReservaDoPedidoBare {
public:
    ReservaDoPedidoBare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status)
        : itens(database, transaction,
                "select i.produto_id, minvalue(i.qtde, pe.nestoqatual) from itemspedido i"
                " join produtos prd on prd.acodempresa = '1' and prd.acodproduto = i.produto_id"
                " join produtos_estoque pe on pe.acodempresa = '1' and pe.acodproduto = i.produto_id and pe.setor_id = 1"
                " where i.pedido_id = ? and i.status = 'E' and coalesce(prd.tipoproduto, '') not in ('2', '3')",
                status),
          reserva(database, transaction, status)
    {
    }

    void Reservar(int pedidoId)
    {
        lidas_.clear();
        itens.Number(0, pedidoId);
        for (itens.Open(); itens.Fetch();)
            if (!itens.OutNull(1) && itens.OutNumber(1) > 0.00001)
                lidas_.emplace_back(itens.OutText(0), itens.OutNumber(1));
        for (const auto& [codigo, quant] : lidas_)
            reserva.Reservar("1", codigo, pedidoId, quant);
    }

private:
    bench::BareStatement itens;
    bench::ReservaBare reserva;
    std::vector<std::pair<std::string, double>> lidas_;
};

// Company 1's stock columns summed over its sectors and its products: what a reservation moved.
std::vector<double> Estoque(TIBDatabase& database, TIBTransaction& transaction)
{
    std::vector<double> somas;
    for (const char* sql : {"select sum(nestoqatual), sum(nestoqreserv) from produtos_estoque where acodempresa = '1'",
                            "select sum(nestoqatual), sum(nestoqreserv) from produtos where acodempresa = '1'"}) {
        TIBSQL query(&database, &transaction);
        query.SetSQL(QString::fromLatin1(sql));
        query.ExecQuery();
        somas.push_back(query.Fields()[0].AsDouble());
        somas.push_back(query.Fields()[1].AsDouble());
        query.Close();
    }
    return somas;
}

// What the last saved order left, its own number taken out of the texts (each side saves its
// own): the stock moved since `antes`, the requests the server received with the order's date
// checked against the saved one, the items, reservations, queue marks, journal and server id.
void Somar(bench::Soma& soma, LoopbackHttpServer& server, TIBDatabase& database, TIBTransaction& transaction,
           const std::vector<double>& antes)
{
    transaction.CommitRetaining();
    const std::vector<double> depois = Estoque(database, transaction);
    for (size_t i = 0; i < depois.size(); ++i)
        soma.Numero(depois[i] - antes[i]);
    TIBSQL pedido(&database, &transaction);
    pedido.SetSQL(QStringLiteral("select id, numero, dataemissao from pedidos where id = (select max(id) from pedidos)"));
    pedido.ExecQuery();
    const int id = pedido.Fields()[0].AsInteger();
    const QString numero = QStringLiteral("OS%1").arg(pedido.Fields()[1].AsInteger(), 10, 10, QLatin1Char('0'));
    const QString data = pedido.Fields()[2].AsDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    pedido.Close();
    static const QRegularExpression dataDoPedido(QStringLiteral("\"orderDate\":\"([^\"]*)\""));
    for (const HttpCapturedRequest& request : server.Requests()) {
        QString corpo = QString::fromUtf8(request.Body);
        const QRegularExpressionMatch data_ = dataDoPedido.match(corpo);
        if (data_.hasMatch()) {
            soma.Texto(data_.captured(1) == data ? "data do pedido" : "outra data");
            corpo.replace(data_.capturedStart(1), data_.capturedLength(1), QString());
        }
        soma.Texto(request.Method.toStdString());
        soma.Texto(request.Target.toStdString());
        soma.Texto(request.Header("x-api-key").toStdString());
        soma.Texto(corpo.replace(numero, QStringLiteral("#")));
    }
    server.ClearRequests();
    for (const char* sql :
         {"select item_id, produto_id, qtde, valorunit, status from itemspedido where pedido_id = %1 order by item_id",
          "select acodproduto, sestacao, quant from estoq_reserv where pedido_id = %1 order by acodproduto",
          "select item_id, acodproduto, qtde, tipo, op_type, processado from tbl_itens_separacao where pedido_id = %1"
          " order by id",
          "select observacoes, status, usuario_id from pedidos_hist where pedido_id = %1 order by row_id",
          "select order_id_wms, iif(dh_ult_conferencia is null, 'F', 'T') from pedidos where id = %1"}) {
        TIBSQL query(&database, &transaction);
        query.SetSQL(QString::fromLatin1(sql).arg(id));
        for (query.ExecQuery(); !query.Eof(); query.Next())
            for (int i = 0; i < query.Fields().Count(); ++i)
                soma.Texto(query.Fields()[i].AsTrimString().replace(numero, QStringLiteral("#")));
        query.Close();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    LoopbackHttpServer server;
    server.Route("GET", "/api/v1/products", [](const HttpCapturedRequest& r) {
        const QByteArray sku = r.Query.mid(4);
        return HttpScriptedReply{200, "application/json",
                                 R"({"data": [{"createdAt": "2026-12-01T10:00:00Z", "updatedAt": "2026-12-01T10:00:00Z", )"
                                 R"("id": "p-)" + sku + R"(", "sku": ")" + sku + R"("}]})"};
    });
    server.Route("POST", "/api/v1/orders", HttpScriptedReply{201, "application/json", R"({"data": {"id": "o-77"}})"});

    // The parameters of company 1: reservation on saving, the warehouse and its goods check.
    const QString parametros =
        QStringLiteral("insert into tabparam (acodempresa, reservar_os_no_salvar, tem_integracao_wms, "
                       "tem_conferencia_mercadorias_wms, end_point_wms, api_key_wms) values ('1', 'T', 'T', 'T', '%1', "
                       "'chave');\ncommit;\n")
            .arg(server.BaseUrl());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("os.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(bench::kLojaPedidos), QString::fromUtf8(bench::os::kFill),
                                      QString::fromUtf8(kEstoque), parametros});
    {
        // Both sides commit the same pages the same number of times; without a flush per page write
        // the figure is of the work done, not of the disk's latency on a shared machine.
        TIBDatabase semFlush;
        semFlush.DatabaseName = path;
        semFlush.Params = bench::ParametrosBanco() << QStringLiteral("force_write=0");
        semFlush.Open();
        semFlush.Close();
    }
    SetProgramFolder(dir.path());
    // No separation slip after saving: the bench times the save and the send.
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n[Separacao]\nImprimirRomaneioAoFinalizarOS=2\n");
    SetCodUsuarioAtualProvider([] { return QVariant(1); });
    CreateGlobalConfig();
    bench::BareHttp http(server.BaseUrl().toStdString());

    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().IBTransaction1;
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    bench::Sides sides;
    bench::Soma nossa, bare;
    try {
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        bench::os::GravacaoBare gravacao(database, transaction, &status, "ORDEM DE SERVICO");
        ReservaDoPedidoBare reserva(database, transaction, &status);
        bench::EnvioBare enviarBare(database, http, &status);
        TCadOSController form;
        form.Abrir();
        for (int i = 0; i < kRounds; ++i) {
            bench::os::Preencher(form);
            server.ClearRequests();
            std::vector<double> antes = Estoque(database, transaction);
            sides.ours.push_back(bench::TimeMs([&] {
                if (!form.Salvar()) {
                    std::fprintf(stderr, "os-save-with-send: the save was refused\n");
                    std::exit(1);
                }
            }));
            Somar(nossa, server, database, transaction, antes);
            antes = Estoque(database, transaction);
            sides.bare.push_back(bench::TimeMs([&] {
                const bench::os::PedidoSalvo pedido = gravacao.Salvar();
                reserva.Reservar(pedido.id);
                transaction.CommitRetaining();
                enviarBare.Enviar(pedido.id, 1);
            }));
            Somar(bare, server, database, transaction, antes);
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "os-save-with-send: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "os-save-with-send: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();
    curl_global_cleanup();

    std::printf("os-save-with-send: a new service order of %d goods reserved and sent to a loopback warehouse, "
                "among 30,000 orders and 150,000 items\n",
                kItens);
    bench::PrintSpread("os-save-with-send", sides);
    const bool iguais = bench::ConferirSomas("os-save-with-send", nossa.Valor(), bare.Valor());
    bench::PrintRatio("os-save-with-send", sides);
    return iguais ? 0 : 1;
}

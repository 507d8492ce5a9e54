// Saving a new service order of 50 goods through the service-order form's controller with the
// reservation on saving and the warehouse goods check on: the save (checks, numbering, header, items,
// journal and queue rows), the order's stock reserved in the same transaction, the commit, then the
// order sent to the warehouse server on 127.0.0.1 in a session of its own. Against the bare client
// running the same statements, each prepared once per round, with the same commits, and bare libcurl
// making the same requests. The shop holds 30,000 orders of two companies with 150,000 items and
// 2,000 products both companies share, each with stock in the sales sector.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/LojaPedidos.h"
#include "bench/OrdemServicoLoja.h"
#include "bench/WmsBare.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/logger/ProgramFolder.h"
#include "orders/forms/CadOSController.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/LoopbackHttpServer.h"

#include <curl/curl.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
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

struct Reserva {
    std::string produto;
    double quant = 0;
};

// What the service order's save adds after the items: the order's reservations given back (none
// yet on a new order) and its goods reserved, limited to the sector's stock.
void ReservarBare(TIBDatabase& database, TIBTransaction& transaction, int pedidoId)
{
    using namespace Firebird;
    ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
    bench::BareStatement antigas(database, transaction,
                                 "select pedido_id, acodproduto, quant from estoq_reserv where acodempresa = ? and pedido_id = ?",
                                 &status);
    bench::BareStatement remover(database, transaction, "delete from estoq_reserv where acodempresa = ? and pedido_id = ?",
                                 &status);
    bench::BareStatement itens(database, transaction,
                               "select i.produto_id, p.acodempresa, i.status, minvalue(i.qtde, pe.nestoqatual) from itemspedido i"
                               " join pedidos p on (i.pedido_id = p.id)"
                               " join produtos prd on (i.produto_id = prd.acodproduto and prd.acodempresa = p.acodempresa)"
                               " join produtos_estoque pe on (i.produto_id = pe.acodproduto and pe.acodempresa = p.acodempresa"
                               " and pe.setor_id = 1)"
                               " where p.id = ? and p.lfaturado = 'F' and coalesce(prd.tipoproduto, '') not in ('2', '3')"
                               " and p.status in ('A','P','S','O','F','R','U','B')",
                               &status);
    bench::BareStatement setor(database, transaction,
                               "update produtos_estoque set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                               " where acodempresa = '1' and acodproduto = ? and setor_id = 1 and nestoqatual >= ?",
                               &status);
    bench::BareStatement produto(database, transaction,
                                 "update produtos set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                                 " where acodempresa = '1' and acodproduto = ? and nestoqatual >= ?",
                                 &status);
    bench::BareStatement reserva(database, transaction,
                                 "update estoq_reserv set quant = quant + ? where acodempresa = '1' and acodproduto = ?"
                                 " and pedido_id = ?",
                                 &status);
    bench::BareStatement nova(database, transaction,
                              "insert into estoq_reserv (acodempresa, acodproduto, sestacao, quant, pedido_id)"
                              " select '1', cast(? as varchar(14)), p.estacao_id, cast(? as numeric(18,3)), p.id"
                              " from pedidos p where p.id = ?",
                              &status);
    antigas.Text(0, "1");
    antigas.Number(1, pedidoId);
    for (antigas.Open(); antigas.Fetch();) {
    }
    remover.Text(0, "1");
    remover.Number(1, pedidoId);
    remover.Execute();
    std::vector<Reserva> lidas;
    itens.Number(0, pedidoId);
    for (itens.Open(); itens.Fetch();)
        lidas.push_back({itens.OutText(0), itens.OutNumber(3)});
    for (const Reserva& item : lidas) {
        setor.Number(0, item.quant);
        setor.Number(1, item.quant);
        setor.Text(2, item.produto);
        setor.Number(3, item.quant);
        produto.Number(0, item.quant);
        produto.Number(1, item.quant);
        produto.Text(2, item.produto);
        produto.Number(3, item.quant);
        reserva.Number(0, item.quant);
        reserva.Text(1, item.produto);
        reserva.Number(2, pedidoId);
        if (setor.Execute() != 1) {
            std::fprintf(stderr, "os-save-with-send: the bare reservation failed\n");
            std::exit(1);
        }
        produto.Execute();
        if (reserva.Execute() == 0) {
            nova.Text(0, item.produto);
            nova.Number(1, item.quant);
            nova.Number(2, pedidoId);
            nova.Execute();
        }
    }
}

void Bare(TIBDatabase& database, TIBTransaction& transaction, bench::os::GravacaoBare& gravacao, bench::BareHttp& http)
{
    const bench::os::PedidoSalvo pedido = gravacao.Salvar();
    ReservarBare(database, transaction, pedido.id);
    transaction.CommitRetaining();

    TIBTransaction envio;
    envio.SetDefaultDatabase(&database);
    envio.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    envio.StartTransaction();
    char numero[16];
    std::snprintf(numero, sizeof numero, "OS%010d", pedido.numero);
    bench::EnviarBare(database, envio, http, pedido.id, numero);
}

}  // namespace

int main(int argc, char** argv)
{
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
    try {
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        bench::os::GravacaoBare gravacao(database, transaction, &status);
        TCadOSController form;
        form.Abrir();
        for (int i = 0; i < kRounds; ++i) {
            bench::os::Preencher(form);
            sides.ours.push_back(bench::TimeMs([&] {
                if (!form.Salvar()) {
                    std::fprintf(stderr, "os-save-with-send: the save was refused\n");
                    std::exit(1);
                }
            }));
            sides.bare.push_back(bench::TimeMs([&] { Bare(database, transaction, gravacao, http); }));
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "os-save-with-send: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "os-save-with-send: %s\n", e.what());
        return 1;
    }

    // Both sides saved, reserved and sent whole orders.
    auto contar = [&](const char* sql) {
        return bench::Escalar(database, transaction, QString::fromLatin1(sql)).toInt();
    };
    transaction.CommitRetaining();
    const int reservas = contar("select count(*) from estoq_reserv where pedido_id > 30000");
    const int enviados = contar("select count(*) from tbl_itens_separacao where processado = 'T'");
    const int pedidos = contar("select count(*) from pedidos where id > 30000 and order_id_wms = 'o-77'");
    FreeGlobalConfig();
    FreeGlobalConnection();
    curl_global_cleanup();
    const int esperados = 2 * kRounds;
    if (reservas != esperados * kItens || enviados != esperados * (kItens + 1) || pedidos != esperados) {
        std::fprintf(stderr, "os-save-with-send: %d reservations, %d queue rows sent, %d orders sent\n", reservas,
                     enviados, pedidos);
        return 1;
    }

    std::printf("os-save-with-send: a new service order of %d goods reserved and sent to a loopback warehouse, "
                "among 30,000 orders and 150,000 items\n",
                kItens);
    bench::PrintSpread("os-save-with-send", sides);
    bench::PrintRatio("os-save-with-send", sides);
    return 0;
}

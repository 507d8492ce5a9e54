// Sending a new 100-item service order to the warehouse server: the goods-check services'
// ProcessOrder against a loopback server with no added latency, against bare libcurl asking the
// same server for each item's product and posting the order with a body it writes itself, and the
// bare client running statements of its own, prepared once outside the timed rounds (the order's
// queue with its items and products in one read, the header, the product ids, the sent rows marked
// by their keys, the order's send time and its journal line), with the same commits. Both sides'
// requests and the rows they wrote are compared by checksum. The shop holds 30,000 orders of two
// companies with 150,000 items and 2,000 products both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "bench/WmsBare.h"
#include "core/bundle/Configuration.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"
#include "orders/conferencia/WmsConferenciaMercadoriasServicos.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "tests/support/LoopbackHttpServer.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kItens = 100;
constexpr int kRounds = 15;

const char* const kFill = R"(
    SET TERM ^ ;
    execute block as
    declare i integer = 0;
    declare j integer;
    declare c varchar(14);
    declare e varchar(2);
    begin
      while (i < 2000) do
      begin
        c = lpad(cast(i as varchar(6)), 6, '0');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, areferencia)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c, 'REF-' || :c);
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c);
        i = i + 1;
      end
      insert into vendedores (acodvendedor, acodempresa, anome, atipo_vendedor, inativo) values (1, '1', 'JOAO', 'V', 'F');
      i = 1;
      while (i <= 30000) do
      begin
        e = iif(mod(:i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, cliente_id, nomecliente, vendedor_id,
                             valorpedido)
          values (:i, iif(:i = 1, 1234, :i + 5000), iif(mod(:i, 3) = 0, 'X', 'R'), 'A', iif(:i = 1, '1', :e),
                  dateadd(-mod(:i, 365) day to current_timestamp), 12, 'CLIENTE ' || :i, 1, 100);
        /* the writers queue the new order's header before its items */
        if (i = 1) then
          insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status)
            values (1, null, null, 0, 'S', 'N', 'T', 'E');
        j = 1;
        while (j <= iif(:i = 1, 100, 5)) do
        begin
          c = lpad(cast(mod(:i * 7 + :j * 13, 2000) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, qtde, aunidade, valorunit, status)
            values (:i, :j, iif(:i = 1, '1', :e), :c, 2, 'UN', 10.5, 'E');
          if (i = 1) then
            insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status)
              values (1, :j, :c, 2, 'S', 'I', 'T', 'E');
          j = j + 1;
        end
        i = i + 1;
      end
    end^
    SET TERM ; ^
    commit;
)";

// The order queued again, its products without the server's ids.
void Rearm(TIBDatabase& database)
{
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    for (const char* sql : {"update tbl_itens_separacao set processado = 'F' where pedido_id = 1",
                            "update produtos set product_id = null where product_id is not null",
                            "update pedidos set order_id_wms = null, dh_ult_conferencia = null where id = 1"}) {
        TIBSQL reset(&database, &transaction);
        reset.SetSQL(QString::fromLatin1(sql));
        reset.ExecQuery();
    }
    transaction.Commit();
}

// What a send left: the requests the server received (taken from it), the queue's marks, the
// products' server ids, the order's id on the server and its last journal line.
void Somar(bench::Soma& soma, LoopbackHttpServer& server, TIBDatabase& database)
{
    for (const HttpCapturedRequest& request : server.Requests()) {
        soma.Texto(request.Method.toStdString());
        soma.Texto(request.Target.toStdString());
        soma.Texto(request.Header("x-api-key").toStdString());
        soma.Texto(request.Body.toStdString());
    }
    server.ClearRequests();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    for (const char* sql :
         {"select id, processado from tbl_itens_separacao where pedido_id = 1 order by id",
          "select acodempresa, acodproduto, product_id from produtos where product_id is not null order by 1, 2",
          "select order_id_wms, iif(dh_ult_conferencia is null, 'F', 'T') from pedidos where id = 1",
          "select first 1 observacoes, status, usuario_id from pedidos_hist where pedido_id = 1 order by row_id desc"}) {
        TIBSQL query(&database, &transaction);
        query.SetSQL(QString::fromLatin1(sql));
        for (query.ExecQuery(); !query.Eof(); query.Next())
            for (int i = 0; i < query.Fields().Count(); ++i)
                soma.Texto(query.Fields()[i].AsTrimString());
        query.Close();
    }
    transaction.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wms.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});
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
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    SetCodUsuarioAtualProvider([] { return QVariant(1); });
    CreateGlobalConfig();

    LoopbackHttpServer server;
    server.Route("GET", "/api/v1/products", [](const HttpCapturedRequest& r) {
        const QByteArray sku = r.Query.mid(4);
        return HttpScriptedReply{200, "application/json",
                                 R"({"data": [{"createdAt": "2026-12-01T10:00:00Z", "updatedAt": "2026-12-01T10:00:00Z", )"
                                 R"("id": "p-)" + sku + R"(", "sku": ")" + sku + R"("}]})"};
    });
    server.Route("POST", "/api/v1/orders", HttpScriptedReply{201, "application/json", R"({"data": {"id": "o-77"}})"});
    IConfigurationPtr configuracao = TConfiguration::Create();
    configuracao->SetString(QStringLiteral("server.end_point"), server.BaseUrl());
    configuracao->SetString(QStringLiteral("server.api_key"), QStringLiteral("chave"));
    bench::BareHttp http(server.BaseUrl().toStdString());

    TIBDatabase& database = *Connection().GetDatabase();
    bench::Sides sides;
    bench::Soma nossa, bare;
    try {
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        bench::EnvioBare enviarBare(database, http, &status);
        for (int round = 0; round < kRounds; ++round) {
            Rearm(database);
            server.ClearRequests();
            sides.ours.push_back(bench::TimeMs([&] {
                IConnectionSessionPtr session = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
                session->StartTransaction();
                TWmsConferenciaMercadoriasServicos::Create(session, configuracao)->ProcessOrder(1);
                session->Commit();
            }));
            Somar(nossa, server, database);
            Rearm(database);
            sides.bare.push_back(bench::TimeMs([&] {
                enviarBare.Enviar(1, 1);
            }));
            Somar(bare, server, database);
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "wms-process-order: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wms-process-order: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();
    curl_global_cleanup();
    std::printf("wms-process-order: a %d-item service order sent to a loopback server, among 30,000 orders\n", kItens);
    bench::PrintSpread("wms-process-order", sides);
    const bool iguais = bench::ConferirSomas("wms-process-order", nossa.Valor(), bare.Valor());
    bench::PrintRatio("wms-process-order", sides);
    return iguais ? 0 : 1;
}

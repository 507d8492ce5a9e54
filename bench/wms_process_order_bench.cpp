// Sending a new 100-item service order to the warehouse server: the goods-check services'
// ProcessOrder against a loopback server with no added latency, against bare libcurl making the
// same requests (one product look-up per item, then the order) and the bare client running the
// same statements (the queue read, the order and its items, the marks, the product ids, the order's
// send time and its journal line), each prepared once, with the same commits. The shop holds
// 30,000 orders of two companies with 150,000 items and 2,000 products both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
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

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Bare libcurl: one handle reused, the key header on every request.
class BareHttp {
public:
    explicit BareHttp(const std::string& base) : base_(base)
    {
        curl_ = curl_easy_init();
        headers_ = curl_slist_append(nullptr, "x-api-key: chave");
        headers_ = curl_slist_append(headers_, "Content-Type: application/json");
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply_);
    }
    ~BareHttp()
    {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(curl_);
    }
    std::string Get(const std::string& path)
    {
        reply_.clear();
        curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl_, CURLOPT_URL, (base_ + path).c_str());
        Perform();
        return reply_;
    }
    std::string Post(const std::string& path, const std::string& body)
    {
        reply_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, (base_ + path).c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        Perform();
        return reply_;
    }

private:
    void Perform()
    {
        if (curl_easy_perform(curl_) != CURLE_OK) {
            std::fprintf(stderr, "wms-process-order: the bare request failed\n");
            std::exit(1);
        }
    }
    std::string base_, reply_;
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
};

std::string DataId(const std::string& reply)
{
    const QJsonValue data = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object().value("data");
    return (data.isArray() ? data.toArray().first().toObject() : data.toObject()).value("id").toString().toStdString();
}

void Bare(TIBDatabase& database, TIBTransaction& transaction, BareHttp& http)
{
    using namespace Firebird;
    ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
    bench::BareStatement pares(database, transaction,
                               "select op_type, status, min(id) from tbl_itens_separacao where pedido_id = ? "
                               "and processado = 'F' group by op_type, status order by 3",
                               &status);
    bench::BareStatement pedido(database, transaction,
                                "select p.numero, p.tipo, p.status, p.dataemissao, p.cliente_id, p.nomecliente, "
                                "p.tipo_entrega, v.anome from pedidos p left join vendedores v on "
                                "(v.acodvendedor = p.vendedor_id) where p.id = ? and exists (select 1 from "
                                "tbl_itens_separacao s where s.pedido_id = p.id and s.op_type = 'N' and s.processado = 'F')",
                                &status);
    bench::BareStatement itens(database, transaction,
                               "select i.item_id, i.produto_id, i.qtde, i.aunidade, pr.adescricao, pr.areferencia, "
                               "pr.acodbarras from tbl_itens_separacao s join itemspedido i on (i.pedido_id = s.pedido_id "
                               "and i.item_id = s.item_id) join produtos pr on (pr.acodproduto = i.produto_id and "
                               "pr.acodempresa = i.acodempresa) where s.pedido_id = ? and s.op_type = 'I' and s.tipo = 'S' "
                               "and s.status = 'E' and s.processado = 'F' and i.status = 'E' order by s.id",
                               &status);
    bench::BareStatement produto(database, transaction,
                                 "update produtos p set p.product_id = ? where acodproduto = ?", &status);
    bench::BareStatement marca(database, transaction,
                               "update tbl_itens_separacao set processado = 'T' where pedido_id = ? and item_id = ? "
                               "and tipo = 'S' and op_type = 'I' and status = 'E' and processado = 'F'",
                               &status);
    bench::BareStatement cabecalho(database, transaction,
                                   "update tbl_itens_separacao set processado = 'T' where pedido_id = ? and item_id is null "
                                   "and tipo = 'S' and op_type = 'N' and status = 'E' and processado = 'F'",
                                   &status);
    bench::BareStatement mudancas(database, transaction,
                                  "select i.item_id from tbl_itens_separacao s join itemspedido i on (i.pedido_id = "
                                  "s.pedido_id and i.item_id = s.item_id) where s.pedido_id = ? and s.op_type in ('U', 'D') "
                                  "and s.tipo = 'E' and s.status = 'E' and s.processado = 'F' and i.status = 'E' order by s.id",
                                  &status);
    bench::BareStatement enviado(database, transaction,
                                 "update pedidos set dh_ult_conferencia = current_timestamp, order_id_wms = ? where id = ?",
                                 &status);
    bench::BareStatement historico(database, transaction,
                                   "insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id) "
                                   "select id, current_timestamp, ?, status, ? from pedidos where id = ?",
                                   &status);
    pares.Number(0, 1);
    for (pares.Open(); pares.Fetch();) {
    }
    pedido.Number(0, 1);
    pedido.Open();
    pedido.Fetch();
    QJsonObject order{{"orderNumber", "OS0000001234"},
                      {"orderDate", QString::fromStdString(pedido.OutText(3))},
                      {"customerExternalId", QString::fromStdString(pedido.OutText(4))},
                      {"customerName", QString::fromStdString(pedido.OutText(5))},
                      {"sellerName", QString::fromStdString(pedido.OutText(7))},
                      {"deliveryType", "DELIVERY"}};
    QJsonArray lista;
    itens.Number(0, 1);
    for (itens.Open(); itens.Fetch();) {
        const std::string codigo = itens.OutText(1);
        const std::string id = DataId(http.Get("/api/v1/products?sku=" + codigo));
        produto.Text(0, id);
        produto.Text(1, codigo);
        produto.Execute();
        lista.append(QJsonObject{{"itemNumber", itens.OutNumber(0)},
                                 {"productSku", QString::fromStdString(codigo)},
                                 {"quantity", itens.OutNumber(2)},
                                 {"stockUnit", QString::fromStdString(itens.OutText(3))}});
        marca.Number(0, 1);
        marca.Number(1, itens.OutNumber(0));
        marca.Execute();
    }
    order.insert("items", lista);
    const std::string orderId = DataId(http.Post("/api/v1/orders", QJsonDocument(order).toJson(QJsonDocument::Compact).toStdString()));
    cabecalho.Number(0, 1);
    cabecalho.Execute();
    transaction.CommitRetaining();
    mudancas.Number(0, 1);
    for (mudancas.Open(); mudancas.Fetch();) {
    }
    enviado.Text(0, orderId);
    enviado.Number(1, 1);
    enviado.Execute();
    transaction.CommitRetaining();
    historico.Text(0, "ITENS ENVIADOS PARA CONFERÊNCIA NO SERVIDOR WMS (PEDIDO No.: OS0000001234 (Id: " + orderId + "))");
    historico.Number(1, 1);
    historico.Number(2, 1);
    historico.Execute();
    transaction.Commit();
}

void Rearm(TIBDatabase& database)
{
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL reset(&database, &transaction);
    reset.SetSQL(QStringLiteral("update tbl_itens_separacao set processado = 'F' where pedido_id = 1"));
    reset.ExecQuery();
    transaction.Commit();
}

int Sent(TIBDatabase& database)
{
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL count(&database, &transaction);
    count.SetSQL(QStringLiteral("select count(*) from tbl_itens_separacao where pedido_id = 1 and processado = 'T'"));
    count.ExecQuery();
    const int sent = count.Fields()[0].AsInteger();
    count.Close();
    transaction.Commit();
    return sent;
}

}  // namespace

int main(int argc, char** argv)
{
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
    BareHttp http(server.BaseUrl().toStdString());

    TIBDatabase& database = *Connection().GetDatabase();
    bench::Sides sides;
    bool ok = true;
    try {
        for (int round = 0; round < kRounds; ++round) {
            Rearm(database);
            sides.ours.push_back(bench::TimeMs([&] {
                IConnectionSessionPtr session = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
                session->StartTransaction();
                TWmsConferenciaMercadoriasServicos::Create(session, configuracao)->ProcessOrder(1);
                session->Commit();
            }));
            ok = ok && Sent(database) == kItens + 1;
            Rearm(database);
            sides.bare.push_back(bench::TimeMs([&] {
                TIBTransaction transaction;
                transaction.SetDefaultDatabase(&database);
                transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
                transaction.StartTransaction();
                Bare(database, transaction, http);
            }));
            ok = ok && Sent(database) == kItens + 1;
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
    if (!ok) {
        std::fprintf(stderr, "wms-process-order: a side did not send every queued row\n");
        return 1;
    }
    std::printf("wms-process-order: a %d-item service order sent to a loopback server, among 30,000 orders\n", kItens);
    bench::PrintSpread("wms-process-order", sides);
    bench::PrintRatio("wms-process-order", sides);
    return 0;
}

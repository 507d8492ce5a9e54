#pragma once

// The bare side of a send to the warehouse server: libcurl with one handle reused, and the bare
// client running the goods-check service's statements, each prepared once.

#include "bench/BareStatement.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <curl/curl.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline size_t Collect(char* data, size_t size, size_t count, void* out)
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
            std::fprintf(stderr, "the bare request failed\n");
            std::exit(1);
        }
    }
    std::string base_, reply_;
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
};

inline std::string DataId(const std::string& reply)
{
    const QJsonValue data = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object().value("data");
    return (data.isArray() ? data.toArray().first().toObject() : data.toObject()).value("id").toString().toStdString();
}

// The send of order `pedidoId` (its number on the server `numeroWms`): the queue read, header and
// items, one product look-up per item, the order posted, marks, send time and journal line, with the
// service's commits.
inline void EnviarBare(TIBDatabase& database, TIBTransaction& transaction, BareHttp& http, int pedidoId,
                       const std::string& numeroWms)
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
    pares.Number(0, pedidoId);
    for (pares.Open(); pares.Fetch();) {
    }
    pedido.Number(0, pedidoId);
    pedido.Open();
    pedido.Fetch();
    QJsonObject order{{"orderNumber", QString::fromStdString(numeroWms)},
                      {"orderDate", QString::fromStdString(pedido.OutText(3))},
                      {"customerExternalId", QString::fromStdString(pedido.OutText(4))},
                      {"customerName", QString::fromStdString(pedido.OutText(5))},
                      {"sellerName", QString::fromStdString(pedido.OutText(7))},
                      {"deliveryType", "DELIVERY"}};
    QJsonArray lista;
    itens.Number(0, pedidoId);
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
        marca.Number(0, pedidoId);
        marca.Number(1, itens.OutNumber(0));
        marca.Execute();
    }
    order.insert("items", lista);
    const std::string orderId = DataId(http.Post("/api/v1/orders", QJsonDocument(order).toJson(QJsonDocument::Compact).toStdString()));
    cabecalho.Number(0, pedidoId);
    cabecalho.Execute();
    transaction.CommitRetaining();
    mudancas.Number(0, pedidoId);
    for (mudancas.Open(); mudancas.Fetch();) {
    }
    enviado.Text(0, orderId);
    enviado.Number(1, pedidoId);
    enviado.Execute();
    transaction.CommitRetaining();
    historico.Text(0, "ITENS ENVIADOS PARA CONFERÊNCIA NO SERVIDOR WMS (PEDIDO No.: " + numeroWms + " (Id: " + orderId + "))");
    historico.Number(1, 1);
    historico.Number(2, pedidoId);
    historico.Execute();
    transaction.Commit();
}

}  // namespace bench

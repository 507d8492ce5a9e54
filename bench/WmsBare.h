/*
 * Turns the unsent queue rows of one order into a JSON body, posts it and records the outcome in
 * the database in separate commits. While the queue cursor is walked, each product about to be
 * sent is first looked up on the server and created there if no id comes back, over the same HTTP
 * handle that later posts the order. The text helpers turn Latin-1 column values into UTF-8 JSON
 * or query text, and ids are picked out of replies by plain search instead of a parser. A failed
 * request prints a message and exits the process, so callers get no error to handle.
 */
#pragma once

// The bare side of a new order sent to the warehouse server: libcurl with one handle reused, the
// request bodies written by hand, and the bare client running statements of its own, prepared
// once: the order's queue read in one pass with its items and products, the header, the product
// ids, the sent rows marked by their keys, the order's send time and server id, its journal line.

#include "bench/BareStatement.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <curl/curl.h>
#include <firebird/Interface.h>

#include <QString>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The write callback of libcurl, which may run several times for one reply, hence the append.
// Returning anything but the full byte count would make curl abort the transfer.
inline size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Bare libcurl: one handle reused, the key header on every request; an answer outside 2xx ends
// the bench.
class BareHttp {
public:
    explicit BareHttp(const std::string& base) : base_(base)
    {
        curl_ = curl_easy_init();
        // Curl keeps only the pointer to this list, so the list has to live as long as requests
        // are made and is freed by the destructor.
        headers_ = curl_slist_append(nullptr, "x-api-key: chave");
        headers_ = curl_slist_append(headers_, "Content-Type: application/json");
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Collect);
        // The handle holds the address of reply_, so the object must stay where it is; the deleted
        // copy operations keep it there.
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply_);
    }
    ~BareHttp()
    {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(curl_);
    }
    BareHttp(const BareHttp&) = delete;
    BareHttp& operator=(const BareHttp&) = delete;

    // The reply's body; `status` gets the answer's code.
    const std::string& Get(const std::string& path, long& status)
    {
        // Options stay set on a reused handle, so the method has to be switched back to GET after
        // an earlier Post.
        curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
        return Perform(path, status);
    }
    // The returned reference is to the shared reply buffer and holds this answer only until the
    // next Get or Post; a caller that needs it longer must copy it.
    const std::string& Post(const std::string& path, const std::string& body)
    {
        // Setting the fields also makes the request a POST. Curl does not copy the body, which is
        // fine here because the caller's string outlives the transfer made below.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        long status = 0;
        Perform(path, status);
        if (status < 200 || status > 299)
            Fail("the server refused a bare post");
        return reply_;
    }

    [[noreturn]] static void Fail(const char* why)
    {
        std::fprintf(stderr, "%s\n", why);
        std::exit(1);
    }

private:
    const std::string& Perform(const std::string& path, long& status)
    {
        // Collect only appends, so the previous reply has to be emptied first.
        reply_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, (base_ + path).c_str());
        // This catches transport failures only. An HTTP error such as 404 still counts as a
        // completed transfer and reaches the caller through the status.
        if (curl_easy_perform(curl_) != CURLE_OK)
            Fail("the bare request failed");
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        return reply_;
    }
    std::string base_, reply_;
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
};

// The first "id" member's text in a reply; empty when none.
inline std::string IdDaResposta(std::string_view reply)
{
    // In {"id":"42"} the key is found at 1, the colon at 5 and the value's quotes at 6 and 9,
    // which gives 42. The value is expected in quotes.
    const size_t key = reply.find("\"id\"");
    if (key == std::string_view::npos)
        return {};
    const size_t open = reply.find('"', reply.find(':', key + 4));
    // When no opening quote was found, open + 1 wraps to 0 and this search may still hit
    // something, so the test below has to check both positions.
    const size_t close = reply.find('"', open + 1);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return {};
    return std::string(reply.substr(open + 1, close - open - 1));
}

// Latin-1 text of the connection appended as a JSON string in UTF-8.
inline void JsonTexto(std::string& out, std::string_view latin1)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : latin1) {
        // Where char is signed, a byte such as 0xCA would be negative and pass for a control
        // character; the unsigned value keeps the range tests right.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            const char* curto = c == '\n'   ? "\\n"
                                : c == '\r' ? "\\r"
                                : c == '\t' ? "\\t"
                                : c == '\b' ? "\\b"
                                : c == '\f' ? "\\f"
                                             : nullptr;
            if (curto) {
                out += curto;
                continue;
            }
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c < 0x80) {
            out += ch;
        } else {
            // Latin-1 codes equal the first 256 Unicode code points, so each byte from 0x80 up
            // takes exactly two UTF-8 bytes: 0xCA becomes 0xC3 0x8A.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    out += '"';
}

inline void JsonNumero(std::string& out, double value)
{
    // The shortest text that reads back as the same double, with a point whatever the locale: 2.5
    // gives 2.5 and 3 gives 3. No terminator is written, so the end pointer bounds the append; 32
    // characters hold any double.
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A query value percent-encoded, its Latin-1 bytes sent as UTF-8.
inline std::string ValorDeConsulta(std::string_view latin1)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Letters, digits and the four marks below pass unchanged; any other byte becomes a percent
    // sign and two hex digits, so "A 1" gives A%201.
    auto byte = [&](unsigned char c) {
        const bool livre = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'
                           || c == '.' || c == '_' || c == '~';
        if (livre) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    };
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            byte(c);
        } else {
            // The character is split into its UTF-8 bytes before encoding, so 0xCA goes out as
            // %C3%8A.
            byte(static_cast<unsigned char>(0xc0 | (c >> 6)));
            byte(static_cast<unsigned char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

inline std::string Aparado(std::string text)
{
    // For text that is all blanks the search gives npos, and npos + 1 is 0, so everything is
    // erased. Only spaces are trimmed, not tabs or line ends.
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// The send of a new order: its queue header and its goods queued since, in a read-committed
// transaction of its own committed as the goods-check service commits, after the order is posted
// and after the order's row is marked, then at the end.
class EnvioBare {
public:
    // The statements are prepared in the initialiser list, which needs a running transaction;
    // initialising iniciada_ starts it before them.
    EnvioBare(TIBDatabase& database, BareHttp& http, Firebird::ThrowStatusWrapper* status)
        : iniciada_(Iniciar(database)), http_(http),
          fila(database, transaction_,
               "select s.id, s.op_type, s.tipo, s.status, i.item_id, i.produto_id, i.qtde, i.aunidade, i.status,"
               " pr.id, pr.adescricao, pr.areferencia, pr.acodbarras"
               " from tbl_itens_separacao s"
               " left join itemspedido i on i.pedido_id = s.pedido_id and i.item_id = s.item_id"
               " left join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id"
               " where s.pedido_id = ? and s.processado = 'F' order by s.id",
               status),
          pedido(database, transaction_,
                 "select p.tipo, p.numero, p.status, p.dataemissao, p.cliente_id, p.nomecliente, p.tipo_entrega, v.anome"
                 " from pedidos p left join vendedores v on v.acodvendedor = p.vendedor_id where p.id = ?",
                 status),
          produto(database, transaction_, "update produtos set product_id = ? where acodproduto = ?", status),
          marca(database, transaction_, "update tbl_itens_separacao set processado = 'T' where id = ?", status),
          enviado(database, transaction_,
                  "update pedidos set order_id_wms = ?, dh_ult_conferencia = current_timestamp where id = ?", status),
          historico(database, transaction_,
                    "insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)"
                    " values (?, current_timestamp, ?, ?, ?)",
                    status)
    {
        // Ends the transaction used for preparing, since Enviar starts one of its own for each
        // order and runs these same statements in it.
        transaction_.Commit();
    }

    // Sends one order: reads the queue and builds the items, posts the order, marks the queue
    // rows, stores the server's id, then writes the journal line.
    void Enviar(int pedidoId, int usuarioId)
    {
        transaction_.StartTransaction();
        int cabecalhoFila = 0;
        std::vector<int> enviados;
        std::string itens;
        fila.Number(0, pedidoId);
        // The cursor stays open while GarantirProduto calls the server and updates products, so no
        // commit may come before this loop ends.
        for (fila.Open(); fila.Fetch();) {
            const std::string op = fila.OutText(1);
            if (fila.OutText(3) != "E" || (op != "N" && op != "I"))
                BareHttp::Fail("the bare send knows a new order's header and goods only");
            if (op == "N") {
                // The header row is only remembered here; it is marked together with the goods
                // once the server has accepted the order.
                cabecalhoFila = static_cast<int>(fila.OutNumber(0));
                continue;
            }
            // Goods of the order still open whose product the company keeps.
            if (fila.OutText(2) != "S" || fila.OutNull(4) || fila.OutText(8) != "E" || fila.OutNull(9))
                continue;
            const std::string codigo = fila.OutText(5);
            // The product is settled before the order that refers to it is posted. The code goes
            // out untrimmed both there and as productSku below, so the two match.
            GarantirProduto(codigo);
            // The first item opens the array and later ones add a comma, so itens is empty exactly
            // as long as no goods were taken. The closing bracket comes after the loop.
            itens += itens.empty() ? "[{\"itemNumber\":" : ",{\"itemNumber\":";
            itens += std::to_string(static_cast<int>(fila.OutNumber(4)));
            itens += ",\"productSku\":";
            JsonTexto(itens, codigo);
            itens += ",\"quantity\":";
            JsonNumero(itens, fila.OutNumber(6));
            itens += ",\"stockUnit\":";
            JsonTexto(itens, Aparado(fila.OutText(7)));
            itens += '}';
            // Only rows that made it into the body are collected for marking; goods skipped above
            // keep processado = 'F'.
            enviados.push_back(static_cast<int>(fila.OutNumber(0)));
        }
        // Without a header or goods the order stays queued.
        if (cabecalhoFila == 0 || enviados.empty()) {
            // Committing, not rolling back, keeps any product ids stored during the loop.
            transaction_.Commit();
            return;
        }
        itens += ']';

        pedido.Number(0, pedidoId);
        pedido.Open();
        if (!pedido.Fetch())
            BareHttp::Fail("the bare send found no order");
        // The number and the status are copied out now because the journal line needs them after
        // this cursor is closed.
        const std::string numero = NumeroWms(pedido.OutText(0), static_cast<long long>(pedido.OutNumber(1)));
        const std::string situacao = pedido.OutText(2);
        std::string corpo = "{\"customerExternalId\":";
        // The customer id is sent as JSON text, not as a number, and a null one becomes an empty
        // string.
        JsonTexto(corpo, pedido.OutNull(4) ? std::string() : std::to_string(static_cast<long long>(pedido.OutNumber(4))));
        corpo += ",\"customerName\":";
        JsonTexto(corpo, Aparado(pedido.OutText(5)));
        corpo += ",\"deliveryType\":";
        JsonTexto(corpo, TipoEntrega(pedido.OutNull(6) ? std::string() : Aparado(pedido.OutText(6))));
        corpo += ",\"items\":";
        corpo += itens;
        corpo += ",\"orderDate\":";
        JsonTexto(corpo, pedido.OutNull(3) ? std::string() : Momento(pedido.OutStamp(3)));
        corpo += ",\"orderNumber\":";
        JsonTexto(corpo, numero);
        corpo += ",\"sellerName\":";
        JsonTexto(corpo, pedido.OutNull(7) ? std::string() : Aparado(pedido.OutText(7)));
        corpo += '}';
        pedido.Close();

        // Posted before any row is marked: a refused post exits the process here with the queue
        // rows still unmarked.
        const std::string orderId = IdDaResposta(http_.Post("/api/v1/orders", corpo));
        for (const int id : enviados) {
            marca.Number(0, id);
            marca.Execute();
        }
        marca.Number(0, cabecalhoFila);
        marca.Execute();
        // Makes the marks permanent but keeps the transaction open, so the next statements run
        // without a new start.
        transaction_.CommitRetaining();
        enviado.Text(0, orderId);
        enviado.Number(1, pedidoId);
        enviado.Execute();
        transaction_.CommitRetaining();
        historico.Number(0, pedidoId);
        // The text is in the connection's Latin-1, where \xCA is one accented letter. The hex
        // escape ends there because the N after it is not a hex digit.
        historico.Text(1, "ITENS ENVIADOS PARA CONFER\xCANCIA NO SERVIDOR WMS (PEDIDO No.: " + numero + " (Id: " + orderId
                              + "))");
        historico.Text(2, situacao);
        historico.Number(3, usuarioId);
        historico.Execute();
        // A full commit this time, so the next call can start its transaction afresh.
        transaction_.Commit();
    }

private:
    // The server's id for the product, asked by its code, kept on every company's product of that
    // code; a product the server answers without is created there first.
    void GarantirProduto(const std::string& codigo)
    {
        long status = 0;
        // Get leaves the status to its caller, unlike Post, so it is checked below. An unknown
        // product has to come back as a 2xx answer without an id; a 404 would end the bench.
        std::string id = IdDaResposta(http_.Get("/api/v1/products?sku=" + ValorDeConsulta(codigo), status));
        if (status < 200 || status > 299)
            BareHttp::Fail("the server refused a bare product look-up");
        if (id.empty()) {
            std::string corpo = "{\"gtin14\":";
            // The product's texts come from the current row of fila, so this method may be called
            // only while a fetched row is in place.
            JsonTexto(corpo, Aparado(fila.OutText(12)));
            corpo += ",\"name\":";
            JsonTexto(corpo, Aparado(fila.OutText(10)));
            corpo += ",\"partNumber\":";
            JsonTexto(corpo, Aparado(fila.OutText(11)));
            corpo += ",\"sku\":";
            JsonTexto(corpo, codigo);
            corpo += '}';
            id = IdDaResposta(http_.Post("/api/v1/products", corpo));
        }
        // Without an id the product row is left as it was, and the item still goes into the order.
        if (id.empty())
            return;
        produto.Text(0, id);
        produto.Text(1, codigo);
        produto.Execute();
    }

    // The order's type gives a prefix and the number is padded to ten digits: V and 123 give
    // DAV0000000123. An unlisted type gets the digits alone.
    static std::string NumeroWms(const std::string& tipo, long long numero)
    {
        const char* prefixo = tipo == "V" ? "DAV" : tipo == "P" ? "PV" : tipo == "S" ? "DAVOS" : tipo == "T" ? "DAT"
                              : tipo == "R" ? "OS" : "";
        char texto[40];
        std::snprintf(texto, sizeof texto, "%s%010lld", prefixo, numero);
        return texto;
    }

    // Any other value, including the empty text passed for a null column, falls to DELIVERY.
    static const char* TipoEntrega(const std::string& tipo)
    {
        return tipo == "B" ? "IN_STORE_PICKUP" : tipo == "R" ? "SCHEDULED_PICKUP" : tipo == "T" ? "SHIPPING_CARRIER"
                                                                                               : "DELIVERY";
    }

    // Year first, every field zero-padded, 19 characters in all for a four-digit year; the
    // fraction of a second is decoded but left out.
    static std::string Momento(ISC_TIMESTAMP valor)
    {
        Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
        unsigned ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, fracao = 0;
        util->decodeDate(valor.timestamp_date, &ano, &mes, &dia);
        util->decodeTime(valor.timestamp_time, &hora, &minuto, &segundo, &fracao);
        char texto[24];
        std::snprintf(texto, sizeof texto, "%04u-%02u-%02u %02u:%02u:%02u", ano, mes, dia, hora, minuto, segundo);
        return texto;
    }

    // Started for the statements' preparing.
    bool Iniciar(TIBDatabase& database)
    {
        transaction_.SetDefaultDatabase(&database);
        // With nowait a lock conflict fails at once instead of waiting; rec_version lets reads
        // take the last committed version of a row another transaction is changing. Enviar relies
        // on these settings too, as it sets none itself.
        transaction_.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
        transaction_.StartTransaction();
        return true;
    }

    // The order of these members matters: the transaction is built first, iniciada_ starts it, and
    // only then are the statements prepared. Destruction runs the other way, so the statements go
    // before their transaction.
    TIBTransaction transaction_;
    bool iniciada_;
    // Borrowed, so the HTTP object must outlive this one.
    BareHttp& http_;
    bench::BareStatement fila, pedido, produto, marca, enviado, historico;
};

}  // namespace bench

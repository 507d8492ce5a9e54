// Opening the information of one service order (header, items and counts, vehicle, voucher and
// fiscal document with their items, reservations, journal, delivery) through the order
// information's reader, against the bare client running the same statements in a read-only
// transaction of its own, every statement prepared anew each round on both sides. The order has
// 20 items, 50 journal rows and 2 documents; the shop holds 30,000 orders of two companies with
// 150,000 items and 2,000 products whose codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/forms/InfoPedidoOS.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

constexpr int kRounds = 15;
constexpr int kPedido = 30001;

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
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, areferencia, tipoproduto)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c, 'REF' || :c, iif(mod(:i, 5) = 0, '3', '1'));
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c, '1');
        i = i + 1;
      end
      i = 1;
      while (i <= 30001) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, cliente_id, valorpedido,
                             formapgto, placa, lfaturado, lfaturado_servicos, tipo_entrega)
          values (:i, :i, iif(mod(:i, 3) = 0, 'X', 'R'), 'A', :e, dateadd(-mod(:i, 365) day to current_timestamp),
                  'CLIENTE ' || :i, 12, 100, '00', 'ABC1234', 'F', 'T', 'B');
        j = 1;
        while (j <= iif(i = 30001, 20, 5)) do
        begin
          c = lpad(cast(mod(i * 7 + j * 13, 2000) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                   desconto, vr_desconto, status, datainclusao, mecanico_id, servico_terc)
            values (:i, :j, :e, :c, 'ITEM ' || :j, 1, 10.5, 0, 0, iif(mod(:j, 7) = 0, 'C', 'E'),
                    timestamp '2026-12-01 09:30:00', 7, '1');
          j = j + 1;
        end
        i = i + 1;
      end
      j = 1;
      while (j <= 50) do
      begin
        insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)
          values (30001, dateadd(:j minute to timestamp '2026-12-01 09:30:00'), 'ALTERACAO ' || :j, 'A', 1);
        insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)
          values (mod(:j * 97, 30000) + 1, current_timestamp, 'OUTRA ORDEM', 'A', 1);
        j = j + 1;
      end
      j = 1;
      while (j <= 10) do
      begin
        c = lpad(cast(mod(30001 * 7 + j * 13, 2000) as varchar(6)), 6, '0');
        insert into estoq_reserv (acodempresa, acodproduto, pedido_id, quant) values ('1', :c, 30001, 1);
        j = j + 1;
      end
    end^
    SET TERM ; ^
    insert into cliente (acodcliente, anome, acodempresa) values (12, 'JOSE DA SILVA', '1');
    insert into mecanicos (acodmecanico, anome, aapelido, acodempresa, inativo) values (7, 'PAULO MECANICO', 'PAULO', '1', 'F');
    insert into formas_pgto (codigo, descricao) values ('00', 'A VISTA');
    insert into veiculos_tipos (id, adescricao) values (1, 'PASSEIO');
    insert into veiculos (id, cliente_id, tipo_id, placa, modelo, tipo_combustivel) values (1, 12, 1, 'ABC1234', 'GOL', 'G');
    insert into usuarios (acodusuario, anomeusuario, tipo) select 1, 'SUPERVISOR', 'U' from rdb$database
      where not exists (select 1 from usuarios where acodusuario = 1);
    insert into notas (id, acodempresa, tipo, astatus, modelo, especie, documento, dvenda, acodcliente, anomecliente,
                       valor_contabil, pedido_id) values (1, '1', 'S', 'T', '00', 'ROM', 81, current_timestamp, 12, 'JOSE', 150, 30001);
    insert into notas (id, acodempresa, tipo, astatus, modelo, especie, documento, dvenda, acodcliente, anomecliente,
                       valor_contabil, pedido_id, chave_acesso) values (2, '1', 'S', 'E', '65', 'NFCE', 9, current_timestamp, 12,
                       'JOSE', 50, 30001, '23261200000000000000650010000000091000000091');
    insert into notas_items (id, nota_id, item_id, acodproduto, astatus, nqtde, npreco, nvalordesc, mecanico_id)
      select 10 + item_id, 1, item_id, produto_id, 'E', 1, 10.5, 0, 7 from itemspedido where pedido_id = 30001;
    insert into notas_items (id, nota_id, item_id, acodproduto, astatus, nqtde, npreco, nvalordesc, mecanico_id)
      select 100 + item_id, 2, item_id, produto_id, 'E', 1, 10.5, 0, 7 from itemspedido where pedido_id = 30001;
    insert into estacoes (id, nome_desc) values (1, 'CAIXA 1');
    insert into entregas (id, numero, pedido_id, caixa_id, status, dh_criacao, dh_saida, dh_conclusao)
      values (1, 1, 30001, 1, 'F', current_timestamp, current_timestamp, dateadd(3725 second to current_timestamp));
    commit;
)";

std::string Placeholders(QString sql)
{
    sql.replace(QStringLiteral(":pedido_id"), QStringLiteral("?"));
    sql.replace(QStringLiteral(":nota_id"), QStringLiteral("?"));
    return sql.toStdString();
}

// Every row read and every value taken, as a reader that shows them does.
double LerTudo(bench::BareStatement& consulta, double& primeiro)
{
    double soma = 0;
    bool inicio = true;
    while (consulta.Fetch()) {
        for (unsigned c = 0; c < consulta.Columns(); ++c) {
            if (consulta.OutNull(c))
                continue;
            if (consulta.IsText(c))
                soma += static_cast<double>(consulta.OutText(c).size());
            else
                soma += consulta.OutNumber(c);
        }
        if (inicio)
            primeiro = consulta.OutNumber(0);
        inicio = false;
    }
    return soma;
}

double Bare(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    transaction.StartTransaction();
    double total = 0;
    double primeiro = 0;
    const auto porPedido = [&](const QString& sql) {
        const std::string texto = Placeholders(sql);
        bench::BareStatement consulta(database, transaction, texto.c_str(), &status);
        consulta.Number(0, kPedido);
        consulta.Open();
        total += LerTudo(consulta, primeiro);
        return primeiro;
    };
    const auto itensDocumento = [&](double notaId) {
        const std::string texto = Placeholders(TInfoPedidoOS::SqlDocumentoItens());
        bench::BareStatement consulta(database, transaction, texto.c_str(), &status);
        consulta.Number(0, notaId);
        consulta.Open();
        total += LerTudo(consulta, primeiro);
    };
    porPedido(TInfoPedidoOS::SqlPedido());
    porPedido(TInfoPedidoOS::SqlItens());
    porPedido(TInfoPedidoOS::SqlContagem());
    porPedido(TInfoPedidoOS::SqlVeiculo());
    itensDocumento(porPedido(TInfoPedidoOS::SqlDocumentos(true)));
    itensDocumento(porPedido(TInfoPedidoOS::SqlDocumentos(false)));
    porPedido(TInfoPedidoOS::SqlReservas());
    porPedido(TInfoPedidoOS::SqlHistorico());
    porPedido(TInfoPedidoOS::SqlEntrega());
    transaction.Commit();
    return total;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pedidos.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    CreateGlobalConfig();

    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction bare;
    bare.SetDefaultDatabase(&database);
    bare.SetParamsText(QStringLiteral("read\nread_committed\nrec_version\nnowait"));

    int itens = 0;
    int historico = 0;
    int documentos = 0;
    bench::Sides sides;
    try {
        TInfoPedidoOS info;
        sides = bench::Alternate(
            kRounds,
            [&] {
                info.Carregar(kPedido);
                itens = info.qryItensPedidoOS->DataSet().RecordCount();
                historico = info.qryHistPedidoOS->DataSet().RecordCount();
                documentos = info.qryRomaneioItens->DataSet().RecordCount() + info.qryDocFiscalItens->DataSet().RecordCount();
            },
            [&] { Bare(database, bare); });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-info-open: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order-info-open: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (itens != 20 || historico != 50 || documentos != 40) {
        std::fprintf(stderr, "order-info-open: %d items, %d journal rows, %d document items read\n", itens, historico,
                     documentos);
        return 1;
    }
    std::printf("order-info-open: one order of 20 items, 50 journal rows and 2 documents among 30,000 orders\n");
    bench::PrintSpread("order-info-open", sides);
    bench::PrintRatio("order-info-open", sides);
    return 0;
}

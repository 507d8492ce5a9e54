// Opening the information of one service order (header, items and counts, vehicle, voucher and
// fiscal document with their items, reservations, journal, delivery) through the order
// information's reader, against the bare client running statements of its own, prepared once, in a
// read-only transaction of its own each round; both sides' answers compared by checksum. The order has
// 20 items, 50 journal rows and 2 documents; the shop holds 30,000 orders of two companies with
// 150,000 items and 2,000 products whose codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/forms/InfoPedidoOS.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRounds = 15;
// The fill writes this id as the literal 30001, so the two must change together. Being odd and the
// last order created, it belongs to company '1', and since 30001 mod 3 is 1 it gets type 'R'.
constexpr int kPedido = 30001;

// For order 30001 the item codes are mod(30001 * 7 + j * 13, 2000), which is 7 + 13 * j: '000020'
// for item 1, '000267' for item 20, with no code repeated. A product whose number divides by 5 has
// type '3', which happens at items 1, 6, 11 and 16, so the order holds 4 services and 16 products.
// The foreign journal rows go to orders mod(j * 97, 30000) + 1, which never reaches 30001, and
// they lie between the order's own rows.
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

// The bare side's statements, written for the bench and prepared once; the counts of goods and
// services come from the items read, and one read of the order's documents gives both kinds.
struct Bare {
    // Preparing needs a started transaction, so the caller starts one before constructing this. In
    // both item statements the first parameter is the company, used inside the product join, and
    // the second is the order or document id. Without the company each item would match two
    // products, because both companies have the same codes.
    Bare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status)
        : transaction_(transaction),
          pedido(database, transaction,
                 "select p.numero, p.nomecliente, p.valorpedido, p.acodempresa, p.placa, p.tipo, p.status,"
                 " p.cliente_id, p.dataemissao, p.lfaturado, p.lfaturado_servicos, p.tipo_entrega, p.formapgto,"
                 " f.descricao from pedidos p join formas_pgto f on f.codigo = p.formapgto where p.id = ?",
                 status),
          itens(database, transaction,
                "select i.item_id, i.produto_id, i.qtde, i.valorunit, m.anome, pr.tipoproduto, i.status, pr.areferencia,"
                " pr.acodbarras, i.descr_servico, i.vr_desconto, i.mecanico_id, i.servico_terc from itemspedido i"
                " join produtos pr on pr.acodempresa = ? and pr.acodproduto = i.produto_id"
                " left join mecanicos m on m.acodmecanico = i.mecanico_id"
                " where i.pedido_id = ? order by i.item_id",
                status),
          veiculo(database, transaction,
                  "select v.*, t.adescricao from veiculos v left join veiculos_tipos t on t.id = v.tipo_id where v.placa = ?",
                  status),
          documentos(database, transaction,
                     "select id, modelo, tipo, especie, astatus, documento, dvenda, acodcliente, anomecliente,"
                     " valor_contabil, chave_acesso from notas where pedido_id = ? order by id desc",
                     status),
          documentoItens(database, transaction,
                         "select i.item_id, i.acodproduto, i.nqtde, i.npreco, pr.tipoproduto, i.astatus, pr.areferencia,"
                         " pr.acodbarras, i.descr_servico, i.nvalordesc, i.mecanico_id, m.anome from notas_items i"
                         " join produtos pr on pr.acodempresa = ? and pr.acodproduto = i.acodproduto"
                         " left join mecanicos m on m.acodmecanico = i.mecanico_id"
                         " where i.nota_id = ? order by i.item_id",
                         status),
          reservas(database, transaction,
                   "select r.acodproduto, r.quant, p.acodbarras, p.areferencia, p.adescricao, p.aunidade"
                   " from estoq_reserv r join produtos p on p.acodempresa = r.acodempresa and p.acodproduto = r.acodproduto"
                   " where r.pedido_id = ?",
                   status),
          historico(database, transaction,
                    "select h.row_id, h.observacoes, h.data_hora, h.status, h.usuario_id, u.anomeusuario"
                    " from pedidos_hist h left join usuarios u on u.acodusuario = h.usuario_id"
                    " where h.pedido_id = ? order by h.row_id",
                    status),
          entrega(database, transaction,
                  "select e.id, e.numero, e.caixa_id, s.nome_desc, e.entregador_id, d.anome, e.status, e.observacoes,"
                  " e.vr_troco, e.vr_a_receber, e.comprovante, e.movitra_transacao_id, e.movitra_transacao_canc_id,"
                  " e.pedido_id, e.dh_criacao, e.dh_saida, e.dh_conclusao from entregas e"
                  " join estacoes s on s.id = e.caixa_id left join entregadores d on d.acodentregador = e.entregador_id"
                  " where e.pedido_id = ?",
                  status)
    {
    }

    // Opens the order; folds what the reader shows into `soma`.
    void Abrir(bench::Soma& soma)
    {
        // Each round starts from an empty checksum, so the caller is left with the sum of the last
        // round and not a total over all of them.
        soma = bench::Soma();
        // Opened here and committed at the end of this method, so starting and ending a
        // transaction is part of the bare side's time.
        transaction_.StartTransaction();
        pedido.Number(0, kPedido);
        std::string empresa, placa;
        // The order id matches one row at most, yet the loop runs until Fetch answers false, as
        // the other reads do; only the vehicle read stops early and closes its cursor by hand. The
        // company and plate kept here are parameters of the statements below, so the header has to
        // be read first.
        for (pedido.Open(); pedido.Fetch();) {
            soma.Numero(pedido.OutNumber(0));
            soma.Texto(pedido.OutText(1));
            soma.Numero(pedido.OutNumber(2));
            empresa = pedido.OutText(3);
            placa = pedido.OutText(4);
        }
        itens.Text(0, empresa);
        itens.Number(1, kPedido);
        int servicos = 0, produtos = 0;
        for (itens.Open(); itens.Fetch();) {
            soma.Numero(itens.OutNumber(0));
            soma.Texto(itens.OutText(1));
            soma.Numero(itens.OutNumber(2));
            soma.Numero(itens.OutNumber(3));
            // The mechanic comes from a left join and may be null. An empty text is folded in that
            // case, so every item adds the same five values to the checksum.
            soma.Texto(itens.OutNull(4) ? std::string() : itens.OutText(4));
            const std::string tipo = itens.OutNull(5) ? std::string() : itens.OutText(5);
            // The conditional picks which counter is incremented. Types "2" and "3" count as
            // services and anything else, null included, as products. Cancelled items are counted
            // too, since the statement does not filter by status: the filled order gives 4 and 16.
            ++(tipo == "2" || tipo == "3" ? servicos : produtos);
        }
        // Services go in before products, the order in which SomaNossa folds the reader's two
        // counts.
        soma.Numero(servicos);
        soma.Numero(produtos);
        veiculo.Text(0, placa);
        veiculo.Open();
        // The vehicle is fetched for its cost alone and adds nothing to the checksum. As no loop
        // runs this cursor to its end, it is closed here, which leaves the statement free to open
        // again next round.
        if (veiculo.Fetch())
            veiculo.Close();  // the first vehicle of the plate
        documentos.Number(0, kPedido);
        // The documents are listed in full before any of their items are read, because the list is
        // walked twice below. It is cleared first, or the documents of earlier rounds would be
        // counted again.
        notas.clear();
        for (documentos.Open(); documentos.Fetch();)
            notas.push_back({documentos.OutNumber(0), documentos.OutText(1) == "00"});
        // Two passes put the documents of model "00" ahead of the others, as SomaNossa does with
        // its two pairs of queries. The statement returns ids in descending order, so the list
        // holds 2 and then 1; the passes fold document 1 first and document 2 after it.
        for (const bool romaneio : {true, false})
            for (const auto& [nota, ehRomaneio] : notas) {
                if (ehRomaneio != romaneio)
                    continue;
                soma.Numero(nota);
                documentoItens.Text(0, empresa);
                documentoItens.Number(1, nota);
                // The item rows are fetched but only their number is folded, to match the
                // RecordCount taken on the other side. Each filled document copies the order's
                // items, so both counts are 20.
                int linhas = 0;
                for (documentoItens.Open(); documentoItens.Fetch();)
                    ++linhas;
                soma.Numero(linhas);
            }
        reservas.Number(0, kPedido);
        int reservadas = 0;
        double quant = 0;
        // This statement has no order by, so only the number of rows and the total quantity are
        // folded; neither depends on the order in which rows arrive. The fill reserves one unit of
        // each of ten products, giving 10 and 10.
        for (reservas.Open(); reservas.Fetch(); ++reservadas)
            quant += reservas.OutNumber(1);
        soma.Numero(reservadas);
        soma.Numero(quant);
        historico.Number(0, kPedido);
        // Rows come by row_id, so the 50 entries are folded in a fixed sequence. The date, status
        // and user are selected but left out of the checksum.
        for (historico.Open(); historico.Fetch();) {
            soma.Numero(historico.OutNumber(0));
            soma.Texto(historico.OutText(1));
        }
        entrega.Number(0, kPedido);
        for (entrega.Open(); entrega.Fetch();)
            soma.Numero(entrega.OutNumber(0));
        // Ends the round's transaction, so that the StartTransaction of the next call finds none
        // active.
        transaction_.Commit();
    }

    // Held by reference and owned by the caller, so the transaction has to outlive this object.
    TIBTransaction& transaction_;
    bench::BareStatement pedido, itens, veiculo, documentos, documentoItens, reservas, historico, entrega;
    // Each pair is a document id and whether its model is "00". As a member it keeps its storage
    // from one round to the next.
    std::vector<std::pair<double, bool>> notas;
};

// What ours' reader holds, folded as the bare side folds it.
bench::Soma SomaNossa(TInfoPedidoOS& info)
{
    // The values must be folded in the same sequence as in Bare::Abrir: header, items, the two
    // counts, documents, reservations, journal, delivery. A value added or moved on one side needs
    // the same change on the other, or the sums no longer describe the same thing.
    bench::Soma soma;
    const auto campo = [](IConsultaPtr& consulta, const char* nome) -> TField& {
        return consulta->DataSet().FieldByName(QString::fromLatin1(nome));
    };
    soma.Numero(campo(info.qryPedidoOS, "NUMERO").AsFloat());
    soma.Texto(campo(info.qryPedidoOS, "NOMECLIENTE").AsString());
    soma.Numero(campo(info.qryPedidoOS, "VALORPEDIDO").AsFloat());
    TDataSet& itens = info.qryItensPedidoOS->DataSet();
    // Every walk begins with First, so it does not depend on the row at which the dataset was
    // left.
    for (itens.First(); !itens.Eof(); itens.Next()) {
        soma.Numero(itens.FieldByName(QStringLiteral("ITEM_ID")).AsFloat());
        soma.Texto(itens.FieldByName(QStringLiteral("ACODPRODUTO")).AsString());
        soma.Numero(itens.FieldByName(QStringLiteral("QTDE")).AsFloat());
        soma.Numero(itens.FieldByName(QStringLiteral("VALORUNIT")).AsFloat());
        soma.Texto(itens.FieldByName(QStringLiteral("NOME_MECANICO")).AsString());
    }
    // These counts are the reader's own, while the bare side derives its pair from the product
    // types; folding them checks the reader's way of counting as well.
    soma.Numero(info.QtdeServicos);
    soma.Numero(info.QtdeProdutos);
    // Pointers are paired so that the query handles themselves are not copied into the list. The
    // "00" documents come first, then the fiscal ones.
    for (auto [documentos, linhas] : {std::pair{&info.qryRomaneio, &info.qryRomaneioItens},
                                      std::pair{&info.qryDocFiscal, &info.qryDocFiscalItens}}) {
        TDataSet& notas = (*documentos)->DataSet();
        for (notas.First(); !notas.Eof(); notas.Next()) {
            soma.Numero(notas.FieldByName(QStringLiteral("NOTA_ID")).AsFloat());
            // The count is taken inside the loop, after each move to a document, so it stands for
            // that document only if the item query follows the current row. The fill has one
            // document of each kind, with 20 items each.
            soma.Numero((*linhas)->DataSet().RecordCount());
        }
    }
    TDataSet& reservas = info.qryReservasPedidoOS->DataSet();
    double quant = 0;
    for (reservas.First(); !reservas.Eof(); reservas.Next())
        quant += reservas.FieldByName(QStringLiteral("QUANT")).AsFloat();
    soma.Numero(reservas.RecordCount());
    soma.Numero(quant);
    TDataSet& historico = info.qryHistPedidoOS->DataSet();
    for (historico.First(); !historico.Eof(); historico.Next()) {
        soma.Numero(historico.FieldByName(QStringLiteral("ROW_ID")).AsFloat());
        soma.Texto(historico.FieldByName(QStringLiteral("OBSERVACOES")).AsString());
    }
    TDataSet& entrega = info.qryDadosEntrega->DataSet();
    for (entrega.First(); !entrega.Eof(); entrega.Next())
        soma.Numero(entrega.FieldByName(QStringLiteral("ID")).AsFloat());
    return soma;
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    // Qt chooses its platform plugin while QApplication is being constructed, so this has to be
    // set before it. With "offscreen" the bench runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The directory and the database in it are deleted when this object goes out of scope, which
    // is after the connection is freed at the end of main.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pedidos.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    CreateGlobalConfig();

    TIBDatabase& database = *Connection().GetDatabase();
    // The bare side has a transaction of its own, apart from whatever the reader uses on the same
    // connection, so neither side's commit ends the other's.
    TIBTransaction bare;
    bare.SetDefaultDatabase(&database);
    // With rec_version a read takes the latest committed version of a row even when a newer
    // uncommitted one exists, and nowait makes a lock conflict fail at once instead of blocking.
    bare.SetParamsText(QStringLiteral("read\nread_committed\nrec_version\nnowait"));

    bench::Soma somaNossa, somaBare;
    int itens = 0;
    bench::Sides sides;
    try {
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        bare.StartTransaction();  // the statements are prepared within one, and outlive it
        Bare leitor(database, bare, &status);
        // Abrir starts the transaction itself, so the one used for preparing must be finished
        // before the first round.
        bare.Commit();
        // One reader serves all rounds. It is declared inside the try block, so it is destroyed
        // before the configuration and the connection are freed below.
        TInfoPedidoOS info;
        // The two sides fold at different moments: Abrir sums while it fetches, inside its
        // measured call, whereas Carregar only loads and its data is summed in the callback, which
        // therefore has work to do only when `ours` is true.
        sides = bench::Alternate(
            kRounds, [&] { info.Carregar(kPedido); }, [&] { leitor.Abrir(somaBare); },
            [&](bool ours) {
                if (ours) {
                    somaNossa = SomaNossa(info);
                    itens = info.qryItensPedidoOS->DataSet().RecordCount();
                }
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-info-open: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order-info-open: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();
    // The item count is tested first because two sides that both found nothing could still agree
    // on their checksums. A count other than 20 ends the bench with failure before the sums are
    // compared, and no times are printed.
    if (itens != 20 || !bench::ConferirSomas("order-info-open", somaNossa.Valor(), somaBare.Valor()))
        return 1;
    std::printf("order-info-open: one order of 20 items, 50 journal rows and 2 documents among 30,000 orders\n");
    bench::PrintSpread("order-info-open", sides);
    bench::PrintRatio("order-info-open", sides);
    return 0;
}

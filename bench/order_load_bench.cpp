// Loading a stored service order of 200 items with its check-list by number through the order
// form's controller (header, items and check-list into the form's data sets, totals), against the
// bare client running three statements of its own (the header row with its names, the items with
// the mechanic, product and purchase request beside them, the check-list) and keeping every value
// in its type. Both sides keep their statements prepared across rounds. The shop holds 30,000
// orders of two companies with 150,000 items, 20,000 check-lists and 2,000 products whose codes
// both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Fills a temporary database, then loads one large order in turn through the form's controller and
// through three bare statements. The bare side reads the header first, takes the order's id from
// it and uses that id to read the items and the check-list into plain vectors. After each turn the
// side that ran folds a chosen set of its values into its own Soma. The run fails if either side
// misses an item or the sums differ; otherwise the timings are printed.
constexpr int kItens = 200;
// One past the 30,000 generated orders, so it cannot collide with them. kFill writes this number
// and the 200 of kItens as literals, so they must be changed together.
constexpr int kNumero = 30001;
constexpr int kRounds = 15;

// Each product code exists once for each company, with a different reference: REF- for company 1
// and OUT- for company 2. The loaded order takes code mod(j * 37, 2000), so item 55 gets 2035 mod
// 2000 = 35, code 000035; as 37 shares no factor with 2000, its 200 items have 200 different
// products. Check-lists go to orders whose number is not a multiple of 3, which are the ones of
// type R.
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
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto, areferencia)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c, '1', 'REF-' || :c);
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto, areferencia)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c, '1', 'OUT-' || :c);
        i = i + 1;
      end
      i = 1;
      while (i <= 30000) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, cliente_id, nomecliente, placa,
                             valorpedido, observacao)
          values (:i, :i, iif(mod(:i, 3) = 0, 'X', 'R'), 'A', :e, dateadd(-mod(:i, 365) day to current_timestamp),
                  12, 'CLIENTE ' || :i, 'ABC' || lpad(mod(:i, 9999), 4, '0'), 100, 'REVISAO ' || :i);
        j = 1;
        while (j <= 5) do
        begin
          c = lpad(cast(mod(i * 7 + j * 13, 2000) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                   desconto, vr_desconto, status, datainclusao, mecanico_id)
            values (:i, :j, :e, :c, 'ITEM ' || :j, 1, 10.5, 0, 0, 'E', timestamp '2026-12-01 09:30:00', 7);
          j = j + 1;
        end
        if (mod(i, 3) <> 0) then
          insert into check_list (pedido_id, lextintor, lmacaco, lestepe, nnivel_combustivel, aestado_pneu_diant,
                                  atipopneus, aobservacao)
            values (:i, 'T', 'T', 'F', mod(:i, 7), 'B', 'O', 'RISCO NO PARACHOQUE ' || :i);
        i = i + 1;
      end
      /* the service order the bench loads */
      insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, cliente_id, nomecliente, placa,
                           vendedor_id, mecanico_id, situacao, formapgto, valorpedido, nvalorbruto, observacao,
                           odometro, qtde_tanque)
        values (30001, 30001, 'R', 'A', '1', current_timestamp, 12, 'JOSE DA SILVA', 'ABC1234', 1, 7, '01', '00',
                4200, 4200, 'REVISAO COMPLETA COM TROCA DE PECAS', '84200', '1/2');
      j = 1;
      while (j <= 200) do
      begin
        c = lpad(cast(mod(j * 37, 2000) as varchar(6)), 6, '0');
        insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                 desconto, vr_desconto, status, aunidade, acrescimo_desconto, datainclusao, mecanico_id)
          values (30001, :j, '1', :c, 'PRODUTO ' || :c, 2, 10.5, 0, 0, 'E', 'UN', 'D', current_timestamp, 7);
        j = j + 1;
      end
      insert into check_list (pedido_id, lextintor, lmacaco, lestepe, nnivel_combustivel, aestado_pneu_diant,
                              aestado_pneu_tras, aestado_pneu_estepe, atipopneus, aoutros_3, aobservacao)
        values (30001, 'T', 'T', 'T', 3, 'B', 'M', 'B', 'O', 'MICHELIN', 'RISCO NA PORTA TRASEIRA');
    end^
    SET TERM ; ^
    insert into cliente (acodcliente, anome, acodempresa, afone) values (12, 'JOSE DA SILVA', '1', '8532221111');
    insert into mecanicos (acodmecanico, anome, aapelido, acodempresa, inativo) values (7, 'PAULO MECANICO', 'PAULO', '1', 'F');
    insert into vendedores (acodvendedor, acodempresa, anome, atipo_vendedor, inativo) values (1, '1', 'JOAO', 'V', 'F');
    insert into situacoes (id, descricao) values ('01', 'AGUARDANDO PECAS');
    insert into formas_pgto (codigo, descricao) values ('00', 'A VISTA');
    set generator pedidos_idgen to 30001;
    commit;
)";

// Gives the controller the order type "R", the same that kSqlCabecalho filters by, so both sides
// look for the number among service orders.
class TOrdemServico : public TCustomCadOrcamentosController {
public:
    QString GetTipoPedido() const override { return QStringLiteral("R"); }
};

// The bare side's statements, written for the bench: the whole header row with the client's phone,
// the situation and the salesperson (then the row: id, numero, tipo, status... nomecliente at 10);
// each item with what the form shows beside it; the check-list.
const char* const kSqlCabecalho =
    "select c.afone, s.descricao, v.anome, p.* from pedidos p"
    " left join cliente c on c.acodcliente = p.cliente_id"
    " left join situacoes s on s.id = p.situacao"
    " left join vendedores v on v.acodvendedor = p.vendedor_id and v.acodempresa = p.acodempresa"
    " where p.tipo = 'R' and p.numero = ?";
// The product join needs the company as well as the code: by code alone each item would match two
// products and 200 items would come back as 400 rows. The check after the rounds reads this list
// by position (0 to 3, then 23 for the mechanic and 24 for the reference), so new columns belong
// at the end.
const char* const kSqlItens =
    "select i.item_id, i.produto_id, i.qtde, i.valorunit, i.desconto, i.vr_desconto, i.acrescimo_desconto,"
    " i.status, i.aunidade, i.descr_servico, i.mecanico_id, i.datainclusao, i.pedido_id, i.acodempresa,"
    " i.quant_atend, i.npercipi, i.descricao, i.qtde_atend, i.acodincidencia, i.servico_terc,"
    " i.lpeca_original, i.motivo_cancelamento, i.conferencia_id_ent_wms,"
    " m.aapelido, pr.areferencia, pr.tipoproduto, pr.class_fiscal, sc.id, sc.status, sc.status_aprov"
    " from itemspedido i"
    " left join mecanicos m on m.acodmecanico = i.mecanico_id and m.acodempresa = i.acodempresa"
    " left join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id"
    " left join solicitacoes_compras sc on sc.pedido_id = i.pedido_id and sc.codigo_produto = i.produto_id"
    " where i.pedido_id = ? order by i.item_id";
// Takes all columns in table order, so main looks up the position of the one it compares by name.
const char* const kSqlCheckList = "select * from check_list where pedido_id = ?";

// One value as a data set keeps it: text, blob bytes, or a number (dates in their raw form).
struct Valor {
    // A null leaves both members at their defaults, so in the sums it counts as an empty text or
    // as zero.
    std::string texto;
    double numero = 0;
};

// Appends the current row to valores, one entry for each column. It does not clear the vector, so
// the caller passes an empty one, or else positions no longer match columns.
void LerLinha(bench::BareStatement& consulta, Firebird::IAttachment* conexao, std::vector<Valor>& valores)
{
    for (unsigned i = 0; i < consulta.Columns(); ++i) {
        // The entry is added before the null test, so a null column still takes its place and
        // later positions stay right.
        Valor& valor = valores.emplace_back();
        if (consulta.OutNull(i))
            continue;
        // Blobs are tested first because their content must be read through the attachment, unlike
        // the other values, which are in the fetched row.
        if (consulta.IsBlob(i))
            valor.texto = consulta.OutBlob(i, conexao);
        else if (consulta.IsText(i))
            valor.texto = consulta.OutText(i);
        else
            valor.numero = consulta.OutNumber(i);
    }
}

// The state's text as the form shows it.
const char* TextoStatus(const std::string& status)
{
    // The wording differs from the order list's for the same codes: "A" is "Pendente" here and
    // "Aberto" there. It must match DESC_STATUS of the form, as both are folded into the sums.
    if (status == "A")
        return "Pendente";
    if (status == "P")
        return "Aprovado";
    if (status == "C")
        return "Cancelado";
    if (status == "B")
        return "Faturado";
    // A code without a text folds as empty rather than stopping the run.
    return "";
}

}  // namespace
int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    // Must precede QApplication, which chooses its platform when constructed. Here it replaces
    // whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pedidos.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    CreateGlobalConfig();

    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().IBTransaction1;
    // The bare statements run in the connection's own transaction, so it must be active before
    // they are prepared; it is started only if it is not already running.
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    bench::Sides sides;
    bench::Soma somaNossa, somaBare;
    try {
        // The form and the bare statements live inside this block, so they are destroyed before
        // the global connection is freed further down.
        TOrdemServico form;
        form.Abrir();
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        // The raw attachment is needed only for LerLinha to read blobs.
        IAttachment* conexao = database.Handle();
        bench::BareStatement cabecalho(database, transaction, kSqlCabecalho, &status);
        bench::BareStatement itens(database, transaction, kSqlItens, &status);
        bench::BareStatement checkList(database, transaction, kSqlCheckList, &status);
        // Looked up once, outside the timed rounds.
        const unsigned observacao = checkList.OutIndex("AOBSERVACAO");
        // These outlive each round, because the check after it and the item count at the end read
        // what the last bare round left.
        std::vector<Valor> pedido;
        std::vector<std::vector<Valor>> linhas;
        std::vector<Valor> lista;
        sides = bench::Alternate(
            kRounds,
            [&] {
                // A load that finds no order ends the process at once, since its round would
                // measure nothing worth comparing.
                if (!form.CarregarPedido(kNumero)) {
                    std::fprintf(stderr, "order-load: the order was not found\n");
                    std::exit(1);
                }
            },
            [&] {
                // Cleared on each round because LerLinha appends. The outer vectors keep their
                // capacity, while the vectors of the item rows are built anew.
                pedido.clear();
                linhas.clear();
                lista.clear();
                cabecalho.Number(0, kNumero);
                cabecalho.Open();
                while (cabecalho.Fetch())
                    LerLinha(cabecalho, conexao, pedido);
                // Position 3 is the order's id, after the three joined names. If no header row
                // came back, at() throws instead of reading outside the vector, and the
                // std::exception handler reports it.
                const int pedidoId = static_cast<int>(pedido.at(3).numero);
                itens.Number(0, pedidoId);
                // Each fetched item gets a new vector of its own, so linhas.size() is the number
                // of items read.
                for (itens.Open(); itens.Fetch();)
                    LerLinha(itens, conexao, linhas.emplace_back());
                checkList.Number(0, pedidoId);
                for (checkList.Open(); checkList.Fetch();)
                    LerLinha(checkList, conexao, lista);
            },
            [&](bool ours) {
                bench::Soma& soma = ours ? somaNossa : somaBare;
                // Starts again after each turn, so what is compared at the end is the last load of
                // each side.
                soma = bench::Soma();
                if (ours) {
                    TDataSet& p = form.Pedido;
                    // The fields of this branch are folded in the same sequence as the positions
                    // in the bare branch below. A field added to one must be added to the other at
                    // the same point.
                    for (const char* campo : {"PEDIDO_ID", "NUMERO"})
                        soma.Numero(p.FieldByName(QString::fromLatin1(campo)).AsFloat());
                    for (const char* campo : {"NOMECLIENTE", "AFONE", "DESC_SITUACAO", "NOME_VEND", "DESC_STATUS"})
                        soma.Texto(p.FieldByName(QString::fromLatin1(campo)).AsString());
                    TDataSet& i = form.Items;
                    // Walks the form's items from the first to the end, in the data set's own
                    // order, which has to agree with the item_id order of kSqlItens.
                    for (i.First(); !i.Eof(); i.Next()) {
                        soma.Numero(i.FieldByName(QStringLiteral("ITEM_ID")).AsFloat());
                        soma.Texto(i.FieldByName(QStringLiteral("PRODUTO_ID")).AsString());
                        soma.Numero(i.FieldByName(QStringLiteral("QTDE")).AsFloat());
                        soma.Numero(i.FieldByName(QStringLiteral("VALORUNIT")).AsFloat());
                        // AAPELIDO and AREFERENCIA come from joined tables. Comparing them shows a
                        // wrong match too: a product of the other company would bring an OUT-
                        // reference.
                        soma.Texto(i.FieldByName(QStringLiteral("AAPELIDO")).AsString());
                        soma.Texto(i.FieldByName(QStringLiteral("AREFERENCIA")).AsString());
                    }
                    TDataSet& c = form.Check_List;
                    for (c.First(); !c.Eof(); c.Next())
                        soma.Texto(c.FieldByName(QStringLiteral("AOBSERVACAO")).AsString());
                    return;
                }
                soma.Numero(pedido.at(3).numero);
                soma.Numero(pedido.at(4).numero);
                // Positions 10, 0, 1 and 2 are the client's name, phone, situation and
                // salesperson, matching NOMECLIENTE, AFONE, DESC_SITUACAO and NOME_VEND above.
                for (const int coluna : {10, 0, 1, 2})
                    soma.Texto(pedido.at(coluna).texto);
                // The bare side holds only the state's code and translates it here; the form
                // already offers the text.
                soma.Texto(TextoStatus(pedido.at(6).texto));
                for (const std::vector<Valor>& item : linhas) {
                    soma.Numero(item[0].numero);
                    soma.Texto(item[1].texto);
                    soma.Numero(item[2].numero);
                    soma.Numero(item[3].numero);
                    soma.Texto(item[23].texto);
                    soma.Texto(item[24].texto);
                }
                // Without a check-list nothing is folded, just as the loop over Check_List above
                // folds nothing when it is empty.
                if (!lista.empty())
                    soma.Texto(lista.at(observacao).texto);
            });
        // Tested separately from the sums, so that a missing or doubled item is reported with the
        // count of each side. It stands inside the block because the form still has to exist.
        if (form.Items.RecordCount() != kItens || linhas.size() != kItens) {
            std::fprintf(stderr, "order-load: ours read %d items, bare %zu\n", form.Items.RecordCount(), linhas.size());
            return 1;
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-load: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order-load: %s\n", e.what());
        return 1;
    }
    // Freed in the reverse order of creation: the configuration first, the connection it was
    // created after last.
    FreeGlobalConfig();
    FreeGlobalConnection();
    // Differing sums end the run with 1 before any timing is printed, so figures appear only for
    // two sides that read the same values.
    if (!bench::ConferirSomas("order-load", somaNossa.Valor(), somaBare.Valor()))
        return 1;
    std::printf("order-load: a service order of %d items with its check-list among 30,000 orders and 150,000 items\n",
                kItens);
    bench::PrintSpread("order-load", sides);
    bench::PrintRatio("order-load", sides);
    return 0;
}

// Loading a stored service order of 200 items with its check-list by number through the order
// form's controller (header, items and check-list into the form's data sets, totals), against the
// bare client running the same three queries and reading every value, blobs included. Both sides
// keep their statements prepared across rounds. The shop holds 30,000 orders of two companies with
// 150,000 items, 20,000 check-lists and 2,000 products whose codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kItens = 200;
constexpr int kNumero = 30001;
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

class TOrdemServico : public TCustomCadOrcamentosController {
public:
    QString GetTipoPedido() const override { return QStringLiteral("R"); }
};

// The controller's statement with its named parameters as the bare client takes them.
std::string Posicional(const QString& sql)
{
    QString texto = sql;
    texto.replace(QRegularExpression(QStringLiteral(":[A-Za-z_]+")), QStringLiteral("?"));
    return texto.toLatin1().toStdString();
}

// Every value of the fetched row, as a data set keeps it.
void LerLinha(bench::BareStatement& consulta, Firebird::IAttachment* conexao, std::vector<std::string>& valores)
{
    for (unsigned i = 0; i < consulta.Columns(); ++i) {
        if (consulta.OutNull(i))
            valores.emplace_back();
        else if (consulta.IsBlob(i))
            valores.push_back(consulta.OutBlob(i, conexao));
        else if (consulta.IsText(i))
            valores.push_back(consulta.OutText(i));
        else
            valores.push_back(std::to_string(consulta.OutNumber(i)));
    }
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
    TIBTransaction& transaction = *Connection().IBTransaction1;
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    bench::Sides sides;
    int itensNossos = 0, itensPuros = 0, checkListNossos = 0, checkListPuros = 0;
    try {
        TOrdemServico form;
        form.Abrir();
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        IAttachment* conexao = database.Handle();
        bench::BareStatement cabecalho(database, transaction, Posicional(form.qryOrcamentos.SQL()).c_str(), &status);
        bench::BareStatement itens(database, transaction, Posicional(form.qryOrcamentos_Items.SQL()).c_str(), &status);
        bench::BareStatement checkList(database, transaction, Posicional(form.qryCheck_List.SQL()).c_str(), &status);
        std::vector<std::vector<std::string>> linhas;
        sides = bench::Alternate(
            kRounds,
            [&] {
                if (!form.CarregarPedido(kNumero)) {
                    std::fprintf(stderr, "order-load: the order was not found\n");
                    std::exit(1);
                }
                itensNossos = form.Items.RecordCount();
                checkListNossos = form.Check_List.RecordCount();
            },
            [&] {
                linhas.clear();
                cabecalho.Number(0, kNumero);
                cabecalho.Open();
                std::string empresa;
                int pedidoId = 0;
                while (cabecalho.Fetch()) {
                    linhas.emplace_back();
                    LerLinha(cabecalho, conexao, linhas.back());
                    pedidoId = static_cast<int>(cabecalho.OutNumber(0));
                }
                // The detail queries take the header's company ("1") and id, as the form's do.
                empresa = "1";
                itens.Text(0, empresa);
                itens.Text(1, empresa);
                itens.Number(2, pedidoId);
                itens.Open();
                itensPuros = 0;
                while (itens.Fetch()) {
                    linhas.emplace_back();
                    LerLinha(itens, conexao, linhas.back());
                    ++itensPuros;
                }
                checkList.Number(0, pedidoId);
                checkList.Open();
                checkListPuros = 0;
                while (checkList.Fetch()) {
                    linhas.emplace_back();
                    LerLinha(checkList, conexao, linhas.back());
                    ++checkListPuros;
                }
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-load: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order-load: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (itensNossos != kItens || itensPuros != kItens || checkListNossos != 1 || checkListPuros != 1) {
        std::fprintf(stderr, "order-load: ours read %d items and %d check-lists, bare %d and %d\n", itensNossos,
                     checkListNossos, itensPuros, checkListPuros);
        return 1;
    }
    std::printf("order-load: a service order of %d items with its check-list among 30,000 orders and 150,000 items\n",
                kItens);
    bench::PrintSpread("order-load", sides);
    bench::PrintRatio("order-load", sides);
    return 0;
}

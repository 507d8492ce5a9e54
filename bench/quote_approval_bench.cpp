// Approving a 30-item quote into a service order (10 parts short of stock, 5 taken to their minimum
// stock, 10 in stock, 5 services) through the approval's unit of work, against the bare client running
// the same statements in one transaction, each prepared once per approval. Every round is rolled
// back afterwards, so both sides meet the same rows. The shop holds 2,000 products in each of two
// companies, 10,000 quotes and service orders with 50,000 items, and 3,000 open purchase orders with
// 30,000 items; no warehouse and no automatic approval.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/ConnectionSession.h"
#include "core/settings/LocalConfig.h"
#include "orders/aprovacao/uAprovacaoOrcamento.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kOrcamento = 900001;
constexpr int kRounds = 9;

const char* const kFill = R"(
    insert into tabparam (acodempresa, cod_cliente, tipo_alerta_falta_estoque) values ('1', 0, 2);
    insert into tabparam (acodempresa, cod_cliente, tipo_alerta_falta_estoque) values ('2', 0, 2);
    insert into usuarios (acodusuario, anomeusuario, acodempresa, tipo) values (1, 'SUPERVISOR', '1', 'U');
    insert into vendedores (acodvendedor, acodempresa, anome, atipo_vendedor, inativo) values (1, '1', 'JOAO', 'V', 'F');
    insert into mecanicos (acodmecanico, anome, aapelido, acodempresa, inativo) values (7, 'PAULO', 'PAULO', '1', 'F');
    insert into situacoes (id, descricao) values ('01', 'AGUARDANDO PECAS');
    insert into formas_pgto (codigo, descricao) values ('00', 'A VISTA');
    insert into cliente (acodcliente, anome, acodempresa) values (12, 'JOSE DA SILVA', '1');
    insert into ultimos_numeros (acodempresa, ult_service_os) values ('1', 5000);
    insert into ultimos_numeros (acodempresa, ult_service_os) values ('2', 0);
    insert into tbl_sequencias (nome, acodempresa, valor) values ('SOLICITACOES_COMPRAS', '1', 0);
    SET TERM ^ ;
    execute block as
    declare i integer = 0;
    declare j integer;
    declare c varchar(14);
    declare e varchar(2);
    declare n integer;
    begin
      while (i < 2000) do
      begin
        c = lpad(cast(i as varchar(6)), 6, '0');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, areferencia, tipoproduto,
                              nestoqatual, nestoquemin, npontoressup, nprecovenda)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c, 'REF' || :c, iif(:i >= 1990, '3', '1'),
                  iif(:i < 10, 2, iif(:i < 15, 10, 100)), iif(:i >= 10 and :i < 15, 4, 0), 0, 10);
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto, nestoqatual)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c, '1', 100);
        if (i < 1990) then
        begin
          insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual)
            values ('1', :c, 1, iif(:i < 10, 2, iif(:i < 15, 10, 100)));
          insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual) values ('2', :c, 1, 100);
        end
        i = i + 1;
      end
      i = 1;
      while (i <= 13000) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido, data_entrega)
          values (:i, :i, iif(:i > 10000, 'C', iif(mod(:i, 3) = 0, 'X', 'R')), 'A', :e,
                  dateadd(-mod(:i, 365) day to current_timestamp), 'CLIENTE ' || :i, 100,
                  dateadd(mod(:i, 20) day to current_date));
        j = 1;
        n = iif(i > 10000, 10, 5);
        while (j <= n) do
        begin
          c = lpad(cast(mod(i * 7 + j * 13, 1990) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit, status)
            values (:i, :j, :e, :c, 'ITEM ' || :j, 1, 10.5, 'E');
          j = j + 1;
        end
        i = i + 1;
      end
      insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, cliente_id, nomecliente, vendedor_id,
                           mecanico_id, situacao, formapgto, placa, valorpedido)
        values (900001, 900001, 'X', 'A', '1', current_timestamp, 12, 'JOSE DA SILVA', 1, 7, '01', '00', 'ABC1234', 500);
      j = 1;
      while (j <= 30) do
      begin
        c = lpad(cast(iif(j <= 25, j - 1, 1990 + j - 26) as varchar(6)), 6, '0');
        insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit, aunidade,
                                 status)
          values (900001, :j, '1', :c, 'ITEM DO ORCAMENTO ' || :j, iif(:j <= 10, 5, iif(:j <= 15, 6, 1)), 10, 'UN', 'E');
        j = j + 1;
      end
    end^
    SET TERM ; ^
    set generator pedidos_idgen to 1000000;
    commit;
)";

// The statements of the approval as the bare client runs them.
struct Bare {
    explicit Bare(TIBDatabase& database, TIBTransaction& transaction) : database_(database), transaction_(transaction) {}

    void Run()
    {
        using namespace Firebird;
        IMaster* master = fb_get_master_interface();
        ThrowStatusWrapper status(master->getStatus());
        auto st = [&](const char* sql) { return std::make_unique<bench::BareStatement>(database_, transaction_, sql, &status); };

        auto lerOrcamento = st("select status, modify from pedidos where id = ?");
        auto aprovar = st("update pedidos set status = 'P', modify = modify + 1 where id = ? and modify = ?");
        auto gerador = st("select gen_id(pedidos_idgen, 1) from rdb$database");
        auto contador = st("update ultimos_numeros set ult_service_os = coalesce(ult_service_os, 0) + 1");
        auto numero = st("select first 1 coalesce(ult_service_os, 0) from ultimos_numeros order by acodempresa");
        auto cabecalho = st(
            "insert into pedidos (id, numero, tipo, status, pedido_id_orig, cliente_id, nomecliente, placa, dataemissao,"
            " dataconclusao, data_conclusao, transp_id, corretor_id, acodfornecedor, acodempresa, acodnatope, peso_liq,"
            " peso_bruto, volume, vr_frete, nvalor_ent, nvalorcredito, tipo_frete, faturado, domicilio, estacao_id,"
            " acodusuario, ind_intermed, ind_pres, valorpedido, percentualdesconto, percentualacrescimo, nvalorbruto,"
            " nvalordesc, nvaloracres, nvalordescit, tiponota, observacao, especie_nota, formapgto, status_atend,"
            " vendedor_id, acondicao_pgto, mecanico_id, veiculo_id, veiculo_descr, data_aceite, ano, modelo, documento,"
            " contato, data_entrega, situacao, veiculo_tipo, obs_mecanico, reimpressao, num_chassi, qtde_tanque,"
            " tipo_combustivel, odometro, acodincidencia)"
            " select cast(? as integer), cast(? as integer), 'R', 'A', q.id, 12, 'JOSE DA SILVA', 'ABC1234',"
            " current_timestamp, null, null, null, null, null, '1', '5102', 0, 0, 0, 0, 0, 0, 2, 'F', 'F', 1, 1, '0', 1,"
            " q.valorpedido, q.percentualdesconto, q.percentualacrescimo, q.nvalorbruto, q.nvalordesc, q.nvaloracres,"
            " q.nvalordescit, q.tiponota, q.observacao, q.especie_nota, q.formapgto, q.status_atend, q.vendedor_id,"
            " q.acondicao_pgto, q.mecanico_id, q.veiculo_id, q.veiculo_descr, q.data_aceite, q.ano, q.modelo,"
            " q.documento, q.contato, q.data_entrega, q.situacao, q.veiculo_tipo, q.obs_mecanico, q.reimpressao,"
            " q.num_chassi, q.qtde_tanque, q.tipo_combustivel, q.odometro, q.acodincidencia"
            " from pedidos q where q.id = ?");
        auto itens = st(
            "insert into itemspedido (pedido_id, item_id, acodempresa, quant_atend, qtde_atend, descricao, descr_servico,"
            " produto_id, aunidade, qtde, valorunit, desconto, mecanico_id, servico_terc, acodincidencia,"
            " lpeca_original, vr_desconto, orcamento_modelo_item_id, npercipi, status, motivo_cancelamento)"
            " select cast(? as integer), row_number() over (order by q.item_id, q.id), '1', 0, 0,"
            " substring(q.descr_servico from 1 for 45), q.descr_servico, q.produto_id, q.aunidade, q.qtde, q.valorunit,"
            " q.desconto, q.mecanico_id, q.servico_terc, q.acodincidencia, q.lpeca_original, q.vr_desconto,"
            " coalesce(q.orcamento_modelo_item_id, 0), null, q.status, q.motivo_cancelamento"
            " from itemspedido q where q.pedido_id = ?");
        auto falta = st(
            "select i.produto_id, i.qtde, i.aunidade, i.descr_servico, p.numero, prd.areferencia, prd.acodbarras,"
            " v.anome, pe.nestoqatual from itemspedido i inner join pedidos p on (p.id = i.pedido_id)"
            " inner join produtos prd on (prd.acodproduto = i.produto_id and prd.acodempresa = p.acodempresa)"
            " left join vendedores v on (v.acodvendedor = p.vendedor_id)"
            " inner join produtos_estoque pe on (pe.acodempresa = p.acodempresa and pe.acodproduto = i.produto_id"
            " and pe.setor_id = 1) where (p.id = ?) and (p.lfaturado = 'F')"
            " and (coalesce(prd.tipoproduto, '') not in ('2', '3')) and (i.status = 'E')"
            " and (p.status in ('A','P','S','O','F','R','U','B')) and (pe.nestoqatual - i.qtde < 0) order by i.item_id");
        auto minimo = st(
            "select i.produto_id, i.qtde, i.aunidade, i.descr_servico, p.numero, prd.areferencia, prd.acodbarras, v.anome"
            " from itemspedido i inner join pedidos p on (p.id = i.pedido_id)"
            " inner join produtos prd on (prd.acodproduto = i.produto_id and prd.acodempresa = p.acodempresa)"
            " left join vendedores v on (v.acodvendedor = p.vendedor_id)"
            " where (p.id = ?) and (p.lfaturado = 'F') and (coalesce(prd.tipoproduto, '') not in ('2', '3'))"
            " and (i.status = 'E') and (p.status in ('A','P')) order by i.item_id");
        auto produto = st("select tipoproduto, nestoquemin, npontoressup from produtos where acodproduto = ? and acodempresa = '1'");
        auto aberta = st("select first 1 1 from solicitacoes_compras where codigo_produto = ? and status = 'A'");
        auto disponivel = st("select nestoqatual from produtos_estoque where acodempresa = '1' and acodproduto = ? and setor_id = 1");
        auto previsao = st(
            "select cast(p.data_entrega as date), sum(i.qtde * coalesce(i.nunid_trans, 1)) from itemspedido i"
            " inner join pedidos p on (p.id = i.pedido_id) where (i.produto_id = ?) and (i.status = 'E')"
            " and (p.tipo = 'C') and (p.status in ('A', 'P')) and (p.acodempresa = '1') group by 1 order by 1");
        auto idSolicitacao = st("select gen_id(gen_solicitacoes_compras_id, 1) from rdb$database");
        auto sequencia = st("select valor from obter_valor_sequencia('1', 'SOLICITACOES_COMPRAS', 1)");
        auto solicitacao = st(
            "insert into solicitacoes_compras (id, codigo, acodempresa, descricao, dh_criacao, dh_necessidade, dh_limite,"
            " tipo, origem, status, status_aprov, codigo_produto, referencia_produto, cod_barras_produto,"
            " descricao_produto, unidade_produto, qtde, pedido_id, usuario_id, nome_solicitador)"
            " values (?, ?, '1', ?, current_timestamp, current_timestamp, current_timestamp, ?, ?, 'A', 'P', ?, ?, ?, ?,"
            " ?, ?, ?, 1, ?)");
        auto historicoSolicitacao = st(
            "insert into solicitacoes_compras_hist (solicitacao_compra_id, dh_criacao, observacoes, status, usuario_id)"
            " values (?, current_timestamp, 'Solicitação criada.', 'A', 1)");
        auto separar = st(
            "select i.item_id, i.produto_id, minvalue(i.qtde, pe.nestoqatual) from itemspedido i"
            " inner join pedidos p on (p.id = i.pedido_id)"
            " inner join produtos prd on (prd.acodproduto = i.produto_id and prd.acodempresa = p.acodempresa)"
            " inner join produtos_estoque pe on (pe.acodempresa = p.acodempresa and pe.acodproduto = i.produto_id"
            " and pe.setor_id = 1) where (p.id = ?) and (p.lfaturado = 'F') and (coalesce(prd.tipoproduto, '') not in"
            " ('2', '3')) and (i.status = 'E') and (p.status in ('A','P','S','O','F','R','U','B')) order by i.item_id");
        auto fila = st(
            "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status)"
            " values (?, ?, ?, ?, 'S', ?, 'F', 'E')");
        auto cancelar = st("select pedido_id, acodproduto, quant from estoq_reserv where pedido_id = ?");
        auto reservar = st(
            "select i.produto_id, p.acodempresa, i.status, minvalue(i.qtde, pe.nestoqatual) from itemspedido i"
            " inner join pedidos p on (i.pedido_id = p.id)"
            " inner join produtos prd on (i.produto_id = prd.acodproduto and prd.acodempresa = p.acodempresa)"
            " inner join produtos_estoque pe on (pe.acodempresa = p.acodempresa and pe.acodproduto = i.produto_id"
            " and pe.setor_id = 1) where (p.id = ?) and (p.lfaturado = 'F') and (coalesce(prd.tipoproduto, '') not in"
            " ('2', '3')) and (p.status in ('A','P','S','O','F','R','U','B'))");
        auto setor = st("update produtos_estoque set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                        " where (acodempresa = '1') and (acodproduto = ?) and (setor_id = 1) and (nestoqatual >= ?)");
        auto produtoReserva = st("update produtos set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                                 " where (acodempresa = '1') and (acodproduto = ?) and (nestoqatual >= ?)");
        auto reserva = st("insert into estoq_reserv (acodempresa, acodproduto, sestacao, quant, pedido_id)"
                          " values ('1', ?, 1, ?, ?)");
        auto jornal = st(
            "select q.numero, q.placa, q.situacao, q.formapgto, q.vendedor_id, q.mecanico_id,"
            " (select first 1 s.descricao from situacoes s where s.id = q.situacao),"
            " (select first 1 v.anome from vendedores v where v.acodvendedor = q.vendedor_id),"
            " (select first 1 m.anome from mecanicos m where m.acodmecanico = q.mecanico_id)"
            " from pedidos q where q.id = ?");
        auto forma = st("select first 1 descricao from formas_pgto where codigo = ?");
        auto historico = st("insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)"
                            " select id, current_timestamp, cast(? as varchar(1000)), 'A', 1 from pedidos where id = ?");

        lerOrcamento->Number(0, kOrcamento);
        lerOrcamento->Open();
        lerOrcamento->Fetch();
        const double modify = lerOrcamento->OutNumber(1);
        while (lerOrcamento->Fetch()) {
        }
        aprovar->Number(0, kOrcamento);
        aprovar->Number(1, modify);
        Check(aprovar->Execute() == 1, "quote");
        gerador->Open();
        gerador->Fetch();
        const int id = static_cast<int>(gerador->OutNumber(0));
        while (gerador->Fetch()) {
        }
        contador->Execute();
        numero->Open();
        numero->Fetch();
        const int numeroOS = static_cast<int>(numero->OutNumber(0));
        while (numero->Fetch()) {
        }
        cabecalho->Number(0, id);
        cabecalho->Number(1, numeroOS);
        cabecalho->Number(2, kOrcamento);
        Check(cabecalho->Execute() == 1, "header");
        itens->Number(0, id);
        itens->Number(1, kOrcamento);
        Check(itens->Execute() == 30, "items");

        struct Linha {
            std::string produto, unidade, descricao, referencia, barras, vendedor;
            double qtde = 0, estoque = 0;
        };
        auto gravar = [&](const Linha& l, const char* tipo, const char* origem, double qtde, bool comPedido) {
            idSolicitacao->Open();
            idSolicitacao->Fetch();
            const double novo = idSolicitacao->OutNumber(0);
            while (idSolicitacao->Fetch()) {
            }
            sequencia->Open();
            sequencia->Fetch();
            const double codigo = sequencia->OutNumber(0);
            while (sequencia->Fetch()) {
            }
            solicitacao->Number(0, novo);
            solicitacao->Number(1, codigo);
            solicitacao->Text(2, std::string("SOLICITACAO DA OS ") + std::to_string(numeroOS));
            solicitacao->Text(3, tipo);
            solicitacao->Text(4, origem);
            solicitacao->Text(5, l.produto);
            solicitacao->Text(6, l.referencia);
            solicitacao->Text(7, l.barras);
            solicitacao->Text(8, l.descricao);
            solicitacao->Text(9, l.unidade);
            solicitacao->Number(10, qtde);
            if (comPedido)
                solicitacao->Number(11, id);
            else
                solicitacao->Null(11);
            solicitacao->Text(12, l.vendedor);
            solicitacao->Execute();
            historicoSolicitacao->Number(0, novo);
            historicoSolicitacao->Execute();
        };
        std::vector<Linha> linhas;
        falta->Number(0, id);
        for (falta->Open(); falta->Fetch();)
            linhas.push_back({falta->OutText(0), falta->OutText(2), falta->OutText(3), falta->OutText(5),
                              falta->OutText(6), falta->OutText(7), falta->OutNumber(1), falta->OutNumber(8)});
        for (const Linha& l : linhas)
            gravar(l, "E", "R", l.estoque - l.qtde < 0 ? l.qtde - l.estoque : l.estoque - l.qtde, true);
        Check(linhas.size() == 10, "shortages");

        linhas.clear();
        minimo->Number(0, id);
        for (minimo->Open(); minimo->Fetch();)
            linhas.push_back({minimo->OutText(0), minimo->OutText(2), minimo->OutText(3), minimo->OutText(5),
                              minimo->OutText(6), minimo->OutText(7), minimo->OutNumber(1), 0});
        int rotineiras = 0;
        for (const Linha& l : linhas) {
            produto->Text(0, l.produto);
            produto->Open();
            if (!produto->Fetch())
                continue;
            const std::string tipo = produto->OutText(0);
            const double estoqueMinimo = produto->OutNumber(1);
            while (produto->Fetch()) {
            }
            if (tipo == "2" || tipo == "3")
                continue;
            aberta->Text(0, l.produto);
            aberta->Open();
            const bool temAberta = aberta->Fetch();
            while (temAberta && aberta->Fetch()) {
            }
            if (temAberta || !(estoqueMinimo > 0.001))
                continue;
            disponivel->Text(0, l.produto);
            disponivel->Open();
            double estoque = 0;
            if (disponivel->Fetch()) {
                estoque = disponivel->OutNumber(0);
                while (disponivel->Fetch()) {
                }
            }
            if (estoque - l.qtde > estoqueMinimo + 0.001)
                continue;
            previsao->Text(0, l.produto);
            for (previsao->Open(); previsao->Fetch();) {
            }
            gravar(l, "R", "L", l.qtde, false);
            ++rotineiras;
        }
        Check(rotineiras == 5, "minimum stock");

        struct Separar {
            double item = 0;
            std::string produto;
            double qtde = 0;
        };
        std::vector<Separar> separados;
        separar->Number(0, id);
        for (separar->Open(); separar->Fetch();)
            if (separar->OutNumber(2) > 0.0005)
                separados.push_back({separar->OutNumber(0), separar->OutText(1), separar->OutNumber(2)});
        fila->Number(0, id);
        fila->Null(1);
        fila->Null(2);
        fila->Number(3, 0);
        fila->Text(4, "N");
        fila->Execute();
        for (const Separar& s : separados) {
            fila->Number(1, s.item);
            fila->Text(2, s.produto);
            fila->Number(3, s.qtde);
            fila->Text(4, "I");
            fila->Execute();
        }

        cancelar->Number(0, id);
        for (cancelar->Open(); cancelar->Fetch();) {
        }
        struct Reserva {
            std::string produto, status;
            double quant = 0;
        };
        std::vector<Reserva> reservas;
        reservar->Number(0, id);
        for (reservar->Open(); reservar->Fetch();)
            reservas.push_back({reservar->OutText(0), reservar->OutText(2), reservar->OutNumber(3)});
        for (const Reserva& r : reservas) {
            if (r.status != "E" || r.quant <= 0.0001)
                continue;
            setor->Number(0, r.quant);
            setor->Number(1, r.quant);
            setor->Text(2, r.produto);
            setor->Number(3, r.quant);
            Check(setor->Execute() == 1, "sector reservation");
            produtoReserva->Number(0, r.quant);
            produtoReserva->Number(1, r.quant);
            produtoReserva->Text(2, r.produto);
            produtoReserva->Number(3, r.quant);
            produtoReserva->Execute();
            reserva->Text(0, r.produto);
            reserva->Number(1, r.quant);
            reserva->Number(2, id);
            reserva->Execute();
        }

        jornal->Number(0, kOrcamento);
        jornal->Open();
        jornal->Fetch();
        const std::string formaPgto = jornal->OutText(3);
        while (jornal->Fetch()) {
        }
        forma->Text(0, formaPgto);
        for (forma->Open(); forma->Fetch();) {
        }
        historico->Text(0, "ORCAMENTO APROVADO. NOVA ORDEM DE SERVICO: " + std::to_string(numeroOS) + ", PLACA: ABC1234");
        historico->Number(1, kOrcamento);
        historico->Execute();
        historico->Text(0, "ORDEM DE SERVICO INICIADA A PARTIR DO ORCAMENTO: 900001, PLACA: ABC1234\r\nSITUACAO: 001-"
                           "AGUARDANDO PECAS\r\nFORMA DE PGTO: 00-A VISTA\r\nRECEPCIONISTA: 001-JOAO\r\nTECNICO: 007-PAULO");
        historico->Number(1, id);
        historico->Execute();
    }

    static void Check(bool ok, const char* what)
    {
        if (!ok) {
            std::fprintf(stderr, "quote-approval: the bare %s step went wrong\n", what);
            std::exit(1);
        }
    }

    TIBDatabase& database_;
    TIBTransaction& transaction_;
};

int Contar(TIBTransaction& transaction, const QString& sql)
{
    TIBSQL query(Connection().GetDatabase(), &transaction);
    query.SetSQL(sql);
    query.ExecQuery();
    const int n = query.Fields()[0].AsInteger();
    query.Close();
    return n;
}

// What one approval wrote, before its rollback.
QString Escrito(TIBTransaction& transaction)
{
    return QStringLiteral("%1 items, %2 requests, %3 queue rows, %4 reservations, %5 journal rows")
        .arg(Contar(transaction, QStringLiteral("select count(*) from itemspedido i join pedidos p on p.id = i.pedido_id"
                                                " where p.pedido_id_orig = 900001")))
        .arg(Contar(transaction, QStringLiteral("select count(*) from solicitacoes_compras")))
        .arg(Contar(transaction, QStringLiteral("select count(*) from tbl_itens_separacao")))
        .arg(Contar(transaction, QStringLiteral("select count(*) from estoq_reserv")))
        .arg(Contar(transaction, QStringLiteral("select count(*) from pedidos_hist")));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aprovacao.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});

    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    SetCodUsuarioAtualProvider([] { return QVariant(1); });
    CreateGlobalConfig();

    TDadosAprovacao dados;
    dados.OrcamentoId = kOrcamento;
    dados.StatusLido = QStringLiteral("A");
    dados.Placa = QStringLiteral("ABC1234");
    dados.ClienteId = 12;
    dados.NomeCliente = QStringLiteral("JOSE DA SILVA");
    dados.DataAceite = QDate::currentDate();

    TIBDatabase& database = *Connection().GetDatabase();
    bench::Sides sides;
    QString nosso, puro;
    try {
        for (int rodada = 0; rodada < kRounds; ++rodada) {
            IConnectionSessionPtr sessao = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
            sessao->StartTransaction();
            sides.ours.push_back(bench::TimeMs([&] { TAprovacaoOrcamento(*sessao).Executar(dados); }));
            nosso = Escrito(*sessao->GetTransaction());
            sessao->Rollback();

            TIBTransaction transaction;
            transaction.SetDefaultDatabase(&database);
            transaction.SetParamsText(QStringLiteral("read_committed\nrec_version\nnowait"));
            transaction.StartTransaction();
            sides.bare.push_back(bench::TimeMs([&] { Bare(database, transaction).Run(); }));
            puro = Escrito(transaction);
            transaction.Rollback();
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "quote-approval: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quote-approval: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (nosso != puro) {
        std::fprintf(stderr, "quote-approval: ours wrote %s, the bare client %s\n", qPrintable(nosso), qPrintable(puro));
        return 1;
    }
    std::printf("quote-approval: a 30-item quote (%s) among 30,000 open purchase-order items\n", qPrintable(nosso));
    bench::PrintSpread("quote-approval", sides);
    bench::PrintRatio("quote-approval", sides);
    return 0;
}

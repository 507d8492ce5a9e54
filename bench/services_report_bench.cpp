// The order reports of one month (December 2026: some 750 service orders of company 1 with 7 to 10
// items each): services performed, commissions, service time and the order summaries, written to
// PDF as their dialogs print them, each against a bare side written for the bench: its own
// statement from the schema on the bare client, the lines the report prints built from its rows,
// and its own pages laid out and drawn with QPdfWriter. The shop: two companies sharing 600 product
// codes, 30,000 orders over 18 months (quotes and cancelled, open, concluded and billed orders among
// them), situations, mechanics, receptionists, payment forms and vehicles. Both sides are prepared
// once, then run in alternating rounds; each prints the checksum of its answer (the lines' texts and
// the totals) and the bench fails when they differ. "ano" on the command line runs the year 2026
// instead of the month, two rounds (the first side to read the year pays for its pages reaching the
// cache); a report's name (or part of it) runs only that one.

#include "bench/BancoLoja.h"
#include "bench/CompararRelatorio.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/text/Periodo.h"
#include "orders/relatorios/fmResumoPedidos.h"
#include "orders/relatorios/fmResumoPedidos2.h"
#include "orders/relatorios/fmResumoPedidos3.h"
#include "orders/relatorios/repComissoes_OS_Orcamentos.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico_Tesl_Nexo.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"
#include "orders/relatorios/repServExecNexo.h"
#include "orders/relatorios/repServExecTecnico.h"
#include "orders/relatorios/repServExecutados.h"
#include "orders/relatorios/repServicosExecNoPeriodoPorFormaDePgto.h"
#include "orders/relatorios/repServicosExecNoPeriodoSintetico.h"
#include "orders/relatorios/repServicosExecutadosNoPeriodoSimplificado.h"
#include "orders/relatorios/repServicosExecutadosTecnico.h"
#include "orders/relatorios/repTempoDeServico.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "reports/base/qrGenHeader.h"
#include "shell/empresas/dmEmpresas.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using bench::Bare;
using bench::Comparacao;
using bench::Comparar;
using bench::Consulta;
using bench::Direita;
using bench::Esquerda;
using bench::Linha;
using bench::Quebras;
using bench::Resp;
using bench::Texto;

// 30,000 orders over 540 days up to 31 Dec 2026, alternating companies; every 13th a quote, every
// 17th cancelled, the others open, concluded or billed; 7 to 10 items each.
const char* const kFill = R"(
insert into CADEMP (ACODEMP, ARAZAOSOCIAL, ANOMEFANTASIA, AENDERECO, ABAIRRO, ACIDADE, AUF, AFONE)
  values (1, 'OFICINA UM LTDA', 'OFICINA UM', 'AV. DOS MOTORES', 'CENTRO', 'FORTALEZA', 'CE', '8533334444');
insert into CADEMP (ACODEMP, ARAZAOSOCIAL, ANOMEFANTASIA) values (2, 'OFICINA DOIS LTDA', 'OFICINA DOIS');
insert into TABPARAM (ACODEMPRESA, COD_CLIENTE) values ('1', 0);
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('01', 'DINHEIRO');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('02', 'CARTAO');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('03', 'BOLETO');
insert into SITUACOES (ID, DESCRICAO) values ('1', 'AGUARDANDO PECAS DO FORNECEDOR');
insert into SITUACOES (ID, DESCRICAO) values ('2', 'EM EXECUCAO');
insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'AUTOMOVEL');
insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (2, 'UTILITARIO');
SET TERM ^ ;
execute block as
declare i integer = 0;
declare j integer;
declare n integer;
declare e char(1);
declare s char(1);
declare m integer;
declare d timestamp;
begin
  while (i < 20) do
  begin
    insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO)
      values (:i + 1, 'MECANICO ' || (:i + 1), 'MEC' || (:i + 1), iif(:i < 10, '1', '2'), 5 + mod(:i, 4), 'F');
    i = i + 1;
  end
  i = 0;
  while (i < 10) do
  begin
    insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO)
      values (:i + 1, iif(:i < 5, '1', '2'), 'RECEPCAO ' || (:i + 1), 'REC' || (:i + 1));
    i = i + 1;
  end
  i = 0;
  while (i < 800) do
  begin
    insert into VEICULOS (ID, TIPO_ID, PLACA, MODELO, COR) values (:i + 1, mod(:i, 2) + 1, 'ABC' || (1000 + :i),
      'MODELO ' || mod(:i, 20), 'PRATA');
    i = i + 1;
  end
  i = 0;
  while (i < 600) do
  begin
    insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, TIPOPRODUTO, AREFERENCIA)
      values (:i + 1, 'P' || :i, 'PRODUTO OU SERVICO ' || :i, 'UN', '1',
        decode(mod(:i, 4), 0, '3', 1, '1', 2, '2', '8'), 'REF' || :i);
    insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, TIPOPRODUTO, AREFERENCIA)
      values (:i + 100001, 'P' || :i, 'PRODUTO DA OUTRA ' || :i, 'UN', '2',
        decode(mod(:i, 4), 0, '3', 1, '1', 2, '2', '8'), 'OUTRA' || :i);
    i = i + 1;
  end
  i = 1;
  while (i <= %1) do
  begin
    e = iif(mod(:i, 2) = 0, '1', '2');
    m = iif(e = '1', 1, 11);
    s = iif(mod(:i, 17) = 0, 'C', decode(mod(:i, 5), 0, 'B', 1, 'P', 'A'));
    d = dateadd(-mod(:i, 540) day to timestamp '2026-12-31 10:00:00');
    insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, LFATURADO, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
        NOMECLIENTE, PLACA, VEICULO_DESCR, ANO, MODELO, VALORPEDIDO, ACODUSUARIO, MECANICO_ID, VENDEDOR_ID, FORMAPGTO,
        PERCENTUALDESCONTO, SITUACAO)
      values (:i, :i, iif(mod(:i, 13) = 0, 'X', 'R'), :s, iif(:s = 'B', 'T', 'F'), :e, :d,
        iif(:s in ('P', 'B'), dateadd(1 day to :d), null), mod(:i, 900) + 1, 'CLIENTE ' || mod(:i, 900),
        'ABC' || (1000 + mod(:i, 800)), 'VEICULO ' || mod(:i, 800), '2020', 'MODELO ' || mod(:i, 20), 500, 1,
        :m + mod(:i / 2, 10), iif(:e = '1', 1, 6) + mod(:i, 5), '0' || (1 + mod(:i, 3)), iif(mod(:i, 7) = 0, 5, 0),
        iif(mod(:i, 3) = 0, null, mod(:i, 4)));
    n = 7 + mod(:i, 4);
    j = 1;
    while (j <= n) do
    begin
      insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCRICAO, DESCR_SERVICO, QTDE,
          VALORUNIT, DESCONTO, VR_DESCONTO, STATUS, MECANICO_ID)
        values (:i * 100 + :j, :i, :j, :e, 'P' || mod(:i * 7 + :j, 600), iif(mod(:j, 5) = 0, 'ITEM PROPRIO ' || :j, null),
          'SERVICO OU PECA ' || :j, 1 + mod(:j, 3), 10 + :j, iif(mod(:j, 4) = 0, 10, 0), iif(mod(:j, 6) = 0, 1, 0), 'E',
          :m + mod(:i + :j, 10));
      j = j + 1;
    end
    i = i + 1;
  end
end^
SET TERM ; ^
commit;
)";

// Start of the reported period, shared with gFim by everything below. main may widen both to a
// whole year, and must do so before the first report is set up: the setup functions copy them into
// the filters, Bare receives them for the queries, and the drawing functions read them again
// through Periodo each time they run. A later change would leave a heading that disagrees with its
// rows.
QDate gInicio(2026, 12, 1);
QDate gFim(2026, 12, 31);

// Both dates go in through a single arg call, so formato must hold %1 and %2 and is read as UTF-8.
// With the default month, "Período de: %1 a %2" becomes "Período de: 01/12/2026 a 31/12/2026". The
// wording differs between reports ("a", "até", with or without an accent), so each caller passes
// its own.
QString Periodo(const char* formato)
{
    return QString::fromUtf8(formato).arg(gInicio.toString(QStringLiteral("dd/MM/yyyy")),
                                          gFim.toString(QStringLiteral("dd/MM/yyyy")));
}

// Types 1 and 8 are labelled as parts and every other type as services, so type 2 falls under
// services here. PorFormaDePgto groups the types differently and does not use this function. With
// edicao the spaced-out wording of the edition report is returned.
QString RotuloTipo(const QString& tipo, bool edicao = false)
{
    const bool pecas = tipo == QLatin1String("1") || tipo == QLatin1String("8");
    if (edicao)
        return pecas ? QStringLiteral("P R O D U T O S / P E Ç A S") : QStringLiteral("S E R V I Ç O S");
    return pecas ? QStringLiteral("PRODUTOS (PEÇAS)") : QStringLiteral("SERVIÇOS");
}

// The heading the common report header prints on the first page: company, date, title, period.
std::vector<Linha> TituloComum(const QString& titulo, const QString& periodo, double largura)
{
    // Taken each time the heading is built, so two runs print different times. That does no harm
    // to the comparison, because no text of this heading is wrapped in Resp and so none of them is
    // part of the answer.
    const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Name, address and telephone repeat by hand the row that kFill inserts for company 1, with
    // the address fields joined by commas. Whoever changes that row has to change these lines too.
    // The date sits 53 mm from the right edge, so it follows the width of the page the caller
    // passes.
    return {Linha{5,
                  {Esquerda(0, 120, QStringLiteral("OFICINA UM"), true),
                   Esquerda(largura - 53, 17, QStringLiteral("Data/Hora:")), Esquerda(largura - 35, 35, agora)}},
            Linha{4, {Esquerda(0, 120, QStringLiteral("AV. DOS MOTORES, CENTRO, FORTALEZA, CE"))}},
            Linha{8.5, {Esquerda(0, 12, QStringLiteral("Fone:")), Esquerda(9, 50, QStringLiteral("8533334444"))}},
            Linha{4.5, {Texto{0, largura, titulo, Qt::AlignHCenter, true, false}}},
            Linha{4, {Texto{0, largura, periodo, Qt::AlignHCenter, false, false}}}};
}

// Left, top, right and bottom in millimetres. The widths written in the reports follow from the 15
// mm lost at the sides: Letter upright 215.9 - 15 = 200.9, Letter on its side 279.4 - 15 = 264.4,
// A4 upright 210 - 15 = 195 and A4 on its side 297 - 15 = 282. A change here needs a change to
// each of those widths.
const QMarginsF kMargensComuns(5, 10, 10, 10);

// The total line closing a report: a rule, the label and the total, which is part of the answer.
Linha LinhaTotal(double xRotulo, double wRotulo, const QString& rotulo, double xValor, double wValor, double total)
{
    // Only the value is wrapped in Resp, the label is not. The closing true asks for the rule.
    // Callers pass the unrounded sum, which becomes text only here.
    return Linha{
        7, {Esquerda(xRotulo, wRotulo, rotulo, true), Resp(Direita(xValor, wValor, bench::Valor(total), true))}, true};
}

// A report of the period made as its dialog makes it, with the dialog's other choices in `parametros`.
template <class Relatorio, class Parametros>
std::shared_ptr<Relatorio> Montado(Parametros parametros)
{
    // The parameters arrive by value, so the caller's own object keeps its dates, and any period
    // already set in it is overwritten. It works for a report type that has Montar and a parameter
    // type that has Inicio and Fim; reports made through Criar, or whose Montar also wants the
    // period text, are set up by hand in their own functions.
    parametros.Inicio = gInicio;
    parametros.Fim = gFim;
    auto report = std::make_shared<Relatorio>();
    report->Montar(parametros);
    return report;
}

// ------------------------------------------------------------------------------ the own report

Comparacao Executados(Bare& bare)
{
    // Sets the report up and hands Comparar four things: the names of the report's controls that
    // form the answer, the bare client, the statement, and a function that draws the bare side.
    // That function captures nothing, so whatever it needs is either computed inside it or read
    // from the globals of this file. The other comparisons are built in the same way.
    auto report = std::make_shared<TqrpServExecutados>();
    ServicosExecutados::TParametros parametros;
    parametros.Inicio = gInicio;
    parametros.Fim = gFim;
    report->Montar(parametros, Periodo("Período de: %1 a %2"));
    // The listed controls and the texts wrapped in Resp below are two views of one answer. Here
    // the five columns of an item line and the grand total stand on both sides, while sub totals
    // and headings stand on neither. Adding or removing a control here calls for the same change
    // in the drawing function.
    return bench::ReabrindoCadaRodada(Comparar(
        "services-report", report,
        {QStringLiteral("qrdbProduto"), QStringLiteral("qrdbItem"), QStringLiteral("qrdbQtde"),
         QStringLiteral("qrdbValor"), QStringLiteral("qrdbDesc"), QStringLiteral("qrlTotalGeral")},
        bare,
        "select p.id, p.numero, p.dataemissao, p.cliente_id, p.nomecliente, p.placa, p.veiculo_descr, p.ano, p.modelo, "
        "i.produto_id, i.descricao, i.descr_servico, i.qtde, i.valorunit, i.desconto, pr.tipoproduto "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
        "order by p.placa, p.dataemissao, p.numero, pr.tipoproduto desc",
        [](Consulta& q, const QString& arquivo) {
            const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            // Letter width less the two side margins given below: 215.9 - 2 × 12.7 = 190.5 mm.
            const double largura = 190.5;
            // The empty list is the heading for the first page alone, the list after it the
            // heading for the top of each page. The last entry has no text and no height and
            // serves only to draw the rule under the heading.
            bench::PaginasPuras paginas(
                arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7), 7, {},
                {Linha{7, {Esquerda(0, 140, QStringLiteral("OFICINA UM"), true), Direita(largura - 50, 50, agora)}},
                 Linha{6, {Esquerda(0, largura, QStringLiteral("Relatório Executados no Período"), true)}},
                 Linha{9, {Esquerda(0, largura, Periodo("Período de: %1 a %2"))}}, Linha{0, {}, true}});
            // Three nested groups: plate, order and product type, outermost first. The statement
            // sorts by plate, date, number and type, which keeps the rows of one group next to
            // each other; the breaks rely on that.
            Quebras quebras(3);
            // The sums are indexed by break level, 1 for the order and 2 for the product type. A
            // plate has no total of its own in this report.
            double soma[3] = {0, 0, 0}, total = 0;
            // Closes the groups from the innermost outwards, down to level ate. A change of type
            // (2) prints only SUB TOTAL; a change of order (1) or of plate (0) prints SUB TOTAL
            // and then the order's total.
            const auto rodapes = [&](int ate) {
                if (ate <= 2)
                    paginas.Adicionar(Linha{5.5,
                                            {Esquerda(120, 25, QStringLiteral("SUB TOTAL:"), true),
                                             Direita(146, 20, bench::Valor(soma[2]), true)}});
                if (ate <= 1)
                    paginas.Adicionar(Linha{5.5,
                                            {Esquerda(120, 25, QStringLiteral("TOTAL  (OS):"), true),
                                             Direita(146, 20, bench::Valor(soma[1]), true)}});
            };
            // Opening the query inside the loop header makes the drawing function run the
            // statement anew every time it is called. Columns are read by their position in the
            // select list, counted from 0, so column 15 is tipoproduto; inserting a column into
            // the statement shifts the numbers used below.
            for (q.Abrir(); q.Proxima();) {
                const QString tipo = q.Texto(15);
                // Has to be read before Nivel takes the row in, because after that the row is no
                // longer the first. It keeps the opening group from printing footers for a group
                // that never existed.
                const bool primeira = quebras.Primeira();
                // Gives the position of the outermost key that changed, or 3 when all are as in
                // the row before. Going from (ABC1100, order 15300, type 3) to the same order with
                // type 1 gives 2, to another order of that plate 1, and to another plate 0. An
                // outer change reopens all inner groups, even if their own keys happen to be
                // equal.
                const int nivel = quebras.Nivel({q.Texto(5), q.Texto(0), tipo});
                if (nivel < 3) {
                    // The footers print the sums of the group that has just ended, so they must
                    // come before the resets further down in this block.
                    if (!primeira)
                        rodapes(nivel);
                    if (nivel <= 0)
                        paginas.Cabecalho(Linha{5.5,
                                                {Esquerda(0, largura,
                                                          QStringLiteral("PLACA: %1 - %2   ANO: %3   MODELO: %4")
                                                              .arg(q.Texto(5), q.Texto(6), q.Texto(7), q.Texto(8)),
                                                          true)}});
                    // A new plate also opens a new order, hence the comparison with <= and not
                    // with ==. The same pattern nests the headings in all the reports with several
                    // levels.
                    if (nivel <= 1) {
                        paginas.Cabecalho(
                            Linha{5,
                                  {Esquerda(4, largura - 4,
                                            QStringLiteral("N° (OS): %1   CLIENTE : %2 %3   EMISSAO : %4")
                                                .arg(bench::Zeros(q.Inteiro(1), 5), bench::Zeros(q.Inteiro(3), 5),
                                                     q.Texto(4), bench::Data(q.Instante(2))),
                                            true)}});
                        // Reset only when the order changes. A change of type inside the order
                        // leaves this sum running, so that the order's total covers all its types.
                        soma[1] = 0;
                    }
                    // Printed at each break, whatever its level, because each one starts a new
                    // type group. Types 3 and 2 share the label for services and are still
                    // separate groups, so an order holding both shows that label twice, each time
                    // with its own sub total.
                    paginas.Cabecalho(Linha{
                        5,
                        {Esquerda(8, 60, RotuloTipo(tipo), true),
                         Esquerda(70, 60, QStringLiteral("CÓDIGO / DESCRIÇÃO"), true),
                         Direita(131, 14, QStringLiteral("QTDE"), true),
                         Direita(146, 20, QStringLiteral("VALOR"), true),
                         Direita(167, 14, QStringLiteral("DESC"), true)}});
                    soma[2] = 0;
                }
                const double qtde = q.Numero(12), valor = q.Numero(13), desconto = q.Numero(14);
                // The item's own description wins and the service description stands in when the
                // first is blank. In the generated data each fifth item of an order has its own,
                // so item 5 prints "ITEM PROPRIO 5" and item 1 prints "SERVICO OU PECA 1".
                const QString descricao = q.Texto(10).trimmed();
                paginas.Adicionar(
                    Linha{4.5,
                          {Resp(Esquerda(8, 22, q.Texto(9))),
                           Resp(Esquerda(31, 99, descricao.isEmpty() ? q.Texto(11) : descricao)),
                           Resp(Direita(131, 14, bench::Quantidade(qtde))), Resp(Direita(146, 20, bench::Valor(valor))),
                           Resp(Direita(167, 14, bench::Valor(desconto)))}});
                // Quantity times unit price less the discount in per cent. Item 4 of a generated
                // order has quantity 2, price 14 and discount 10, so 2 × 14 × 0.9 = 25.20. The
                // sums take the unrounded value and are rounded only when printed; rounding each
                // line first could shift a total by cents.
                const double v = qtde * valor * (1 - desconto * 0.01);
                soma[1] += v;
                soma[2] += v;
                total += v;
            }
            // The last group has no following row to close it, so its footers are printed here. If
            // the query gave no rows, Primeira is still true and the footers are left out.
            if (!quebras.Primeira())
                rodapes(0);
            // Printed outside the condition, so a period without orders still shows a grand total
            // of zero.
            paginas.Adicionar(LinhaTotal(120, 25, QStringLiteral("TOTAL GERAL:"), 146, 20, total));
            return paginas.Fechar();
        }), report);
}

// ------------------------------------------------------------------------ by technician (form's)

Comparacao PorTecnico(Bare& bare)
{
    // The technician here is the one on the order, not the one on the item. The left join keeps
    // orders whose technician has no record, with an empty name. The title is written twice, here
    // for the report and again in the drawing function; the two should be changed together.
    ServicosExecutados::TParametros parametros;
    parametros.Titulo = QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO - POR TÉCNICO");
    auto report = Montado<TqrServExec_Tecnico>(parametros);
    return Comparar(
        "services-technician-report", report,
        {QStringLiteral("qrdbProduto"), QStringLiteral("qrdbItem"), QStringLiteral("qrdbQtde"),
         QStringLiteral("qrdbValor"), QStringLiteral("qrdbDesc"), QStringLiteral("qrlTotalGeral")},
        bare,
        "select p.mecanico_id, m.aapelido, p.id, p.numero, p.dataemissao, p.cliente_id, p.nomecliente, p.placa, "
        "p.veiculo_descr, p.ano, p.modelo, i.produto_id, i.descricao, i.descr_servico, i.qtde, i.valorunit, "
        "i.desconto, pr.tipoproduto "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "left join mecanicos m on m.acodmecanico = p.mecanico_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
        "order by p.mecanico_id, p.dataemissao, p.numero, pr.tipoproduto desc",
        [](Consulta& q, const QString& arquivo) {
            // Letter on its side, 279.4 mm, less the 15 mm of side margins.
            const double largura = 264.4;
            bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::Letter), QPageLayout::Landscape, kMargensComuns,
                                        7,
                                        TituloComum(QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO - POR TÉCNICO"),
                                                    Periodo("Período de: %1 a %2"), largura));
            // Four nested groups: technician, plate, product type and order. Note that the order
            // is the innermost here, while in Executados the type is.
            Quebras quebras(4);
            // Indexed by break level: 0 for the technician, 2 for the type and 3 for the order.
            // The plate level only has a heading and prints no total.
            double soma[4] = {0, 0, 0, 0}, total = 0;
            const auto rodape = [&](const char* rotulo, double valor) {
                paginas.Adicionar(Linha{
                    5.5,
                    {Esquerda(160, 27, QString::fromUtf8(rotulo), true), Direita(188, 22, bench::Valor(valor), true)}});
            };
            // With ate at 3 one footer is printed, at 2 or 1 two of them, since a plate has none
            // of its own, and at 0 the technician's total as well. The order is from the inside
            // out.
            const auto rodapes = [&](int ate) {
                if (ate <= 3)
                    rodape("SUB TOTAL:", soma[3]);
                if (ate <= 2)
                    rodape("TOTAL   (OS):", soma[2]);
                if (ate <= 0)
                    rodape("TOTAL TÉCNICO:", soma[0]);
            };
            for (q.Abrir(); q.Proxima();) {
                const QString tipo = q.Texto(17);
                const bool primeira = quebras.Primeira();
                // Nivel compares a row with the one before it only. The rows arrive by date and
                // number within a technician, not by plate, so a plate that comes back after
                // another one opens a new group with a new heading. The sequence of the keys
                // decides which headings and footers appear, so it cannot be rearranged freely.
                const int nivel = quebras.Nivel({q.Texto(0), q.Texto(7), tipo, q.Texto(2)});
                if (nivel < 4) {
                    if (!primeira)
                        rodapes(nivel);
                    if (nivel <= 0) {
                        // Kept in a variable because the same line is printed now and repeated
                        // later. Its date is that of the row opening the group, which is the
                        // technician's earliest order in the period because the rows are sorted by
                        // date; it stays the same on later pages.
                        const Linha tecnico{
                            6,
                            {Esquerda(0, 200,
                                      QStringLiteral("TÉCNICO: %1 - %2").arg(bench::Zeros(q.Inteiro(0), 5), q.Texto(1)),
                                      true),
                             Esquerda(201, 50, QStringLiteral("DT. EMISSAO: ") + bench::Data(q.Instante(4)), true)}};
                        paginas.Cabecalho(tecnico);
                        // Registers the line for the top of the pages this technician runs on to.
                        // The next technician replaces it.
                        paginas.Repetir({tecnico});
                        soma[0] = 0;
                    }
                    if (nivel <= 1)
                        paginas.Cabecalho(Linha{5,
                                                {Esquerda(4, largura - 4,
                                                          QStringLiteral("PLACA: %1 - %2   ANO: %3   MODELO: %4")
                                                              .arg(q.Texto(7), q.Texto(8), q.Texto(9), q.Texto(10)),
                                                          true)}});
                    // A new plate opens a new type group too, and the type's sum starts again with
                    // it. The sum of the order is reset further down, at every break.
                    if (nivel <= 2) {
                        paginas.Cabecalho(Linha{10, {Esquerda(8, 80, RotuloTipo(tipo), true)}});
                        soma[2] = 0;
                    }
                    paginas.Cabecalho(Linha{
                        10,
                        {Esquerda(8, 150,
                                  QStringLiteral("%1   %2 %3")
                                      .arg(bench::Zeros(q.Inteiro(3), 5), bench::Zeros(q.Inteiro(5), 5), q.Texto(6))),
                         Direita(170, 16, QStringLiteral("QTDE"), true),
                         Direita(188, 22, QStringLiteral("VALOR"), true),
                         Direita(212, 16, QStringLiteral("DESC"), true)}});
                    soma[3] = 0;
                }
                const double qtde = q.Numero(14), valor = q.Numero(15), desconto = q.Numero(16);
                // Same fallback as in Executados: the item's own description if it has one,
                // otherwise the description of the service.
                const QString descricao = q.Texto(12).trimmed();
                paginas.Adicionar(
                    Linha{4.5,
                          {Resp(Esquerda(8, 21, q.Texto(11))),
                           Resp(Esquerda(30, 138, descricao.isEmpty() ? q.Texto(13) : descricao)),
                           Resp(Direita(170, 16, bench::Quantidade(qtde))), Resp(Direita(188, 22, bench::Valor(valor))),
                           Resp(Direita(212, 16, bench::Valor(desconto)))}});
                const double v = qtde * valor * (1 - desconto * 0.01);
                // Adds the item to each level that prints a footer and to the grand total. The
                // plate level is left out for want of a footer; giving it one would mean adding it
                // here and resetting it at its break.
                for (double* s : {&soma[0], &soma[2], &soma[3], &total})
                    *s += v;
            }
            // Closes all levels of the last technician; skipped if there were no rows at all.
            if (!quebras.Primeira())
                rodapes(0);
            paginas.Adicionar(LinhaTotal(160, 27, QStringLiteral("TOTAL GERAL:"), 188, 22, total));
            return paginas.Fechar();
        });
}

// ------------------------------------------------------------------------------ edition report

Comparacao Edicao(Bare& bare)
{
    // Unlike the two reports before it, the statement has no condition on the order's status, so
    // cancelled orders are listed and summed here. The description is always that of the service;
    // the item's own one is not read.
    ServicosExecutados::TParametros parametros;
    parametros.Titulo = QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO");
    auto report = Montado<TqrServicosExecutados_Nexo>(parametros);
    // The sort casts the issue moment to a date, so the orders of one day are arranged by customer
    // whatever their hour. Sorting by the full moment would scatter a customer over the day and
    // break the groups apart.
    return Comparar(
        "services-edition-report", report,
        {QStringLiteral("qrdbNumero"), QStringLiteral("qrdbProduto"), QStringLiteral("qrdbItem"),
         QStringLiteral("qrdbQtde"), QStringLiteral("qrdbValor"), QStringLiteral("qrdbDesc"),
         QStringLiteral("qrlTotal")},
        bare,
        "select p.numero, p.dataemissao, p.cliente_id, p.nomecliente, i.produto_id, i.descr_servico, i.qtde, "
        "i.valorunit, i.desconto, pr.tipoproduto "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' "
        "order by cast(p.dataemissao as date), p.nomecliente, p.cliente_id, pr.tipoproduto desc, p.numero",
        [](Consulta& q, const QString& arquivo) {
            const double largura = 200.9;
            bench::PaginasPuras paginas(
                arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, kMargensComuns, 7,
                TituloComum(QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO"), Periodo("Período de: %1 a %2"), largura));
            // Day, customer and product type, outermost first.
            Quebras quebras(3);
            // subTotal belongs to the customer and starts again with each one. acumulado is never
            // reset: the TOTAL printed at the end of each day is the running sum of the report up
            // to that day. With 100 on the first day and 50 on the second, the lines read 100 and
            // 150.
            double subTotal = 0, acumulado = 0;
            // A change of type alone gives level 2 and prints no footer, because neither condition
            // holds; only a new type heading follows and the customer's sum goes on.
            const auto rodapes = [&](int ate) {
                if (ate <= 1)
                    paginas.Adicionar(Linha{5.5,
                                            {Esquerda(118, 26, QStringLiteral("SUB TOTAL:"), true),
                                             Direita(145, 20, bench::Valor(subTotal), true)}});
                // This total is part of the answer, so each day contributes its running total. The
                // last of them serves as the total of the whole report, since no separate closing
                // line is printed.
                if (ate <= 0)
                    paginas.Adicionar(Linha{6,
                                            {Esquerda(118, 26, QStringLiteral("TOTAL:"), true),
                                             Resp(Direita(145, 20, bench::Valor(acumulado), true))}});
            };
            for (q.Abrir(); q.Proxima();) {
                // The day as text, without the hour, so that two orders issued on the same day
                // compare as equal in the break below.
                const QString dia = bench::Data(q.Instante(1));
                const QString tipo = q.Texto(9);
                const bool primeira = quebras.Primeira();
                const int nivel = quebras.Nivel({dia, q.Texto(2), tipo});
                if (nivel < 3) {
                    if (!primeira)
                        rodapes(nivel);
                    if (nivel <= 0)
                        paginas.Cabecalho(
                            Linha{5.5, {Esquerda(0, largura, QStringLiteral("DATA EMISSAO: - ") + dia, true)}});
                    if (nivel <= 1) {
                        // The key of this level is the customer's number, not the name, so two
                        // customers with the same name stay apart. The number is padded to five
                        // digits for printing.
                        paginas.Cabecalho(Linha{
                            10,
                            {Esquerda(4, largura - 4,
                                      QStringLiteral("CLIENTE: - %1 %2").arg(bench::Zeros(q.Inteiro(2), 5), q.Texto(3)),
                                      true)}});
                        subTotal = 0;
                    }
                    paginas.Cabecalho(Linha{5, {Esquerda(8, 80, RotuloTipo(tipo, true), true)}});
                }
                const double qtde = q.Numero(6), valor = q.Numero(7), desconto = q.Numero(8);
                paginas.Adicionar(Linha{
                    4.5,
                    {Resp(Esquerda(4, 14, bench::Zeros(q.Inteiro(0), 5))), Resp(Esquerda(19, 20, q.Texto(4))),
                     Resp(Esquerda(40, 89, q.Texto(5))), Resp(Direita(130, 14, bench::Quantidade(qtde))),
                     Resp(Direita(145, 20, bench::Valor(valor))), Resp(Direita(166, 14, bench::Valor(desconto)))}});
                const double v = qtde * valor * (1 - desconto * 0.01);
                subTotal += v;
                acumulado += v;
            }
            // Prints the last customer's sub total and the last running total. With no rows
            // nothing follows the heading, not even a total of zero.
            if (!quebras.Primeira())
                rodapes(0);
            return paginas.Fechar();
        });
}

// ------------------------------------------------------------------------------ by payment form

Comparacao PorFormaDePgto(Bare& bare)
{
    TqrServicosExecNoPeriodoPorFormaDePgto::TFiltros filtros;
    // The same three codes stand in the statement's condition and in the rows kFill inserts.
    // Selecting other forms means changing this list and the statement together. The status is not
    // filtered, so cancelled orders count here too.
    filtros.Formas = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    auto report = Montado<TqrServicosExecNoPeriodoPorFormaDePgto>(filtros);
    // The left joins keep an order whose technician or payment form has no record; its names are
    // then empty. Product type is sorted upwards here, while the reports by technician and the
    // edition sort it downwards.
    return Comparar(
        "services-payment-form-report", report,
        {QStringLiteral("qrdbCodigo"), QStringLiteral("qrdbReferencia"), QStringLiteral("qrdbDescricao"),
         QStringLiteral("qrdbQtde"), QStringLiteral("qrdbValor"), QStringLiteral("qrdbDesc"),
         QStringLiteral("qrdbSubTotal"), QStringLiteral("qrlTotalForma")},
        bare,
        "select p.formapgto, fp.descricao, p.numero, p.dataemissao, p.cliente_id, p.nomecliente, p.placa, "
        "p.veiculo_descr, "
        "p.ano, p.modelo, p.mecanico_id, m.aapelido, pr.tipoproduto, pr.acodproduto, pr.areferencia, i.descr_servico, "
        "i.qtde, i.valorunit, i.desconto "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "left join mecanicos m on m.acodmecanico = p.mecanico_id left join formas_pgto fp on fp.codigo = p.formapgto "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.formapgto in ('01', '02', "
        "'03') "
        "order by p.formapgto, p.dataemissao, p.numero, pr.tipoproduto",
        [](Consulta& q, const QString& arquivo) {
            const double largura = 264.4;
            bench::PaginasPuras paginas(
                arquivo, QPageSize(QPageSize::Letter), QPageLayout::Landscape, kMargensComuns, 7,
                TituloComum(QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO POR FORMA DE PGTO   "),
                            Periodo("Periodo de %1 a %2"), largura));
            Quebras quebras(3);
            // One sum for each break level: payment form, order and product type. There is no
            // total for the whole report, so the answer ends with the total of the last form.
            double soma[3] = {0, 0, 0};
            // The flag says whether the printed sum belongs to the answer. Of the three footers
            // only the form's total does, in keeping with the list of controls above, where it is
            // the one total named.
            const auto rodape = [&](const char* rotulo, double valor, bool resposta) {
                Texto total = Direita(217, 24, bench::Valor(valor), true);
                total.Resposta = resposta;
                paginas.Adicionar(Linha{5.5, {Esquerda(180, 36, QString::fromUtf8(rotulo), true), total}});
            };
            const auto rodapes = [&](int ate) {
                if (ate <= 2)
                    rodape("TOTAL   (OS):", soma[2], false);
                if (ate <= 1)
                    rodape("SUB TOTAL:", soma[1], false);
                if (ate <= 0)
                    rodape("TOTAL FORMA PGTO:", soma[0], true);
            };
            // Left edges in millimetres. This array, the titles below it and the values built for
            // each order are matched by index and all hold eight entries; the loops count to 8 by
            // hand, so a new column touches all three arrays and both loops.
            const double colunas[] = {0, 16, 36, 110, 128, 160, 172, 205};
            const char* const titulos[] = {"NÚMERO",  "DT.EMISSAO", "CLIENTE", "PLACA",
                                           "VEÍCULO", "ANO",        "MODELO",  "MECÂNICO"};
            for (q.Abrir(); q.Proxima();) {
                const QString tipo = q.Texto(12);
                const bool primeira = quebras.Primeira();
                // Keys are the payment form, the order's number and the product type. The number
                // is enough for the order because the statement is limited to one company and to
                // type R.
                const int nivel = quebras.Nivel({q.Texto(0), q.Texto(2), tipo});
                if (nivel < 3) {
                    if (!primeira)
                        rodapes(nivel);
                    if (nivel <= 0) {
                        Linha forma{11,
                                    {Esquerda(0, largura,
                                              QStringLiteral("FORMA PGTO: %1 %2").arg(q.Texto(0), q.Texto(1)), true)}};
                        paginas.Cabecalho(forma);
                        // The height of 0 gives the column names no vertical space of their own.
                        Linha nomes{0, {}};
                        for (int k = 0; k < 8; ++k)
                            nomes.Textos.push_back(Esquerda(colunas[k], 30, QString::fromUtf8(titulos[k]), true));
                        paginas.Cabecalho(nomes);
                        soma[0] = 0;
                    }
                    if (nivel <= 1) {
                        // The sequence follows colunas and titulos. Customer and technician are
                        // printed as a padded number and a name in one text.
                        const QString valores[] = {bench::Zeros(q.Inteiro(2), 5),
                                                   bench::Data(q.Instante(3)),
                                                   bench::Zeros(q.Inteiro(4), 5) + u' ' + q.Texto(5),
                                                   q.Texto(6),
                                                   q.Texto(7),
                                                   q.Texto(8),
                                                   q.Texto(9),
                                                   bench::Zeros(q.Inteiro(10), 5) + u' ' + q.Texto(11)};
                        Linha pedido{5.5, {}, true};
                        for (int k = 0; k < 8; ++k)
                            pedido.Textos.push_back(Esquerda(colunas[k], 30, valores[k]));
                        paginas.Cabecalho(pedido);
                        // The titles of the item columns come once for each order, under the
                        // order's own line. They are placed at the same positions as the item
                        // texts further down, so a column has to be moved in both places.
                        paginas.Cabecalho(Linha{5.5,
                                                {Esquerda(10, 20, QStringLiteral("CÓDIGO"), true),
                                                 Esquerda(31, 30, QStringLiteral("REFERÊNCIA"), true),
                                                 Esquerda(62, 100, QStringLiteral("DESCRIÇÃO"), true),
                                                 Direita(163, 15, QStringLiteral("QTDE"), true),
                                                 Direita(179, 22, QStringLiteral("VR UNIT."), true),
                                                 Direita(202, 14, QStringLiteral("DESC"), true),
                                                 Direita(217, 24, QStringLiteral("SUB TOTAL"), true)}});
                        soma[1] = 0;
                    }
                    // Types 1 and 2 are products here and 3 is services; any other type, such as
                    // 8, gets an empty heading but still forms a group with its own total.
                    // RotuloTipo would give other labels for types 2 and 8, so it cannot take the
                    // place of this choice.
                    const QString rotulo = tipo == QLatin1String("1") || tipo == QLatin1String("2")
                                               ? QStringLiteral("Produtos")
                                           : tipo == QLatin1String("3") ? QStringLiteral("Serviços")
                                                                        : QString();
                    paginas.Cabecalho(Linha{5, {Texto{10, 231, rotulo, Qt::AlignHCenter, false, false}}});
                    soma[2] = 0;
                }
                const double qtde = q.Numero(16), valor = q.Numero(17), desconto = q.Numero(18);
                // Used twice: printed as the line's SUB TOTAL and added to the sums. The printed
                // text is rounded, the sums are fed with the exact value.
                const double v = qtde * valor * (1 - desconto * 0.01);
                paginas.Adicionar(
                    Linha{4.5,
                          {Resp(Esquerda(10, 20, q.Texto(13))), Resp(Esquerda(31, 30, q.Texto(14))),
                           Resp(Esquerda(62, 100, q.Texto(15))), Resp(Direita(163, 15, bench::Quantidade(qtde))),
                           Resp(Direita(179, 22, bench::Valor(valor))), Resp(Direita(202, 14, bench::Valor(desconto))),
                           Resp(Direita(217, 24, bench::Valor(v)))}});
                // Each item counts at all three levels at once. The breaks decide when a level
                // starts again from zero.
                for (double& s : soma)
                    s += v;
            }
            if (!quebras.Primeira())
                rodapes(0);
            return paginas.Fechar();
        });
}

// ----------------------------------------------------------------------- synthetic, with its chart

// The bars of the chart drawn directly: title, bars with their share, names under them.
void DesenharGrafico(bench::PaginasPuras& paginas, const std::vector<std::pair<QString, double>>& barras)
{
    // Asks for 110 mm in one piece and gets the height at which they start; everything in the
    // chart is placed from it. Positions are kept in millimetres, and Mm and X turn them into the
    // painter's units, X for places across the page and Mm for heights and lengths.
    const double topo = paginas.Reservar(110);
    QPainter& p = paginas.Painter();
    const double largura = paginas.Largura();
    p.setFont(QFont(QString(), 8));
    p.drawText(QRectF(paginas.X(0), paginas.Mm(topo + 2), paginas.Mm(largura), paginas.Mm(6)), Qt::AlignHCenter,
               QStringLiteral("Acumulado No Período Por Mecânico"));
    // The largest value sets the scale of the bars and the sum sets the percentages. Both come
    // from the bars passed in, so when the caller has cut the list, the shares are of the
    // mechanics shown and not of the whole report.
    double maior = 0, soma = 0;
    for (const auto& [nome, valor] : barras) {
        maior = std::max(maior, valor);
        soma += valor;
    }
    // The base line lies 70 mm below the top and the tallest bar is 58 mm high. The width is split
    // evenly: ten bars on 200.9 mm get 20.09 mm each. Taking at least 1 as the divisor keeps an
    // empty list from dividing by zero.
    const double base = topo + 70, altura = 58, passo = largura / std::max<size_t>(1, barras.size());
    p.setPen(Qt::black);
    p.drawLine(QPointF(paginas.X(0), paginas.Mm(base)), QPointF(paginas.X(largura), paginas.Mm(base)));
    for (size_t k = 0; k < barras.size(); ++k) {
        // Proportional to the largest value: half of it gives a bar of 29 mm. If no value is above
        // zero the height is 0, which also avoids a division by zero.
        const double h = maior > 0 ? barras[k].second / maior * altura : 0;
        // A bar takes the middle 60 per cent of its slot, leaving a fifth of the slot free on each
        // side.
        const QRectF barra(paginas.X(k * passo + passo * 0.2), paginas.Mm(base - h), paginas.Mm(passo * 0.6),
                           paginas.Mm(h));
        p.fillRect(barra, Qt::gray);
        // The text box is 5 mm wider than the bar on both sides so that a percentage still fits
        // over a narrow bar. The sum is checked for the same reason as the largest value above.
        p.drawText(QRectF(barra.left() - paginas.Mm(5), barra.top() - paginas.Mm(5), barra.width() + paginas.Mm(10),
                          paginas.Mm(4)),
                   Qt::AlignHCenter, bench::Valor(soma > 0 ? barras[k].second * 100 / soma : 0) + u'%');
        // Moves the origin to just under the bar and turns it by 90 degrees, so the name runs
        // downwards from the base line. Without the save and restore around it, the next bar would
        // be drawn in the turned system.
        p.save();
        p.translate(barra.center().x(), paginas.Mm(base + 1));
        p.rotate(90);
        p.drawText(QPointF(0, 0), barras[k].first);
        p.restore();
    }
    // Drawing through the painter does not move the writing position, so it is moved by hand. The
    // 103 mm plus the 4.5 mm of the note below make 107.5, which stays within the 110 reserved.
    paginas.Avancar(103);
    paginas.Adicionar(
        Linha{4.5, {Esquerda(0, largura, QStringLiteral("* Apenas os 20 primeiros são mostrados no gráfico"))}});
}

Comparacao Sintetico(Bare& bare)
{
    // The period is the only choice made; the other parameters keep their defaults. The line of
    // applied filters in the drawing function spells those defaults out.
    auto report = Montado<TqrServicosExecNoPeriodoSintetico>(TqrServicosExecNoPeriodoSintetico::TParametros());
    // The database does the summing, one row for each mechanic, product and description, and the
    // mechanic is that of the item. The item's discount is an amount here, and the order's
    // percentage is applied after it: item 6 has quantity 1, price 16 and 1 off, so an order with
    // 5 per cent gives 15 × 0.95 = 14.25. The coalesce calls keep a missing discount from turning
    // the product into null and the item from dropping out of the sum.
    return Comparar(
        "services-synthetic-report", report,
        {QStringLiteral("qrdbCodigo"), QStringLiteral("qrdbDescricao"), QStringLiteral("qrdbQuant"),
         QStringLiteral("qrdbTotal"), QStringLiteral("qrlTotalGeral")},
        bare,
        "select i.mecanico_id, m.aapelido, i.produto_id, i.descr_servico, sum(i.qtde), "
        "sum((i.qtde * i.valorunit - coalesce(i.vr_desconto, 0)) * (1 - coalesce(p.percentualdesconto, 0) * 0.01)) "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "join mecanicos m on m.acodmecanico = i.mecanico_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
        "and pr.tipoproduto in ('2', '3') "
        "group by i.mecanico_id, m.aapelido, i.produto_id, i.descr_servico order by 1, 4",
        [](Consulta& q, const QString& arquivo) {
            const double largura = 200.9;
            std::vector<Linha> titulo = TituloComum(QStringLiteral("Serviços Executados No Período - Sintético"),
                                                    Periodo("Período de %1 até %2"), largura);
            // Added to the end of the common heading, so it is printed with it on the first page.
            titulo.push_back(Linha{5.5,
                                   {Esquerda(0, largura,
                                             QStringLiteral("Filtros Aplicados: Status: Todos, Mecânico: Todos, "
                                                            "Serviço: Todos, Tipo: Ordem de Serviço"))}});
            bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, kMargensComuns, 7,
                                        titulo);
            Quebras quebras(1);
            double subTotal = 0, total = 0;
            // Name and total of each mechanic, gathered as the groups close, because the chart can
            // only be drawn when all totals are known.
            std::vector<std::pair<QString, double>> mecanicos;
            const auto rodape = [&] {
                paginas.Adicionar(Linha{5.5,
                                        {Esquerda(120, 28, QStringLiteral("Sub Total:"), true),
                                         Direita(150, 30, bench::Valor(subTotal), true)}});
            };
            // Declared outside the loop because it must outlive its group: when the next
            // mechanic's row arrives, the chart entry still needs the name of the one before.
            QString nome;
            for (q.Abrir(); q.Proxima();) {
                const bool primeira = quebras.Primeira();
                // With a single key the level is 0 on a change and 1 otherwise. The footer and the
                // chart entry come first, while nome and subTotal still belong to the closed
                // group; only then are both given to the new one.
                if (quebras.Nivel({q.Texto(0)}) == 0) {
                    if (!primeira) {
                        rodape();
                        mecanicos.emplace_back(nome.left(25).trimmed(), subTotal);
                    }
                    // Number padded to three digits and name, for example "001-MEC1". The chart
                    // uses the same text, cut to 25 characters.
                    nome = bench::Zeros(q.Inteiro(0), 3) + u'-' + q.Texto(1);
                    paginas.Cabecalho(
                        Linha{10, {Esquerda(0, 19, QStringLiteral("Mecânico:"), true), Esquerda(20, 120, nome, true)}});
                    subTotal = 0;
                }
                const double valor = q.Numero(5);
                paginas.Adicionar(Linha{4.5,
                                        {Resp(Esquerda(4, 22, q.Texto(2))), Resp(Esquerda(27, 100, q.Texto(3))),
                                         Resp(Direita(130, 18, bench::Quantidade(q.Numero(4)))),
                                         Resp(Direita(150, 30, bench::Valor(valor)))}});
                subTotal += valor;
                total += valor;
            }
            // Closes the last mechanic both on the page and in the chart's list. Without rows the
            // list stays empty and the chart is drawn with its title and base line but no bars.
            if (!quebras.Primeira()) {
                rodape();
                mecanicos.emplace_back(nome.left(25).trimmed(), subTotal);
            }
            paginas.Adicionar(LinhaTotal(120, 28, QStringLiteral("Total Geral:"), 150, 30, total));
            // Largest total first. The stable sort leaves mechanics with equal totals in the order
            // of their numbers, so the chart does not vary between runs. It has to come before the
            // cut below, which would otherwise keep the first twenty numbers and not the twenty
            // largest.
            std::stable_sort(mecanicos.begin(), mecanicos.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            // The same 20 is written out in the note that DesenharGrafico prints under the chart.
            if (mecanicos.size() > 20)
                mecanicos.resize(20);
            DesenharGrafico(paginas, mecanicos);
            return paginas.Fechar();
        });
}

// ------------------------------------------------------------------------------ simplified

Comparacao Simplificado(Bare& bare)
{
    // A flat list with one line for each item and no groups. The default parameters again have to
    // agree with the filter texts written into the heading below.
    auto report =
        Montado<TqrServicosExecutadosNoPeriodoSimplificado>(TqrServicosExecutadosNoPeriodoSimplificado::TParametros());
    // The left joins keep an order whose plate has no vehicle record. The join is by plate, so a
    // plate held by two vehicles would bring each item twice; the generated vehicles have distinct
    // plates.
    return Comparar(
        "services-simplified-report", report,
        {QStringLiteral("qrdbNumero"), QStringLiteral("qrdbDescricao"), QStringLiteral("qrdbVeiculo"),
         QStringLiteral("qrdbCor"), QStringLiteral("qrdbPlaca"), QStringLiteral("qrdbStatus"),
         QStringLiteral("qrlData"), QStringLiteral("qrlValor"), QStringLiteral("qrlTotalGeral")},
        bare,
        "select p.numero, i.descr_servico, p.placa, p.dataemissao, p.dataconclusao, t.adescricao, v.modelo, p.status, "
        "i.qtde, i.valorunit, i.desconto "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "left join veiculos v on v.placa = p.placa left join veiculos_tipos t on t.id = v.tipo_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
        "and pr.tipoproduto in ('1', '2', '8', '3') order by p.numero, p.status",
        [](Consulta& q, const QString& arquivo) {
            const double largura = 200.9;
            std::vector<Linha> titulo = TituloComum(QStringLiteral("RELATÓRIO DE EXECUTADOS NO PERÍODO - TODAS"),
                                                    Periodo("Período de: %1 a %2"), largura);
            titulo.push_back(
                Linha{5, {Esquerda(0, largura, QStringLiteral("Filtros Aplicados: Ordenado pelo número"))}});
            titulo.push_back(Linha{6,
                                   {Esquerda(0, 40, QStringLiteral("MECÂNICO/AUX/TECNICO:"), true),
                                    Esquerda(41, 120, QStringLiteral("TODOS"), true)}});
            // The column titles join the heading as its last line, so they are printed where the
            // heading is.
            Linha colunas{6, {}};
            // Position and width in millimetres of the columns aligned to the left. The value
            // column is added after the loop because it is aligned to the right. The same numbers
            // appear again in the item lines.
            const struct {
                const char* titulo;
                double x, w;
            } cols[] = {{"Nº OS", 0, 12},    {"DESCRICAO DO SERVICO / PRODUTO", 13, 62},
                        {"VEICULO", 76, 25}, {"COR", 102, 20},
                        {"PLACA", 123, 16},  {"DATA", 140, 17},
                        {"STATUS", 158, 11}};
            for (const auto& col : cols)
                colunas.Textos.push_back(Esquerda(col.x, col.w, QString::fromUtf8(col.titulo), true));
            colunas.Textos.push_back(Direita(170, 20, QStringLiteral("VALOR"), true));
            titulo.push_back(colunas);
            bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, kMargensComuns, 7,
                                        titulo);
            double total = 0;
            for (q.Abrir(); q.Proxima();) {
                const QString status = q.Texto(7);
                // Orders with status B, P or Y show the date of completion, the others the date of
                // issue. The choice is made for each line, so one page can hold both kinds. A
                // missing date is printed as an empty text.
                const bool conclusao =
                    status == QLatin1String("B") || status == QLatin1String("P") || status == QLatin1String("Y");
                // Quantity times unit price less the item's percentage: 3 at 12.00 with no
                // discount gives 36.00. The order's own discount is not part of it.
                const double v = q.Numero(8) * q.Numero(9) * (1 - q.Numero(10) * 0.01);
                paginas.Adicionar(Linha{
                    4.5,
                    {Resp(Esquerda(0, 12, QString::number(q.Inteiro(0)))), Resp(Esquerda(13, 62, q.Texto(1))),
                     Resp(Esquerda(76, 25, q.Texto(5))), Resp(Esquerda(102, 20, q.Texto(6))),
                     Resp(Esquerda(123, 16, q.Texto(2))),
                     Resp(Esquerda(140, 17,
                                   q.Nulo(conclusao ? 4 : 3) ? QString() : bench::Data(q.Instante(conclusao ? 4 : 3)))),
                     Resp(Esquerda(158, 11, status)), Resp(Direita(170, 20, bench::Valor(v)))}});
                total += v;
            }
            // Two closing lines with the same value, since there are no groups to sum apart. Only
            // the second one is marked as part of the answer, because of the two only the grand
            // total is named in the list of controls.
            paginas.Adicionar(
                Linha{5.5,
                      {Esquerda(140, 28, QStringLiteral("TOTAIS:"), true), Direita(170, 20, bench::Valor(total), true)},
                      true});
            paginas.Adicionar(Linha{6.5,
                                    {Esquerda(140, 28, QStringLiteral("TOTAL GERAL:"), true),
                                     Resp(Direita(170, 20, bench::Valor(total), true))}});
            return paginas.Fechar();
        });
}

// -------------------------------------------------------------------- by technician (dialog's)

Comparacao TecnicoDoDialogo(Bare& bare)
{
    // Here technicians are joined with an inner join, so an order without a known technician is
    // left out, whereas PorTecnico keeps it. The printed name is also the full one, not the short
    // one.
    TqrServicosExecutados_Tecnico::TParametros parametros;
    parametros.Titulo = QStringLiteral("SERVIÇOS EXECUTADOS - POR TÉCNICO DA OS");
    auto report = Montado<TqrServicosExecutados_Tecnico>(parametros);
    return Comparar(
        "services-by-technician-report", report,
        {QStringLiteral("qrdbItem"), QStringLiteral("qrdbQtde"), QStringLiteral("qrdbDesc"),
         QStringLiteral("qrdbValor"), QStringLiteral("qrlTotalGeral")},
        bare,
        "select p.mecanico_id, m.anome, p.id, p.numero, p.dataemissao, i.produto_id, i.descr_servico, i.qtde, "
        "i.valorunit, i.desconto, pr.tipoproduto "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "join mecanicos m on m.acodmecanico = p.mecanico_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
        "order by p.mecanico_id, cast(p.dataemissao as date), p.numero, pr.tipoproduto desc",
        [](Consulta& q, const QString& arquivo) {
            // A4 upright, 210 mm, less the 15 mm of side margins.
            const double largura = 195;
            bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::A4), QPageLayout::Portrait, kMargensComuns, 7,
                                        TituloComum(QStringLiteral("SERVIÇOS EXECUTADOS - POR TÉCNICO DA OS"),
                                                    Periodo("Período de: %1 a %2"), largura));
            // Technician, day, order and product type. The statement sorts by the date without its
            // hour to match the second key.
            Quebras quebras(4);
            double soma[4] = {0, 0, 0, 0}, total = 0;
            // Indexed by break level like soma, so the label and the sum of a footer are found
            // with the same k.
            const char* const rotulos[] = {
                "Sub Total (Técnico):", "Sub Total (Diário):", "Sub Total (OS):", "Sub Total:"};
            // Runs from the innermost level out to ate. A new order (2) prints "Sub Total:" and
            // "Sub Total (OS):", a new technician (0) prints all four.
            const auto rodapes = [&](int ate) {
                for (int k = 3; k >= ate; --k)
                    paginas.Adicionar(Linha{5.5,
                                            {Esquerda(115, 40, QString::fromUtf8(rotulos[k]), true),
                                             Direita(160, 24, bench::Valor(soma[k]), true)}});
            };
            for (q.Abrir(); q.Proxima();) {
                const QString dia = bench::Data(q.Instante(4));
                const QString tipo = q.Texto(10);
                const bool primeira = quebras.Primeira();
                const int nivel = quebras.Nivel({q.Texto(0), dia, q.Texto(2), tipo});
                if (nivel < 4) {
                    if (!primeira)
                        rodapes(nivel);
                    if (nivel <= 0) {
                        const Linha tecnico{
                            6,
                            {Esquerda(0, largura,
                                      QStringLiteral("TÉCNICO: %1 - %2").arg(bench::Zeros(q.Inteiro(0), 4), q.Texto(1)),
                                      true)}};
                        // Printed at once and then registered for the following pages; the
                        // headings for day and order are not repeated there.
                        paginas.Cabecalho(tecnico);
                        paginas.Repetir({tecnico});
                    }
                    if (nivel <= 1)
                        paginas.Cabecalho(
                            Linha{5.5, {Esquerda(4, 120, QStringLiteral("Data de Emissão: ") + dia, true)}});
                    if (nivel <= 2)
                        paginas.Cabecalho(
                            Linha{10,
                                  {Esquerda(8, 80, QStringLiteral("Número OS: ") + bench::Zeros(q.Inteiro(3), 5), true),
                                   Esquerda(12, 100, QStringLiteral("Item (Produto / Serviço)"), true),
                                   Direita(120, 16, QStringLiteral("Qtde"), true),
                                   Direita(138, 20, QStringLiteral("% Desc."), true),
                                   Direita(160, 24, QStringLiteral("Valor"), true)}});
                    paginas.Cabecalho(Linha{5, {Esquerda(12, 80, RotuloTipo(tipo), true)}});
                    // Clears the level that changed and those inside it. A new order resets 2 and
                    // 3 and leaves the sums of the technician and the day running. It must stay
                    // below the call to rodapes, which still needs the old values.
                    for (int k = nivel; k < 4; ++k)
                        soma[k] = 0;
                }
                const double qtde = q.Numero(7), valor = q.Numero(8), desconto = q.Numero(9);
                // Code and description form one text here. Trimming the whole once more removes
                // the blanks that an empty description would leave at its end.
                paginas.Adicionar(Linha{
                    4.5,
                    {Resp(Esquerda(12, 106, (q.Texto(5) + QStringLiteral(" - ") + q.Texto(6).trimmed()).trimmed())),
                     Resp(Direita(120, 16, bench::Quantidade(qtde))), Resp(Direita(138, 20, bench::Valor(desconto))),
                     Resp(Direita(160, 24, bench::Valor(valor)))}});
                const double v = qtde * valor * (1 - desconto * 0.01);
                // Each item counts at all four levels, and the grand total is kept apart because
                // no break resets it.
                for (double& s : soma)
                    s += v;
                total += v;
            }
            if (!quebras.Primeira())
                rodapes(0);
            paginas.Adicionar(LinhaTotal(115, 40, QStringLiteral("Total Geral:"), 160, 24, total));
            return paginas.Fechar();
        });
}

// ------------------------------------------------------------------------ commissions, analytic

constexpr double kPx = 25.4 / 96;  // a layout pixel in millimetres

Comparacao ComissoesAnalitico(Bare& bare)
{
    // Built through Criar, which takes the period directly, so Montado is not used.
    std::shared_ptr<TqrComissoes_Servicos_Analitico> report =
        TqrComissoes_Servicos_Analitico::Criar(gInicio, gFim, 3, 0, 0);
    // The mechanic paid is the one on the item, and mechanics without a commission rate are left
    // out by the statement. Sorting by the item's id last fixes the sequence of the lines within
    // an order.
    return Comparar(
        "commission-analytic-report", report,
        {QStringLiteral("qrdbnumero"), QStringLiteral("qrdbdescr_servico"), QStringLiteral("qrdbtipo_veiculo"),
         QStringLiteral("qrdbcor"), QStringLiteral("qrdbplaca"), QStringLiteral("qrdbdata"),
         QStringLiteral("qrdbvr_servico"), QStringLiteral("qrdbvr_comissao"), QStringLiteral("qrlGeralServicos"),
         QStringLiteral("qrlGeralComissao")},
        bare,
        "select i.mecanico_id, m.aapelido, m.ncomissao, p.numero, i.descr_servico, t.adescricao, v.modelo, p.placa, "
        "p.status, p.dataemissao, p.dataconclusao, i.qtde, i.valorunit, i.desconto, p.percentualdesconto "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "join mecanicos m on m.acodmecanico = i.mecanico_id "
        "left join veiculos v on v.placa = p.placa left join veiculos_tipos t on t.id = v.tipo_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
        "and pr.tipoproduto in ('1', '8', '3') and m.ncomissao > 0 "
        "order by i.mecanico_id, p.numero, i.id",
        [](Consulta& q, const QString& arquivo) {
            // The columns of this report are laid out in pixels of 1/96 inch. The printable width
            // of 200.9 mm makes about 759.3 of them, which leaves some 149.3 for the last column,
            // starting at 610.
            const double largura = 200.9, px = largura / kPx;
            bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, kMargensComuns, 7,
                                        TituloComum(QStringLiteral("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - TODAS"),
                                                    Periodo("Período de: %1 até %2"), largura));
            const struct {
                const char* titulo;
                double x, w;
                bool direita;
            } cols[] = {{"OS No.:", 0, 40, false},     {"DESCRICAO DO SERVICO / PRODUTO", 42, 160, false},
                        {"VEICULO", 204, 120, false},  {"COR", 326, 70, false},
                        {"PLACA", 398, 56, false},     {"DT.CONCL.", 456, 90, false},
                        {"VR SERVIÇO", 548, 60, true}, {"VR COMIS.", 610, px - 610, true}};
            // Places a text in column k, turning pixels into millimetres and choosing the side it
            // is aligned to. Titles and item lines both go through it, so they cannot drift apart.
            const auto coluna = [&](int k, const QString& valor, bool negrito) {
                return cols[k].direita ? Direita(cols[k].x * kPx, cols[k].w * kPx, valor, negrito)
                                       : Esquerda(cols[k].x * kPx, cols[k].w * kPx, valor, negrito);
            };
            Quebras quebras(1);
            // In both pairs index 0 is the value of the services and index 1 the commission. grupo
            // starts again with each mechanic, geral never does.
            double grupo[2] = {0, 0}, geral[2] = {0, 0};
            const auto rodape = [&] {
                paginas.Adicionar(Linha{20 * kPx,
                                        {Esquerda(456 * kPx, 90 * kPx, QStringLiteral("TOTAIS:"), true),
                                         Direita(548 * kPx, 60 * kPx, bench::Valor(grupo[0]), true),
                                         Direita(610 * kPx, (px - 610) * kPx, bench::Valor(grupo[1]), true)}});
            };
            for (q.Abrir(); q.Proxima();) {
                const QString status = q.Texto(8);
                // Same rule as in Simplificado: B, P and Y count as completed and show the date of
                // completion.
                const bool conclusao =
                    status == QLatin1String("B") || status == QLatin1String("P") || status == QLatin1String("Y");
                const bool primeira = quebras.Primeira();
                if (quebras.Nivel({q.Texto(0)}) == 0) {
                    if (!primeira)
                        rodape();
                    Linha cabecalho{40 * kPx,
                                    {Esquerda(0, 130 * kPx, QStringLiteral("MECÂNICO/AUX/TECNICO:"), true),
                                     Esquerda(132 * kPx, 30 * kPx, bench::Zeros(q.Inteiro(0), 3), true),
                                     Esquerda(166 * kPx, 220 * kPx, q.Texto(1), true),
                                     Esquerda(400 * kPx, 70 * kPx, QStringLiteral("Percentual:"), true),
                                     Esquerda(470 * kPx, 50 * kPx, bench::Valor(q.Numero(2)), true),
                                     Esquerda(522 * kPx, 12 * kPx, QStringLiteral("%"), true)}};
                    Linha titulos{0, {}};
                    // The title of the date column is chosen by the status of the row that opens
                    // the group and then holds for the whole group and its repeated headings. Each
                    // line below still picks its date by its own status.
                    for (int k = 0; k < 8; ++k)
                        titulos.Textos.push_back(
                            coluna(k,
                                   k == 5 ? (conclusao ? QStringLiteral("DT.CONCLUS") : QStringLiteral("DT.EMISSÃO"))
                                          : QString::fromUtf8(cols[k].titulo),
                                   true));
                    paginas.Cabecalho(titulos);
                    paginas.Cabecalho(cabecalho);
                    // Both lines are repeated in the sequence in which they were printed, so a
                    // later page of the same mechanic starts like the first.
                    paginas.Repetir({titulos, cabecalho});
                    grupo[0] = grupo[1] = 0;
                }
                const double qtde = q.Numero(11), valor = q.Numero(12), desconto = q.Numero(13), pedido = q.Numero(14);
                // Takes off the order's discount and then the item's. Item 4 of an order with 5
                // per cent off gives 2 × 14 × 0.95 × 0.9 = 23.94.
                const double servico = qtde * valor * (1 - pedido / 100) * (1 - desconto / 100);
                // The mechanic's percentage goes into the product before the item's discount. For
                // the 23.94 above and a rate of 5 per cent it gives 1.197, which is summed
                // unrounded. Rearranging the factors can change the last digits of a double and
                // with them a printed cent, which would change the answer.
                const double comissao = qtde * valor * (1 - pedido / 100) * q.Numero(2) / 100 * (1 - desconto / 100);
                // A completion is printed as a date, an issue as date and time. A null is caught
                // first and printed as an empty text.
                const QString data = conclusao ? (q.Nulo(10) ? QString() : bench::Data(q.Instante(10)))
                                               : (q.Nulo(9) ? QString() : bench::DataHora(q.Instante(9)));
                paginas.Adicionar(Linha{
                    14 * kPx,
                    {Resp(coluna(0, bench::Zeros(q.Inteiro(3), 5), false)), Resp(coluna(1, q.Texto(4), false)),
                     Resp(coluna(2, q.Texto(5), false)), Resp(coluna(3, q.Texto(6), false)),
                     Resp(coluna(4, q.Texto(7), false)), Resp(coluna(5, data, false)),
                     Resp(coluna(6, bench::Valor(servico), false)), Resp(coluna(7, bench::Valor(comissao), false))}});
                grupo[0] += servico;
                grupo[1] += comissao;
                geral[0] += servico;
                geral[1] += comissao;
            }
            if (!quebras.Primeira())
                rodape();
            // Both totals belong to the answer and are printed even when there were no rows.
            paginas.Adicionar(Linha{20 * kPx,
                                    {Esquerda(456 * kPx, 90 * kPx, QStringLiteral("TOTAL GERAL:"), true),
                                     Resp(Direita(548 * kPx, 60 * kPx, bench::Valor(geral[0]), true)),
                                     Resp(Direita(610 * kPx, (px - 610) * kPx, bench::Valor(geral[1]), true))}});
            return paginas.Fechar();
        });
}

// ----------------------------------------------------------------------- commissions, synthetic

Comparacao ComissoesSintetico(Bare& bare)
{
    // This report and its bare side work with service types 2 and 3, whereas the analytic one
    // takes 1, 8 and 3, so their totals are not meant to agree.
    std::shared_ptr<TqrComissoes_Servicos_Sintetico> report =
        TqrComissoes_Servicos_Sintetico::Criar(gInicio, gFim, 3, 0);
    // One row for each mechanic comes back with both sums done by the database, so no breaks are
    // needed below. The coalesce calls treat a missing discount as none; without them the whole
    // product would be null and the item would not count.
    return Comparar(
        "commission-synthetic-report", report,
        {QStringLiteral("qrdbmecanico_id"), QStringLiteral("qrdbnome_mecanico"),
         QStringLiteral("qrdbvr_servicos_desconto"), QStringLiteral("qrdbnvr_comissao"),
         QStringLiteral("qrlSumVr_Servicos"), QStringLiteral("qrlSumVr_Comissao")},
        bare,
        "select i.mecanico_id, m.aapelido, "
        "sum(i.qtde * i.valorunit * (1 - coalesce(p.percentualdesconto, 0) / 100) * (1 - coalesce(i.desconto, 0) / "
        "100)), "
        "sum(i.qtde * i.valorunit * (1 - coalesce(p.percentualdesconto, 0) / 100) * (1 - coalesce(i.desconto, 0) / "
        "100) "
        "* m.ncomissao / 100) "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "join mecanicos m on m.acodmecanico = i.mecanico_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
        "and pr.tipoproduto in ('2', '3') and m.ncomissao > 0 "
        "group by i.mecanico_id, m.aapelido order by 1",
        [](Consulta& q, const QString& arquivo) {
            const double largura = 200.9;
            // One line of column titles, added to the common heading below. It is in pixels scaled
            // by kPx, and the value columns start at 360 and 490 just as in the lines of the loop.
            const Linha colunas{20 * kPx,
                                {Esquerda(0, 40 * kPx, QStringLiteral("TECNICO"), true),
                                 Direita(360 * kPx, 120 * kPx, QStringLiteral("VR SERVIÇOS"), true),
                                 Direita(490 * kPx, 120 * kPx, QStringLiteral("VR COMISSAO"), true)}};
            std::vector<Linha> titulo =
                TituloComum(QStringLiteral("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - TODAS / SINTETICO"),
                            Periodo("Período de: %1 até %2"), largura);
            titulo.push_back(colunas);
            bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, kMargensComuns, 8,
                                        titulo);
            // Sums of the exact sums of the rows, not of the rounded texts, so the total can
            // differ by a cent from adding up the printed column.
            double servicos = 0, comissao = 0;
            for (q.Abrir(); q.Proxima();) {
                paginas.Adicionar(Linha{16 * kPx,
                                        {Resp(Esquerda(0, 40 * kPx, bench::Zeros(q.Inteiro(0), 3))),
                                         Resp(Esquerda(44 * kPx, 300 * kPx, q.Texto(1))),
                                         Resp(Direita(360 * kPx, 120 * kPx, bench::Valor(q.Numero(2)))),
                                         Resp(Direita(490 * kPx, 120 * kPx, bench::Valor(q.Numero(3))))}});
                servicos += q.Numero(2);
                comissao += q.Numero(3);
            }
            paginas.Adicionar(Linha{22 * kPx,
                                    {Esquerda(200 * kPx, 150 * kPx, QStringLiteral("TOTAL GERAL:"), true),
                                     Resp(Direita(360 * kPx, 120 * kPx, bench::Valor(servicos), true)),
                                     Resp(Direita(490 * kPx, 120 * kPx, bench::Valor(comissao), true))},
                                    true});
            return paginas.Fechar();
        });
}

// ------------------------------------------------------- commissions of both technicians (editions)

Comparacao ComissoesTecnicos(Bare& bare)
{
    // Shows for each item what two people earn on it: the technician of the order and the
    // technician who did the service. The statement joins the same table twice for that, as mo and
    // ms. Both joins are inner, so an item lacking either technician is left out.
    std::shared_ptr<TqrComissoes_Servicos_Analitico_Tesl_Nexo> report =
        TqrComissoes_Servicos_Analitico_Tesl_Nexo::Criar(gInicio, gFim, 3, 0, false);
    return Comparar(
        "commission-technicians-report", report,
        {QStringLiteral("qrlnumero"), QStringLiteral("qrlcodigo"), QStringLiteral("qrldescricao"),
         QStringLiteral("qrldata"), QStringLiteral("qrlservico"), QStringLiteral("qrltecserv"),
         QStringLiteral("qrltecos"), QStringLiteral("qrlTotalServico"), QStringLiteral("qrlTotalTecServ"),
         QStringLiteral("qrlTotalTecOS")},
        bare,
        "select p.mecanico_id, mo.aapelido, mo.ncomissao, i.mecanico_id, ms.aapelido, ms.ncomissao, p.numero, "
        "p.status, "
        "p.dataemissao, p.dataconclusao, i.produto_id, i.descr_servico, i.qtde, i.valorunit, i.desconto "
        "from pedidos p join itemspedido i on i.pedido_id = p.id "
        "join produtos pr on pr.acodempresa = i.acodempresa and pr.acodproduto = i.produto_id "
        "join mecanicos ms on ms.acodmecanico = i.mecanico_id join mecanicos mo on mo.acodmecanico = p.mecanico_id "
        "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
        "and pr.tipoproduto in ('2', '3') "
        "order by p.mecanico_id, i.mecanico_id, p.dataemissao, p.numero, i.produto_id, i.id",
        [](Consulta& q, const QString& arquivo) {
            const double largura = 200.9, px = largura / kPx;
            // The value columns are measured from the right edge, so they follow the page's width.
            // With about 759.3 pixels they start near 569.3, 637.3 and 699.3, and their widths of
            // 66, 60 and 60 leave gaps of 2 pixels.
            const double colOS = px - 60, colServ = px - 122, colValor = px - 190;
            bench::PaginasPuras paginas(
                arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, kMargensComuns, 7,
                TituloComum(QStringLiteral("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - TODAS"),
                            Periodo("Período de: %1 a %2") + QStringLiteral("  Filtrado por Data Emissão"), largura));
            Quebras quebras(2);
            double somas[3][3] = {};  // OS technician, service technician, report: value, service, OS
            // Writes three sums under the three value columns with a label to their left. The flag
            // marks all three as part of the answer at once; it is set for the grand total only.
            const auto linhaSomas = [&](const char* rotulo, const double* s, bool resposta) {
                Texto a = Direita(colValor * kPx, 66 * kPx, bench::Valor(s[0]), true),
                      b = Direita(colServ * kPx, 60 * kPx, bench::Valor(s[1]), true),
                      d = Direita(colOS * kPx, 60 * kPx, bench::Valor(s[2]), true);
                a.Resposta = b.Resposta = d.Resposta = resposta;
                paginas.Adicionar(Linha{
                    21 * kPx, {Direita((colValor - 260) * kPx, 256 * kPx, QString::fromUtf8(rotulo), true), a, b, d}});
            };
            // Called only when one of the two keys has changed, or at the end, so the technician
            // of the service always has a line to close. The order's technician is closed only at
            // level 0, and after the inner one.
            const auto rodapes = [&](int ate) {
                linhaSomas("SUB TOTAL - TECNICO SERVIÇO:", somas[1], false);
                if (ate <= 0)
                    linhaSomas("SUB TOTAL - TECNICO OS:", somas[0], false);
            };
            // Lives outside the loop because a change of the service's technician alone registers
            // a new pair of repeated headings and needs the line of the order's technician built
            // earlier.
            Linha tecnicoOS;
            for (q.Abrir(); q.Proxima();) {
                const QString status = q.Texto(7);
                const bool primeira = quebras.Primeira();
                const int nivel = quebras.Nivel({q.Texto(0), q.Texto(3)});
                if (nivel < 2) {
                    if (!primeira)
                        rodapes(nivel);
                    if (nivel <= 0) {
                        tecnicoOS = Linha{20 * kPx,
                                          {Esquerda(0, 120 * kPx, QStringLiteral("AUX / TECNICO DA OS:"), true),
                                           Esquerda(122 * kPx, 30 * kPx, bench::Zeros(q.Inteiro(0), 3), true),
                                           Esquerda(156 * kPx, 220 * kPx, q.Texto(1).trimmed(), true),
                                           Esquerda(380 * kPx, 70 * kPx, QStringLiteral("Percentual:"), true),
                                           Esquerda(452 * kPx, 50 * kPx, bench::Valor(q.Numero(2)), true),
                                           Esquerda(504 * kPx, 12 * kPx, QStringLiteral("%"), true)}};
                        paginas.Cabecalho(tecnicoOS);
                        // Clears the sums of the order's technician only. Those of the service's
                        // technician are cleared at the end of the block, at either kind of break,
                        // and the third row is never cleared.
                        for (double& s : somas[0])
                            s = 0;
                    }
                    // The title of the date column follows the status of the first row of the
                    // group and stays for the whole group.
                    const QString titulo = status == QLatin1String("B")   ? QStringLiteral("DT.FATUR.")
                                           : status == QLatin1String("P") ? QStringLiteral("DT.CONCLUS")
                                                                          : QStringLiteral("DT.EMISSÃO");
                    const Linha tecnicoServico{
                        56 * kPx,
                        {Esquerda(4 * kPx, 116 * kPx, QStringLiteral("TECNICO DO SERVIÇO:"), true),
                         Esquerda(122 * kPx, 30 * kPx, bench::Zeros(q.Inteiro(3), 3), true),
                         Esquerda(156 * kPx, 220 * kPx, q.Texto(4).trimmed(), true),
                         Esquerda(380 * kPx, 70 * kPx, QStringLiteral("Percentual:"), true),
                         Esquerda(452 * kPx, 50 * kPx, bench::Valor(q.Numero(5)), true),
                         Esquerda(504 * kPx, 12 * kPx, QStringLiteral("%"), true),
                         Texto{colServ * kPx, (px - colServ) * kPx, QStringLiteral("V A L O R   C O M I S S Ã O "),
                               Qt::AlignHCenter, true, false},
                         Esquerda(0, 40 * kPx, QStringLiteral("OS No.:"), true),
                         Esquerda(42 * kPx, 70 * kPx, QStringLiteral("CODIGO"), true),
                         Esquerda(114 * kPx, 100 * kPx, QStringLiteral("DESCRICAO"), true),
                         Esquerda((colValor - 94) * kPx, 92 * kPx, titulo, true),
                         Direita(colValor * kPx, 66 * kPx, QStringLiteral("VR SERVIÇO"), true),
                         Direita(colServ * kPx, 60 * kPx, QStringLiteral("TEC. SERV."), true),
                         Direita(colOS * kPx, 60 * kPx, QStringLiteral("TEC. OS."), true)}};
                    paginas.Cabecalho(tecnicoServico);
                    // Both headings are registered again at each break, so a continued page names
                    // the pair of technicians whose items it goes on with.
                    paginas.Repetir({tecnicoOS, tecnicoServico});
                    for (double& s : somas[1])
                        s = 0;
                }
                // Only B and P show the date of completion in this report. Y shows the date of
                // issue, unlike in ComissoesAnalitico.
                const bool conclusao = status == QLatin1String("B") || status == QLatin1String("P");
                const unsigned campoData = conclusao ? 9 : 8;
                // Only the item's discount is applied here; the order's percentage is not read by
                // the statement.
                const double servico = q.Numero(12) * q.Numero(13) * (1 - q.Numero(14) / 100);
                // The same service value is the base of both commissions, each with its own
                // technician's rate. An item worth 25.20 with 5 per cent for the service and 6 per
                // cent for the order gives 1.26 and 1.512.
                const double valores[3] = {servico, servico * q.Numero(5) / 100, servico * q.Numero(2) / 100};
                paginas.Adicionar(
                    Linha{14 * kPx,
                          {Resp(Esquerda(0, 40 * kPx, bench::Zeros(q.Inteiro(6), 5))),
                           Resp(Esquerda(42 * kPx, 70 * kPx, q.Texto(10).trimmed())),
                           Resp(Esquerda(114 * kPx, (colValor - 210) * kPx, q.Texto(11).trimmed())),
                           Resp(Esquerda((colValor - 94) * kPx, 92 * kPx,
                                         q.Nulo(campoData) ? QString() : bench::DataHora(q.Instante(campoData)))),
                           Resp(Direita(colValor * kPx, 66 * kPx, bench::Valor(valores[0]))),
                           Resp(Direita(colServ * kPx, 60 * kPx, bench::Valor(valores[1]))),
                           Resp(Direita(colOS * kPx, 60 * kPx, bench::Valor(valores[2])))}});
                // Adds the three values to all three rows of sums. The first index is the level,
                // the second the value column.
                for (auto& nivelSomas : somas)
                    for (int k = 0; k < 3; ++k)
                        nivelSomas[k] += valores[k];
            }
            if (!quebras.Primeira())
                rodapes(0);
            // The third row of sums was never reset, so it covers the report. It is written even
            // when there were no rows, and it is the one line of sums that counts for the answer.
            linhaSomas("TOTAL GERAL:", somas[2], true);
            return paginas.Fechar();
        });
}

// ------------------------------------------------------------------ commissions on whole orders

Comparacao ComissoesPorOS(Bare& bare)
{
    // This report wants the period twice, as dates and as ready text, so both are filled from the
    // same globals to keep them from disagreeing.
    TqrComissoes_OS_Orcamentos::Parametros parametros;
    parametros.inicio = gInicio;
    parametros.fim = gFim;
    parametros.textoInicio = gInicio.toString(QStringLiteral("dd/MM/yyyy"));
    parametros.textoFim = gFim.toString(QStringLiteral("dd/MM/yyyy"));
    parametros.tecnico = true;
    parametros.status = 3;
    parametros.comissoes = 2;
    auto report = std::shared_ptr<TqrComissoes_OS_Orcamentos>(TqrComissoes_OS_Orcamentos::Criar(parametros));
    // Works on the orders alone, without reading their items. The left joins keep orders without a
    // known technician or vehicle. Sub totals are in the list of controls here, so their texts are
    // marked as part of the answer below.
    return Comparar(
        "commission-orders-report", report,
        {QStringLiteral("qrdbnumero"), QStringLiteral("qrdbplaca"), QStringLiteral("qrdbtipo_veiculo"),
         QStringLiteral("qrdbmodelo"), QStringLiteral("qrdbcor"), QStringLiteral("qrdbcliente_id"),
         QStringLiteral("qrdbnomecliente"), QStringLiteral("qrdbdataemissao"), QStringLiteral("qrdbdataconclusao"),
         QStringLiteral("qrdbvalorpedido"), QStringLiteral("qrdbvr_comissao"), QStringLiteral("qrlSubValor"),
         QStringLiteral("qrlSubComissao"), QStringLiteral("qrlTotalValor"), QStringLiteral("qrlTotalComissao")},
        bare,
        "select m.acodmecanico, m.aapelido, m.ncomissao, o.numero, o.placa, t.adescricao, v.modelo, v.cor, "
        "o.cliente_id, o.nomecliente, o.dataemissao, o.dataconclusao, o.valorpedido "
        "from pedidos o left join mecanicos m on m.acodmecanico = o.mecanico_id "
        "left join veiculos v on v.placa = o.placa left join veiculos_tipos t on t.id = v.tipo_id "
        "where o.acodempresa = ? and o.dataemissao between ? and ? and o.status <> 'C' and o.tipo = 'R' "
        "order by 1, o.numero, o.id",
        [](Consulta& q, const QString& arquivo) {
            const double largura = 282;
            bench::PaginasPuras paginas(
                arquivo, QPageSize(QPageSize::A4), QPageLayout::Landscape, kMargensComuns, 7,
                TituloComum(QStringLiteral("Relatório de Comissões Por OS / Orçamentos - Status: Todas"),
                            Periodo("Período de: %1 até %2"), largura),
                {Linha{4.8, {Esquerda(0, 53, QStringLiteral("Técnico"), true)}}});
            // Left edge of the two money columns, 282 - 47.6 = 234.4. The second starts 23.8 mm
            // further on and is 23.8 mm wide, which ends it exactly at the right edge. The date
            // columns are placed backwards from the same point.
            const double valor = largura - 47.6;
            // Serves both the sub totals and the closing total, which differ only in their label.
            // Both are part of the answer, so no flag is needed.
            const auto somas = [&](const char* rotulo, double pedidos, double comissoes) {
                paginas.Adicionar(Linha{5.3,
                                        {Direita(valor - 39, 38.6, QString::fromUtf8(rotulo), true),
                                         Resp(Direita(valor, 23.3, bench::Valor(pedidos), true)),
                                         Resp(Direita(valor + 23.8, 23.8, bench::Valor(comissoes), true))}});
            };
            Quebras quebras(1);
            double subValor = 0, subComissao = 0, totalValor = 0, totalComissao = 0;
            for (q.Abrir(); q.Proxima();) {
                const bool primeira = quebras.Primeira();
                if (quebras.Nivel({q.Texto(0)}) == 0) {
                    if (!primeira)
                        somas("Sub Total:", subValor, subComissao);
                    // Kept as a list because the same two lines are first printed and then
                    // registered for the pages that follow.
                    const std::vector<Linha> cabecalho = {
                        Linha{5.3,
                              {Esquerda(0, 10.6, bench::Zeros(q.Inteiro(0), 3), true),
                               Esquerda(11.6, 66, q.Texto(1), true),
                               Esquerda(79.4, 34.4, QString::fromUtf8("Percentual de Comissão:"), true),
                               Esquerda(114.3, 15.9, bench::Valor(q.Numero(2)), true)}},
                        Linha{4.8,
                              {Esquerda(0, 11.6, QStringLiteral("Número"), true),
                               Esquerda(12.2, 15.9, QStringLiteral("Placa"), true),
                               Esquerda(28.6, 23.8, QStringLiteral("Tipo"), true),
                               Esquerda(52.9, 23.8, QStringLiteral("Modelo"), true),
                               Esquerda(77.3, 15.9, QStringLiteral("Cor"), true),
                               Esquerda(93.7, 10.6, QStringLiteral("Cliente"), true),
                               Esquerda(valor - 39.2, 19, QStringLiteral("Emissão"), true),
                               Esquerda(valor - 19.6, 19, QStringLiteral("Conclusão"), true),
                               Direita(valor, 23.3, QStringLiteral("Vr. Contábil"), true),
                               Direita(valor + 23.8, 23.8, QStringLiteral("Vr. Comissão"), true)},
                              true}};
                    for (const Linha& linha : cabecalho)
                        paginas.Cabecalho(linha);
                    paginas.Repetir(cabecalho);
                    subValor = subComissao = 0;
                }
                // The commission is taken from the whole value of the order: the generated orders
                // are worth 500, so a rate of 5 per cent gives 25.00.
                const double pedido = q.Numero(12), comissao = pedido * q.Numero(2) * 0.01;
                subValor += pedido;
                subComissao += comissao;
                totalValor += pedido;
                totalComissao += comissao;
                // The customer's name takes what is left between its number and the issue date:
                // 234.4 - 144.5 = 89.9 mm from 104.8, ending at 194.7, just short of the date at
                // 195.2. An order not yet completed has a null date and prints an empty text
                // there.
                paginas.Adicionar(
                    Linha{3.7,
                          {Resp(Esquerda(0, 11.6, bench::Zeros(q.Inteiro(3), 5))),
                           Resp(Esquerda(12.2, 15.9, q.Texto(4))),
                           Resp(Esquerda(28.6, 23.8, q.Texto(5))), Resp(Esquerda(52.9, 23.8, q.Texto(6))),
                           Resp(Esquerda(77.3, 15.9, q.Texto(7))),
                           Resp(Esquerda(93.7, 10.6, bench::Zeros(q.Inteiro(8), 5))),
                           Resp(Esquerda(104.8, valor - 144.5, q.Texto(9))),
                           Resp(Esquerda(valor - 39.2, 19, bench::Data(q.Instante(10)))),
                           Resp(Esquerda(valor - 19.6, 19, q.Nulo(11) ? QString() : bench::Data(q.Instante(11)))),
                           Resp(Direita(valor, 23.3, bench::Valor(pedido))),
                           Resp(Direita(valor + 23.8, 23.8, bench::Valor(comissao)))}});
            }
            if (!quebras.Primeira())
                somas("Sub Total:", subValor, subComissao);
            // Drops the repeated technician heading before the closing total. If the total falls
            // on to a new page, that page would otherwise start with the heading of the last
            // technician.
            paginas.Repetir({});
            somas("Total:", totalValor, totalComissao);
            return paginas.Fechar();
        });
}

// ------------------------------------------------------------------------------ service time

// "dd/mm/yy hh:mm" of a moment.
QString DiaHoraCurto(const ISC_TIMESTAMP& momento)
{
    // The client library's own helper splits the stored day number and time of day into their
    // parts, so no calendar arithmetic is needed here.
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    unsigned ano = 0, mes = 0, dia = 0, h = 0, m = 0, seg = 0, fracao = 0;
    util->decodeDate(momento.timestamp_date, &ano, &mes, &dia);
    util->decodeTime(momento.timestamp_time, &h, &m, &seg, &fracao);
    // The usual text, such as "31/12/26 10:00", takes 14 characters and the terminator. snprintf
    // is given the buffer's size, so longer numbers would be cut off and not written past its end.
    char texto[24];
    std::snprintf(texto, sizeof texto, "%02u/%02u/%02u %02u:%02u", dia, mes, ano % 100, h, m);
    return QString::fromLatin1(texto);
}

Comparacao TempoDeServico(Bare& bare)
{
    // Both dates travel in one TPeriodo object, and the empty second argument of Criar leaves its
    // further choices unset.
    const TPeriodo periodo(gInicio, gFim);
    auto report = std::shared_ptr<TqrTempoDeServico>(TqrTempoDeServico::Criar(periodo, {}));
    // Takes the orders with status B or P from their table alone. There are no groups and no
    // totals, so the answer consists of the lines only.
    return Comparar(
        "service-time-report", report,
        {QStringLiteral("qrdbnumero"), QStringLiteral("qrdbplaca"), QStringLiteral("qrdbcliente"),
         QStringLiteral("qrdbdataemissao"), QStringLiteral("qrdbdataconclusao"), QStringLiteral("qrlTempoDecorrido")},
        bare,
        "select numero, placa, cliente_id, nomecliente, dataemissao, dataconclusao from pedidos "
        "where acodempresa = ? and dataemissao between ? and ? and tipo = 'R' and status in ('B', 'P') "
        "order by numero",
        [](Consulta& q, const QString& arquivo) {
            const double largura = 200.9;
            std::vector<Linha> titulo =
                TituloComum(QStringLiteral("Tempo de execução do serviço"), Periodo("%1 a %2"), largura);
            // The column titles are passed as the heading of each page, the common heading as that
            // of the first page only.
            bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, kMargensComuns,
                                        8, titulo,
                                        {Linha{5.3,
                                               {Esquerda(0, 13, QStringLiteral("No. OS"), true),
                                                Esquerda(13.8, 18.5, QStringLiteral("Placa"), true),
                                                Esquerda(32.8, 79, QStringLiteral("Cliente"), true),
                                                Esquerda(112.7, 21, QStringLiteral("Emissão"), true),
                                                Esquerda(134.4, 21, QStringLiteral("Conclusão"), true),
                                                Direita(156.1, 44.8, QStringLiteral("Tempo Decorrido"), true)}}});
            for (q.Abrir(); q.Proxima();) {
                const ISC_TIMESTAMP emissao = q.Instante(4);
                // Stands unless a valid time is worked out below. It is kept when the completion
                // date is missing and also when it lies before the issue.
                QString tempo = QStringLiteral("Data final inválida");
                if (!q.Nulo(5)) {
                    const ISC_TIMESTAMP conclusao = q.Instante(5);
                    // A timestamp holds a day number and a time of day in ten-thousandths of a
                    // second, so the time difference is divided by 10 to get milliseconds. The
                    // casts to 64 bits come before the arithmetic: the time field is unsigned and
                    // must be able to give a negative difference, and 25 days in milliseconds
                    // already exceed 32 bits. From 18:00 to 09:30 the next day gives 86400000 -
                    // 30600000 = 55800000.
                    const qint64 ms =
                        (static_cast<qint64>(conclusao.timestamp_date) - emissao.timestamp_date) * 86400000
                        + (static_cast<qint64>(conclusao.timestamp_time) - emissao.timestamp_time) / 10;
                    // Splits the time into whole days and the rest: 55800000 ms prints "0 dia(s) e
                    // 15:30:00 hs", and exactly one day prints "1 dia(s) e 00:00:00 hs". The rest
                    // is always below a day, so it fits an int and QTime does not wrap.
                    if (ms >= 0)
                        tempo = QStringLiteral("%1 dia(s) e %2 hs")
                                    .arg(ms / 86400000)
                                    .arg(QTime(0, 0).addMSecs(static_cast<int>(ms % 86400000))
                                             .toString(QStringLiteral("hh:mm:ss")));
                }
                // The customer's text is cut to 58 characters, number and dash included. The cut
                // is made before the text is marked as part of the answer, so its length matters
                // to the comparison.
                paginas.Adicionar(
                    Linha{4.2,
                          {Resp(Esquerda(0, 13, bench::Zeros(q.Inteiro(0), 5))), Resp(Esquerda(13.8, 18.5, q.Texto(1))),
                           Resp(Esquerda(32.8, 79, (bench::Zeros(q.Inteiro(2), 5) + QStringLiteral(" - ") + q.Texto(3))
                                                       .left(58))),
                           Resp(Esquerda(112.7, 21, DiaHoraCurto(emissao))),
                           Resp(Esquerda(134.4, 21, q.Nulo(5) ? QString() : DiaHoraCurto(q.Instante(5)))),
                           Resp(Direita(156.1, 44.8, tempo))}});
            }
            return paginas.Fechar();
        });
}

// ------------------------------------------------------------------------------ order summaries

// The heading every summary prints at the top of each page: company, date, title, period, a rule.
std::vector<Linha> CabecalhoResumo(const QString& titulo, const QString& periodo)
{
    // Letter width less 12.7 mm on each side; the callers set those margins on the page.
    const double largura = 190.5;
    const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // These reports print the registered name of company 1, while TituloComum prints its trade
    // name. Both are copied by hand from kFill. The last line holds only the rule.
    return {Linha{7,
                  {Esquerda(0, largura - 50, QStringLiteral("OFICINA UM LTDA"), true),
                   Direita(largura - 50, 50, agora)}},
            Linha{6, {Esquerda(0, largura, titulo, true)}}, Linha{6, {Esquerda(0, largura, periodo)}},
            Linha{3, {}, true}};
}

// The summaries' value column of an order's state: 0 pending, 1 billed, 2 cancelled; -1 none.
int Categoria(const QString& status)
{
    // The comparison is exact, so callers trim the status first.
    if (status == QLatin1String("A") || status == QLatin1String("P") || status == QLatin1String("Y"))
        return 0;
    // A status outside the known ones gives -1. Such an order is still listed, with dashes in all
    // three columns, and is added to none of the three sums.
    return status == QLatin1String("B") ? 1 : status == QLatin1String("C") ? 2 : -1;
}

// The value in its category's column, "----" in the others.
std::array<QString, 3> NasColunas(int categoria, double valor)
{
    std::array<QString, 3> colunas;
    // A category of -1 matches no column, so all three texts become dashes. For category 1 and a
    // value of 500 the columns read "----", the formatted 500 and "----".
    for (int k = 0; k < 3; ++k)
        colunas[k] = k == categoria ? bench::Valor(valor) : QStringLiteral("----");
    return colunas;
}

Comparacao Resumo(Bare& bare)
{
    // Unlike the service reports, this one lists both orders and quotes and keeps the cancelled
    // ones, which have a column of their own. The filter's two choices, both kinds and all states,
    // correspond to the statement's condition on type and to the absence of one on status.
    auto report = std::make_shared<TqrpResumoPedidos>();
    TFiltroResumoPedidos filtro;
    filtro.Inicio = gInicio;
    filtro.Fim = gFim;
    filtro.TipoRel = TFiltroResumoPedidos::Tipo::Ambos;
    filtro.StatusRel = TFiltroResumoPedidos::Status::Todos;
    report->Montar(filtro, Periodo("Período: %1 a %2"));
    return bench::ReabrindoCadaRodada(
        Comparar("order-summary-report", report,
                 {QStringLiteral("qrdb_numero"), QStringLiteral("qrdb_data"), QStringLiteral("qrdb_pend"),
                  QStringLiteral("qrdb_fatu"), QStringLiteral("qrdb_canc"), QStringLiteral("qrdb_status"),
                  QStringLiteral("qrlTotalPend"), QStringLiteral("qrlTotalFatu"), QStringLiteral("qrlTotalCanc")},
                 bare,
                 "select p.numero, p.tipo, p.status, p.dataemissao, p.nomecliente, p.placa, p.valorpedido, "
                 "p.situacao, s.descricao from pedidos p left join situacoes s on s.id = p.situacao "
                 "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo in ('R', 'X') "
                 "order by p.numero, p.tipo",
                 [](Consulta& q, const QString& arquivo) {
                     std::vector<Linha> cabecalho = CabecalhoResumo(QStringLiteral("Relatório de OS's/Orçamentos"),
                                                                    Periodo("Período: %1 a %2"));
                     // The column titles close the heading, which is passed as the heading of each
                     // page, so they return at the top of every one.
                     cabecalho.push_back(Linha{6,
                                               {Esquerda(0, 16, QStringLiteral("OS/Orç."), true),
                                                Esquerda(17, 42, QStringLiteral("CLIENTE"), true),
                                                Esquerda(60, 14, QStringLiteral("PLACA"), true),
                                                Esquerda(75, 15, QStringLiteral("EMISSÃO"), true),
                                                Direita(91, 17, QStringLiteral("VR PEND."), true),
                                                Direita(109, 17, QStringLiteral("VR FATU."), true),
                                                Direita(127, 17, QStringLiteral("VR CANC."), true),
                                                Esquerda(145, 5, QStringLiteral("ST"), true),
                                                Esquerda(151, 39.5, QStringLiteral("SITUAÇÃO"), true)}});
                     bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                 QMarginsF(12.7, 12.7, 12.7, 12.7), 7, {}, cabecalho);
                     double totais[3] = {0, 0, 0};
                     for (q.Abrir(); q.Proxima();) {
                         const QString status = q.Texto(2).trimmed();
                         const int categoria = Categoria(status);
                         const double valor = q.Numero(6);
                         const std::array<QString, 3> valores = NasColunas(categoria, valor);
                         // The check is needed because -1 would index before the start of the
                         // array.
                         if (categoria >= 0)
                             totais[categoria] += valor;
                         const bool orcamento = q.Texto(1).trimmed() == QLatin1String("X");
                         const QString numero = (orcamento ? QStringLiteral("Orç. ") : QStringLiteral("OS "))
                                                + bench::Zeros(q.Inteiro(0), 5);
                         // Code and the first 14 characters of the name, for example "2 EM
                         // EXECUCAO". A code without a record in SITUACOES prints alone, and
                         // trimming leaves an empty text for an order that has no situation.
                         const QString situacao = (q.Texto(7) + u' ' + q.Texto(8).left(14)).trimmed();
                         // Customer, plate and situation are drawn but not marked, since their
                         // controls are not in the list above; a difference in them would not be
                         // noticed by the comparison.
                         paginas.Adicionar(Linha{4.5,
                                                 {Resp(Esquerda(0, 16, numero)), Esquerda(17, 42, q.Texto(4)),
                                                  Esquerda(60, 14, q.Texto(5)),
                                                  Resp(Esquerda(75, 15, bench::Data(q.Instante(3)))),
                                                  Resp(Direita(91, 17, valores[0])), Resp(Direita(109, 17, valores[1])),
                                                  Resp(Direita(127, 17, valores[2])), Resp(Esquerda(145, 5, status)),
                                                  Esquerda(151, 39.5, situacao)}});
                     }
                     paginas.Adicionar(Linha{7,
                                             {Esquerda(62, 30, QStringLiteral("TOTAIS:"), true),
                                              Resp(Direita(97, 19, bench::Valor(totais[0]), true)),
                                              Resp(Direita(117, 19, bench::Valor(totais[1]), true)),
                                              Resp(Direita(137, 19, bench::Valor(totais[2]), true))},
                                             true});
                     return paginas.Fechar();
                 }),
        report);
}

Comparacao ResumoPorVendedor(Bare& bare)
{
    // Groups orders and quotes by the salesperson's name. The left joins keep orders without a
    // salesperson or a technician.
    auto report = std::make_shared<TqrpResumoPedidos2>();
    TFiltroResumoPedidos2 filtro;
    filtro.Inicio = gInicio;
    filtro.Fim = gFim;
    filtro.TipoRel = TFiltroResumoPedidos2::Tipo::Ambos;
    report->Montar(filtro, Periodo("Período: %1 a %2"));
    return bench::ReabrindoCadaRodada(
        Comparar("order-summary-by-salesperson-report", report,
                 {QStringLiteral("qrdb_numero"), QStringLiteral("qrdb_data"), QStringLiteral("qrdb_pend"),
                  QStringLiteral("qrdb_pago"), QStringLiteral("qrdb_canc"), QStringLiteral("qrdb_status"),
                  QStringLiteral("qrlQtdeGrupo"), QStringLiteral("qrlSubPend"), QStringLiteral("qrlSubPago"),
                  QStringLiteral("qrlSubCanc"), QStringLiteral("qrlAberto"), QStringLiteral("qrlPago"),
                  QStringLiteral("qrlCancelado"), QStringLiteral("qrlSubTotalGeral"),
                  QStringLiteral("qrlMenosCancelado"), QStringLiteral("qrlTotalGeral"),
                  QStringLiteral("qrlQtdeTotal")},
                 bare,
                 "select v.anome, p.numero, p.status, p.dataemissao, p.nomecliente, p.valorpedido, p.nvaloracres, "
                 "p.mecanico_id, m.anome from pedidos p left join vendedores v on v.acodvendedor = p.vendedor_id "
                 "left join mecanicos m on m.acodmecanico = p.mecanico_id "
                 "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo in ('R', 'X') "
                 "order by v.anome, p.tipo, p.id",
                 [](Consulta& q, const QString& arquivo) {
                     // Only the company, title and period go into the heading of the pages. The
                     // column titles belong to each group and are repeated with it.
                     bench::PaginasPuras paginas(
                         arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7),
                         7, {},
                         CabecalhoResumo(QStringLiteral("Relatório de OS's/Orçamentos por Vendedor/Recep"),
                                         Periodo("Período: %1 a %2")));
                     // Pending, paid and cancelled sums (the order value less its surcharge) and the count.
                     struct Somas {
                         double valores[3] = {0, 0, 0};
                         int quantidade = 0;
                     } grupo, geral;
                     // Prints the group's count and its three sums. It reads grupo as it stands,
                     // so it must run before grupo is replaced for the next salesperson.
                     const auto rodape = [&] {
                         paginas.Adicionar(
                             Linha{7,
                                   {Resp(Esquerda(0, 40, QStringLiteral("Qtde: %1").arg(grupo.quantidade), true)),
                                    Esquerda(80, 24, QStringLiteral("SUB TOTAIS:"), true),
                                    Resp(Direita(105, 17, bench::Valor(grupo.valores[0]), true)),
                                    Resp(Direita(123, 17, bench::Valor(grupo.valores[1]), true)),
                                    Resp(Direita(141, 17, bench::Valor(grupo.valores[2]), true))},
                                   true});
                     };
                     Quebras quebras(1);
                     for (q.Abrir(); q.Proxima();) {
                         const bool primeira = quebras.Primeira();
                         // The key is the name, which is also the first sort key. Two salespeople
                         // with the same name therefore share one group and one set of sums.
                         if (quebras.Nivel({q.Texto(0)}) == 0) {
                             if (!primeira)
                                 rodape();
                             const std::vector<Linha> cabecalho = {
                                 Linha{5.5, {Esquerda(0, 190.5, q.Texto(0), true)}},
                                 Linha{5.5,
                                       {Esquerda(0, 11, QStringLiteral("OS/Orç."), true),
                                        Esquerda(12, 42, QStringLiteral("CLIENTE"), true),
                                        Esquerda(55, 32, QStringLiteral("PROFISSIONAL"), true),
                                        Esquerda(88, 16, QStringLiteral("EMISSAO"), true),
                                        Direita(105, 17, QStringLiteral("VR PEND"), true),
                                        Direita(123, 17, QStringLiteral("VR PAGO"), true),
                                        Direita(141, 17, QStringLiteral("VR CANC"), true),
                                        Esquerda(159, 5, QStringLiteral("ST"), true),
                                        Esquerda(165, 11, QStringLiteral("QTD.OS"), true),
                                        Esquerda(177, 13.5, QStringLiteral("VISTO"), true)}}};
                             for (const Linha& linha : cabecalho)
                                 paginas.Cabecalho(linha);
                             // Name and column titles are taken up again on each page the group
                             // runs on to, until the next group replaces them.
                             paginas.Repetir(cabecalho);
                             grupo = Somas();
                         }
                         const QString status = q.Texto(2).trimmed();
                         const int categoria = Categoria(status);
                         const std::array<QString, 3> valores = NasColunas(categoria, q.Numero(5));
                         // The group and the whole report are fed in one pass. The count includes
                         // orders of an unknown status, while the sums need a category. A line
                         // prints the full value but the sums take off the surcharge: 500 with a
                         // surcharge of 20 prints 500 and adds 480, so a printed column need not
                         // add up to its sub total.
                         for (Somas* somas : {&grupo, &geral}) {
                             if (categoria >= 0)
                                 somas->valores[categoria] += q.Numero(5) - q.Numero(6);
                             ++somas->quantidade;
                         }
                         // Tested on the name and not on the number, so a number without a record
                         // in MECANICOS prints nothing.
                         const QString mecanico =
                             q.Nulo(8) ? QString() : bench::Zeros(q.Inteiro(7), 3) + u' ' + q.Texto(8);
                         paginas.Adicionar(Linha{4.5,
                                                 {Resp(Esquerda(0, 11, bench::Zeros(q.Inteiro(1), 5))),
                                                  Esquerda(12, 42, q.Texto(4)), Esquerda(55, 32, mecanico),
                                                  Resp(Esquerda(88, 16, bench::Data(q.Instante(3)))),
                                                  Resp(Direita(105, 17, valores[0])), Resp(Direita(123, 17, valores[1])),
                                                  Resp(Direita(141, 17, valores[2])), Resp(Esquerda(159, 5, status))}});
                     }
                     if (!quebras.Primeira())
                         rodape();
                     // The closing summary belongs to no salesperson, so the repeated group
                     // heading is dropped before it.
                     paginas.Repetir({});
                     const double* v = geral.valores;
                     // The cancelled sum appears twice on purpose: first among the three parts and
                     // again as what is taken off the sub total. With 1000 open, 400 paid and 100
                     // cancelled the lines read 1000, 400, 100, 1500, 100 and 1400. All six values
                     // are part of the answer.
                     const std::pair<const char*, double> resumo[] = {
                         {"TOTAL EM ABERTO:", v[0]},       {"TOTAL PAGO:", v[1]},      {"TOTAL CANCELADO:", v[2]},
                         {"SUB TOTAL GERAL:", v[0] + v[1] + v[2]},
                         {"TOTAL CANCELADO:", v[2]},
                         {"TOTAL GERAL:", v[0] + v[1]}};
                     paginas.Adicionar(Linha{5.5, {Esquerda(0, 60, QStringLiteral("RESUMO GERAL:"), true)}});
                     for (const auto& [rotulo, valor] : resumo)
                         paginas.Adicionar(Linha{5,
                                                 {Esquerda(40, 35, QString::fromUtf8(rotulo), true),
                                                  Resp(Direita(76, 25, bench::Valor(valor), true))}});
                     paginas.Adicionar(Linha{
                         5.5, {Resp(Esquerda(40, 60, QStringLiteral("Qtde Total: %1").arg(geral.quantidade), true))}});
                     return paginas.Fechar();
                 }),
        report);
}

Comparacao ResumoPorItem(Bare& bare)
{
    // Lists for each item who ordered it. The statement reads the items without joining the
    // products, so an item whose code has no product record is still listed.
    auto report = std::make_shared<TqrpResumoPedidos3>();
    TFiltroResumoPedidos3 filtro;
    filtro.Inicio = gInicio;
    filtro.Fim = gFim;
    report->Montar(filtro, Periodo("Período: %1 a %2"));
    return bench::ReabrindoCadaRodada(
        Comparar("order-summary-by-item-report", report,
                 {QStringLiteral("qrdbCliente"), QStringLiteral("qrdbNumero"), QStringLiteral("qrdbEmissao"),
                  QStringLiteral("qrdbQtde"), QStringLiteral("qrlSubTotal"), QStringLiteral("qrlTotal")},
                 bare,
                 "select i.produto_id, i.descr_servico, p.nomecliente, p.numero, p.dataemissao, i.qtde, "
                 "i.valorunit, i.desconto "
                 "from pedidos p join itemspedido i on i.pedido_id = p.id "
                 "where p.acodempresa = ? and p.dataemissao between ? and ? and p.tipo = 'R' and p.status <> 'C' "
                 "order by i.descr_servico, p.nomecliente",
                 [](Consulta& q, const QString& arquivo) {
                     std::vector<Linha> cabecalho =
                         CabecalhoResumo(QStringLiteral("Relatório de OS por Item"), Periodo("Período: %1 a %2"));
                     cabecalho.push_back(Linha{6,
                                               {Esquerda(0, 25, QStringLiteral("PRODUTO"), true),
                                                Esquerda(26, 80, QStringLiteral("CLIENTE"), true),
                                                Esquerda(107, 14, QStringLiteral("OS"), true),
                                                Esquerda(122, 20, QStringLiteral("EMISSAO"), true),
                                                Direita(143, 18, QStringLiteral("QTDE"), true)}});
                     bench::PaginasPuras paginas(arquivo, QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                 QMarginsF(12.7, 12.7, 12.7, 12.7), 7, {}, cabecalho);
                     // One level, the service description. The statement sorts by it first and
                     // then by the customer's name.
                     Quebras quebras(1);
                     double subTotal = 0, total = 0;
                     const auto rodape = [&] {
                         paginas.Adicionar(Linha{6,
                                                 {Esquerda(107, 30, QStringLiteral("SUB TOTAL:"), true),
                                                  Resp(Direita(138, 23, bench::Valor(subTotal), true))}});
                     };
                     for (q.Abrir(); q.Proxima();) {
                         const bool primeira = quebras.Primeira();
                         // Column 1, the description, is the key, not the product code. Rows with
                         // different codes and the same description fall into one group, whose
                         // heading shows the code of its first row.
                         if (quebras.Nivel({q.Texto(1)}) == 0) {
                             if (!primeira)
                                 rodape();
                             const Linha item{
                                 5, {Esquerda(0, 25, q.Texto(0), true), Esquerda(26, 164.5, q.Texto(1), true)}};
                             paginas.Cabecalho(item);
                             // A long group runs over several pages, and each of them starts with
                             // the item's line under the column titles.
                             paginas.Repetir({item});
                             subTotal = 0;
                         }
                         paginas.Adicionar(Linha{4.5,
                                                 {Resp(Esquerda(26, 80, q.Texto(2))),
                                                  Resp(Esquerda(107, 14, bench::Zeros(q.Inteiro(3), 5))),
                                                  Resp(Esquerda(122, 20, bench::Data(q.Instante(4)))),
                                                  Resp(Direita(143, 18, bench::Quantidade(q.Numero(5))))}});
                         // The value is not printed on the line, which shows only the quantity. It
                         // reaches the page, and the answer, through the sub total and the total.
                         // Item 4 gives 2 × 14 × 0.9 = 25.20 again.
                         const double valor = q.Numero(5) * q.Numero(6) * (1 - q.Numero(7) * 0.01);
                         subTotal += valor;
                         total += valor;
                     }
                     if (!quebras.Primeira())
                         rodape();
                     // Keeps the last item's heading off the page if the closing total starts a
                     // new one.
                     paginas.Repetir({});
                     paginas.Adicionar(LinhaTotal(107, 30, QStringLiteral("TOTAL:"), 138, 23, total));
                     return paginas.Fechar();
                 }),
        report);
}
}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    // Has to be set before the QApplication is created, which is when Qt picks its platform
    // plugin. It lets the bench draw without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "ano": the year instead of the month; any other word: only the reports whose name holds it.
    bool ano = false;
    // Each word other than "ano" replaces the one before, so only the last counts. Left empty, it
    // asks for no particular report.
    std::string filtro;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "ano") == 0)
            ano = true;
        else
            filtro = argv[i];
    }
    // Must happen before the database objects and reports below are made, since they take the
    // period over when they are built.
    if (ano) {
        gInicio = QDate(2026, 1, 1);
        gFim = QDate(2026, 12, 31);
    }
    const int rodadas = ano ? 2 : 3;
    // Removes its directory when it goes out of scope. It is declared before the connections, so
    // it outlives them and the file is no longer in use by then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("servicos.fdb"));
    // The number replaces %1 in the script, the upper bound of its loop over the orders. Company 1
    // gets the even numbers, and the dates run back from 31 December 2026, so the month and the
    // year both lie within the data.
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill).arg(30000)});
    // The steps from here to SetGlobalEmpresas build on one another: first the shared connection,
    // then the configuration, then the companies. They are released in the opposite sequence at
    // the end of main.
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    CreateGlobalConfig();
    auto empresas = std::make_unique<TEmpresas>();
    // Opened while still held here and then moved into the global, which owns it from then on;
    // empresas is empty afterwards.
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));

    // A second connection to the same file for the bare side, so that its statements do not pass
    // through the program's shared connection.
    TIBDatabase bareDatabase;
    bareDatabase.DatabaseName = path;
    bareDatabase.Params = bench::ParametrosBanco();
    bareDatabase.Open();
    int falhas = 0;
    {
        // The inner block ends the life of the comparisons, with the reports they hold, and of
        // bare before the connections are closed below. Within it comparacoes is declared after
        // bare and so is destroyed first, while the client it was built on still exists.
        Bare bare(bareDatabase, gInicio, gFim);
        std::vector<Comparacao> comparacoes;
        // All the reports are set up, even if the command line names only one; the filter is
        // applied in CompararTodos. A new report needs its function added to this list to take
        // part.
        comparacoes.push_back(Executados(bare));
        comparacoes.push_back(PorTecnico(bare));
        comparacoes.push_back(Edicao(bare));
        comparacoes.push_back(PorFormaDePgto(bare));
        comparacoes.push_back(Sintetico(bare));
        comparacoes.push_back(Simplificado(bare));
        comparacoes.push_back(TecnicoDoDialogo(bare));
        comparacoes.push_back(ComissoesAnalitico(bare));
        comparacoes.push_back(ComissoesSintetico(bare));
        comparacoes.push_back(ComissoesTecnicos(bare));
        comparacoes.push_back(ComissoesPorOS(bare));
        comparacoes.push_back(TempoDeServico(bare));
        comparacoes.push_back(Resumo(bare));
        comparacoes.push_back(ResumoPorVendedor(bare));
        comparacoes.push_back(ResumoPorItem(bare));
        // Returns the number of comparisons that failed. It is kept outside the block because the
        // result is needed after everything has been closed.
        falhas = bench::CompararTodos(comparacoes, rodadas, filtro, QDir(dir.path()));
    }
    // Closed first, then the globals in the reverse of the sequence in which they were made, the
    // shared connection last because the others were opened over it.
    bareDatabase.Close();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
    // Any failure becomes exit code 1, not the count itself, so a script can rely on zero meaning
    // that the answers agreed.
    return falhas == 0 ? 0 : 1;
}

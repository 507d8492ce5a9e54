/*
 * Prints the services of a period as one line per mechanic and service, with a subtotal per
 * mechanic, a grand total and a bar chart. MontarSelecao builds and binds a grouped query; Montar
 * keeps the filters and applies it to the report's own query; Execute creates, fills and previews
 * the report. The constructor lays out the bands and installs handlers that run later, while
 * printing, on the current row of qryDados. The detail handler feeds SubTotal, TotalGeral and
 * totaisMecanicos_, which the group footer, the summary and the chart read afterwards.
 */
#include "orders/relatorios/repServicosExecNoPeriodoSintetico.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <vector>

#include "orders/relatorios/uResumoPedidos.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/rtl/SysUtils.h"
#include "reports/engine/ReportChart.h"

using ResumoPedidos::Fonte;
using ResumoPedidos::Rotulo;

namespace {

const char* const kMascaraTotal = "###,###,##0.00";
// The note printed under the chart spells this number out as text, so the two have to change
// together.
const int kBarras = 20;

// The tables, conditions and bound values of the selection.
void Condicoes(TkwIBQuery& query, const TqrServicosExecNoPeriodoSintetico::TParametros& parametros)
{
    // The joins shown here are inner, so an item without a matching mechanic appears neither in
    // the lines nor in the sums. The alias pr used in the conditions below has to come from the
    // ProdutoDoItem fragment, and the space that opens the next literal keeps that fragment apart
    // from the word join.
    query.Table = QStringLiteral(
        "pedidos p join itemspedido i on i.pedido_id = p.id ")
        + ServicosExecutados::ProdutoDoItem() + QStringLiteral(" "
        "join mecanicos m on m.acodmecanico = i.mecanico_id");
    // The query may carry conditions from an earlier selection, and the ones below are appended.
    query.Where.clear();
    // For concluded and billed orders the period is tested on the conclusion date, for the other
    // states on the emission date.
    const bool porConclusao = parametros.Status == 1 || parametros.Status == 2;
    ResumoPedidos::CondicoesComuns(query, porConclusao ? QStringLiteral("p.dataconclusao")
                                                       : QStringLiteral("p.dataemissao"));
    query.Where << QStringLiteral("pr.tipoproduto in ('2', '3')") << QStringLiteral("p.status <> 'C'");
    switch (parametros.Status) {
    case 0: query.Where << QStringLiteral("p.status = 'A'"); break;
    case 1: query.Where << QStringLiteral("p.status in ('P', 'Y')"); break;
    case 2: query.Where << QStringLiteral("p.status = 'B' and p.lfaturado = 'T'"); break;
    // Status 3 adds nothing, because the condition on 'C' above already drops the cancelled
    // orders.
    default: break;
    }
    switch (parametros.TipoPedido) {
    case 0: query.Where << QStringLiteral("p.tipo = 'R'"); break;
    case 1: query.Where << QStringLiteral("p.tipo = 'X'"); break;
    default: query.Where << QStringLiteral("p.tipo in ('R', 'X')"); break;
    }
    // A service made of blanks counts as no filter. Bind repeats this test and the one on
    // Mecanico, so that a value is bound exactly when its marker is in the SQL.
    if (!parametros.Servico.trimmed().isEmpty())
        query.Where << QStringLiteral("i.produto_id = :servico");
    if (parametros.Mecanico > 0)
        query.Where << QStringLiteral("i.mecanico_id = :mecanico");
}

// Gives values to the markers left by Condicoes, so it must get the same parameters and run after
// the SQL has been built.
void Bind(TkwIBQuery& query, const TqrServicosExecNoPeriodoSintetico::TParametros& parametros)
{
    ResumoPedidos::BindComuns(query, parametros.Inicio, parametros.Fim);
    if (!parametros.Servico.trimmed().isEmpty())
        query.ParamByName(QStringLiteral("servico")).SetAsVariant(parametros.Servico.trimmed());
    if (parametros.Mecanico > 0)
        query.ParamByName(QStringLiteral("mecanico")).SetAsVariant(parametros.Mecanico);
}

// The code padded to three digits, a dash and the short name: mechanic 7 with the name ZE gives
// "007-ZE". The coalesce matters because joining a null would make the whole text null.
const char* const kNomeMecanico =
    "lpad(cast(i.mecanico_id as varchar(10)), 3, '0') || '-' || coalesce(m.aapelido, '')";
// The item's discount is an amount taken off first, then the order's percentage applies to the
// rest. With quantity 2, price 50, item discount 10 and order discount 10%, the value is (100 -
// 10) * 0.9 = 81. Nulls count as zero, so one missing field does not drop the item from the sum.
const char* const kValor =
    "sum((coalesce(i.qtde, 0) * coalesce(i.valorunit, 0) - coalesce(i.vr_desconto, 0)) * "
    "(1 - coalesce(p.percentualdesconto, 0) * 0.01))";

}  // namespace

TqrServicosExecNoPeriodoSintetico::TqrServicosExecNoPeriodoSintetico()
{
    Titulo = QStringLiteral("Serviços Executados No Período - Sintético");
    ReportTitle = Titulo;
    const double largura = ContentWidth();

    // The filters under the title; the mechanic and service named as the first line reads them.
    TReportBand& filtros = TitleBand().ChildBand();
    filtros.Name = QStringLiteral("qrbFiltros");
    filtros.Height = 5.5;
    qrlFiltros = &Rotulo(filtros, QStringLiteral("qrlFiltros"), QString(), QRectF(0, 0.5, largura, 4.5), false);
    qrlFiltros->OnPrint = [this](TReportText&, QString& value) {
        // The texts stand in the order of the codes of TParametros::Status, and the ones below in
        // the order of TipoPedido. The index is clamped, so a code above the range reads the last
        // text.
        static const char* const status[] = {"Status: Em Aberto, ", "Status: Ag. Pagamento, ", "Status: Faturado, ",
                                             "Status: Todos, "};
        static const char* const tipos[] = {"Tipo: Ordem de Serviço", "Tipo: Orçamento",
                                            "Tipo: Orçamento + Ordem de Serviço"};
        // The names come from the current row, so they can be read only when the query is open and
        // has one. With a mechanic chosen, the selection holds no other, and whichever row is
        // current gives the right name.
        const bool linha = qryDados.Active() && !qryDados.IsEmpty();
        value = QStringLiteral("Filtros Aplicados: ") + QString::fromUtf8(status[qBound(0, parametros_.Status, 3)]);
        value += parametros_.Mecanico == 0 || !linha
                     ? QStringLiteral("Mecânico: Todos, ")
                     : QStringLiteral("Mecânico: %1, ").arg(qryDados.FieldByName(QStringLiteral("NOME_MECANICO")).AsString().trimmed());
        value += parametros_.Servico.trimmed().isEmpty() || !linha
                     ? QStringLiteral("Serviço: Todos, ")
                     : QStringLiteral("Serviço: %1-%2, ")
                           .arg(qryDados.FieldByName(QStringLiteral("ACODPRODUTO")).AsString().trimmed(),
                                qryDados.FieldByName(QStringLiteral("ADESCRICAO")).AsString().trimmed());
        value += QString::fromUtf8(tipos[qBound(0, parametros_.TipoPedido, 2)]);
    };

    TReportGroup& mecanico = AddGroup(QStringLiteral("qrgMecanico"), 10);
    // The group breaks when this value changes, which relies on the selection being sorted by the
    // mechanic first.
    mecanico.FieldName = QStringLiteral("MECANICO_ID");
    mecanico.AddDBText(QStringLiteral("qrdbMecanico"), &qryDados, QStringLiteral("NOME_MECANICO"),
                       QRectF(20, 0.5, 120, 4.5))
        .Font = Fonte(Font, 8, true);
    Rotulo(mecanico, QStringLiteral("qrlMecanico"), QStringLiteral("Mecânico:"), QRectF(0, 0.5, 19, 4.5), true);
    Rotulo(mecanico, QStringLiteral("qrlColCodigo"), QStringLiteral("Código"), QRectF(4, 5.5, 22, 4.5), true);
    Rotulo(mecanico, QStringLiteral("qrlColDescricao"), QStringLiteral("Descrição"), QRectF(27, 5.5, 100, 4.5), true);
    Rotulo(mecanico, QStringLiteral("qrlColQuant"), QStringLiteral("Quant."), QRectF(130, 5.5, 18, 4.5), true, Qt::AlignRight);
    Rotulo(mecanico, QStringLiteral("qrlColTotal"), QStringLiteral("Vr. Total"), QRectF(150, 5.5, 30, 4.5), true, Qt::AlignRight);
    // A header drawn again for a group that is still running must leave the sum alone, or the
    // footer would lose the lines already printed.
    mecanico.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            SubTotal = 0;
    };

    Detail().Height = 4.5;
    const struct {
        const char* nome;
        const char* campo;
        double left, width;
        const char* mascara;
    } colunas[] = {{"qrdbCodigo", "ACODPRODUTO", 4, 22, nullptr},
                   {"qrdbDescricao", "ADESCRICAO", 27, 100, nullptr},
                   {"qrdbQuant", "SUM_QTDE", 130, 18, "###,##0.###"},
                   {"qrdbTotal", "SUM_VR_UNIT", 150, 30, kMascaraTotal}};
    for (const auto& coluna : colunas) {
        TReportDBText& texto = Detail().AddDBText(QLatin1String(coluna.nome), &qryDados, QLatin1String(coluna.campo),
                                                  QRectF(coluna.left, 0, coluna.width, 4.5));
        texto.Font = Fonte(Font, 7, false);
        // A mask marks a numeric column, which is also aligned to the right; the two text columns
        // carry nullptr and keep the default alignment.
        if (coluna.mascara) {
            texto.Mask = QLatin1String(coluna.mascara);
            texto.Alignment = Qt::AlignRight;
        }
    }
    // Sums are taken after the line and only if it was printed, so the totals match what is on the
    // paper.
    Detail().AfterPrint = [this](TReportBand&, bool printed) {
        if (!printed)
            return;
        const double valor = qryDados.FieldByName(QStringLiteral("SUM_VR_UNIT")).AsFloat();
        SubTotal += valor;
        TotalGeral += valor;
        // A name met for the first time starts at zero in the map. The key is the same text that
        // later labels the bar.
        totaisMecanicos_[qryDados.FieldByName(QStringLiteral("NOME_MECANICO")).AsString()] += valor;
    };

    TReportBand& rodape = AddGroupFooter(mecanico, QStringLiteral("qrbSubTotal"), 5.5);
    Rotulo(rodape, QStringLiteral("qrlRotSubTotal"), QStringLiteral("Sub Total:"), QRectF(120, 0.5, 28, 4.5), true);
    Rotulo(rodape, QStringLiteral("qrlSubTotal"), QString(), QRectF(150, 0.5, 30, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QString::fromLatin1(kMascaraTotal), SubTotal); };

    TReportBand& resumo = AddBand(TBandType::Summary, QStringLiteral("qrbTotalGeral"), 7);
    resumo.AddShape(QStringLiteral("qrsLinhaTotal"), TReportShape::Kind::HorLine, QRectF(0, 0, largura, 0.5));
    Rotulo(resumo, QStringLiteral("qrlRotTotalGeral"), QStringLiteral("Total Geral:"), QRectF(120, 1.5, 28, 4.5), true);
    // The text is formed when the band prints, because TotalGeral is complete only after the last
    // line.
    Rotulo(resumo, QStringLiteral("qrlTotalGeral"), QString(), QRectF(150, 1.5, 30, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QString::fromLatin1(kMascaraTotal), TotalGeral); };

    // The chart of the mechanics' totals under the summary.
    TReportBand& grafico = resumo.ChildBand();
    // The height holds the chart, from 2 to 102, and the note under it, from 103 to 107.5.
    grafico.Height = 110;
    chtDiagramaPareto = &grafico.Add<TReportChart>(QStringLiteral("chtDiagramaPareto"), QRectF(0, 2, largura, 100));
    chtDiagramaPareto->Data.Title = QStringLiteral("Acumulado No Período Por Mecânico");
    chtDiagramaPareto->Data.Legend = false;
    chtDiagramaPareto->Data.Marks = true;
    chtDiagramaPareto->Data.AxisFormat = QStringLiteral("%.2f");
    chtDiagramaPareto->Data.LabelsAngle = -90;
    // The series is built while printing, since the mechanics' totals do not exist before the
    // lines have run.
    chtDiagramaPareto->OnPrint = [this](TReportChart& chart) {
        TReportChartSeries serie;
        serie.Name = QStringLiteral("bsrSeries1");
        serie.Color = QColor(Qt::gray);
        // The mechanics' totals as the lines printed them, largest first (a tie by name).
        std::vector<std::pair<QString, double>> totais(totaisMecanicos_.begin(), totaisMecanicos_.end());
        // The map hands the totals over sorted by name, and the stable sort keeps that order among
        // equal values.
        std::stable_sort(totais.begin(), totais.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (int n = 0; n < kBarras && n < static_cast<int>(totais.size()); ++n)
            serie.Points.push_back({totais[n].first.left(25).trimmed(), totais[n].second, QString()});
        // Each bar is marked with its share of the bars' total.
        double total = 0;
        for (const TReportChartPoint& ponto : serie.Points)
            total += ponto.Value;
        // The percentages refer to the bars drawn, not to TotalGeral: bars of 300 and 100 are
        // marked 75% and 25%, even if smaller mechanics were cut off. A total of zero gives 0%
        // instead of a division by zero.
        for (TReportChartPoint& ponto : serie.Points)
            ponto.Mark = FormatFloat(QStringLiteral("##0.00"), total == 0 ? 0 : ponto.Value * 100 / total) + QLatin1Char('%');
        // The list is replaced, not appended to, so printing the chart again still shows one
        // series.
        chart.Data.Series = {serie};
    };
    Rotulo(grafico, QStringLiteral("qrlNotaGrafico"), QStringLiteral("* Apenas os 20 primeiros são mostrados no gráfico"),
           QRectF(0, 103, largura, 4.5), false);
}

// Clears the sums at the start of a run, so a report printed a second time does not add to the
// figures of the first.
void TqrServicosExecNoPeriodoSintetico::qrGenericoBeforePrint(bool& printReport)
{
    SubTotal = TotalGeral = 0;
    totaisMecanicos_.clear();
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// Prepares the query without opening it. Being static, it works on whatever query the caller
// passes, not just the report's.
void TqrServicosExecNoPeriodoSintetico::MontarSelecao(TkwIBQuery& query, const TParametros& parametros)
{
    query.Close();
    // The aliases are the field names that the bands and handlers ask for, so renaming one here
    // means renaming it there too.
    query.SelectFields = QStringLiteral(
        "i.mecanico_id, %1 as nome_mecanico, i.produto_id as acodproduto, i.descr_servico as adescricao, "
        "sum(coalesce(i.qtde, 0)) as sum_qtde, %2 as sum_vr_unit")
                              .arg(QLatin1String(kNomeMecanico), QLatin1String(kValor));
    Condicoes(query, parametros);
    // The numbers are positions in the select list above: mechanic, name, service, description. An
    // item whose description was edited therefore gets a line of its own, and a column inserted
    // before these would shift both clauses.
    query.GroupBy = QStringLiteral("1, 2, 3, 4");
    query.OrderBy = QStringLiteral("1, 4");
    query.BuildSQL();
    Bind(query, parametros);
}

void TqrServicosExecNoPeriodoSintetico::Montar(const TParametros& parametros)
{
    // Kept because the filter line is composed later, when the title prints.
    parametros_ = parametros;
    qrlPeriodo->Caption = QStringLiteral("Período de %1 até %2")
                              .arg(parametros.Inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                   parametros.Fim.toString(QStringLiteral("dd/MM/yyyy")));
    MontarSelecao(qryDados, parametros);
}

void TqrServicosExecNoPeriodoSintetico::Execute(const TParametros& parametros)
{
    {
        // The inner block destroys the report, with its query, before the pending events are
        // processed.
        TqrServicosExecNoPeriodoSintetico report;
        report.Montar(parametros);
        report.Preview();
    }
    QCoreApplication::processEvents();
}

/*
 * Lists the service-order items of a period one by one, with vehicle, date, state and value, and
 * sums the values at the end. Montar writes the title, period, order and mechanic captions and
 * then has MontarSelecao build the query; Execute creates the report, calls Montar and previews
 * it. The constructor creates the caption labels empty and Montar finds them again by name, so the
 * names in both places must agree. While printing, the handlers compute date and value from the
 * current row and add the value to Total, which the summary shows.
 */
#include "orders/relatorios/repServicosExecutadosNoPeriodoSimplificado.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/rtl/SysUtils.h"

using ResumoPedidos::Fonte;
using ResumoPedidos::Rotulo;

TqrServicosExecutadosNoPeriodoSimplificado::TqrServicosExecutadosNoPeriodoSimplificado()
{
    const double largura = ContentWidth();
    // Shorthand for a field of the current row. The handlers below keep a copy of it, which is
    // valid for as long as the report lives.
    const auto campo = [this](const char* nome) -> TField& { return qryDados.FieldByName(QLatin1String(nome)); };
    // The heading, once before the items.
    TReportBand& cabecalho = TitleBand().ChildBand();
    cabecalho.Height = 17;
    // Left empty here and filled by Montar, which looks the label up under this name, as it does
    // with qrlTituloMecanicoPrint and qrlMecanicoPrint.
    Rotulo(cabecalho, QStringLiteral("qrlFiltrosPrint"), QString(), QRectF(0, 0, largura, 4.5), false);
    Rotulo(cabecalho, QStringLiteral("qrlTituloMecanicoPrint"), QStringLiteral("MECÂNICO/AUX/TECNICO:"),
           QRectF(0, 5, 40, 4.5), true);
    Rotulo(cabecalho, QStringLiteral("qrlMecanicoPrint"), QString(), QRectF(41, 5, 120, 4.5), true);
    const struct {
        const char* titulo;
        double left, width;
        bool direita;
    } colunas[] = {{"Nº OS", 0, 12, false},   {"DESCRICAO DO SERVICO / PRODUTO", 13, 62, false},
                   {"VEICULO", 76, 25, false}, {"COR", 102, 20, false}, {"PLACA", 123, 16, false},
                   {"DATA", 140, 17, false},   {"STATUS", 158, 11, false}, {"VALOR", 170, 20, true}};
    // Numbers the heading labels from 1, so they are named qrlCol1 to qrlCol8.
    int n = 0;
    for (const auto& coluna : colunas)
        Rotulo(cabecalho, QStringLiteral("qrlCol%1").arg(++n), QString::fromUtf8(coluna.titulo),
               QRectF(coluna.left, 11, coluna.width, 4.5), true, coluna.direita ? Qt::AlignRight : Qt::AlignLeft);

    Detail().Height = 4.5;
    // Left and width repeat those of the headings above, so moving a column means changing both
    // lists. Date and value are missing here because they are computed and get labels of their own
    // below.
    const struct {
        const char* nome;
        const char* field;
        double left, width;
    } campos[] = {{"qrdbNumero", "NUMERO", 0, 12},         {"qrdbDescricao", "DESCR_SERVICO", 13, 62},
                  {"qrdbVeiculo", "TIPO_VEICULO", 76, 25}, {"qrdbCor", "COR", 102, 20},
                  {"qrdbPlaca", "PLACA", 123, 16},         {"qrdbStatus", "STATUS", 158, 11}};
    for (const auto& c : campos)
        Detail().AddDBText(QLatin1String(c.nome), &qryDados, QLatin1String(c.field), QRectF(c.left, 0, c.width, 4.5)).Font =
            Fonte(Font, 7, false);
    // Emission date for open orders, conclusion date for concluded and billed ones.
    Rotulo(Detail(), QStringLiteral("qrlData"), QString(), QRectF(140, 0, 17, 4.5), false).OnPrint =
        [campo](TReportText&, QString& value) {
            // Trimmed because a fixed-width column could pad the code with blanks, and the
            // comparisons below need the bare letter.
            const QString status = campo("STATUS").AsString().trimmed();
            const bool conclusao = status == QLatin1String("B") || status == QLatin1String("P") || status == QLatin1String("Y");
            const QDateTime data = campo(conclusao ? "DATACONCLUSAO" : "DATAEMISSAO").AsDateTime();
            // A missing date prints as an empty cell.
            value = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        };
    // The printed cell and the running total both take the value from here, so the sum cannot
    // drift from the column.
    const auto valor = [campo] {
        return ServicosExecutados::ValorItem(campo("QTDE").AsFloat(), campo("VALORUNIT").AsFloat(),
                                             campo("DESCONTO").AsFloat());
    };
    Rotulo(Detail(), QStringLiteral("qrlValor"), QString(), QRectF(170, 0, 20, 4.5), false, Qt::AlignRight).OnPrint =
        [valor](TReportText&, QString& value) { value = FormatFloat(QStringLiteral("##,##0.00"), valor()); };
    // A line that was not printed stays out of the total.
    Detail().AfterPrint = [this, valor](TReportBand&, bool printed) {
        if (printed)
            Total += valor();
    };

    TReportBand& resumo = AddBand(TBandType::Summary, QStringLiteral("qrbTotais"), 12);
    resumo.AddShape(QStringLiteral("qrsLinhaTotal"), TReportShape::Kind::HorLine, QRectF(0, 0, largura, 0.5));
    Rotulo(resumo, QStringLiteral("qrlRotTotais"), QStringLiteral("TOTAIS:"), QRectF(140, 1, 28, 4.5), true);
    Rotulo(resumo, QStringLiteral("qrlTotais"), QString(), QRectF(170, 1, 20, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QStringLiteral("##,##0.00"), Total); };
    Rotulo(resumo, QStringLiteral("qrlRotTotalGeral"), QStringLiteral("TOTAL GERAL:"), QRectF(140, 6.5, 28, 4.5), true);
    Rotulo(resumo, QStringLiteral("qrlTotalGeral"), QString(), QRectF(170, 6.5, 20, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QStringLiteral("##,##0.00"), Total); };
}

// Starts each run from zero, otherwise a second printing would count the items twice.
void TqrServicosExecutadosNoPeriodoSimplificado::qrGenericoBeforePrint(bool& printReport)
{
    Total = 0;
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// Builds and binds the selection and leaves the query closed. The conditions have to be complete
// before BuildSQL, and the values are bound after it, when the markers are in place.
void TqrServicosExecutadosNoPeriodoSimplificado::MontarSelecao(TkwIBQuery& query, const TParametros& parametros)
{
    query.Close();
    // The vehicle of the plate by sub-selects, so that a plate on two vehicles lists its item once.
    query.SelectFields = QStringLiteral(
        "i.mecanico_id, p.numero, i.descr_servico, p.placa, p.dataemissao, p.dataconclusao, "
        "(select first 1 vt.adescricao from veiculos v join veiculos_tipos vt on vt.id = v.tipo_id "
        "where v.placa = p.placa) as tipo_veiculo, "
        "(select first 1 v.modelo from veiculos v where v.placa = p.placa) as cor, p.status, "
        "p.percentualdesconto, coalesce(i.qtde, 0) as qtde, coalesce(i.valorunit, 0) as valorunit, "
        "coalesce(i.desconto, 0) as desconto, m.aapelido, pr.tipoproduto");
    // Mechanics are joined from the left, so an item without one stays in the list with an empty
    // short name, unless a mechanic was chosen as filter.
    query.Table = QStringLiteral(
        "itemspedido i join pedidos p on p.id = i.pedido_id ")
        + ServicosExecutados::ProdutoDoItem() + QStringLiteral(" "
        "left join mecanicos m on m.acodmecanico = i.mecanico_id");
    query.Where.clear();
    // The period applies to the conclusion date for concluded and billed orders and to the
    // emission date otherwise.
    const bool porConclusao = parametros.Status == 1 || parametros.Status == 2;
    // The final false has to match the one given to BindComuns further down, since the one call
    // binds what the other writes.
    ResumoPedidos::CondicoesComuns(query, porConclusao ? QStringLiteral("p.dataconclusao")
                                                       : QStringLiteral("p.dataemissao"), false);
    // The product types the report can show at most; the choice of TipoProduto below only narrows
    // this list. Type 'R' limits the selection to service orders, so quotes are left out.
    query.Where << QStringLiteral("pr.tipoproduto in ('1', '2', '8', '3')") << QStringLiteral("p.tipo = 'R'");
    switch (parametros.Status) {
    case 0: query.Where << QStringLiteral("p.status = 'A'"); break;
    case 1: query.Where << QStringLiteral("p.status in ('P', 'Y')"); break;
    case 2: query.Where << QStringLiteral("p.status = 'B' and p.lfaturado = 'T'"); break;
    default: query.Where << QStringLiteral("p.status <> 'C'"); break;
    }
    // Each choice covers two codes: "1" selects 1 and 8, "3" selects 2 and 3. A different text
    // adds no condition and leaves the four codes above.
    if (parametros.TipoProduto == QLatin1String("1"))
        query.Where << QStringLiteral("pr.tipoproduto in ('1', '8')");
    else if (parametros.TipoProduto == QLatin1String("3"))
        query.Where << QStringLiteral("pr.tipoproduto in ('2', '3')");
    if (parametros.Mecanico > 0)
        query.Where << QStringLiteral("i.mecanico_id = :imecanico");
    // Positions in the select list: 2 is the number, 3 the description, 4 the plate and 9 the
    // state. A column inserted before them would silently change the sorting, so new columns
    // belong at the end.
    const char* const ordens[] = {"2, 9", "3, 9", "4, 9", "9"};
    // The clamp keeps the index inside the table: an Ordem of 7 becomes 3 and sorts by state
    // alone.
    query.OrderBy = QLatin1String(ordens[std::clamp(parametros.Ordem, 0, 3)]);
    query.BuildSQL();
    ResumoPedidos::BindComuns(query, parametros.Inicio, parametros.Fim, false);
    // The same test as for the condition above, so the marker and its value come and go together.
    if (parametros.Mecanico > 0)
        query.ParamByName(QStringLiteral("imecanico")).SetAsVariant(parametros.Mecanico);
}

void TqrServicosExecutadosNoPeriodoSimplificado::Montar(const TParametros& parametros)
{
    // The client code from the configuration changes the captions: 5 and 37 get a fixed title
    // without the state, and 5 also prints no mechanic.
    const int edicao = Config().GetCodCliente();
    // In the order of the Status codes, 0 to 3.
    const char* const status[] = {"PENDENTES", "CONCLUIDAS", "FATURADAS", "TODAS"};
    Titulo = edicao == 5 || edicao == 37
                 ? QStringLiteral("RELATÓRIO DE ACOMPANHAMENTO")
                 : QStringLiteral("RELATÓRIO DE EXECUTADOS NO PERÍODO - ") +
                       QLatin1String(status[std::clamp(parametros.Status, 0, 3)]);
    ReportTitle = Titulo;
    qrlPeriodo->Caption = QStringLiteral("Período de: %1 a %2")
                              .arg(parametros.Inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                   parametros.Fim.toString(QStringLiteral("dd/MM/yyyy")));
    // Has to list the orders in the same sequence as the sort positions in MontarSelecao, or the
    // caption would name another order than the one used.
    const char* const ordens[] = {"Ordenado pelo número", "Ordenado pela descrição", "Ordenado pela placa",
                                  "Ordenado pelo status"};
    ControlAs<TReportLabel>(QStringLiteral("qrlFiltrosPrint")).Caption =
        QStringLiteral("Filtros Aplicados: ") + QString::fromUtf8(ordens[std::clamp(parametros.Ordem, 0, 3)]);
    QString mecanico = QStringLiteral("TODOS");
    if (parametros.Mecanico > 0) {
        // A query of its own, because qryDados is reserved for the items. It reads the full name,
        // whereas the selection carries only the short one.
        TkwIBQuery nome(Connection().GetDatabase(), Connection().GetTransaction());
        nome.SetSQL(QStringLiteral("select anome from mecanicos where acodmecanico = :acodmecanico"));
        nome.ParamByName(QStringLiteral("acodmecanico")).SetAsVariant(parametros.Mecanico);
        nome.Open();
        // Mechanic 12 found as JOSE reads "12 - JOSE"; if the code has no row, the name part stays
        // empty.
        mecanico = edicao == 5 ? QString()
                               : QStringLiteral("%1 - %2").arg(parametros.Mecanico).arg(
                                     nome.Eof() ? QString() : nome.FieldByName(QStringLiteral("ANOME")).AsString());
        // Without a name the heading in front of it goes as well.
        if (edicao == 5)
            ControlAs<TReportLabel>(QStringLiteral("qrlTituloMecanicoPrint")).Caption.clear();
    }
    ControlAs<TReportLabel>(QStringLiteral("qrlMecanicoPrint")).Caption = mecanico;
    MontarSelecao(qryDados, parametros);
}

void TqrServicosExecutadosNoPeriodoSimplificado::Execute(const TParametros& parametros)
{
    {
        // Scoped so that the report is gone before the event loop runs.
        TqrServicosExecutadosNoPeriodoSimplificado report;
        report.Montar(parametros);
        report.Preview();
    }
    QCoreApplication::processEvents();
}

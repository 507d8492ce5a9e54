/*
 * Lists service order items by payment form, order and product kind in landscape, with a sum at
 * each of the three levels. Execute is the entry point: it creates the report, lets Montar write
 * the period and the statement, and previews it. The constructor describes the columns in local
 * tables and installs callbacks that read qryDados while printing. The sums are members that
 * headings zero, the detail band increases and footers show. The field names used in the bands are
 * the aliases of MontarSelecao, so the two change together.
 */
#include "orders/relatorios/repServicosExecNoPeriodoPorFormaDePgto.h"

#include <QCoreApplication>
#include <functional>

#include "core/text/kwFunc.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/rtl/SysUtils.h"

using ResumoPedidos::Fonte;
using ResumoPedidos::Rotulo;

TqrServicosExecNoPeriodoPorFormaDePgto::TqrServicosExecNoPeriodoPorFormaDePgto()
{
    Orientation = QPageLayout::Landscape;
    // Titulo keeps its trailing blanks; ReportTitle gets the text without them.
    Titulo = QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO POR FORMA DE PGTO   ");
    ReportTitle = Titulo.trimmed();
    const double largura = ContentWidth();
    const auto campo = [this](const char* nome) -> TField& { return qryDados.FieldByName(QLatin1String(nome)); };
    // Makes the callback that restarts a sum when its group begins but not when the heading is
    // merely reprinted. The inner lambda refers to the member itself, not to a copy, so it has to
    // be given sums that live as long as the report.
    const auto zerar = [](double& soma) {
        return [&soma](TReportBand& band, bool&) {
            if (!band.Reprinting())
                soma = 0;
        };
    };

    TReportGroup& forma = AddGroup(QStringLiteral("qrgForma"), 11);
    forma.FieldName = QStringLiteral("COD_PGTO");
    Rotulo(forma, QStringLiteral("qrlForma"), QString(), QRectF(0, 0.5, largura, 4.5), true).OnPrint =
        [campo](TReportText&, QString& value) {
            value = QStringLiteral("FORMA PGTO: %1 %2").arg(campo("COD_PGTO").AsString(), campo("DESCRICAO_PGTO").AsString());
        };
    // The order line prints each value under its title.
    const struct {
        // The title has accents and is converted with fromUtf8; nome is plain ASCII and only
        // completes the control name.
        const char* titulo;
        const char* nome;
        double left, width;
        // A function and not a text, because the value has to come from the row that is current
        // when the order line prints.
        std::function<QString()> valor;
    } colunas[] = {
        {"NÚMERO", "Numero", 0, 15, [campo] { return ZeroPad(campo("NUMERO").AsInteger(), 5); }},
        {"DT.EMISSAO", "Emissao", 16, 19,
         [campo] { return campo("DATAEMISSAO").AsDateTime().toString(QStringLiteral("dd/MM/yyyy")); }},
        {"CLIENTE", "Cliente", 36, 73,
         [campo] { return ZeroPad(campo("CLIENTE_ID").AsInteger(), 5) + u' ' + campo("NOMECLIENTE").AsString(); }},
        {"PLACA", "Placa", 110, 17, [campo] { return campo("PLACA").AsString(); }},
        {"VEÍCULO", "Veiculo", 128, 31, [campo] { return campo("VEICULO_DESCR").AsString(); }},
        {"ANO", "Ano", 160, 11, [campo] { return campo("ANO").AsString(); }},
        {"MODELO", "Modelo", 172, 32, [campo] { return campo("MODELO").AsString(); }},
        {"MECÂNICO", "Mecanico", 205, largura - 205,
         [campo] { return ZeroPad(campo("MECANICO_OS").AsInteger(), 5) + u' ' + campo("APELIDO_OS").AsString(); }},
    };
    int n = 0;
    // The titles stand in the payment form heading and the values in the order heading. Both take
    // left and width from this table, which keeps them aligned.
    for (const auto& coluna : colunas)
        Rotulo(forma, QStringLiteral("qrlColForma%1").arg(++n), QString::fromUtf8(coluna.titulo),
               QRectF(coluna.left, 6, coluna.width, 4.5), true);
    forma.BeforePrint = zerar(TotalForma);

    TReportGroup& pedido = AddGroup(QStringLiteral("qrgPedido"), 11);
    pedido.FieldName = QStringLiteral("NUMERO");
    pedido.AddShape(QStringLiteral("qrsSeparador"), TReportShape::Kind::HorLine, QRectF(0, 0, largura, 0.5));
    // The callback copies valor out of the table because colunas is local to the constructor and
    // no longer exists when the report prints.
    for (const auto& coluna : colunas)
        Rotulo(pedido, QStringLiteral("qrlPedido") + QLatin1String(coluna.nome), QString(),
               QRectF(coluna.left, 1, coluna.width, 4.5), false)
            .OnPrint = [valor = coluna.valor](TReportText& texto, QString& value) {
            // CortarNaLargura works on the finished text, so the value has to be filled in first.
            value = valor();
            CortarNaLargura(texto, value);
        };
    // The left edges and widths are repeated in the linhas table of the detail band; a column
    // moves only when both are changed.
    const struct {
        const char* titulo;
        double left, width;
        bool direita;
    } itens[] = {{"CÓDIGO", 10, 20, false},    {"REFERÊNCIA", 31, 30, false}, {"DESCRIÇÃO", 62, 100, false},
                 {"QTDE", 163, 15, true},      {"VR UNIT.", 179, 22, true},   {"DESC", 202, 14, true},
                 {"SUB TOTAL", 217, 24, true}};
    // Restarts the counter so that the item headings are named from qrlColItem1 to qrlColItem7.
    n = 0;
    for (const auto& item : itens)
        Rotulo(pedido, QStringLiteral("qrlColItem%1").arg(++n), QString::fromUtf8(item.titulo),
               QRectF(item.left, 6, item.width, 4.5), true, item.direita ? Qt::AlignRight : Qt::AlignLeft);
    pedido.BeforePrint = zerar(TotalOS);

    TReportGroup& tipo = AddGroup(QStringLiteral("qrgTipo"), 5);
    tipo.FieldName = QStringLiteral("TIPOPRODUTO");
    // Centred over the item columns: it runs from 10 to 241, which is also where SUB TOTAL ends
    // (217 + 24).
    tipo.AddDBText(QStringLiteral("qrdbTipo"), &qryDados, QStringLiteral("DESC_TIPOPRODUTO"), QRectF(10, 0.5, 231, 4.5))
        .Alignment = Qt::AlignHCenter;
    tipo.BeforePrint = zerar(TotalTipo);

    Detail().Height = 4.5;
    const struct {
        const char* nome;
        const char* campo;
        double left, width;
        const char* mascara;
    } linhas[] = {{"qrdbCodigo", "ACODPRODUTO", 10, 20, nullptr},      {"qrdbReferencia", "AREFERENCIA", 31, 30, nullptr},
                  {"qrdbDescricao", "DESCR_SERVICO", 62, 100, nullptr}, {"qrdbQtde", "QTDE", 163, 15, "###,##0.###"},
                  {"qrdbValor", "VALORUNIT", 179, 22, ServicosExecutados::kMascaraValor},
                  {"qrdbDesc", "DESCONTO", 202, 14, "##0.00"},
                  {"qrdbSubTotal", "SUB_TOTAL", 217, 24, ServicosExecutados::kMascaraValor}};
    for (const auto& linha : linhas) {
        TReportDBText& texto = Detail().AddDBText(QLatin1String(linha.nome), &qryDados, QLatin1String(linha.campo),
                                                  QRectF(linha.left, 0, linha.width, 4.5));
        texto.Font = Fonte(Font, 7, false);
        // Only the numeric columns have a mask, so the mask also decides the right alignment.
        if (linha.mascara) {
            texto.Mask = QLatin1String(linha.mascara);
            texto.Alignment = Qt::AlignRight;
        }
    }
    // The sums come from ValorItem, while the printed SUB_TOTAL is computed in the SQL. A change
    // to the discount rule has to reach both, or the footers stop matching the lines above them.
    Detail().AfterPrint = [this, campo](TReportBand&, bool printed) {
        if (!printed)
            return;
        const double v = ServicosExecutados::ValorItem(campo("QTDE").AsFloat(), campo("VALORUNIT").AsFloat(),
                                                       campo("DESCONTO").AsFloat());
        TotalTipo += v;
        TotalOS += v;
        TotalForma += v;
    };
    // Receives the member to show, not its value, since the sums are still 0 when the constructor
    // runs.
    const auto rodape = [this](TReportGroup& grupo, const QString& nome, const QString& rotulo,
                               double TqrServicosExecNoPeriodoPorFormaDePgto::*soma) {
        TReportBand& banda = AddGroupFooter(grupo, QStringLiteral("qrb") + nome, 5.5);
        Rotulo(banda, QStringLiteral("qrlRot") + nome, rotulo, QRectF(180, 0.5, 36, 4.5), true);
        Rotulo(banda, QStringLiteral("qrl") + nome, QString(), QRectF(217, 0.5, 24, 4.5), true, Qt::AlignRight).OnPrint =
            [this, soma](TReportText&, QString& value) {
                value = FormatFloat(QString::fromLatin1(ServicosExecutados::kMascaraValor), this->*soma);
            };
    };
    // The captions do not follow the field names: the sum of the kind prints as TOTAL (OS) and
    // that of the order as SUB TOTAL. An order with products of 60 and services of 90 and 40 shows
    // 60 and 130 for the kinds, then 190.
    rodape(tipo, QStringLiteral("TotalTipo"), QStringLiteral("TOTAL   (OS):"), &TqrServicosExecNoPeriodoPorFormaDePgto::TotalTipo);
    rodape(pedido, QStringLiteral("TotalOS"), QStringLiteral("SUB TOTAL:"), &TqrServicosExecNoPeriodoPorFormaDePgto::TotalOS);
    rodape(forma, QStringLiteral("TotalForma"), QStringLiteral("TOTAL FORMA PGTO:"),
           &TqrServicosExecNoPeriodoPorFormaDePgto::TotalForma);
}

void TqrServicosExecNoPeriodoPorFormaDePgto::qrGenericoBeforePrint(bool& printReport)
{
    // Clears what an earlier run of the same object left behind, before the base class does its
    // own preparation.
    TotalTipo = TotalOS = TotalForma = 0;
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

void TqrServicosExecNoPeriodoPorFormaDePgto::MontarSelecao(TkwIBQuery& query, const TFiltros& filtros)
{
    query.Close();
    // The discount is a percentage: 2 units at 50.00 with a discount of 10 give 100 * (1 - 0.10) =
    // 90. Null quantity, price and discount count as 0, so sub_total is not null because of them.
    query.SelectFields = QStringLiteral(
        "p.id, p.numero, p.tipo, p.dataemissao, p.cliente_id, p.nomecliente, p.placa, p.veiculo_descr, p.ano, "
        "p.modelo, p.valorpedido, p.vendedor_id as recepcionista, fp.codigo as cod_pgto, fp.descricao as descricao_pgto, "
        "i.mecanico_id as mecanico_serv, ms.aapelido as apelido_serv, p.mecanico_id as mecanico_os, "
        "mo.aapelido as apelido_os, case when pr.tipoproduto in ('1', '2') then 'Produtos' "
        "when pr.tipoproduto = '3' then 'Serviços' else '' end as desc_tipoproduto, pr.adescricao, pr.areferencia, "
        "pr.acodproduto, pr.tipoproduto, i.descr_servico, coalesce(i.qtde, 0) as qtde, i.vr_desconto, "
        "coalesce(i.desconto, 0) as desconto, coalesce(i.valorunit, 0) as valorunit, "
        "coalesce(i.qtde, 0) * coalesce(i.valorunit, 0) * (1 - coalesce(i.desconto, 0) * 0.01) as sub_total");
    // The joins to mechanics and payment forms are outer, so an item stays listed when its order
    // has no mechanic or its form is not registered; the joined columns are then null.
    query.Table = QStringLiteral(
        "pedidos p join itemspedido i on i.pedido_id = p.id ")
        + ServicosExecutados::ProdutoDoItem() + QStringLiteral(" "
        "left join mecanicos ms on ms.acodmecanico = i.mecanico_id "
        "left join mecanicos mo on mo.acodmecanico = p.mecanico_id "
        "left join formas_pgto fp on fp.codigo = p.formapgto");
    query.Where.clear();
    // Cancelled orders are listed too.
    ResumoPedidos::CondicoesComuns(query, QStringLiteral("p.dataemissao"));
    query.Where << QStringLiteral("p.tipo = 'R'");
    // 0 keeps kind '3' and 1 keeps kinds '1' and '8'. Any other value adds no condition and lists
    // the kinds together.
    if (filtros.Tipo == 0)
        query.Where << QStringLiteral("pr.tipoproduto = '3'");
    else if (filtros.Tipo == 1)
        query.Where << QStringLiteral("pr.tipoproduto in ('1', '8')");
    // Makes one placeholder per form, numbered by its position: two forms give p.formapgto in
    // (:forma0, :forma1). The bind loop below rebuilds the same names from the same list. An empty
    // list cannot be written as in (), which is not valid SQL, hence the condition that is false
    // for every row.
    QStringList formas;
    for (int i = 0; i < filtros.Formas.size(); ++i)
        formas << QStringLiteral(":forma%1").arg(i);
    // No ticked form selects nothing.
    query.Where << (formas.isEmpty() ? QStringLiteral("1 = 0")
                                     : QStringLiteral("p.formapgto in (%1)").arg(formas.join(QStringLiteral(", "))));
    // A product code of blanks only counts as no filter; the bind below repeats this test and
    // sends the trimmed code.
    if (!filtros.Produto.trimmed().isEmpty())
        query.Where << QStringLiteral("pr.acodproduto = :produto");
    if (filtros.Cliente != 0)
        query.Where << QStringLiteral("p.cliente_id = :cliente_id");
    // The payment form leads because the outermost group breaks on it: COD_PGTO is the joined code
    // that equals p.formapgto. Date and number come before the kind, so the kinds of an order are
    // listed under it.
    query.OrderBy = QStringLiteral("p.formapgto, p.dataemissao, p.numero, pr.tipoproduto");
    query.BuildSQL();
    ResumoPedidos::BindComuns(query, filtros.Inicio, filtros.Fim);
    for (int i = 0; i < filtros.Formas.size(); ++i)
        query.ParamByName(QStringLiteral("forma%1").arg(i)).SetAsVariant(filtros.Formas[i].trimmed());
    if (!filtros.Produto.trimmed().isEmpty())
        query.ParamByName(QStringLiteral("produto")).SetAsVariant(filtros.Produto.trimmed());
    if (filtros.Cliente != 0)
        query.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(filtros.Cliente);
}

void TqrServicosExecNoPeriodoPorFormaDePgto::Montar(const TFiltros& filtros)
{
    qrlPeriodo->Caption = QStringLiteral("Periodo de %1 a %2")
                              .arg(filtros.Inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                   filtros.Fim.toString(QStringLiteral("dd/MM/yyyy")));
    MontarSelecao(qryDados, filtros);
}

// The inner block destroys the report and its query as soon as Preview returns, so the pending
// events handled afterwards run without them.
void TqrServicosExecNoPeriodoPorFormaDePgto::Execute(const TFiltros& filtros)
{
    {
        TqrServicosExecNoPeriodoPorFormaDePgto report;
        report.Montar(filtros);
        report.Preview();
    }
    QCoreApplication::processEvents();
}

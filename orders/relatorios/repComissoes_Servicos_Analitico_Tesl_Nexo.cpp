/*
 * Builds a two-level listing of service items with two commission amounts per item, one at the
 * service technician's rate and one at the order technician's. The constructor lays out the bands
 * and attaches callbacks that read the query while rows print; Criar then writes the titles, the
 * query and its parameters. A run starts in qrGenericoBeforePrint, which clears the three Somas;
 * the detail band adds its row to all three, and the two sub-total footers print and clear their
 * own. The groups hold together only because the query sorts by the same two technician codes that
 * they watch.
 */
#include "orders/relatorios/repComissoes_Servicos_Analitico_Tesl_Nexo.h"

#include <QDateTime>

#include "core/config/EmpresaUsuarioAtual.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/rtl/SysUtils.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

// Formats amounts and percentages alike, with two decimals and grouped thousands; a zero still
// prints its digits instead of a blank.
QString ValorNexo(double valor)
{
    return FormatFloat(QStringLiteral("#,##0.00"), valor);
}

// Pads to at least three digits, so 7 becomes "007"; a longer code such as 1234 is kept whole.
QString CodigoNexo(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
}

}  // namespace

// Runs before Criar has set the query, so no field may be read here directly. Field access sits
// inside the OnPrint and BeforePrint callbacks, which need the query open and standing on a row.
TqrComissoes_Servicos_Analitico_Tesl_Nexo::TqrComissoes_Servicos_Analitico_Tesl_Nexo()
{
    // Millimetres to pixels at 96 per inch, the unit of the coordinates below: a content width of
    // 190 mm gives about 718.
    const double px = ContentWidth() * 96.0 / 25.4;
    // Returns the label by reference so that the caller can attach OnPrint or change the alignment
    // in the same statement.
    const auto rotulo = [this](TReportBand& band, const QString& nome, const QString& texto, const QRectF& rect,
                               bool negrito, bool direita = false) -> TReportLabel& {
        TReportLabel& label = band.AddLabel(nome, texto, rect);
        label.Font = FonteRelatorio(Font, 7, negrito);
        if (direita)
            label.Alignment = Qt::AlignRight;
        return label;
    };
    // Holds nothing but the report pointer, so the callbacks can keep copies of it after the
    // constructor ends. The field is looked up by name at each call, and a renamed column in the
    // query of Criar must be renamed here too.
    const auto campo = [this](const char* nome) -> TField& { return qryDados.FieldByName(QString::fromLatin1(nome)); };
    // Columns of the amounts, right to left.
    const double colOS = px - 60, colServ = px - 122, colValor = px - 190;

    // Outer level, broken by the order's technician. Its code must stay the first sort key of the
    // query, otherwise the same technician would come back in several groups with split
    // sub-totals.
    QRGroup1 = &AddGroup(QStringLiteral("QRGroup1"), PxToMm(20));
    QRGroup1->FieldName = QStringLiteral("TEC_OS");
    QRGroup1->ReprintOnNewPage = true;
    rotulo(*QRGroup1, QStringLiteral("QRLabel1"), QStringLiteral("AUX / TECNICO DA OS:"), PxRelatorio(0, 3, 120, 14), true);
    rotulo(*QRGroup1, QStringLiteral("qrlTecOS"), QString(), PxRelatorio(122, 3, 30, 14), true).OnPrint =
        [campo](TReportText&, QString& value) { value = CodigoNexo(campo("TEC_OS").AsInteger()); };
    rotulo(*QRGroup1, QStringLiteral("qrlNomeTecOS"), QString(), PxRelatorio(156, 3, 220, 14), true).OnPrint =
        [campo](TReportText&, QString& value) { value = campo("NOME_TEC_OS").AsString().trimmed(); };
    rotulo(*QRGroup1, QStringLiteral("QRLabel2"), QStringLiteral("Percentual:"), PxRelatorio(380, 3, 70, 14), true);
    rotulo(*QRGroup1, QStringLiteral("qrlPercTecOS"), QString(), PxRelatorio(452, 3, 50, 14), true).OnPrint =
        [campo](TReportText&, QString& value) { value = ValorNexo(campo("COMISSAO_TEC_OS").AsFloat()); };
    rotulo(*QRGroup1, QStringLiteral("QRLabel3"), QStringLiteral("%"), PxRelatorio(504, 3, 12, 14), true);

    // Inner level, broken by the item's technician within the outer group. This heading also
    // carries the column titles, since the report has no column header band; reprinting it on a
    // new page keeps the titles above the rows that continue there.
    QRGroup2 = &AddGroup(QStringLiteral("QRGroup2"), PxToMm(56));
    QRGroup2->FieldName = QStringLiteral("MECANICO_ID");
    QRGroup2->ReprintOnNewPage = true;
    QRGroup2->AddShape(QStringLiteral("QRShape1"), TReportShape::Kind::Rectangle, PxRelatorio(0, 1, px, 20));
    rotulo(*QRGroup2, QStringLiteral("QRLabel4"), QStringLiteral("TECNICO DO SERVIÇO:"), PxRelatorio(4, 4, 116, 14), true);
    rotulo(*QRGroup2, QStringLiteral("qrlTecServ"), QString(), PxRelatorio(122, 4, 30, 14), true).OnPrint =
        [campo](TReportText&, QString& value) { value = CodigoNexo(campo("MECANICO_ID").AsInteger()); };
    rotulo(*QRGroup2, QStringLiteral("qrlNomeTecServ"), QString(), PxRelatorio(156, 4, 220, 14), true).OnPrint =
        [campo](TReportText&, QString& value) { value = campo("AAPELIDO").AsString().trimmed(); };
    rotulo(*QRGroup2, QStringLiteral("QRLabel5"), QStringLiteral("Percentual:"), PxRelatorio(380, 4, 70, 14), true);
    rotulo(*QRGroup2, QStringLiteral("qrlPercTecServ"), QString(), PxRelatorio(452, 4, 50, 14), true).OnPrint =
        [campo](TReportText&, QString& value) { value = ValorNexo(campo("COMISSAO_TEC_SERV").AsFloat()); };
    rotulo(*QRGroup2, QStringLiteral("QRLabel6"), QStringLiteral("%"), PxRelatorio(504, 4, 12, 14), true);
    // Spans the last two columns, from the left edge of "TEC. SERV." to the right margin, which is
    // 122 pixels wide, so that the centred text stands over both commissions.
    rotulo(*QRGroup2, QStringLiteral("QRLabel7"), QStringLiteral("V A L O R   C O M I S S Ã O "),
           PxRelatorio(colServ, 24, px - colServ, 14), true)
        .Alignment = Qt::AlignHCenter;
    // One entry yields both a title in the inner heading and a value label in the detail band. The
    // member nome is part of both control names, "qrlTit" + nome and "qrl" + nome, and the lookups
    // further down depend on those exact names.
    struct Coluna {
        const char* titulo;
        const char* nome;
        double left, width;
        bool direita;
    };
    // The description takes whatever width the fixed columns leave. With 718 pixels, colValor is
    // 528: the description runs from 114 to 432, the date from 434 to 526, and the amounts start
    // at 528, 596 and 658, ending at the right margin.
    const Coluna colunas[] = {
        {"OS No.:", "numero", 0, 40, false},
        {"CODIGO", "codigo", 42, 70, false},
        {"DESCRICAO", "descricao", 114, colValor - 114 - 96, false},
        {"DT.EMISSÃO", "data", colValor - 94, 92, false},
        {"VR SERVIÇO", "servico", colValor, 66, true},
        {"TEC. SERV.", "tecserv", colServ, 60, true},
        {"TEC. OS.", "tecos", colOS, 60, true},
    };
    Detail().Height = PxToMm(14);
    for (const Coluna& coluna : colunas) {
        const QString nome = QString::fromLatin1(coluna.nome);
        rotulo(*QRGroup2, QStringLiteral("qrlTit") + nome, QString::fromUtf8(coluna.titulo),
               PxRelatorio(coluna.left, 40, coluna.width, 14), true, coluna.direita);
        // Created without text; the OnPrint callbacks assigned below supply it for the current
        // row.
        TReportLabel& texto = Detail().AddLabel(QStringLiteral("qrl") + nome, QString(),
                                                PxRelatorio(coluna.left, 0, coluna.width, 14));
        texto.Font = FonteRelatorio(Font, 7, false);
        if (coluna.direita)
            texto.Alignment = Qt::AlignRight;
    }
    // The date's title follows the state of the group's first order.
    QRGroup2->BeforePrint = [this, campo](TReportBand&, bool&) {
        // Must agree with the date chosen in the detail row: "B" and "P" both show DATACONCLUSAO
        // there, under different titles here, and other states show DATAEMISSAO.
        const QString status = campo("STATUS").AsString();
        ControlAs<TReportLabel>(QStringLiteral("qrlTitdata")).Caption =
            status == QStringLiteral("B")   ? QStringLiteral("DT.FATUR.")
            : status == QStringLiteral("P") ? QStringLiteral("DT.CONCLUS")
                                            : QStringLiteral("DT.EMISSÃO");
    };
    // Order numbers are padded to five digits, so 42 prints as 00042.
    Detail().ControlAs<TReportLabel>(QStringLiteral("qrlnumero")).OnPrint = [campo](TReportText&, QString& value) {
        value = QStringLiteral("%1").arg(campo("NUMERO").AsInteger(), 5, 10, QLatin1Char('0'));
    };
    Detail().ControlAs<TReportLabel>(QStringLiteral("qrlcodigo")).OnPrint = [campo](TReportText&, QString& value) {
        value = campo("PRODUTO_ID").AsString().trimmed();
    };
    Detail().ControlAs<TReportLabel>(QStringLiteral("qrldescricao")).OnPrint = [campo](TReportText&, QString& value) {
        value = campo("DESCR_SERVICO").AsString().trimmed();
    };
    Detail().ControlAs<TReportLabel>(QStringLiteral("qrldata")).OnPrint = [campo](TReportText&, QString& value) {
        const QString status = campo("STATUS").AsString();
        // Chosen row by row from the order's own state, because a listing of all states can mix
        // orders dated by conclusion and by emission.
        TField& data = status == QStringLiteral("B") || status == QStringLiteral("P") ? campo("DATACONCLUSAO")
                                                                                      : campo("DATAEMISSAO");
        // An order without the chosen date prints an empty cell; the conversion below is not
        // reached.
        if (data.IsNull()) {
            value.clear();
            return;
        }
        const QDateTime momento = data.AsDateTime();
        // A time of exactly midnight counts as a date without time and prints the day alone; 14:30
        // would add " 14:30:00".
        value = momento.time() == QTime(0, 0) ? momento.toString(QStringLiteral("dd/MM/yyyy"))
                                              : momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    for (const auto& [nome, coluna] : {std::pair{"qrlservico", "VR_SERVICO"}, std::pair{"qrltecserv", "VR_TEC_SERV"},
                                       std::pair{"qrltecos", "VR_TEC_OS"}}) {
        // The callback needs a plain variable because lambdas cannot capture a structured binding
        // before C++20. Keeping just the pointer is enough, as it refers to a string literal that
        // lives as long as the program.
        const char* nomeCampo = coluna;
        Detail().ControlAs<TReportLabel>(QString::fromLatin1(nome)).OnPrint =
            [campo, nomeCampo](TReportText&, QString& value) { value = ValorNexo(campo(nomeCampo).AsFloat()); };
    }
    // Adds the row to its inner group, its outer group and the grand total at once, so no level is
    // derived from another. An item of 200.00 with rates of 10 and 5 adds 200.00, 20.00 and 10.00
    // to each of the three.
    Detail().BeforePrint = [this, campo](TReportBand&, bool&) {
        const double servico = campo("VR_SERVICO").AsFloat();
        const double tecServico = campo("VR_TEC_SERV").AsFloat();
        const double tecOS = campo("VR_TEC_OS").AsFloat();
        for (Somas* somas : {&SubTecnicoServico, &SubTecnicoOS, &TotalGeral}) {
            somas->servico += servico;
            somas->tecServico += tecServico;
            somas->tecOS += tecOS;
        }
    };

    // Builds one total line under the amount columns. The callbacks keep a pointer to a member of
    // the report, not a copy of the sums, so they show the figures reached when the band prints;
    // copying the values here would freeze them at zero.
    const auto linhaSomas = [&](TReportBand& band, const QString& prefixo, const QString& texto, Somas* somas) {
        rotulo(band, prefixo + QStringLiteral("Rotulo"), texto, PxRelatorio(colValor - 260, 3, 256, 14), true, true);
        rotulo(band, prefixo + QStringLiteral("Servico"), QString(), PxRelatorio(colValor, 3, 66, 14), true, true).OnPrint =
            [somas](TReportText&, QString& value) { value = ValorNexo(somas->servico); };
        rotulo(band, prefixo + QStringLiteral("TecServ"), QString(), PxRelatorio(colServ, 3, 60, 14), true, true).OnPrint =
            [somas](TReportText&, QString& value) { value = ValorNexo(somas->tecServico); };
        rotulo(band, prefixo + QStringLiteral("TecOS"), QString(), PxRelatorio(colOS, 3, 60, 14), true, true).OnPrint =
            [somas](TReportText&, QString& value) { value = ValorNexo(somas->tecOS); };
    };
    qrbSubTotalServico = &AddGroupFooter(*QRGroup2, QStringLiteral("qrbSubTotalServico"), PxToMm(20));
    linhaSomas(*qrbSubTotalServico, QStringLiteral("qrlSubServ"), QStringLiteral("SUB TOTAL - TECNICO SERVIÇO:"),
               &SubTecnicoServico);
    // The sums are cleared only after the footer has printed them, ready for the next service
    // technician. Clearing any earlier would print zeros, and a footer that did not print leaves
    // its sums standing.
    qrbSubTotalServico->AfterPrint = [this](TReportBand&, bool printed) {
        if (printed)
            SubTecnicoServico = Somas();
    };
    qruSubTotalOS = &AddGroupFooter(*QRGroup1, QStringLiteral("qruSubTotalOS"), PxToMm(22));
    linhaSomas(*qruSubTotalOS, QStringLiteral("qrlSubOS"), QStringLiteral("SUB TOTAL - TECNICO OS:"), &SubTecnicoOS);
    // Same rule one level up: SubTecnicoOS runs on across the inner groups and restarts once the
    // order technician's footer is out.
    qruSubTotalOS->AfterPrint = [this](TReportBand&, bool printed) {
        if (printed)
            SubTecnicoOS = Somas();
    };
    // TotalGeral is not cleared after this band prints; that is left to the start of the next run.
    smbTotalGeral = &AddBand(TBandType::Summary, QStringLiteral("smbTotalGeral"), PxToMm(22));
    linhaSomas(*smbTotalGeral, QStringLiteral("qrlTotal"), QStringLiteral("TOTAL GERAL:"), &TotalGeral);
}

// Clears all three levels before the first row is added, so that running the same report object
// twice does not double the totals.
void TqrComissoes_Servicos_Analitico_Tesl_Nexo::qrGenericoBeforePrint(bool& printReport)
{
    TqrGenHeader::qrGenericoBeforePrint(printReport);
    SubTecnicoServico = SubTecnicoOS = TotalGeral = Somas();
}

// The flag porOS matters only with a technician code: it decides whether that code is compared
// with the order's technician or the item's. With code 0 both technicians stay unrestricted.
std::unique_ptr<TqrComissoes_Servicos_Analitico_Tesl_Nexo> TqrComissoes_Servicos_Analitico_Tesl_Nexo::Criar(
    const QDate& inicio, const QDate& fim, int status, int tecnico, bool porOS)
{
    auto report = std::make_unique<TqrComissoes_Servicos_Analitico_Tesl_Nexo>();
    report->Titulo = QStringLiteral("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - ")
                     + TqrComissoes_Servicos_Sintetico::NomeStatus(status);
    report->ReportTitle = report->Titulo;
    // The options must stay in step with CondicaoStatus, which picks the date column actually
    // filtered; any value other than 1 or 2 falls to emission in both places.
    const QString filtro = status == 1   ? QStringLiteral("  Filtrado por Data Conclusão")
                           : status == 2 ? QStringLiteral("  Filtrado por Data Faturamento")
                                         : QStringLiteral("  Filtrado por Data Emissão");
    report->qrlPeriodo->Caption = QStringLiteral("Período de: %1 a %2")
                                      .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                           fim.toString(QStringLiteral("dd/MM/yyyy")))
                                  + filtro;
    // Only the item's own discount is taken off, not the order's. Two units at 50.00 with 10
    // percent off give 90.00, so rates of 10 and 5 pay 9.00 and 4.50. A null discount must count
    // as 0, or the whole product would become null.
    const QString servico = QStringLiteral("I.QTDE * I.VALORUNIT * (1 - coalesce(I.DESCONTO, 0) / 100)");
    // The where clause reads alias P, which has to come from the join text of ProdutoDoItem put in
    // at %2. Both joins to MECANICOS are inner, so an item is listed only if its own technician
    // and its order's technician exist there. CondicaoStatus follows the trailing "and" and brings
    // in :DT_INI and :DT_FIN. The first two sort keys serve the groups; the others order the rows
    // inside them.
    report->qryDados.SetSQL(
        QStringLiteral("select O.MECANICO_ID as TEC_OS, MO.AAPELIDO as NOME_TEC_OS, MO.NCOMISSAO as COMISSAO_TEC_OS, "
                       "I.MECANICO_ID, MS.AAPELIDO, MS.NCOMISSAO as COMISSAO_TEC_SERV, O.NUMERO, O.STATUS, "
                       "O.DATAEMISSAO, O.DATACONCLUSAO, I.PRODUTO_ID, I.DESCR_SERVICO, %1 as VR_SERVICO, "
                       "%1 * MS.NCOMISSAO / 100 as VR_TEC_SERV, %1 * MO.NCOMISSAO / 100 as VR_TEC_OS "
                       "from ITEMSPEDIDO I join PEDIDOS O on O.ID = I.PEDIDO_ID "
                       "join MECANICOS MS on MS.ACODMECANICO = I.MECANICO_ID "
                       "join MECANICOS MO on MO.ACODMECANICO = O.MECANICO_ID "
                       "%2 "
                       "where P.TIPOPRODUTO in ('2', '3') and O.TIPO = 'R' and O.ACODEMPRESA = :ACODEMPRESA and ")
            .arg(servico,
                 ServicosExecutados::ProdutoDoItem(QStringLiteral("P"), QStringLiteral("I"), QStringLiteral("O")))
        + TqrComissoes_Servicos_Sintetico::CondicaoStatus(status, QStringLiteral("'P'"))
        + (tecnico != 0 ? (porOS ? QStringLiteral(" and O.MECANICO_ID = :IMECANICO")
                                 : QStringLiteral(" and I.MECANICO_ID = :IMECANICO"))
                        : QString())
        + QStringLiteral(" order by O.MECANICO_ID, I.MECANICO_ID, O.DATAEMISSAO, O.NUMERO, I.PRODUTO_ID, I.ID"));
    report->qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    report->qryDados.ParamByName(QStringLiteral("DT_INI")).SetAsDateTime(QDateTime(inicio, QTime(0, 0)));
    // "between" includes its upper bound, so the last millisecond of the day keeps orders stamped
    // with a time on the final date.
    report->qryDados.ParamByName(QStringLiteral("DT_FIN")).SetAsDateTime(QDateTime(fim, QTime(23, 59, 59, 999)));
    // The parameter exists in the text only when a technician was given, so this test must match
    // the one that added the condition.
    if (tecnico != 0)
        report->qryDados.ParamByName(QStringLiteral("IMECANICO")).SetAsInteger(tecnico);
    SetImpressoraRelatorio(*report, QString());
    return report;
}

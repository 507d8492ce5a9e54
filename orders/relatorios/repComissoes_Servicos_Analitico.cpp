/*
 * Prints commissions on single order items, grouped by mechanic, with totals per group and for the
 * whole report. The constructor defines the bands and callbacks, and Preparar writes the SQL with
 * the service value and commission already calculated per item. Criar produces the standard form
 * by calling Preparar with variante false; Preparar takes an existing report, so the same layout
 * can also be filled with the other price formulas. At print time the callbacks read the current
 * row of qryDados, the detail band adds up the printed items, and the footers show the sums.
 */
#include "orders/relatorios/repComissoes_Servicos_Analitico.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"
#include "orders/relatorios/VendedorRestrito.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/rtl/SysUtils.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

QString Valor(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

}  // namespace

TqrComissoes_Servicos_Analitico::TqrComissoes_Servicos_Analitico()
{
    // Pixels at 96 per inch. The last column takes what remains after position 610: a content
    // width of 190 mm gives about 718 pixels and so 108 for the commission.
    const double px = ContentWidth() * 96.0 / 25.4;
    // Returns the label by reference so OnPrint can be attached in the same statement. It sets no
    // alignment; the amount labels get theirs at the end of the constructor.
    const auto rotulo = [this](TReportBand& band, const char* nome, const QString& texto, const QRectF& rect,
                               bool negrito) -> TReportLabel& {
        TReportLabel& label = band.AddLabel(QString::fromLatin1(nome), texto, rect);
        label.Font = FonteRelatorio(Font, 7, negrito);
        return label;
    };
    // The group breaks when MECANICO_ID changes, which is why each ordering in Preparar starts
    // with that column.
    QRGroup1 = &AddGroup(QStringLiteral("QRGroup1"), PxToMm(40));
    QRGroup1->FieldName = QStringLiteral("MECANICO_ID");
    QRGroup1->ReprintOnNewPage = true;
    rotulo(*QRGroup1, "QRLabel1", QStringLiteral("MECÂNICO/AUX/TECNICO:"), PxRelatorio(0, 2, 130, 14), true);
    rotulo(*QRGroup1, "qrlCodMecanico", QString(), PxRelatorio(132, 2, 30, 14), true).OnPrint =
        [this](TReportText&, QString& value) {
            // Pads the code to three digits, so mechanic 7 prints as 007.
            value = QStringLiteral("%1").arg(qryDados.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger(), 3, 10,
                                             QLatin1Char('0'));
        };
    QRGroup1->AddDBText(QStringLiteral("qrdbApelido"), &qryDados, QStringLiteral("AAPELIDO"), PxRelatorio(166, 2, 220, 14))
        .Font = FonteRelatorio(Font, 7, true);
    rotulo(*QRGroup1, "QRLabel2", QStringLiteral("Percentual:"), PxRelatorio(400, 2, 70, 14), true);
    rotulo(*QRGroup1, "qrlPercentual", QString(), PxRelatorio(470, 2, 50, 14), true).OnPrint =
        [this](TReportText&, QString& value) { value = Valor(qryDados.FieldByName(QStringLiteral("NCOMISSAO")).AsFloat()); };
    rotulo(*QRGroup1, "QRLabel3", QStringLiteral("%"), PxRelatorio(522, 2, 12, 14), true);
    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
        bool direita;
    };
    // Each entry makes a heading in the group band and a text in the detail band at the same left
    // and width. The lower-case field name is part of the control's name (NUMERO gives
    // qrdbnumero), and the lookups below depend on it.
    const Coluna colunas[] = {
        {"OS No.:", "NUMERO", 0, 40, false},
        {"DESCRICAO DO SERVICO / PRODUTO", "DESCR_SERVICO", 42, 160, false},
        {"VEICULO", "TIPO_VEICULO", 204, 120, false},
        {"COR", "COR", 326, 70, false},
        {"PLACA", "PLACA", 398, 56, false},
        {"DT.CONCL.", "DATA", 456, 90, false},
        {"VR SERVIÇO", "VR_SERVICO", 548, 60, true},
        {"VR COMIS.", "VR_COMISSAO", 610, px - 610, true},
    };
    Detail().Height = PxToMm(14);
    for (const Coluna& coluna : colunas) {
        const QString campo = QString::fromLatin1(coluna.campo);
        // The date heading gets the fixed name qrlData, because the group's BeforePrint finds it
        // by that name to change its caption.
        TReportLabel& titulo = QRGroup1->AddLabel(campo == QStringLiteral("DATA") ? QStringLiteral("qrlData")
                                                                                 : QStringLiteral("qrl") + campo.toLower(),
                                                  QString::fromUtf8(coluna.titulo),
                                                  PxRelatorio(coluna.left, 20, coluna.width, 14));
        titulo.Font = FonteRelatorio(Font, 7, true);
        TReportDBText& texto = Detail().AddDBText(QStringLiteral("qrdb") + campo.toLower(), &qryDados, campo,
                                                  PxRelatorio(coluna.left, 0, coluna.width, 14));
        texto.Font = FonteRelatorio(Font, 7, false);
        if (coluna.direita) {
            titulo.Alignment = Qt::AlignRight;
            texto.Alignment = Qt::AlignRight;
        }
    }
    QRGroup1->AddShape(QStringLiteral("QRShape1"), TReportShape::Kind::HorLine, PxRelatorio(0, 36, px, 3));
    // The texts end at their columns: a long vehicle type never prints over the colour.
    for (const char* nome : {"qrdbdescr_servico", "qrdbtipo_veiculo", "qrdbcor", "qrdbplaca"})
        Detail().ControlAs<TReportDBText>(QString::fromLatin1(nome)).OnPrint = CortarNaLargura;
    // The date's title follows the state of the group's first order.
    QRGroup1->BeforePrint = [this](TReportBand& band, bool&) {
        // A header repeated on a new page belongs to the same group, so the sums are kept.
        // Clearing them there would leave only the last page's items in the totals.
        if (!band.Reprinting()) {
            GrupoServicos = 0;
            GrupoComissao = 0;
        }
        // The three status codes tested here are the same ones that make the qrdbdata callback
        // print the conclusion date. Both lists must change together, or the heading would name
        // one date while the rows show the other.
        const QString status = qryDados.FieldByName(QStringLiteral("STATUS")).AsString();
        ControlAs<TReportLabel>(QStringLiteral("qrlData")).Caption =
            status == QStringLiteral("B") || status == QStringLiteral("P") || status == QStringLiteral("Y")
                ? QStringLiteral("DT.CONCLUS")
                : QStringLiteral("DT.EMISSÃO");
    };
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbnumero")).OnPrint = [](TReportText&, QString& value) {
        // Text that is not a number passes unchanged; 42 prints as 00042.
        bool numero = false;
        const int valor = value.toInt(&numero);
        if (numero)
            value = QStringLiteral("%1").arg(valor, 5, 10, QLatin1Char('0'));
    };
    // The DATA column is a null placeholder in the SQL, there so that the control has a field to
    // bind to. The printed text is made entirely here, from the conclusion or the issue date.
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbdata")).OnPrint = [this](TReportText&, QString& value) {
        const QString status = qryDados.FieldByName(QStringLiteral("STATUS")).AsString();
        if (status == QStringLiteral("B") || status == QStringLiteral("P") || status == QStringLiteral("Y")) {
            TField& conclusao = qryDados.FieldByName(QStringLiteral("DATACONCLUSAO"));
            // A concluded order with no conclusion date prints blank and does not fall back to the
            // issue date.
            value = conclusao.IsNull() ? QString() : conclusao.AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
            return;
        }
        TField& emissao = qryDados.FieldByName(QStringLiteral("DATAEMISSAO"));
        const QDateTime data = emissao.IsNull() ? QDateTime() : emissao.AsDateTime();
        // The time is shown only when there is one: an issue at 14:20 prints date and time, one
        // stored at midnight prints the date alone.
        value = !data.isValid() ? QString()
                : data.time() == QTime(0, 0) ? data.toString(QStringLiteral("dd/MM/yyyy"))
                                             : data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    for (const char* campo : {"VR_SERVICO", "VR_COMISSAO"}) {
        // The name is captured by value, since the callback runs after the loop has ended.
        const QString nome = QString::fromLatin1(campo);
        Detail().ControlAs<TReportDBText>(QStringLiteral("qrdb") + nome.toLower()).OnPrint =
            [this, nome](TReportText&, QString& value) { value = Valor(qryDados.FieldByName(nome).AsFloat()); };
    }
    // Only items that were really printed are added, so the totals match the lines on paper. At
    // this point the query is still on the printed row, which is what the two reads rely on.
    Detail().AfterPrint = [this](TReportBand&, bool printed) {
        if (!printed)
            return;
        const double servico = qryDados.FieldByName(QStringLiteral("VR_SERVICO")).AsFloat();
        const double comissao = qryDados.FieldByName(QStringLiteral("VR_COMISSAO")).AsFloat();
        GrupoServicos += servico;
        GrupoComissao += comissao;
        TotalServicos += servico;
        TotalComissao += comissao;
    };
    // The footer shows the group sums, which stay valid until the next group's first header clears
    // them; the summary band uses the separate report sums.
    qrbTotais = &AddGroupFooter(*QRGroup1, QStringLiteral("qrbTotais"), PxToMm(20));
    rotulo(*qrbTotais, "QRLabel4", QStringLiteral("TOTAIS:"), PxRelatorio(456, 3, 90, 14), true);
    rotulo(*qrbTotais, "qrlTotalServicos", QString(), PxRelatorio(548, 3, 60, 14), true).OnPrint =
        [this](TReportText&, QString& value) { value = Valor(GrupoServicos); };
    rotulo(*qrbTotais, "qrlTotalComissao", QString(), PxRelatorio(610, 3, px - 610, 14), true).OnPrint =
        [this](TReportText&, QString& value) { value = Valor(GrupoComissao); };
    qrbSumario = &AddBand(TBandType::Summary, QStringLiteral("qrbSumario"), PxToMm(20));
    rotulo(*qrbSumario, "QRLabel5", QStringLiteral("TOTAL GERAL:"), PxRelatorio(456, 3, 90, 14), true);
    rotulo(*qrbSumario, "qrlGeralServicos", QString(), PxRelatorio(548, 3, 60, 14), true).OnPrint =
        [this](TReportText&, QString& value) { value = Valor(TotalServicos); };
    rotulo(*qrbSumario, "qrlGeralComissao", QString(), PxRelatorio(610, 3, px - 610, 14), true).OnPrint =
        [this](TReportText&, QString& value) { value = Valor(TotalComissao); };
    // Right-aligned to stand under the right-aligned service and commission columns, whose
    // positions and widths these labels share.
    for (const char* nome : {"qrlTotalServicos", "qrlTotalComissao", "qrlGeralServicos", "qrlGeralComissao"})
        ControlAs<TReportLabel>(QString::fromLatin1(nome)).Alignment = Qt::AlignRight;
}

// Resets all four sums before each run, so a report printed a second time starts from zero. The
// report sums are cleared nowhere else.
void TqrComissoes_Servicos_Analitico::qrGenericoBeforePrint(bool& printReport)
{
    GrupoServicos = GrupoComissao = TotalServicos = TotalComissao = 0;
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// Gives the caller ownership of a report with its SQL and parameters set. Passing false selects
// the formulas that include the order's discount and leaves out mechanics without a commission.
std::unique_ptr<TqrComissoes_Servicos_Analitico> TqrComissoes_Servicos_Analitico::Criar(const QDate& inicio,
                                                                                       const QDate& fim, int status,
                                                                                       int mecanico, int ordem)
{
    auto report = std::make_unique<TqrComissoes_Servicos_Analitico>();
    Preparar(*report, inicio, fim, status, mecanico, ordem, false);
    return report;
}

// Sets the titles, composes the SQL and binds its parameters on a report the caller has already
// created. variante changes four things: the service value, the commission, the filter on
// NCOMISSAO and the restriction to one user's orders.
void TqrComissoes_Servicos_Analitico::Preparar(TqrComissoes_Servicos_Analitico& report, const QDate& inicio,
                                               const QDate& fim, int status, int mecanico, int ordem, bool variante)
{
    // Status name and status condition both come from the synthetic report's class, so the two
    // reports describe and select a status the same way.
    report.Titulo = QStringLiteral("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - ")
                    + TqrComissoes_Servicos_Sintetico::NomeStatus(status);
    report.ReportTitle = report.Titulo;
    report.qrlPeriodo->Caption = QStringLiteral("Período de: %1 até %2")
                                     .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                          fim.toString(QStringLiteral("dd/MM/yyyy")));
    // The condition has to bring :DT_INI and :DT_FIN with it, as the SQL text below does not
    // mention them although both are bound.
    const QString situacao = TqrComissoes_Servicos_Sintetico::CondicaoStatus(status, QStringLiteral("'P', 'Y'"));
    QString ordenacao;
    // Values other than 1, 2 and 3 sort by order number. The date ordering uses the issue date for
    // status 0 and the conclusion date otherwise.
    switch (ordem) {
    case 1:
        ordenacao = QStringLiteral("I.DESCR_SERVICO");
        break;
    case 2:
        ordenacao = QStringLiteral("O.PLACA");
        break;
    case 3:
        ordenacao = status == 0 ? QStringLiteral("O.DATAEMISSAO") : QStringLiteral("O.DATACONCLUSAO");
        break;
    default:
        ordenacao = QStringLiteral("O.NUMERO");
        break;
    }
    // The price-adjusting editions leave the order's discount out and pay the commission on the
    // full price; they list every mechanic, with or without a commission.
    const QString desconto = QStringLiteral("(1 - coalesce(I.DESCONTO, 0) / 100)");
    // For 2 units at 100 with 5 percent off the item and 10 off the order, the standard value is
    // 200 * 0.9 * 0.95 = 171 and the variant's is 200 * 0.95 = 190. A null discount counts as 0
    // through coalesce; without it the whole product would be null.
    const QString servico = variante ? QStringLiteral("I.QTDE * I.VALORUNIT * ") + desconto
                                     : QStringLiteral("I.QTDE * I.VALORUNIT * (1 - coalesce(O.PERCENTUALDESCONTO, 0) / 100) * ")
                                           + desconto;
    // With the same item and a commission of 5 percent, the standard form pays 8.55 on the 171,
    // while the variant pays 10 on the undiscounted 200.
    const QString comissao = variante ? QStringLiteral("I.QTDE * I.VALORUNIT * M.NCOMISSAO / 100")
                                      : QStringLiteral("I.QTDE * I.VALORUNIT * (1 - coalesce(O.PERCENTUALDESCONTO, 0) / 100) "
                                                       "* M.NCOMISSAO / 100 * ")
                                            + desconto;
    // A null value means no restriction, and in the standard form it is null by construction, so
    // neither the condition nor the parameter is added.
    const QVariant vendedor = variante ? CodigoVendedorRestrito() : QVariant();
    // All markers are replaced by a single arg call. %4 has to supply the join for alias P, which
    // the product type filter needs. The optional text for %3 ends in a space because "and"
    // follows the marker directly. I.MECANICO_ID leads the ordering for the group band, and I.ID
    // fixes the sequence of items with equal keys.
    report.qryDados.SetSQL(
        QStringLiteral("select T.ADESCRICAO as TIPO_VEICULO, V.MODELO as COR, O.NUMERO, O.STATUS, O.PLACA, "
                       "O.DATAEMISSAO, O.DATACONCLUSAO, cast(null as varchar(1)) as DATA, I.MECANICO_ID, M.AAPELIDO, "
                       "M.NCOMISSAO, I.DESCR_SERVICO, %1 as VR_SERVICO, %2 as VR_COMISSAO "
                       "from ITEMSPEDIDO I join PEDIDOS O on O.ID = I.PEDIDO_ID "
                       "join MECANICOS M on M.ACODMECANICO = I.MECANICO_ID "
                       "%4 "
                       "left join VEICULOS V on V.PLACA = O.PLACA left join VEICULOS_TIPOS T on T.ID = V.TIPO_ID "
                       "where P.TIPOPRODUTO in ('1', '8', '3') and O.TIPO = 'R' %3"
                       "and O.ACODEMPRESA = :ACODEMPRESA and ")
            .arg(servico, comissao, variante ? QString() : QStringLiteral("and M.NCOMISSAO > 0 "),
                 ServicosExecutados::ProdutoDoItem(QStringLiteral("P"), QStringLiteral("I"), QStringLiteral("O")))
        + situacao + (mecanico != 0 ? QStringLiteral(" and I.MECANICO_ID = :IMECANICO") : QString())
        + (vendedor.isNull() ? QString() : QStringLiteral(" and O.ACODUSUARIO = :CODIGO"))
        + QStringLiteral(" order by I.MECANICO_ID, ") + ordenacao + QStringLiteral(", I.ID"));
    report.qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    report.qryDados.ParamByName(QStringLiteral("DT_INI")).SetAsDateTime(QDateTime(inicio, QTime(0, 0)));
    // between compares times too, so the period ends at the last millisecond of the final day.
    report.qryDados.ParamByName(QStringLiteral("DT_FIN")).SetAsDateTime(QDateTime(fim, QTime(23, 59, 59, 999)));
    // Mechanic 0 means everyone. This test and the null test below repeat the ones that put the
    // markers into the SQL, so that a parameter is bound exactly when its marker is there.
    if (mecanico != 0)
        report.qryDados.ParamByName(QStringLiteral("IMECANICO")).SetAsInteger(mecanico);
    if (!vendedor.isNull())
        report.qryDados.ParamByName(QStringLiteral("CODIGO")).SetAsVariant(vendedor);
    SetImpressoraRelatorio(report, QString());
}

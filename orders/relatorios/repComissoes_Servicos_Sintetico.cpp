/*
 * Prints one line per mechanic with the sums of his services and commission, followed by a grand
 * total. The grouping and the commission arithmetic happen in the query that Preparar writes; the
 * constructor only places the fields and adds up the printed lines in SumVrServicos and
 * SumVrComissao. Those two are cleared in qrGenericoBeforePrint and shown by the summary band.
 * NomeStatus and CondicaoStatus turn a status option into title text and an SQL condition, and the
 * technicians' analytic report uses them as well.
 */
#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"

#include <QDateTime>
#include <QStringList>

#include "core/config/EmpresaUsuarioAtual.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/VendedorRestrito.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/rtl/SysUtils.h"
#include "reports/base/UtilitariosImpressao.h"

TqrComissoes_Servicos_Sintetico::TqrComissoes_Servicos_Sintetico()
{
    // Content width in pixels at 96 per inch, needed for the rules that cross the page.
    const double px = ContentWidth() * 96.0 / 25.4;
    qrbCabecalho = &AddBand(TBandType::ColumnHeader, QStringLiteral("qrbCabecalho"), PxToMm(20));
    Detail().Height = PxToMm(16);
    // The lower-cased campo becomes part of the control names, such as "qrdbmecanico_id", by which
    // the callbacks below find the controls. An entry with a null titulo gets no heading: the
    // mechanic's name stands beside his code under "TECNICO".
    const struct {
        const char* titulo;
        const char* campo;
        double left, width;
    } colunas[] = {
        {"TECNICO", "MECANICO_ID", 0, 40},
        {nullptr, "NOME_MECANICO", 44, 300},
        {"VR SERVIÇOS", "VR_SERVICOS_DESCONTO", 360, 120},
        {"VR COMISSAO", "NVR_COMISSAO", 490, 120},
    };
    for (const auto& coluna : colunas) {
        const QString campo = QString::fromLatin1(coluna.campo);
        TReportDBText& texto = Detail().AddDBText(QStringLiteral("qrdb") + campo.toLower(), &qryDados, campo,
                                                  PxRelatorio(coluna.left, 0, coluna.width, 16));
        texto.Font = FonteRelatorio(Font, 8, false);
        if (coluna.titulo) {
            TReportLabel& titulo = qrbCabecalho->AddLabel(QStringLiteral("qrl") + campo.toLower(),
                                                          QString::fromUtf8(coluna.titulo),
                                                          PxRelatorio(coluna.left, 2, coluna.width, 16));
            titulo.Font = FonteRelatorio(Font, 8, true);
            // Columns from 360 on are the two amounts; they and their titles are right-aligned to
            // match the totals in the summary.
            if (coluna.left >= 360) {
                titulo.Alignment = Qt::AlignRight;
                texto.Alignment = Qt::AlignRight;
            }
        }
    }
    qrbCabecalho->AddShape(QStringLiteral("QRShape1"), TReportShape::Kind::HorLine, PxRelatorio(0, 17, px, 3));
    // Receives the field's text and pads a numeric code to three digits, 7 becoming "007". Text
    // that is not an integer, an empty one included, passes through unchanged.
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbmecanico_id")).OnPrint = [](TReportText&, QString& value) {
        bool numero = false;
        const int codigo = value.toInt(&numero);
        if (numero)
            value = QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
    };
    for (const char* campo : {"VR_SERVICOS_DESCONTO", "NVR_COMISSAO"}) {
        const QString nome = QString::fromLatin1(campo);
        // Formats from the field's number and ignores the text passed in, so the amount is not
        // parsed back from a string.
        Detail().ControlAs<TReportDBText>(QStringLiteral("qrdb") + nome.toLower()).OnPrint =
            [this, nome](TReportText&, QString& value) {
                value = FormatFloat(QStringLiteral("##,##0.00"), qryDados.FieldByName(nome).AsFloat());
            };
    }
    // Each mechanic's sums go into the report's totals as his line prints.
    Detail().AfterPrint = [this](TReportBand&, bool printed) {
        // A line that was not printed is left out, which keeps the grand total equal to the lines
        // on paper. The sums are read after printing and rely on the query still standing on that
        // row.
        if (!printed)
            return;
        SumVrServicos += qryDados.FieldByName(QStringLiteral("VR_SERVICOS_DESCONTO")).AsFloat();
        SumVrComissao += qryDados.FieldByName(QStringLiteral("NVR_COMISSAO")).AsFloat();
    };
    qrbSumario = &AddBand(TBandType::Summary, QStringLiteral("qrbSumario"), PxToMm(22));
    qrbSumario->AddShape(QStringLiteral("QRShape2"), TReportShape::Kind::HorLine, PxRelatorio(0, 0, px, 3));
    TReportLabel& total = qrbSumario->AddLabel(QStringLiteral("QRLabel5"), QStringLiteral("TOTAL GERAL:"),
                                               PxRelatorio(200, 4, 150, 16));
    total.Font = FonteRelatorio(Font, 8, true);
    // Same left edge and width as the amount columns, 360 and 490, so each total falls under its
    // column; moving a column means moving its total.
    TReportLabel& servicos = qrbSumario->AddLabel(QStringLiteral("qrlSumVr_Servicos"), QString(), PxRelatorio(360, 4, 120, 16));
    TReportLabel& comissao = qrbSumario->AddLabel(QStringLiteral("qrlSumVr_Comissao"), QString(), PxRelatorio(490, 4, 120, 16));
    for (TReportLabel* soma : {&servicos, &comissao}) {
        soma->Font = FonteRelatorio(Font, 8, true);
        soma->Alignment = Qt::AlignRight;
    }
    // Reads the sum when the summary prints, after the mechanics' lines have been added; at
    // construction there is nothing to show yet.
    servicos.OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("###,###,##0.00"), SumVrServicos);
    };
    comissao.OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("###,###,##0.00"), SumVrComissao);
    };
}

// Zeroes the totals before the base class prepares the run, so that a second run of the same
// object starts afresh.
void TqrComissoes_Servicos_Sintetico::qrGenericoBeforePrint(bool& printReport)
{
    SumVrServicos = 0;
    SumVrComissao = 0;
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// Any option outside 0 to 2 means all orders, as in the default branch of CondicaoStatus; a new
// option has to be added to both.
QString TqrComissoes_Servicos_Sintetico::NomeStatus(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("PENDENTES");
    case 1:
        return QStringLiteral("CONCLUIDAS");
    case 2:
        return QStringLiteral("FATURADAS");
    default:
        break;
    }
    return QStringLiteral("TODAS");
}

// Returns a condition without a leading "and", to be appended after one. The query must name
// PEDIDOS as O and bind :DT_INI and :DT_FIN, which occur in every branch. The argument concluidas
// is a ready SQL list with its quotes, used by option 1 alone: "'P', 'Y'" gives O.STATUS in ('P',
// 'Y').
QString TqrComissoes_Servicos_Sintetico::CondicaoStatus(int status, const QString& concluidas)
{
    switch (status) {
    case 0:
        return QStringLiteral("O.DATAEMISSAO between :DT_INI and :DT_FIN and O.STATUS = 'A'");
    case 1:
        return QStringLiteral("O.DATACONCLUSAO between :DT_INI and :DT_FIN and O.STATUS in (%1)").arg(concluidas);
    case 2:
        // State "B" alone is not enough here, LFATURADO must be 'T' too; the period applies to
        // DATACONCLUSAO, as in option 1.
        return QStringLiteral("O.DATACONCLUSAO between :DT_INI and :DT_FIN and O.STATUS = 'B' and O.LFATURADO = 'T'");
    default:
        break;
    }
    // Takes the remaining states by emission date. An order whose STATUS is null is left out as
    // well, since comparing null with 'C' is not true in SQL.
    return QStringLiteral("O.DATAEMISSAO between :DT_INI and :DT_FIN and O.STATUS <> 'C'");
}

std::unique_ptr<TqrComissoes_Servicos_Sintetico> TqrComissoes_Servicos_Sintetico::Criar(const QDate& inicio,
                                                                                       const QDate& fim, int status,
                                                                                       int mecanico)
{
    auto report = std::make_unique<TqrComissoes_Servicos_Sintetico>();
    Preparar(*report, inicio, fim, status, mecanico, false);
    return report;
}

// Fills a report that the caller has already created, so the ordinary and the variant form share
// one query text and differ only by the flag.
void TqrComissoes_Servicos_Sintetico::Preparar(TqrComissoes_Servicos_Sintetico& report, const QDate& inicio,
                                               const QDate& fim, int status, int mecanico, bool variante)
{
    report.Titulo = QStringLiteral("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - ") + NomeStatus(status)
                    + QStringLiteral(" / SINTETICO");
    report.ReportTitle = report.Titulo;
    report.qrlPeriodo->Caption = QStringLiteral("Período de: %1 até %2")
                                     .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                          fim.toString(QStringLiteral("dd/MM/yyyy")));
    // The price-adjusting editions pay on goods and services without ICMS, on the full price.
    const QString situacao = CondicaoStatus(status, variante ? QStringLiteral("'P', 'Y'") : QStringLiteral("'P'"));
    // The two discounts compound instead of adding up: 2 units at 100.00 with 10 percent off the
    // order and 5 off the item give 200 * 0.9 * 0.95 = 171.00, while the variant counts 200.00.
    // Null discounts count as 0.
    const QString servico = variante ? QStringLiteral("I.QTDE * I.VALORUNIT")
                                     : QStringLiteral("I.QTDE * I.VALORUNIT * (1 - coalesce(O.PERCENTUALDESCONTO, 0) / 100) "
                                                      "* (1 - coalesce(I.DESCONTO, 0) / 100)");
    const QString tipos = variante ? QStringLiteral("'1', '8', '3'") : QStringLiteral("'2', '3'");
    // A null value means no restriction by user; the ordinary form never asks for one.
    const QVariant vendedor = variante ? CodigoVendedorRestrito() : QVariant();
    // Commission is computed per item and then summed: items of 100.00 and 300.00 at 5 percent
    // give one line with 400.00 and 20.00. Mechanics whose rate is zero or null are dropped by
    // NCOMISSAO > 0, in the variant too, so the services total covers only work that pays
    // commission.
    report.qryDados.SetSQL(
        QStringLiteral("select I.MECANICO_ID, M.AAPELIDO as NOME_MECANICO, sum(%1) as VR_SERVICOS_DESCONTO, "
                       "sum(%1 * M.NCOMISSAO / 100) as NVR_COMISSAO "
                       "from ITEMSPEDIDO I join PEDIDOS O on O.ID = I.PEDIDO_ID "
                       "join MECANICOS M on M.ACODMECANICO = I.MECANICO_ID "
                       "%3 "
                       "where P.TIPOPRODUTO in (%2) and O.TIPO = 'R' and I.MECANICO_ID is not null "
                       "and M.NCOMISSAO > 0 and O.ACODEMPRESA = :ACODEMPRESA and ")
            .arg(servico, tipos,
                 ServicosExecutados::ProdutoDoItem(QStringLiteral("P"), QStringLiteral("I"), QStringLiteral("O")))
        + situacao + (mecanico != 0 ? QStringLiteral(" and I.MECANICO_ID = :IMECANICO") : QString())
        + (vendedor.isNull() ? QString() : QStringLiteral(" and O.ACODUSUARIO = :CODIGO"))
        + QStringLiteral(" group by I.MECANICO_ID, M.AAPELIDO order by I.MECANICO_ID"));
    report.qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    report.qryDados.ParamByName(QStringLiteral("DT_INI")).SetAsDateTime(QDateTime(inicio, QTime(0, 0)));
    // Reaches the last millisecond of the final day, because the bound is inclusive and orders may
    // carry a time.
    report.qryDados.ParamByName(QStringLiteral("DT_FIN")).SetAsDateTime(QDateTime(fim, QTime(23, 59, 59, 999)));
    // This binding and the next repeat the tests that put :IMECANICO and :CODIGO into the text;
    // each pair has to change together.
    if (mecanico != 0)
        report.qryDados.ParamByName(QStringLiteral("IMECANICO")).SetAsInteger(mecanico);
    if (!vendedor.isNull())
        report.qryDados.ParamByName(QStringLiteral("CODIGO")).SetAsVariant(vendedor);
    SetImpressoraRelatorio(report, QString());
}

/*
 * Prints commissions earned on whole orders, grouped by technician or receptionist, on landscape
 * A4. The constructor lays out the bands and attaches print callbacks that read the current row of
 * qryDados; Criar then sets the titles, composes the query from the filters and binds its
 * parameters. During printing the detail band adds each order to a pair of group sums and a pair
 * of report sums, which the group footer and the summary show. The grouping relies on the rows
 * arriving sorted by CODIGO, which Criar guarantees in its OrderBy.
 */
#include "orders/relatorios/repComissoes_OS_Orcamentos.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>

#include "core/config/EmpresaUsuarioAtual.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/VendedorRestrito.h"
#include "platform/rtl/SysUtils.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

QString ValorOS(double valor)
{
    // The mask fixes two decimals and at least one digit before them, so zero prints as a zero
    // amount and not as a blank.
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

// Pads numeric text with zeros: "42" with 5 digits becomes "00042", while "123456" keeps all six.
// Text that is not a number, empty text included, comes back unchanged, so a missing code stays
// blank.
QString MascaraOS(const QString& texto, int digitos)
{
    bool numero = false;
    const int valor = texto.trimmed().toInt(&numero);
    return numero ? QStringLiteral("%1").arg(valor, digitos, 10, QLatin1Char('0')) : texto;
}

}  // namespace

TqrComissoes_OS_Orcamentos::TqrComissoes_OS_Orcamentos()
{
    // Size and orientation are set before ContentWidth() is read, because every column position
    // below is derived from the page width.
    PageSize = QPageSize(QPageSize::A4);
    Orientation = QPageLayout::Landscape;
    // Converts millimetres to pixels at 96 per inch. A content width of 277 mm, for example, gives
    // about 1047.
    const double px = ContentWidth() * 96.0 / 25.4;
    // Returns the label by reference so that the caller can attach OnPrint in the same statement.
    const auto rotulo = [this](TReportBand& band, const char* nome, const QString& texto, const QRectF& rect,
                               bool negrito, bool direita = false) -> TReportLabel& {
        TReportLabel& label = band.AddLabel(QString::fromLatin1(nome), texto, rect);
        label.Font = FonteRelatorio(Font, 7, negrito);
        if (direita)
            label.Alignment = Qt::AlignRight;
        return label;
    };
    qrbCabecalhoColunas = &AddBand(TBandType::ColumnHeader, QStringLiteral("qrbCabecalhoColunas"), PxToMm(18));
    qrlTipoPessoa = &rotulo(*qrbCabecalhoColunas, "qrlTipoPessoa", QStringLiteral("Recepcionista"),
                            PxRelatorio(0, 2, 200, 14), true);

    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
        bool direita;
    };
    // The two amount columns take the last 180 pixels and the other right-hand columns are
    // measured back from here. With px at 1047, valor is 867 and the client name gets 867 - 396 -
    // 150 = 321, so the name absorbs any change of page width.
    const double valor = px - 180;
    // campo is the dataset field and, in lower case, part of the control's name: NUMERO gives
    // qrdbnumero. The ControlAs calls below find the controls by those names, so a field renamed
    // here must be renamed there.
    const Coluna colunas[] = {
        {"Número", "NUMERO", 0, 44, false},
        {"Placa", "PLACA", 46, 60, false},
        {"Tipo", "TIPO_VEICULO", 108, 90, false},
        {"Modelo", "MODELO", 200, 90, false},
        {"Cor", "COR", 292, 60, false},
        {"Cliente", "CLIENTE_ID", 354, 40, false},
        {"", "NOMECLIENTE", 396, valor - 396 - 150, false},
        {"Emissão", "DATAEMISSAO", valor - 148, 72, false},
        {"Conclusão", "DATACONCLUSAO", valor - 74, 72, false},
        {"Vr. Contábil", "VALORPEDIDO", valor, 88, true},
        {"Vr. Comissão", "VR_COMISSAO", valor + 90, 90, true},
    };
    // A new group starts when CODIGO changes. Rows not sorted by it would split one person into
    // several groups, each with its own sub-total.
    QRGroup1 = &AddGroup(QStringLiteral("QRGroup1"), PxToMm(38));
    QRGroup1->FieldName = QStringLiteral("CODIGO");
    QRGroup1->ReprintOnNewPage = true;
    QRGroup1->AddDBText(QStringLiteral("qrdbCodigo"), &qryDados, QStringLiteral("CODIGO"), PxRelatorio(0, 2, 40, 14))
        .OnPrint = [](TReportText&, QString& value) { value = MascaraOS(value, 3); };
    QRGroup1->AddDBText(QStringLiteral("qrdbApelido"), &qryDados, QStringLiteral("APELIDO"), PxRelatorio(44, 2, 250, 14));
    rotulo(*QRGroup1, "QRLabel1", QString::fromUtf8("Percentual de Comissão:"), PxRelatorio(300, 2, 130, 14), true);
    QRGroup1->AddDBText(QStringLiteral("qrdbPercComissao"), &qryDados, QStringLiteral("PERC_COMISSAO"),
                        PxRelatorio(432, 2, 60, 14))
        .OnPrint = [this](TReportText&, QString& value) {
        // Reads the field itself to tell a missing percentage from zero: null prints blank, 0
        // prints as an amount. The person is left-joined, so null can occur.
        TField& campo = qryDados.FieldByName(QStringLiteral("PERC_COMISSAO"));
        value = campo.IsNull() ? QString() : ValorOS(campo.AsFloat());
    };
    for (const char* nome : {"qrdbCodigo", "qrdbApelido", "qrdbPercComissao"})
        QRGroup1->ControlAs<TReportDBText>(QString::fromLatin1(nome)).Font = FonteRelatorio(Font, 7, true);
    Detail().Height = PxToMm(14);
    for (const Coluna& coluna : colunas) {
        const QString campo = QString::fromLatin1(coluna.campo);
        // An empty title adds no heading. The client's name has none, as it sits to the right of
        // the code under "Cliente".
        if (*coluna.titulo) {
            TReportLabel& titulo = QRGroup1->AddLabel(QStringLiteral("qrlTit") + campo.toLower(),
                                                      QString::fromUtf8(coluna.titulo),
                                                      PxRelatorio(coluna.left, 20, coluna.width, 14));
            titulo.Font = FonteRelatorio(Font, 7, true);
            if (coluna.direita)
                titulo.Alignment = Qt::AlignRight;
        }
        TReportDBText& texto = Detail().AddDBText(QStringLiteral("qrdb") + campo.toLower(), &qryDados, campo,
                                                  PxRelatorio(coluna.left, 0, coluna.width, 14));
        texto.Font = FonteRelatorio(Font, 7, false);
        if (coluna.direita)
            texto.Alignment = Qt::AlignRight;
    }
    QRGroup1->AddShape(QStringLiteral("QRShape1"), TReportShape::Kind::HorLine, PxRelatorio(0, 35, px, 3));
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbnumero")).OnPrint = [](TReportText&, QString& value) {
        value = MascaraOS(value, 5);
    };
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbcliente_id")).OnPrint = [](TReportText&, QString& value) {
        value = MascaraOS(value, 5);
    };
    for (const char* nome : {"DATAEMISSAO", "DATACONCLUSAO"}) {
        const QString campo = QString::fromLatin1(nome);
        // campo is captured by value because the callback runs at print time, long after the loop
        // variable is gone.
        Detail().ControlAs<TReportDBText>(QStringLiteral("qrdb") + campo.toLower()).OnPrint =
            [this, campo](TReportText&, QString& value) {
                TField& data = qryDados.FieldByName(campo);
                value = data.IsNull() ? QString() : data.AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
            };
    }
    for (const char* nome : {"VALORPEDIDO", "VR_COMISSAO"}) {
        const QString campo = QString::fromLatin1(nome);
        Detail().ControlAs<TReportDBText>(QStringLiteral("qrdb") + campo.toLower()).OnPrint =
            [this, campo](TReportText&, QString& value) {
                TField& numero = qryDados.FieldByName(campo);
                value = numero.IsNull() ? QString() : ValorOS(numero.AsFloat());
            };
    }
    QRGroup1->BeforePrint = [this](TReportBand& band, bool&) {
        // The header is repeated on each page the group runs on to, and a repeat must not clear
        // the sums. With orders of 100 and 50 on one page and 30 on the next, the sub-total is
        // 180; without the test it would be 30.
        if (!band.Reprinting())
            SubValor = SubComissao = 0;
    };
    // The sums follow every order, printed or not (the synthetic form prints none).
    Detail().BeforePrint = [this](TReportBand&, bool& print) {
        print = !Sintetico;
        const double pedido = qryDados.FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat();
        const double comissao = qryDados.FieldByName(QStringLiteral("VR_COMISSAO")).AsFloat();
        // The sums add the field values and not the rounded texts: two commissions of 10.004 print
        // as 10.00 each but total 20.01.
        SubValor += pedido;
        SubComissao += comissao;
        TotalValor += pedido;
        TotalComissao += comissao;
    };

    // The caption is 146 wide and so ends two pixels short of the value column, right-aligned
    // against the sum.
    const double rotuloSoma = valor - 148;
    // The labels start empty and are filled in OnPrint, since the sums exist only once the group's
    // rows have passed. The footer has to print before the next group's header, which sets them
    // back to zero.
    qrbSubTotal = &AddGroupFooter(*QRGroup1, QStringLiteral("qrbSubTotal"), PxToMm(20));
    rotulo(*qrbSubTotal, "QRLabel2", QStringLiteral("Sub Total:"), PxRelatorio(rotuloSoma, 3, 146, 14), true, true);
    rotulo(*qrbSubTotal, "qrlSubValor", QString(), PxRelatorio(valor, 3, 88, 14), true, true).OnPrint =
        [this](TReportText&, QString& value) { value = ValorOS(SubValor); };
    rotulo(*qrbSubTotal, "qrlSubComissao", QString(), PxRelatorio(valor + 90, 3, 90, 14), true, true).OnPrint =
        [this](TReportText&, QString& value) { value = ValorOS(SubComissao); };
    qrbTotal = &AddBand(TBandType::Summary, QStringLiteral("qrbTotal"), PxToMm(20));
    rotulo(*qrbTotal, "QRLabel3", QStringLiteral("Total:"), PxRelatorio(rotuloSoma, 3, 146, 14), true, true);
    rotulo(*qrbTotal, "qrlTotalValor", QString(), PxRelatorio(valor, 3, 88, 14), true, true).OnPrint =
        [this](TReportText&, QString& value) { value = ValorOS(TotalValor); };
    rotulo(*qrbTotal, "qrlTotalComissao", QString(), PxRelatorio(valor + 90, 3, 90, 14), true, true).OnPrint =
        [this](TReportText&, QString& value) { value = ValorOS(TotalComissao); };
}

// Clears the sums at the start of each run, so printing the same report object twice does not add
// the second run to the first.
void TqrComissoes_OS_Orcamentos::qrGenericoBeforePrint(bool& printReport)
{
    SubValor = SubComissao = TotalValor = TotalComissao = 0;
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// Builds a report ready to print and hands its ownership to the caller. The order matters: the
// query parts first, then BuildSQL, then the parameters that the finished SQL contains.
std::unique_ptr<TqrComissoes_OS_Orcamentos> TqrComissoes_OS_Orcamentos::Criar(const Parametros& p)
{
    auto report = std::make_unique<TqrComissoes_OS_Orcamentos>();
    // qBound keeps the index within the four names, so a status of 7 reads "Todas", in line with
    // the default branch of the switch below.
    static const char* const status[] = {"Pendentes", "Concluídas", "Faturadas", "Todas"};
    report->Titulo = QStringLiteral("Relatório de Comissões Por OS / Orçamentos - Status: ")
                     + QString::fromUtf8(status[qBound(0, p.status, 3)]);
    report->ReportTitle = report->Titulo;
    report->qrlPeriodo->Caption = QStringLiteral("Período de: %1 até %2").arg(p.textoInicio, p.textoFim);
    report->qrlTipoPessoa->Caption = p.tecnico ? QString::fromUtf8("Técnico") : QStringLiteral("Recepcionista");
    report->Sintetico = p.sintetico;

    TkwIBQuery& query = report->qryDados;
    // One expression serves as the selected CODIGO and as the filter column, so grouping and
    // filter cannot refer to different people.
    const QString pessoa = p.tecnico ? QStringLiteral("S.ACODMECANICO") : QStringLiteral("S.ACODVENDEDOR");
    // The commission is a percentage of the whole order: an order of 1000 with NCOMISSAO 5 gives
    // 1000 * 5 * 0.01 = 50.
    query.SelectFields = QStringLiteral(
        "O.NUMERO, O.CLIENTE_ID, O.NOMECLIENTE, O.DATAEMISSAO, O.DATACONCLUSAO, O.STATUS, O.VALORPEDIDO, "
        "O.VALORPEDIDO * S.NCOMISSAO * 0.01 as VR_COMISSAO, O.PLACA, T.ADESCRICAO as TIPO_VEICULO, V.MODELO, V.COR, ")
        + pessoa + QStringLiteral(" as CODIGO, S.AAPELIDO as APELIDO, S.NCOMISSAO as PERC_COMISSAO");
    // A plate registered for a second owner has two vehicle rows; the first one describes it, so
    // each order is counted once.
    query.Table = (p.tecnico ? QStringLiteral("PEDIDOS O left join MECANICOS S on S.ACODMECANICO = O.MECANICO_ID ")
                             : QStringLiteral("PEDIDOS O left join VENDEDORES S on S.ACODVENDEDOR = O.VENDEDOR_ID "))
                  + QStringLiteral("left join VEICULOS V on V.ID = (select min(X.ID) from VEICULOS X where X.PLACA = O.PLACA) "
                                   "left join VEICULOS_TIPOS T on T.ID = V.TIPO_ID");
    query.Where.clear();
    query.Where << QStringLiteral("O.ACODEMPRESA = :ACODEMPRESA");
    if (p.codigo > 0)
        query.Where << pessoa + QStringLiteral(" = :PESSOA");
    // A null variant means no restriction. Otherwise only orders recorded under that user code are
    // listed, whichever person they name. The same null test guards the binding of :CODIGO below.
    const QVariant usuario = CodigoVendedorRestrito();
    if (!usuario.isNull())
        query.Where << QStringLiteral("O.ACODUSUARIO = :CODIGO");
    // The status also selects which date the period applies to: open orders and the default case
    // go by issue date, concluded and billed ones by conclusion date. Each branch has to contain
    // :DT_INI and :DT_FIN, because both are bound unconditionally.
    switch (p.status) {
    case 0:
        query.Where << QStringLiteral("O.DATAEMISSAO between :DT_INI and :DT_FIN and O.STATUS = 'A' and O.TIPO = 'R'");
        break;
    case 1:
        query.Where << QStringLiteral("O.DATACONCLUSAO between :DT_INI and :DT_FIN and O.STATUS = 'P' and O.TIPO = 'R'");
        break;
    case 2:
        query.Where << QStringLiteral(
            "O.DATACONCLUSAO between :DT_INI and :DT_FIN and O.STATUS = 'B' and O.LFATURADO = 'T' and O.TIPO = 'R'");
        break;
    default:
        query.Where << QStringLiteral("O.DATAEMISSAO between :DT_INI and :DT_FIN and O.STATUS <> 'C' and O.TIPO = 'R'");
        break;
    }
    // Both tests also drop orders with no matching person, as a comparison with a null NCOMISSAO
    // is not true. The value 2 adds no condition and keeps those orders, with a null CODIGO.
    if (p.comissoes == 0)
        query.Where << QStringLiteral("S.NCOMISSAO > 0");
    else if (p.comissoes == 1)
        query.Where << QStringLiteral("S.NCOMISSAO = 0");
    static const char* const ordens[] = {"O.NUMERO", "O.NOMECLIENTE", "O.VALORPEDIDO"};
    // The number picks from a fixed list, so no caller text enters the SQL. Anything outside 0 to
    // 2 sorts by date: issue date for open orders, conclusion date for the rest.
    const QString ordem = p.ordem >= 0 && p.ordem < 3 ? QString::fromLatin1(ordens[p.ordem])
                          : p.status == 0             ? QStringLiteral("O.DATAEMISSAO")
                                                      : QStringLiteral("O.DATACONCLUSAO");
    // CODIGO comes first because the group band depends on it. O.ID at the end gives orders with
    // equal keys a fixed sequence.
    query.OrderBy = QStringLiteral("CODIGO, ") + ordem + QStringLiteral(", O.ID");
    query.BuildSQL();
    query.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtualText());
    if (p.codigo > 0)
        query.ParamByName(QStringLiteral("PESSOA")).SetAsInteger(p.codigo);
    if (!usuario.isNull())
        query.ParamByName(QStringLiteral("CODIGO")).SetAsVariant(usuario);
    query.ParamByName(QStringLiteral("DT_INI")).SetAsDateTime(QDateTime(p.inicio, QTime(0, 0)));
    // The end is set to the last millisecond of the day, because between compares the time as
    // well; an order concluded at 15:30 on the final day would otherwise be left out.
    query.ParamByName(QStringLiteral("DT_FIN")).SetAsDateTime(QDateTime(p.fim, QTime(23, 59, 59, 999)));
    SetImpressoraRelatorio(*report, QString());
    return report;
}

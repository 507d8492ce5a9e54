/*
 * Builds the printed listing of active mechanics as one heading band and one detail band, both
 * laid out from a single table of columns. Criar assembles the report: the constructor lays out
 * the bands and hooks the code and commission texts, then the query text, the title and the
 * printer are set. Visualizar previews such a report and drops it. The detail texts read from
 * qryDados, so the field names in the column table must match columns of its select.
 */
#include "registers/mecanicos/repListagemMecanicos.h"

#include <QCoreApplication>
#include <cmath>

#include "core/config/Config.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

// Column positions are kept in screen pixels and turned into millimetres here, so the column table
// can be edited in one unit.
QRectF Px(double left, double top, double width, double height)
{
    return QRectF(PxToMm(left), PxToMm(top), PxToMm(width), PxToMm(height));
}

// Takes the font by value, so the report's own Font keeps its size and weight.
QFont Tamanho(QFont font, bool negrito)
{
    font.setPointSizeF(8);
    font.setBold(negrito);
    return font;
}

}  // namespace

TqrListagemMecanicos::TqrListagemMecanicos()
{
    qrlTitulo->Caption = QStringLiteral("LISTAGEM DE MECANICOS");
    // The content width goes from millimetres to pixels at 96 per inch, the unit of the column
    // table. A content width of 190 mm gives about 718 px, which leaves the last column, starting
    // at 668, about 50 px.
    const double px = ContentWidth() * 96.0 / 25.4;
    struct Coluna {
        const char* titulo;  // nullptr: no head of its own
        const char* campo;
        double left, width;
    };
    const Coluna colunas[] = {
        {"CLIENTE", "ACODMECANICO", 0, 34},  {nullptr, "ANOME", 36, 180},  {"ENDERECO", "AENDERECO", 218, 170},
        {"BAIRRO", "ABAIRRO", 390, 90},      {"CIDADE", "ACIDADE", 482, 90}, {"UF", "AUF", 574, 20},
        {"FONE", "AFONE", 596, 70},          {"COMISSÃO", "NCOMISSAO", 668, px - 668},
    };
    qrbCabecalho = &AddBand(TBandType::ColumnHeader, QStringLiteral("qrbCabecalho"), PxToMm(20));
    Detail().Height = PxToMm(16);
    // The control names come from the lower-cased field name: ACODMECANICO gives qrdbacodmecanico.
    // The two ControlAs lookups further down depend on that rule and on these fields staying in
    // the table.
    for (const Coluna& coluna : colunas) {
        const QString campo = QString::fromLatin1(coluna.campo);
        if (coluna.titulo) {
            TReportLabel& titulo = qrbCabecalho->AddLabel(QStringLiteral("qrl") + campo.toLower(),
                                                          QString::fromUtf8(coluna.titulo),
                                                          Px(coluna.left, 2, coluna.width, 16));
            titulo.Font = Tamanho(Font, true);
        }
        TReportDBText& texto = Detail().AddDBText(QStringLiteral("qrdb") + campo.toLower(), &qryDados, campo,
                                                  Px(coluna.left, 0, coluna.width, 16));
        texto.Font = Tamanho(Font, false);
    }
    qrbCabecalho->AddShape(QStringLiteral("QRShape2"), TReportShape::Kind::HorLine, Px(0, 17, px, 3));
    qrdbCodigo = &ControlAs<TReportDBText>(QStringLiteral("qrdbacodmecanico"));
    // Pads the code to four digits: 7 prints as 0007, while 12345 stays whole. Text that is not a
    // number is printed unchanged.
    qrdbCodigo->OnPrint = [](TReportText&, QString& value) {
        bool numero = false;
        const int codigo = value.toInt(&numero);
        if (numero)
            value = QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
    };
    qrdbComissao = &ControlAs<TReportDBText>(QStringLiteral("qrdbncomissao"));
    qrdbComissao->Alignment = Qt::AlignRight;
    // Reads the field itself instead of the formatted text and rounds to a whole percentage,
    // halves away from zero: 2.5 prints as 03% and 12.4 as 12%. The handler holds this, so the
    // report must stay at the same address while it prints.
    qrdbComissao->OnPrint = [this](TReportText&, QString& value) {
        const double comissao = qryDados.FieldByName(QStringLiteral("NCOMISSAO")).AsFloat();
        const long long inteiro = std::llround(comissao);
        value = QStringLiteral("%1%").arg(inteiro, 2, 10, QLatin1Char('0'));
    };
}

// The configured client code picks the wording: 10 and 22 get the technicians' title, other codes
// the mechanics' one.
QString TqrListagemMecanicos::TituloListagem()
{
    const int edicao = Config().GetCodCliente();
    return edicao == 10 || edicao == 22 ? QStringLiteral("LISTAGEM DE TÉCNICOS")
                                        : QStringLiteral("LISTAGEM DE MECANICOS");
}

std::unique_ptr<TqrListagemMecanicos> TqrListagemMecanicos::Criar()
{
    auto report = std::make_unique<TqrListagemMecanicos>();
    // A mechanic whose flag was never set is an active one.
    report->qryDados.SetSQL(QStringLiteral(
        "select * from mecanicos where coalesce(inativo, 'F') <> 'T' order by anome"));
    report->Titulo = TituloListagem();
    report->ReportTitle = report->Titulo;
    SetImpressoraRelatorio(*report, QString());
    return report;
}

void TqrListagemMecanicos::Visualizar()
{
    {
        // The inner block destroys the report as soon as Preview returns, before the pending
        // events are processed below.
        std::unique_ptr<TqrListagemMecanicos> report = Criar();
        report->Preview();
    }
    QCoreApplication::processEvents();
}

/*
 * Prints or previews one product's stock movements over a period, sector by sector, with totals at
 * the end of each sector. Criar resolves the period, fills in the query and its parameters and
 * returns a report whose constructor has already laid out the bands and attached the print
 * handlers; ImprimirAuditoria then shows or prints it. While printing, the handlers share three
 * running values: the sector header loads the opening quantity and clears the sums, the detail
 * band adds each row once it is printed, and the sector footer turns them into totals and a
 * comparison with the recorded stock.
 */
#include "products/auditoria/repAuditoria.h"

#include <QApplication>
#include <QPalette>

#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

// Shared by the captions formatted in code and by the masks of the numeric columns, so both look
// alike. Up to three decimals appear when they exist, and the 0 before the point keeps a zero
// quantity from printing as a blank.
const QString kNumero = QStringLiteral("###,##0.###");

// Lets the layout below be written in pixels while the bands receive the millimetres they are
// measured in.
QRectF Px(double left, double top, double width, double height)
{
    return QRectF(PxToMm(left), PxToMm(top), PxToMm(width), PxToMm(height));
}

// The font arrives by value, so the report's own font keeps its size and weight.
QFont Negrito(QFont font, double points = 8)
{
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Changes the size and nothing else; the weight stays that of the font passed in.
QFont Normal(QFont font, double points = 8)
{
    font.setPointSizeF(points);
    return font;
}

// Used for captions that are computed in handlers and so have no field mask to format them.
QString Numero(double value)
{
    return FormatFloat(kNumero, value);
}

// The last millisecond of the day, so that movements at whatever hour of the final date fall
// inside the period. It also means that when the final date is today, the current moment is not
// later than the end.
QDateTime FimDoDia(const QDate& dia)
{
    return QDateTime(dia, QTime(23, 59, 59, 999));
}

// The moment of the product's first movement in the company; the zero date without any.
QDateTime PrimeiroMovimento(const QString& codProduto, const QString& codEmpresa)
{
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    // The first movement is the one with the lowest icontador, not the one with the earliest
    // dimplantacao.
    query.SetSQL(QStringLiteral("select first 1 dimplantacao from movestoq "
                                "where acodproduto = :acodproduto and acodempresa = :acodempresa order by icontador"));
    query.ParamByName(QStringLiteral("acodproduto")).SetAsString(codProduto);
    query.ParamByName(QStringLiteral("acodempresa")).SetAsString(codEmpresa);
    query.ExecQuery();
    // Day zero of Delphi-style dates. It stays as the result when the product has no movement or
    // when the first one has no date, which makes the period start before any real movement.
    QDateTime inicio(QDate(1899, 12, 30), QTime(0, 0));
    if (!query.Eof() && !query.Fields()[0].IsNull())
        inicio = query.Fields()[0].AsDateTime();
    query.Close();
    return inicio;
}

}  // namespace

// Builds the whole layout once and attaches the handlers. These capture this, so the object must
// stay at the same address while it can print; Criar keeps it on the heap for its whole life.
TqrAuditoria::TqrAuditoria()
{
    // Set before ContentWidth is read, because the column positions below are computed for the
    // width of a landscape page.
    Orientation = QPageLayout::Landscape;
    const double largura = ContentWidth();
    qrlTitulo->Caption = QStringLiteral("AUDITORIA DO ESTOQUE");
    // The page width turned back from millimetres into pixels at 96 per inch, the unit the layout
    // uses. A width of 277 mm gives 277 * 96 / 25.4, about 1047 pixels.
    const double px = largura * 96.0 / 25.4;

    qrbDadosProduto = &TitleBand().ChildBand();
    qrbDadosProduto->Name = QStringLiteral("qrbDadosProduto");
    qrbDadosProduto->Height = PxToMm(40);
    // Returns the label so that the caller can keep it in a member or change its font and
    // alignment after the bold default is set.
    const auto rotulo = [this](TReportBand& band, const QString& name, const QString& caption, const QRectF& rect) {
        TReportLabel& label = band.AddLabel(name, caption, rect);
        label.Font = Negrito(Font);
        return &label;
    };
    // The fields are bound to qryDados, the same query that feeds the detail rows, so the
    // product's data needs no query of its own.
    const auto campo = [this](TReportBand& band, const QString& name, const QString& field, const QRectF& rect) {
        TReportDBText& text = band.AddDBText(name, &qryDados, field, rect);
        text.Font = Normal(Font);
        return &text;
    };
    rotulo(*qrbDadosProduto, QStringLiteral("QRLabel1"), QStringLiteral("Código:"), Px(0, 2, 60, 16));
    campo(*qrbDadosProduto, QStringLiteral("qrdbCodigo"), QStringLiteral("ACODPRODUTO"), Px(62, 2, 130, 16));
    rotulo(*qrbDadosProduto, QStringLiteral("QRLabel2"), QStringLiteral("Descrição:"), Px(200, 2, 70, 16));
    campo(*qrbDadosProduto, QStringLiteral("qrdbDescricao"), QStringLiteral("ADESCRICAO"), Px(272, 2, 380, 16));
    rotulo(*qrbDadosProduto, QStringLiteral("QRLabel4"), QStringLiteral("Referência:"), Px(660, 2, 80, 16));
    // The reference takes what is left of the line: with px at 1047 it is 305 pixels wide.
    campo(*qrbDadosProduto, QStringLiteral("qrdbReferencia"), QStringLiteral("AREFERENCIA"), Px(742, 2, px - 742, 16));
    qrlPeriodoAuditoria = rotulo(*qrbDadosProduto, QStringLiteral("qrlPeriodoAuditoria"), QString(), Px(0, 20, px, 16));
    qrlPeriodoAuditoria->Font = Normal(Font);

    // Columns: participant, date and time, entry, exit, balance, user, note, CFOP.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
        // True aligns both the heading and the value to the right and gives the value the kNumero
        // mask.
        bool numero;
    };
    // The note column absorbs the page width that the fixed columns leave. With px at 1047 it is
    // 127 wide and ends at 987, five pixels before CFOP starts at 992.
    const double obs = px - 860 - 60;
    // The order matters beyond the page: the constructor later reaches the date column as the
    // second entry of DetailTexts.
    const Coluna colunas[] = {
        {"Participante", "PARTICIPANTE", 0, 230, false}, {"Data/Hora", "DIMPLANTACAO", 235, 125, false},
        {"Entrada", "QUANT_ENT", 365, 80, true},         {"Saída", "QUANT_SAI", 450, 80, true},
        {"Saldo", "QUANT_FIN", 535, 80, true},           {"Usuário", "ANOMEUSUARIO", 625, 230, false},
        {"Observação", "AOBSERVACAO", 860, obs, false},  {"CFOP", "CFOP", px - 55, 55, false},
    };

    qrgSetor = &AddGroup(QStringLiteral("qrgSetor"), PxToMm(42));
    qrgSetor->FieldName = QStringLiteral("NOME_SETOR");
    // The header with its column titles comes back on each page a sector runs on to, which is why
    // its BeforePrint handler has to tell a reprint from a new sector.
    qrgSetor->ReprintOnNewPage = true;
    campo(*qrgSetor, QStringLiteral("qrdbSetor"), QStringLiteral("NOME_SETOR"), Px(0, 4, 300, 16))->Font = Negrito(Font, 9);
    rotulo(*qrgSetor, QStringLiteral("QRLabel5"), QStringLiteral("Quant. Anterior:"), Px(320, 4, 110, 16));
    qrlEstoqInicial = rotulo(*qrgSetor, QStringLiteral("qrlEstoqInicial"), QStringLiteral("0"), Px(432, 4, 200, 16));
    qrlEstoqInicial->Font = Normal(Font);
    Detail().Height = PxToMm(16);
    int indice = 0;
    // One entry makes both the title in the sector header and the field in the detail band, with
    // the same left and width, so the two stay lined up when a column is moved.
    for (const Coluna& coluna : colunas) {
        // Titles go through fromUtf8 because they hold accented letters; the field names are plain
        // ASCII.
        TReportLabel* titulo = rotulo(*qrgSetor, QStringLiteral("qrlCol%1").arg(indice), QString::fromUtf8(coluna.titulo),
                                      Px(coluna.left, 24, coluna.width, 16));
        TReportDBText* texto = campo(Detail(), QStringLiteral("qrdb%1").arg(QString::fromLatin1(coluna.campo).toLower()),
                                     QString::fromLatin1(coluna.campo), Px(coluna.left, 0, coluna.width, 16));
        if (coluna.numero) {
            titulo->Alignment = Qt::AlignRight;
            texto->Alignment = Qt::AlignRight;
            texto->Mask = kNumero;
        }
        DetailTexts.push_back(texto);
        ++indice;
    }
    // Index 1 is DIMPLANTACAO in colunas; moving that entry means changing this index too. The
    // cast is unchecked and holds because campo creates each text as a TReportDBText. In this
    // format nn stands for minutes, as mm already means the month.
    static_cast<TReportDBText*>(DetailTexts[1])->DateFormat = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    qrgSetor->AddShape(QStringLiteral("QRShape2"), TReportShape::Kind::HorLine, Px(0, 38, px, 4));

    qrbSumario = &AddGroupFooter(*qrgSetor, QStringLiteral("qrbSumario"), PxToMm(22));
    qrbSumario->AddShape(QStringLiteral("QRShape3"), TReportShape::Kind::HorLine, Px(0, 0, px, 4));
    rotulo(*qrbSumario, QStringLiteral("QRLabel7"), QStringLiteral("TOTAIS:"), Px(235, 4, 125, 16));
    // Called with the left positions of the three quantity columns, 365, 450 and 535, so that each
    // total stands under its own column.
    const auto total = [&](const QString& name, double left) {
        TReportLabel* label = rotulo(*qrbSumario, name, QString(), Px(left, 4, 80, 16));
        label->Alignment = Qt::AlignRight;
        return label;
    };
    qrlTotalEntradas = total(QStringLiteral("qrlTotalEntradas"), 365);
    qrlTotalSaidas = total(QStringLiteral("qrlTotalSaidas"), 450);
    qrlTotalEsperado = total(QStringLiteral("qrlTotalEsperado"), 535);

    // Expected, less current, less reserved, less blocked, equals the difference.
    qrbComparacao = &qrbSumario->ChildBand();
    qrbComparacao->Name = QStringLiteral("qrbComparacao");
    // Five lines of 17 pixels and 10 of margin make 95; the last line starts at 4 + 4 * 17 = 72
    // and ends at 88.
    qrbComparacao->Height = PxToMm(5 * 17 + 10);
    const char* const comparacao[] = {"ESTOQUE ESPERADO:", "ESTOQUE ATUAL(-):", "ESTOQUE RESERVADO(-):",
                                      "ESTOQUE BLOQUEADO(-):", "DIFERENÇA(=):"};
    // Addresses of the member pointers, so the loop can fill them. The order must match the texts
    // in comparacao, or values would print beside the wrong caption.
    TReportLabel** valores[] = {&qrlEsperado, &qrlAtual, &qrlReservado, &qrlBloqueado, &qrlDiferenca};
    for (int i = 0; i < 5; ++i) {
        rotulo(*qrbComparacao, QStringLiteral("qrlComp%1").arg(i), QString::fromUtf8(comparacao[i]),
               Px(365, 4 + i * 17, 170, 16));
        *valores[i] = rotulo(*qrbComparacao, QStringLiteral("qrlCompValor%1").arg(i), QString(),
                             Px(535, 4 + i * 17, 200, 16));
        (*valores[i])->Alignment = Qt::AlignRight;
    }

    qrgSetor->BeforePrint = [this](TReportBand& band, bool&) {
        // Printed again at the top of a page, the sector goes on: its sums too.
        if (band.Reprinting())
            return;
        entradas_ = 0;
        saidas_ = 0;
        // The opening quantity comes from the row that is current when the sector's header prints,
        // and serves as the base of the expected balance in the footer.
        estoqInicial_ = qryDados.FieldByName(QStringLiteral("QUANT_INI")).AsFloat();
        qrlEstoqInicial->Caption = Numero(estoqInicial_);
    };
    // The unit is joined on as the label prints, so the caption itself holds just the number.
    qrlEstoqInicial->OnPrint = [this](TReportText&, QString& value) {
        value += qryDados.FieldByName(QStringLiteral("AUNIDADE")).AsString();
    };
    Detail().BeforePrint = [this](TReportBand&, bool&) {
        // Goods waiting for their price labels stand out in red.
        const QColor cor = qryDados.FieldByName(QStringLiteral("AG_MARC_PRECO")).AsBoolean()
                               ? QColor(Qt::red)
                               : QApplication::palette().color(QPalette::WindowText);
        // The colour is set for each row, whether red or normal, because the same text objects
        // print all rows; without the normal case, the red of one row would carry over to the
        // next.
        for (TReportText* texto : DetailTexts)
            texto->Color = cor;
    };
    // Sums the row that has just been printed. The header cleared the sums before the sector's
    // first row, and the footer reads them after its last one.
    Detail().AfterPrint = [this](TReportBand&, bool) {
        entradas_ += qryDados.FieldByName(QStringLiteral("QUANT_ENT")).AsFloat();
        saidas_ += qryDados.FieldByName(QStringLiteral("QUANT_SAI")).AsFloat();
    };
    qrbSumario->BeforePrint = [this](TReportBand&, bool&) {
        const QString unidade = QStringLiteral(" ") + qryDados.FieldByName(QStringLiteral("AUNIDADE")).AsString();
        // An opening quantity of 10 with entries of 5 and exits of 3 gives an expected balance of
        // 12.
        const double esperado = estoqInicial_ + entradas_ - saidas_;
        const double atual = qryDados.FieldByName(QStringLiteral("NESTOQATUAL")).AsFloat();
        const double reservado = qryDados.FieldByName(QStringLiteral("NESTOQRESERV")).AsFloat();
        const double bloqueado = qryDados.FieldByName(QStringLiteral("NESTOQBLOQ")).AsFloat();
        qrlTotalEntradas->Caption = Numero(entradas_);
        qrlTotalSaidas->Caption = Numero(saidas_);
        qrlTotalEsperado->Caption = Numero(esperado);
        qrlEsperado->Caption = Numero(esperado) + unidade;
        qrlAtual->Caption = Numero(atual) + unidade;
        qrlReservado->Caption = Numero(reservado) + unidade;
        qrlBloqueado->Caption = Numero(bloqueado) + unidade;
        // What remains of the expected balance once the recorded stock is taken off: 12 expected,
        // 9 current, 2 reserved and 1 blocked leave 0. A positive result means the movements
        // account for more goods than the sector's record holds.
        qrlDiferenca->Caption = Numero(esperado - atual - reservado - bloqueado) + unidade;
    };
    // The comparison band beneath the footer is not affected, since its captions were already
    // filled as text in BeforePrint.
    qrbSumario->AfterPrint = [this](TReportBand&, bool) {
        estoqInicial_ = 0;
        entradas_ = 0;
        saidas_ = 0;
    };
}

// Puts the report back to its starting state before the base class continues, so that a second run
// of the same object, such as printing after a preview, carries over neither sums nor an open
// query.
void TqrAuditoria::qrGenericoBeforePrint(bool& printReport)
{
    estoqInicial_ = 0;
    qrlEstoqInicial->Caption = QStringLiteral("0");
    entradas_ = 0;
    saidas_ = 0;
    qryDados.Close();
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// Refuses a blank product code, then works out the period before the report is created. Taking
// agora as an argument makes one moment serve both as the default end and as the test for whether
// the period reaches today.
std::unique_ptr<TqrAuditoria> TqrAuditoria::Criar(const QVariant& dataInicial, const QVariant& dataFinal,
                                                  const QString& codProduto, const QString& codEmpresa,
                                                  bool desdeOInicio, const QDateTime& agora)
{
    if (codProduto.trimmed().isEmpty())
        throw EValidationError(QStringLiteral("O código do produto não foi informado."));

    // desdeOInicio wins even when an initial date is given. A given date loses its time of day and
    // starts at midnight.
    const QDateTime inicio = desdeOInicio || VarIsClear(dataInicial)
                                 ? PrimeiroMovimento(codProduto, codEmpresa)
                                 : QDateTime(dataInicial.toDateTime().date(), QTime(0, 0));
    const QDateTime fim = FimDoDia(VarIsClear(dataFinal) ? agora.date() : dataFinal.toDateTime().date());

    auto report = std::make_unique<TqrAuditoria>();
    // A period that ended before today has nothing to compare with the current stock.
    if (agora > fim)
        report->qrbComparacao->Enabled = false;
    report->qrlPeriodoAuditoria->Caption = QStringLiteral("Período de %1 a %2")
                                               .arg(inicio.toString(QStringLiteral("dd/MM/yy")),
                                                    fim.toString(QStringLiteral("dd/MM/yy")));
    // The stock row is joined by sector as well as by product and company; without the sector, a
    // movement would repeat for each sector that stocks the product. Left joins keep a movement
    // whose user, sector or stock row is gone. The statement adds no order by, so grouping by
    // NOME_SETOR relies on the order the procedure returns.
    report->qryDados.SetSQL(QStringLiteral(
        "/* TqrAuditoria */\n"
        "select s.nome nome_setor, s.sigla, p.acodproduto, p.adescricao, p.areferencia, p.aunidade, a.*, u.anomeusuario,\n"
        "  pe.nestoqatual, pe.nestoqreserv, pe.nestoqbloq, pe.dencerramento, pe.nestoqinicial\n"
        "from sp_get_auditoria_estoque(:acodproduto, :acodempresa, :dt_ini, :dt_fin) a\n"
        "  left join produtos p on (a.acodproduto = p.acodproduto and a.acodempresa = p.acodempresa)\n"
        "  left join produtos_estoque pe on (a.acodproduto = pe.acodproduto and a.acodempresa = pe.acodempresa and "
        "a.setor_id = pe.setor_id)\n"
        "  left join setores_emp s on (a.setor_id = s.id)\n"
        "  left join usuarios u on (a.usuario_id = u.acodusuario)"));
    report->qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(codEmpresa);
    report->qryDados.ParamByName(QStringLiteral("acodproduto")).SetAsString(codProduto);
    // PrimeiroMovimento returns a time of day too, so it is cut back here: a first movement at
    // 10:35 makes the period start at 00:00 of that day.
    report->qryDados.ParamByName(QStringLiteral("dt_ini")).SetAsDateTime(QDateTime(inicio.date(), QTime(0, 0)));
    report->qryDados.ParamByName(QStringLiteral("dt_fin")).SetAsDateTime(fim);
    report->Titulo = QStringLiteral("AUDITORIA DO ESTOQUE (ANALITICO)");
    report->ReportTitle = report->Titulo;
    SetImpressoraRelatorio(*report, QString());
    return report;
}

void TqrAuditoria::ImprimirAuditoria(const QVariant& dataInicial, const QVariant& dataFinal, const QString& codProduto,
                                     const QString& codEmpresa, bool desdeOInicio, bool visualizar)
{
    {
        // The inner block makes sure the report is destroyed before the pending events below are
        // handled.
        std::unique_ptr<TqrAuditoria> report = Criar(dataInicial, dataFinal, codProduto, codEmpresa, desdeOInicio);
        if (visualizar)
            report->Preview();
        else
            report->Print();
    }
    // Lets the application catch up, for instance with repainting, once the report is gone.
    QCoreApplication::processEvents();
}

// Null dates with desdeOInicio set make the period run from the first movement to the end of
// today.
void TqrAuditoria::VisualizarAuditoria(const QString& codProduto, const QString& codEmpresa)
{
    ImprimirAuditoria(QVariant(), QVariant(), codProduto, codEmpresa, true, true);
}

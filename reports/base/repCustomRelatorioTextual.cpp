/*
 * Turns lines of text with inline tags into printed bands. The constructor builds the bands and
 * hooks; before each layout qrGenericoBeforePrint refills Linhas through BuildLines. The
 * sub-detail then asks Linhas for its row count, and its BeforePrint hook formats each line with
 * FormatarLinha and hands the raw text to qrxString, whose OnPrint hook strips the tags. The same
 * band and label serve every line, so the hook must set again whatever a previous line may have
 * changed.
 */
#include "reports/base/repCustomRelatorioTextual.h"

#include <QRegularExpression>

#include "platform/rtl/SysUtils.h"

namespace {

// Stands for "<" in a record's text until the line prints: no tag can be made of it.
constexpr char16_t kMenorQue = 0xE03C;

// Capture 1 is the colour value. The pattern also accepts hexadecimal digits without "$", so a tag
// such as "<c=FF>" is still removed from the text even when its value does not parse.
const QRegularExpression& PadraoCor()
{
    static const QRegularExpression padrao(QStringLiteral("<c=(\\$?[a-fA-F0-9]+)>"));
    return padrao;
}

QString SemTags(QString texto)
{
    texto.remove(QStringLiteral("<h1>"));
    texto.remove(QStringLiteral("<h>"));
    texto.remove(QStringLiteral("<b>"));
    texto.remove(PadraoCor());
    return texto.replace(QChar(kMenorQue), QLatin1Char('<'));
}

// Pixels for a font size in points; -1 for a size outside the table makes the band hook leave the
// height alone.
int AlturaDoTitulo(int tamanhoFonte)
{
    switch (tamanhoFonte) {
    case 7: return 13;
    case 8: case 9: return 14;
    case 10: case 11: return 16;
    case 12: return 18;
    default: return -1;
    }
}

int AlturaDoTexto(int tamanhoFonteTitulo)
{
    switch (tamanhoFonteTitulo) {
    case 8: case 9: return 16;
    case 10: case 11: return 18;
    case 12: return 20;
    default: return -1;
    }
}

}  // namespace

TqrCustomRelatorioTextual::TqrCustomRelatorioTextual()
{
    qryDados.SetSQL(QStringLiteral("select acodempresa from tabparam"));
    const double largura = ContentWidth();

    // As a child of the title band it prints right after the title, and stays disabled until
    // SetPeriodo is called.
    qrbPeriodo = &TitleBand().ChildBand();
    qrbPeriodo->Name = QStringLiteral("qrbPeriodo");
    qrbPeriodo->Height = PxToMm(16);
    qrbPeriodo->Enabled = false;
    TReportLabel& periodo = qrbPeriodo->AddLabel(QStringLiteral("qrlPeriodoTextual"), QString(),
                                                 QRectF(0, 0, largura, PxToMm(15)));
    periodo.Alignment = Qt::AlignHCenter;

    // The detail takes no room of its own; it only drives the sub-detail, once per row.
    Detail().Height = 0;
    qrsStringsBand = &AddSubDetail(QStringLiteral("qrsStringsBand"), PxToMm(16), Detail());
    // Read when the report runs, so it counts the lines BuildLines has added, not the empty list
    // of construction time.
    qrsStringsBand->Count = [this] { return static_cast<int>(Linhas.size()); };
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    fixa.setFixedPitch(true);
    fixa.setPointSizeF(tamanhoFonte_);
    qrxString = &qrsStringsBand->AddLabel(QStringLiteral("qrxString"), QString(), QRectF(0, 0, largura, PxToMm(16)));
    qrxString->Font = fixa;
    qrxString->WordWrap = true;
    qrxString->AutoStretch = true;
    qrsStringsBand->BeforePrint = [this](TReportBand& band, bool&) {
        Contador = static_cast<TReportDataBand&>(band).RowIndex;
        const QString linha = Contador >= 0 && Contador < Linhas.size() ? Linhas[Contador] : QString();
        const TFormatoLinha formato = FormatarLinha(linha, tamanhoFonte_, tamanhoFonteTitulo_);
        qrxString->Color = formato.Cor;
        // White is set explicitly because the band still has the colour of the line before;
        // without it one "<h>" line would leave grey behind it.
        band.Back = formato.Destaque ? QColor(Qt::lightGray) : QColor(Qt::white);
        qrxString->Back = band.Back;
        qrxString->Font.setBold(formato.Negrito);
        qrxString->Font.setPointSizeF(formato.TamanhoFonte);
        if (formato.Altura > 0) {
            band.Height = PxToMm(formato.Altura);
            qrxString->Rect.setHeight(band.Height);
        }
        qrxString->Caption = linha;
    };
    qrxString->OnPrint = [](TReportText&, QString& value) { value = SemTags(value); };

    qrbSumario = &AddBand(TBandType::Summary, QStringLiteral("qrbSumario"), PxToMm(20));
    TReportLabel& fim = qrbSumario->AddLabel(QStringLiteral("qrlFim"), QStringLiteral("******* FIM *******"),
                                             QRectF(0, PxToMm(3), largura, PxToMm(15)));
    fim.Alignment = Qt::AlignHCenter;
}

TqrCustomRelatorioTextual::~TqrCustomRelatorioTextual() = default;

// Tags are found anywhere in the line and act on all of it. "<h1>" does not contain "<h>", so a
// heading gets no grey background unless it carries both. With a text size of 8, "<b><c=255>Total"
// gives bold, 8 points, red and the text "Total".
TqrCustomRelatorioTextual::TFormatoLinha TqrCustomRelatorioTextual::FormatarLinha(const QString& linha, int tamanhoFonte,
                                                                                  int tamanhoFonteTitulo)
{
    TFormatoLinha formato;
    formato.Destaque = linha.contains(QStringLiteral("<h>"));
    formato.Negrito = linha.contains(QStringLiteral("<b>"));
    formato.Titulo = linha.contains(QStringLiteral("<h1>"));
    if (formato.Titulo) {
        formato.TamanhoFonte = tamanhoFonteTitulo;
        formato.Altura = AlturaDoTitulo(tamanhoFonte);
    } else {
        formato.TamanhoFonte = tamanhoFonte;
        formato.Altura = AlturaDoTexto(tamanhoFonteTitulo);
    }
    // Only the first colour tag counts, though SemTags removes them all. The low byte is red:
    // "$FF8000" gives red 0, green 128, blue 255.
    const QRegularExpressionMatch cor = PadraoCor().match(linha);
    if (cor.hasMatch()) {
        int valor = 0;
        // "$" and hexadecimal digits, or decimal digits; anything else stays black.
        if (TryStrToInt(cor.captured(1), valor))
            formato.Cor = QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
    }
    formato.Texto = SemTags(linha);
    return formato;
}

// Apply it to the record's text alone, before joining it to the line's own tags, since every "<"
// is replaced and a tag passed through here would print as plain text.
QString TqrCustomRelatorioTextual::Literal(const QString& texto)
{
    QString result = texto;
    return result.replace(QLatin1Char('<'), QChar(kMenorQue));
}

void TqrCustomRelatorioTextual::SetPeriodo(const QDate& inicio, const QDate& fim)
{
    qrbPeriodo->Enabled = true;
    // The label is looked up by name and dereferenced at once, so the name must stay the one given
    // in the constructor.
    qrbPeriodo->ControlAs<TReportLabel>(QStringLiteral("qrlPeriodoTextual")).Caption =
        QStringLiteral("Periodo de %1 a %2").arg(DateToStr(inicio), DateToStr(fim));
}

void TqrCustomRelatorioTextual::qrGenericoBeforePrint(bool& printReport)
{
    TqrGenHeader::qrGenericoBeforePrint(printReport);
    Contador = 0;
    // A report can be laid out more than once; without clearing, each run would add its lines
    // after those of the last.
    Linhas.clear();
    BuildLines();
}

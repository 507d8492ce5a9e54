/*
 * Draws a check box with its caption as a report control. Two 64-pixel pictures are painted once
 * and shared. Emit picks the picture of the current state and adds a text item and an image item
 * to the page, or a single text item with "[X] " or "[ ] " when that picture is null. The pictures
 * start out null, so the owner must assign them to get a drawn box.
 */
#include "orders/forms/qrCheckBox.h"

#include <QPainter>
#include <QPen>

#include "reports/engine/ReportPage.h"

namespace {

constexpr double kLarguraFiguraCaixa = 4.0;  // mm
constexpr double kInicioTextoCaixa = 5.0;    // mm
constexpr int kLadoFigura = 64;              // pixels; printed at 4 mm

QImage DesenharCaixa(bool marcada)
{
    QImage figura(kLadoFigura, kLadoFigura, QImage::Format_RGB32);
    figura.fill(Qt::white);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(Qt::black, 5));
    // The pen is 5 pixels wide and centred on the line, so the 2.5 inset keeps the whole stroke
    // inside: 2.5 - 2.5 = 0 on one side and 2.5 + 59 + 2.5 = 64 on the other.
    pintor.drawRect(QRectF(2.5, 2.5, kLadoFigura - 5, kLadoFigura - 5));
    if (marcada) {
        pintor.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
        pintor.drawLine(QPointF(14, 14), QPointF(kLadoFigura - 14, kLadoFigura - 14));
        pintor.drawLine(QPointF(kLadoFigura - 14, 14), QPointF(14, kLadoFigura - 14));
    }
    return figura;
}

}  // namespace

TQRCheckBox::TQRCheckBox(const QString& name, const QRectF& rect, const QFont& font)
    : TReportControl(name, rect), Font(font)
{
}

const QImage& TQRCheckBox::FiguraMarcada()
{
    // Painted on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QImage figura = DesenharCaixa(true);
    return figura;
}

const QImage& TQRCheckBox::FiguraDesmarcada()
{
    static const QImage figura = DesenharCaixa(false);
    return figura;
}

double TQRCheckBox::Prepare(const TReportContext&)
{
    // The height is fixed: a long caption does not make the control grow, even with WordWrap.
    return Rect.height();
}

void TQRCheckBox::Emit(TReportPage& page, double left, double top) const
{
    if (!Enabled)
        return;
    const double l = left + Rect.left();
    const double h = Rect.height();
    const QImage& figura = Checked ? BMPChecked : BMPUnchecked;
    TReportItem texto;
    texto.Type = TReportItem::Kind::Text;
    texto.Name = Name;
    texto.Font = Font;
    texto.LineHeight = h;
    if (figura.isNull()) {
        texto.Rect = QRectF(l + kInicioTextoCaixa, top, Rect.width() - kInicioTextoCaixa, h);
        texto.Lines = {(Checked ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + Caption};
        texto.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        page.Items.push_back(std::move(texto));
        return;
    }
    texto.Rect = QRectF(l + kInicioTextoCaixa, top, Rect.width() - kInicioTextoCaixa, h);
    texto.Lines = {Caption};
    texto.Alignment = Qt::AlignLeft | (WordWrap ? Qt::AlignTop : Qt::AlignVCenter);
    page.Items.push_back(std::move(texto));
    TReportItem imagem;
    imagem.Type = TReportItem::Kind::Image;
    imagem.Name = Name + QStringLiteral("_figura");
    // Centred on the height of the control: with h = 6 the picture starts 6 / 2 - 4 / 2 = 1 mm
    // below top. The caption begins at 5 mm, which leaves a 1 mm gap after the 4 mm picture.
    imagem.Rect = QRectF(l, top + h / 2 - kLarguraFiguraCaixa / 2, kLarguraFiguraCaixa, kLarguraFiguraCaixa);
    imagem.Image = figura;
    page.Items.push_back(std::move(imagem));
}

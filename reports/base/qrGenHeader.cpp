/*
 * Builds a report's common title band and page footer and refits them before each printing. The
 * constructor lays everything out in pixels for the paper it finds and records the width used and
 * the company controls' positions. DoBeforePrint then adapts the bands to the present paper and
 * calls qrGenericoBeforePrint, which binds the controls to the shared company data set, allows for
 * a missing logo and runs the report's query. Title, version and company texts are settled later
 * still, in OnPrint handlers.
 */
#include "reports/base/qrGenHeader.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>

#include "core/config/Config.h"
#include "core/text/FileUtils.h"
#include "platform/data/MaskText.h"
#include "platform/rtl/Exception.h"
#include "reports/base/UtilitariosImpressao.h"
#include "shell/controls/kwDialogs.h"
#include "shell/empresas/dmEmpresas.h"

namespace {

// The font comes by value, so the report's own Font, passed in by the callers, stays unchanged.
QFont Sized(QFont font, double points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QRectF Px(double left, double top, double width, double height)
{
    return QRectF(PxToMm(left), PxToMm(top), PxToMm(width), PxToMm(height));
}

}  // namespace

TqrGenHeader::TqrGenHeader()
{
    // Set before ContentWidth is read, because the printable width depends on the side margins.
    Margins = QMarginsF(5, 10, 10, 10);
    PrintIfEmpty = false;
    DataSet = &qryDados;

    laidWidth_ = ContentWidth();
    // A printable width of 195 mm gives about 737 pixels. Positions are worked out in pixels and
    // turned back into millimetres by Px.
    const double width = laidWidth_ * 96.0 / 25.4;  // in the layout's pixels
    titleBand_ = &AddBand(TBandType::Title, QStringLiteral("qrbTitulo"), PxToMm(98));
    TReportBand& title = *titleBand_;
    // The company controls are made without a data set; BindCompany gives them one before each
    // printing.
    QRDBImage1 = &title.Add<TReportDBImage>(QStringLiteral("QRDBImage1"), Px(0, 0, 80, 70), nullptr,
                                            QStringLiteral("GLOGOTIPO"));
    QRDBImage1->Stretch = true;
    // The text starts at 88, 8 pixels after the 80-pixel logo, and leaves 230 free on the right
    // for the date and time. With a width of 737 that makes 419 pixels.
    const double textWidth = width - 88 - 230;
    QRDBText5 = &title.AddDBText(QStringLiteral("QRDBText5"), nullptr, QStringLiteral("ANOMEFANTASIA"),
                                 Px(88, 0, textWidth, 18));
    QRDBText5->Font = Sized(Font, 10, true);
    QRDBText4 = &title.AddDBText(QStringLiteral("QRDBText4"), nullptr, QStringLiteral("AENDERECO"),
                                 Px(88, 19, textWidth, 15));
    QRDBText4->Font = Sized(Font, 8);
    QRLabel6 = &title.AddLabel(QStringLiteral("QRLabel6"), QStringLiteral("Fone:"), Px(88, 34, 32, 15));
    QRLabel6->Font = Sized(Font, 8);
    QRDBText6 = &title.AddDBText(QStringLiteral("QRDBText6"), nullptr, QStringLiteral("AFONE"),
                                 Px(122, 34, 200, 15));
    QRDBText6->Font = Sized(Font, 8);
    qrdbEmail = &title.AddDBText(QStringLiteral("qrdbEmail"), nullptr, QStringLiteral("AEMAIL"),
                                 Px(88, 49, textWidth, 14));
    qrdbEmail->Font = Sized(Font, 7);
    // Tied to the right edge: the label runs from width - 200 to width - 136, and the value fills
    // the last 134 pixels. LayOnPaper has to move both when the width changes.
    QRLabel3 = &title.AddLabel(QStringLiteral("QRLabel3"), QStringLiteral("Data/Hora:"), Px(width - 200, 0, 64, 15));
    QRLabel3->Font = Sized(Font, 8);
    QRSysData1 = &title.AddSysData(QStringLiteral("QRSysData1"), TReportSysData::Kind::DateTime,
                                   Px(width - 134, 0, 134, 15));
    QRSysData1->Font = Sized(Font, 8);
    qrlTitulo = &title.AddLabel(QStringLiteral("qrlTitulo"), QStringLiteral("Título do relatório"),
                                Px(0, 66, width, 18));
    qrlTitulo->Font = Sized(Font, 10, true);
    qrlTitulo->Alignment = Qt::AlignHCenter;
    // Titulo is read while printing, so a descendant may set it at any time before that.
    qrlTitulo->OnPrint = [this](TReportText&, QString& value) {
        if (!Titulo.trimmed().isEmpty())
            value = Titulo;
    };
    qrlPeriodo = &title.AddLabel(QStringLiteral("qrlPeriodo"), QString(), Px(0, 82, width, 15));
    qrlPeriodo->Font = Sized(Font, 8);
    qrlPeriodo->Alignment = Qt::AlignHCenter;

    // LayCompanyBlock shifts these controls when there is no logo and needs the original places to
    // start from.
    for (TReportControl* control : {static_cast<TReportControl*>(QRDBImage1), static_cast<TReportControl*>(QRDBText5),
                                    static_cast<TReportControl*>(QRDBText4), static_cast<TReportControl*>(QRLabel6),
                                    static_cast<TReportControl*>(QRDBText6), static_cast<TReportControl*>(qrdbEmail)})
        designPositions_[control] = control->Rect.topLeft();

    // The legal name replaces the trade name, while the CNPJ is appended to whichever name is
    // there. The mask prints the digits 12345678000100 as 12.345.678/0001-00.
    QRDBText5->OnPrint = [](TReportText&, QString& value) {
        TEmpresas& empresa = Empresas();
        if (Config().GetImprimirRazSclNosRelatorios())
            value = empresa.GetRazaoSocial();
        if (Config().GetImprimirCNPJNosRelatorios())
            value += QStringLiteral(" - ") + TEditMask(QStringLiteral("99.999.999/9999-99;0; ")).Format(empresa.GetCGC());
    };
    QRDBText4->OnPrint = [](TReportText&, QString& value) {
        TEmpresas& empresa = Empresas();
        QStringList partes;
        // Blank parts are left out so that no stray commas appear. If all four are blank, the
        // value from the AENDERECO field stands.
        for (const QString& parte : {empresa.GetEnderecoCompleto(), empresa.GetBairro(), empresa.GetCidade(), empresa.GetUF()})
            if (!parte.trimmed().isEmpty())
                partes << parte.trimmed();
        const QString endereco = partes.join(QStringLiteral(", "));
        if (!endereco.trimmed().isEmpty())
            value = endereco;
    };

    footerBand_ = &AddBand(TBandType::PageFooter, QStringLiteral("qrbRodape"), PxToMm(45));
    TReportBand& footer = *footerBand_;
    footer.AddShape(QStringLiteral("QRShape1"), TReportShape::Kind::HorLine, Px(0, 0, width, 6));
    qrlVersaoSistema = &footer.AddLabel(QStringLiteral("qrlVersaoSistema"), QString(), Px(0, 8, 250, 15));
    qrlVersaoSistema->Font = Sized(Font, 7);
    // The handler must read the member at print time, as VersaoSistema is filled at the end of the
    // constructor, after this point.
    qrlVersaoSistema->OnPrint = [this](TReportText&, QString& value) {
        value = QStringLiteral("Vendaria ") + VersaoSistema;
    };
    QRLabel14 = &footer.AddLabel(QStringLiteral("QRLabel14"), QStringLiteral("Pagina:"), Px(width - 80, 8, 35, 15));
    QRLabel14->Font = Sized(Font, 7);
    QRSysData2 = &footer.AddSysData(QStringLiteral("QRSysData2"), TReportSysData::Kind::PageNumber,
                                    Px(width - 44, 8, 44, 15));
    QRSysData2->Font = Sized(Font, 7);
    QRLabel15 = &footer.AddLabel(QStringLiteral("QRLabel15"), QString(), Px(0, 24, width, 15));
    QRLabel15->Font = Sized(Font, 7);
    QRLabel15->Alignment = Qt::AlignHCenter;
    QRLabel15->OnPrint = [](TReportText&, QString& value) {
        value = QStringLiteral("Oficinex Sistemas © %1 - sistema de gestão para oficinas e autopeças")
                    .arg(QDate::currentDate().year());
    };

    // The station's reports printer; EPrinter leaves the report unmade.
    SetImpressoraRelatorio(*this, QString());
    VersaoSistema = GetFileVersionStr(QCoreApplication::applicationFilePath());
}

TqrGenHeader::~TqrGenHeader() = default;

// The hook is virtual, so a descendant's preparation runs after the paper layout and before the
// base class's own step.
void TqrGenHeader::DoBeforePrint(bool& print)
{
    LayOnPaper();
    qrGenericoBeforePrint(print);
    TReport::DoBeforePrint(print);
}

void TqrGenHeader::LayOnPaper()
{
    // The design is made for the paper of the constructor; a report may have changed the paper or
    // the orientation since: what sits at the right edge moves, what spans the page widens.
    const double delta = ContentWidth() - laidWidth_;
    // The tolerance keeps rounding noise in the width from counting as a change of paper.
    if (qAbs(delta) < 0.001)
        return;
    // Going from 195 mm to 282 mm gives a delta of 87: these four controls move 87 mm to the right
    // and keep their widths.
    for (TReportControl* direita : {static_cast<TReportControl*>(QRLabel3), static_cast<TReportControl*>(QRSysData1),
                                    static_cast<TReportControl*>(QRLabel14), static_cast<TReportControl*>(QRSysData2)})
        direita->Rect.translate(delta, 0);
    // These keep their left edge and take the delta as width, so centred texts stay centred on the
    // page. On much narrower paper the width stops at zero instead of turning negative.
    for (TReportControl* cheio : {static_cast<TReportControl*>(qrlTitulo), static_cast<TReportControl*>(qrlPeriodo),
                                  static_cast<TReportControl*>(QRLabel15), footerBand_->Control(QStringLiteral("QRShape1")),
                                  static_cast<TReportControl*>(QRDBText5), static_cast<TReportControl*>(QRDBText4),
                                  static_cast<TReportControl*>(qrdbEmail)})
        cheio->Rect.setWidth(std::max(0.0, cheio->Rect.width() + delta));
    // The next printing measures its delta from this width; without the update the same shift
    // would be applied again.
    laidWidth_ = ContentWidth();
}

// Works on the data set shared through Empresas(), so its open state and current record are
// visible to the rest of the program. Without reopen, an already open data set is left on its
// record.
void TqrGenHeader::BindCompany(bool reopen)
{
    TEmpresas& empresa = Empresas();
    if (reopen) {
        // Reopened so that changes of the company since start-up are printed.
        const QVariant codigo = empresa.GetCodigo();
        empresa.cdsCnae.Close();
        empresa.cdsDados.Close();
        empresa.cdsDados.Open();
        // Reopening loses the current record, so the company code saved above finds it again. With
        // no code there is nothing to look for, and the record stays where Open left it.
        if (!codigo.isNull() && codigo.isValid())
            empresa.cdsDados.Locate(QStringLiteral("ACODEMP"), codigo);
    } else if (!empresa.cdsDados.Active()) {
        empresa.cdsDados.Open();
    }
    TDataSet* dados = &empresa.cdsDados;
    QRDBImage1->DataSet = dados;
    QRDBText5->DataSet = dados;
    QRDBText4->DataSet = dados;
    QRDBText6->DataSet = dados;
    qrdbEmail->DataSet = dados;
}

// Needs cdsDados open on the right company, so BindCompany has to come first.
void TqrGenHeader::LayCompanyBlock()
{
    // Starting from the design places keeps the shift below from adding up over several printings,
    // and puts the texts back when a logo has appeared since. Widths set by LayOnPaper are kept.
    for (const auto& [control, position] : designPositions_)
        control->Rect.moveTopLeft(position);
    const TField& logo = Empresas().cdsDados.FieldByName(QStringLiteral("GLOGOTIPO"));
    // A field that is not null but holds no bytes also counts as no logo.
    const bool semLogo = logo.IsNull() || logo.AsBytes().isEmpty();
    QRDBImage1->Enabled = !semLogo;
    // Undoes an earlier printing without a logo, which may have switched the e-mail line off.
    qrdbEmail->Enabled = true;
    if (!semLogo)
        return;
    // Without a logo the text block starts where the logo would be.
    const double distancia = QRDBText5->Rect.left() - QRDBImage1->Rect.left();
    // All five move by the same 88 pixels, so they keep their distances: "Fone:" goes from 88 to 0
    // and the phone from 122 to 34. The distance is taken before the loop because QRDBText5 itself
    // moves in it.
    for (TReportControl* control : {static_cast<TReportControl*>(qrdbEmail), static_cast<TReportControl*>(QRLabel6),
                                    static_cast<TReportControl*>(QRDBText5), static_cast<TReportControl*>(QRDBText4),
                                    static_cast<TReportControl*>(QRDBText6)})
        control->Rect.translate(-distancia, 0);
    qrdbEmail->Enabled = Config().GetImprimirEmailNosRelatorios();
}

// The print flag is unnamed because this version leaves the decision to print untouched.
void TqrGenHeader::qrGenericoBeforePrint(bool&)
{
    BindCompany();
    LayCompanyBlock();
    // With blank SQL the data set is left alone, in whatever state the descendant put it.
    if (!qryDados.SQL().trimmed().isEmpty()) {
        try {
            // Closed first so that each printing runs the query again instead of reusing rows from
            // the last one.
            qryDados.Close();
            qryDados.Open();
        } catch (const Exception& error) {
            ShowWarning(error.Message());
        }
    }
}

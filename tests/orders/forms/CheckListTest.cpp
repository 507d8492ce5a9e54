/*
 * Checks the printed check list as a prepared report document: the wording of a tyre's state, the
 * blank sheet with the company's name in its declaration, and how a check box prints with or
 * without a picture. Apart from the tyre wording, which is a plain function call, a report is
 * prepared and its items are then looked up by name, so the asserts look at what was printed. The
 * blank sheet needs its steps in order: change the company row, reopen the company, then create
 * the sheet.
 */
#include <QImage>

#include "core/bundle/Bundle.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/qrCheckBox.h"
#include "orders/forms/qrCheckList.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "reports/engine/Report.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/main/FormRegistry.h"
#include "tests/orders/relatorios/RelatorioTexto.h"
#include "tests/shell/users/ShellFixture.h"

namespace {

class CheckListTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A fatal failure inside the base SetUp only ends that function, so it has to be looked
        // for here before going on.
        if (HasFatalFailure())
            return;
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
    }

    static IBundlePtr Menu()
    {
        IBundlePtr bundle = TBundle::Create();
        bundle->SetString(QStringLiteral("titulo"), QStringLiteral("CHECK LIST - Ficha de Vistoria"));
        bundle->SetBoolean(QStringLiteral("limpar_campos"), true);
        return bundle;
    }

    // An item printed more than once gives its texts joined by "|", so a duplicate fails an
    // equality check.
    static QString Texto(const TReportDocument& documento, const char* nome)
    {
        // Wrapped lines read as one text.
        return TextosImpressos(documento, QString::fromLatin1(nome)).join(u'|').replace(u'\n', u' ');
    }
};

TEST_F(CheckListTest, TyreStatesAsText)
{
    // The empty letter and an unknown one such as "X" share one fallback text.
    const struct {
        const char* letra;
        QString texto;
    } casos[] = {
        {"B", QStringLiteral("Bom")},
        {"M", QStringLiteral("Médio")},
        {"R", QStringLiteral("Ruim")},
        {"", QStringLiteral("(Não informado)")},
        {"X", QStringLiteral("(Não informado)")},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(TqrCheckList::EstadoPneu(QLatin1String(caso.letra)), caso.texto) << caso.letra;
}

TEST_F(CheckListTest, BlankSheetFromTheMainWindow)
{
    // Without a trade name the declaration falls back to "a Empresa". The update goes straight to
    // the table, so the company is opened again afterwards.
    Exec(QStringLiteral("update CADEMP set ANOMEFANTASIA = null where ACODEMP = 1; commit;"));
    ASSERT_TRUE(Empresas().OpenByKey(1));
    std::unique_ptr<TqrCheckList> folha = CriarCheckListEmBranco(Menu());
    // Filled on purpose: the empty text expected below then proves that ClearFields wiped it.
    folha->qrlNome->Caption = QStringLiteral("deve sumir");
    folha->ClearFields();
    const TReportDocument& documento = folha->Prepare();
    ASSERT_EQ(documento.PageCount(), 1);
    EXPECT_EQ(Texto(documento, "qrlTitulo"), QStringLiteral("CHECK LIST - Ficha de Vistoria"));
    EXPECT_EQ(Texto(documento, "qrlNome"), QString());
    for (const char* estado : {"qrlEstPneuDianteiro", "qrlEstPneuTraseiro", "qrlEstPneuEstepe"})
        EXPECT_EQ(Texto(documento, estado), QStringLiteral("(Não informado)")) << estado;
    EXPECT_EQ(Texto(documento, "chkExtintor"), QStringLiteral("Extintor"));
    // The picture is an item of its own, named after the box with "_figura" added.
    const TReportItem* figura = documento.Pages.front().Find(QStringLiteral("chkExtintor_figura"));
    ASSERT_NE(figura, nullptr);
    EXPECT_TRUE(figura->Image == TQRCheckBox::FiguraDesmarcada());
    // If the two pictures were equal, the comparison above would pass for a ticked box too.
    EXPECT_FALSE(TQRCheckBox::FiguraMarcada() == TQRCheckBox::FiguraDesmarcada());
    EXPECT_TRUE(Texto(documento, "lblDeclaracao")
                    .contains(QStringLiteral("Fica a Empresa isenta de qualquer responsabilidade sobre os mesmos.")))
        << Texto(documento, "lblDeclaracao").toStdString();

    Exec(QStringLiteral("update CADEMP set ANOMEFANTASIA = 'AUTO CENTER SOL' where ACODEMP = 1; commit;"));
    ASSERT_TRUE(Empresas().OpenByKey(1));
    auto outra = CriarCheckListEmBranco(Menu());
    EXPECT_TRUE(Texto(outra->Prepare(), "lblDeclaracao").contains(QStringLiteral("Fica a AUTO CENTER SOL isenta")));

    RegisterCheckList();
    TModalSeamScope seam;
    FormRegistry().RunCommand(QStringLiteral("TqrCheckList"), Menu());
    EXPECT_EQ(seam->Dialogs().size(), 1u);
}

TEST_F(CheckListTest, PrintedBoxWithAndWithoutItsPicture)
{
    TReport relatorio;
    TReportBand& banda = relatorio.Detail();
    // Ticked but given no picture, so the mark is printed as text: "[X] Macaco".
    auto& semFigura = banda.Add<TQRCheckBox>(QStringLiteral("semFigura"), QRectF(0, 0, 50, 5), relatorio.Font);
    semFigura.Caption = QStringLiteral("Macaco");
    semFigura.Checked = true;
    auto& comFigura = banda.Add<TQRCheckBox>(QStringLiteral("comFigura"), QRectF(0, 6, 50, 5), relatorio.Font);
    comFigura.Caption = QStringLiteral("Estepe");
    // Only the unticked picture is set, and the box is never ticked; the picture takes the place
    // of the bracketed mark, leaving "Estepe" as the text.
    comFigura.BMPUnchecked = QImage(8, 8, QImage::Format_RGB32);
    comFigura.BMPUnchecked.fill(Qt::white);
    auto& desligada = banda.Add<TQRCheckBox>(QStringLiteral("desligada"), QRectF(0, 12, 50, 5), relatorio.Font);
    desligada.Caption = QStringLiteral("Luzes");
    desligada.Enabled = false;
    const TReportDocument& documento = relatorio.Prepare();
    ASSERT_EQ(documento.PageCount(), 1);
    const TReportPage& pagina = documento.Pages.front();
    EXPECT_EQ(Texto(documento, "semFigura"), QStringLiteral("[X] Macaco"));
    EXPECT_EQ(pagina.Find(QStringLiteral("semFigura_figura")), nullptr);
    EXPECT_EQ(Texto(documento, "comFigura"), QStringLiteral("Estepe"));
    const TReportItem* figura = pagina.Find(QStringLiteral("comFigura_figura"));
    ASSERT_NE(figura, nullptr);
    EXPECT_EQ(figura->Type, TReportItem::Kind::Image);
    EXPECT_EQ(pagina.Find(QStringLiteral("desligada")), nullptr);
}

}  // namespace

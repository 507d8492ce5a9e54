/*
 * Tests the dialog that shows a postal code with a state and can switch off the warning for that
 * code. The first test answers the dialog by script and compares the result, the output argument
 * and the stored flag; the script has to be set before Execute, which shows the dialog. The second
 * test shows the dialog directly and measures its layout.
 */
#include "PlacesFixture.h"

#include <QCheckBox>
#include <QLabel>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/lugares/fmDlgValidacaoCEP.h"
#include "shell/controls/kwButton.h"

namespace {

using ValidacaoCEPTest = PlacesFixture;

TEST_F(ValidacaoCEPTest, FlagIsWrittenOnlyForATickedBoxConfirmed)
{
    // The output argument follows the box even on Cancel: in the third case it comes back true
    // while the result is false and the flag stays 'F'.
    const struct {
        bool marcar;
        bool ok;
        bool resultado;
        bool naoAvisar;
        const char* gravado;
    } cases[] = {
        {true, true, true, true, "T"},
        {false, true, true, false, "F"},
        {true, false, false, true, "F"},  // Cancel writes nothing
        {false, false, false, false, "F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marcar << c.ok);
        // The first case leaves a 'T' behind, which would spoil the later ones.
        OtherStationRun(*database_, QStringLiteral("update ceps set aviso_desativado = 'F'; commit;"));
        TModalSeamScope seam;
        seam->ReplyDialog([&](QDialog& shown) {
            auto& dialog = static_cast<TfrmDlgValidacaoCEP&>(shown);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Validação de CEP"));
            EXPECT_EQ(dialog.lblCEP->text(), QStringLiteral("13010000"));
            EXPECT_EQ(dialog.lblUF->text(), QStringLiteral("RJ"));
            EXPECT_FALSE(dialog.chkNaoAvisar->isChecked());
            dialog.chkNaoAvisar->setChecked(c.marcar);
            (c.ok ? dialog.btnOk : dialog.btnCancela)->Click();
        });
        // Starts as the opposite of what is expected, so the check below fails if Execute does not
        // assign it.
        bool naoAvisar = !c.naoAvisar;
        EXPECT_EQ(TfrmDlgValidacaoCEP::Execute(QStringLiteral("13010000"), QStringLiteral("RJ"), naoAvisar), c.resultado);
        EXPECT_EQ(naoAvisar, c.naoAvisar);
        EXPECT_EQ(Scalar(QStringLiteral("select aviso_desativado from ceps where acep = '13010000'")).toString(),
                  QString::fromLatin1(c.gravado));
        // Counts over the whole table to show that no other postal code was flagged.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ceps where aviso_desativado = 'T'")).toInt(),
                  c.gravado[0] == 'T' ? 1 : 0);
        EXPECT_EQ(TCEPS::IsAvisoDesativado(QStringLiteral("13010000")), c.gravado[0] == 'T');
    }
    EXPECT_FALSE(TCEPS::IsAvisoDesativado(QStringLiteral("00000000")));
}

TEST_F(ValidacaoCEPTest, EveryTextFitsAndNothingIsCovered)
{
    TfrmDlgValidacaoCEP dialog;
    dialog.SetCEP(QStringLiteral("13010000"), QStringLiteral("SP"));
    dialog.show();
    // The joined rectangle also covers the gap between the two buttons.
    const QRect buttons = dialog.btnOk->geometry().united(dialog.btnCancela->geometry());
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        // Geometry is relative to the parent, so nested widgets cannot be compared with the
        // dialog's own rectangle and are skipped.
        if (!widget->isVisible() || widget->parentWidget() != &dialog || widget == dialog.shpMain
            || widget == dialog.shpBehind)
            continue;
        EXPECT_TRUE(dialog.rect().contains(widget->geometry())) << widget->objectName().toStdString();
        if (!qobject_cast<TkwButton*>(widget))
            EXPECT_FALSE(widget->geometry().intersects(buttons)) << widget->objectName().toStdString();
        // QRect::bottom() is top + height - 1, so a widget may touch the shape's last pixel row
        // but not start above it.
        EXPECT_GE(widget->geometry().top(), dialog.shpMain->geometry().bottom()) << widget->objectName().toStdString();
        if (auto* check = qobject_cast<QCheckBox*>(widget))
            EXPECT_GE(check->width(), check->sizeHint().width());
    }
}

}  // namespace

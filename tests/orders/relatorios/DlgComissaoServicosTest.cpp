/*
 * Drives the service commission dialog against a database that holds three mechanics. SetUp adds
 * those rows on top of the shell fixture, and the tests then call the dialog's exit handler, press
 * its search key or button, or ask it for a report. Results are read from the two edit boxes, from
 * the report's title and period caption, and from the messages the modal seam recorded. The search
 * launchers are global state, so the test that swaps them puts them back.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "orders/relatorios/fmDlgComissaoServicos.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "reports/base/qrGenHeader.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

class DlgComissaoServicosTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The three rows differ in INATIVO: 'F', 'T' and null. The lookup test relies on null
        // counting as active.
        Exec(QStringLiteral(R"(
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (7, 'JOSE', 'ZECA', '1', 10, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (8, 'BENTO', 'B', '1', 10, 'T');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (9, 'TONHO', 'T', '1', 10, null);
            commit;
        )"));
    }
};

TEST_F(DlgComissaoServicosTest, CodeLooksUpActiveMechanics)
{
    // The dialog must be registered before the registry can create it by name.
    RegisterComissaoServicos();
    std::unique_ptr<QDialog> aberto = FormRegistry().CreateDialog(QStringLiteral("TfrmComissaoServicos"));
    auto& dialog = dynamic_cast<TfrmComissaoServicos&>(*aberto);
    // An inactive mechanic (8) gets the same answer as an unknown one (55): the message goes into
    // the name box and the code falls back to 0.
    const struct {
        const char* codigo;
        const char* nome;
        const char* fica;
    } casos[] = {
        {"7", "JOSE", "7"},
        {"9", "TONHO", "9"},
        {"8", "Técnico não cadastrado!", "0"},
        {"55", "Técnico não cadastrado!", "0"},
        {"0", "Técnico não cadastrado!", "0"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        dialog.edtVendedor->setText(QString::fromLatin1(caso.codigo));
        dialog.edtVendedorExit();
        EXPECT_EQ(dialog.edtNomeVendedor->text(), QString::fromUtf8(caso.nome));
        EXPECT_EQ(dialog.edtVendedor->text(), QString::fromLatin1(caso.fica));
    }
}

TEST_F(DlgComissaoServicosTest, ChoicesPickTheReport)
{
    TfrmComissaoServicos dialog;
    dialog.fmePeriodo1->SetDataIni(QDate(2024, 3, 1));
    dialog.fmePeriodo1->SetDataFin(QDate(2024, 3, 31));
    dialog.rbStatus[3]->setChecked(true);
    std::unique_ptr<TqrGenHeader> analitico = dialog.CriarRelatorio();
    ASSERT_TRUE(analitico);
    EXPECT_EQ(analitico->Titulo, QString::fromUtf8("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - TODAS"));
    dialog.rbSintetico->setChecked(true);
    dialog.rbStatus[2]->setChecked(true);
    std::unique_ptr<TqrGenHeader> sintetico = dialog.CriarRelatorio();
    ASSERT_TRUE(sintetico);
    EXPECT_EQ(sintetico->Titulo, QString::fromUtf8("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - FATURADAS / SINTETICO"));
    EXPECT_EQ(sintetico->qrlPeriodo->Caption, QString::fromUtf8("Período de: 01/03/2024 até 31/03/2024"));

    // The final date is still 31/03/2024, so a start of 01/04/2024 lies after it. CriarRelatorio
    // then returns an empty pointer and shows one message.
    TModalSeamScope seam;
    dialog.fmePeriodo1->SetDataIni(QDate(2024, 4, 1));
    EXPECT_FALSE(dialog.CriarRelatorio());
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages().at(0).Text, QString::fromUtf8("A data inicial não pode ser maior do que a final!"));
}

TEST_F(DlgComissaoServicosTest, MechanicSearchFillsOrClearsTheCode)
{
    const TDialogLaunchers salvos = DialogLaunchers();
    bool aceitar = true;
    // The lambda holds aceitar by reference, so changing the flag later turns the same launcher
    // into a cancelled search.
    DialogLaunchers().FindMecanico = [&aceitar](int& codigo, QString& nome) {
        if (aceitar) {
            codigo = 9;
            nome = QStringLiteral("TONHO");
        }
        return aceitar;
    };
    TfrmComissaoServicos dialog;
    QTest::keyClick(dialog.edtVendedor, Qt::Key_F3);
    EXPECT_EQ(dialog.edtVendedor->text(), QStringLiteral("9"));
    EXPECT_EQ(dialog.edtNomeVendedor->text(), QStringLiteral("TONHO"));
    aceitar = false;
    dialog.spdPesquisaTecnico->click();
    EXPECT_EQ(dialog.edtVendedor->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.edtNomeVendedor->text(), QString::fromUtf8("Técnico não cadastrado, ou Inativo!"));
    DialogLaunchers() = salvos;
}

}  // namespace

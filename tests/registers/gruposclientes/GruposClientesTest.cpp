/*
 * Checks the customer group dataset and its search dialog against a real database seeded with
 * three groups, two of company 1 and one of company 2. The tests change or open groups through
 * TGruposClientes, then read the table back with plain SQL, so what was stored is judged apart
 * from the dataset. The session works as company 1, which decides the rows that can be opened.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QDir>

#include "core/connection/kwIBQuery.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/gruposclientes/dmGruposClientes.h"
#include "registers/gruposclientes/fmDlgPesquisaGruposClientes.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"

namespace {

class GruposClientesTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The generator is set to 20, well above the seeded codes, so the next code it gives is 21
        // and cannot be mistaken for a seeded or typed one.
        Exec(QStringLiteral(R"(
            insert into GRUPOS_CLIENTES (CODIGO, DESCRICAO, ACODEMPRESA) values (1, 'FROTISTAS', '1');
            insert into GRUPOS_CLIENTES (CODIGO, DESCRICAO, ACODEMPRESA) values (2, 'TAXISTAS', '1');
            insert into GRUPOS_CLIENTES (CODIGO, DESCRICAO, ACODEMPRESA) values (3, 'OUTRA LOJA', '2');
            set generator GEN_GRUPOS_CLIENTES_ID to 20;
            commit;
        )"));
    }
};

TEST_F(GruposClientesTest, ATypedCodeIsReplacedByTheGenerator)
{
    TGruposClientes grupos;
    // A null key opens the dataset without rows, ready for an insert.
    grupos.OpenByKey(VarNull());
    EXPECT_TRUE(grupos.IsEmpty());
    grupos.Insert();
    EXPECT_EQ(grupos.FieldByName(QStringLiteral("acodempresa")).AsString(), QStringLiteral("1"));
    grupos.FieldByName(QStringLiteral("codigo")).SetAsInteger(2);  // already taken
    grupos.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("LOCADORAS"));
    grupos.Save();
    Connection().GetTransaction()->CommitRetaining();
    // The typed 2 is dropped for the generator's next value, 20 + 1, so TAXISTAS keeps its code.
    EXPECT_EQ(Scalar(QStringLiteral("select codigo from grupos_clientes where descricao = 'LOCADORAS'")).toInt(), 21);
    EXPECT_EQ(Scalar(QStringLiteral("select descricao from grupos_clientes where codigo = 2")).toString(),
              QStringLiteral("TAXISTAS"));
}

TEST_F(GruposClientesTest, AnApplyErrorIsShownAndNothingIsWritten)
{
    TModalSeamScope seam;
    TGruposClientes grupos;
    grupos.OpenByKey(VarNull());
    grupos.Insert();
    grupos.FieldByName(QStringLiteral("descricao")).SetAsString(QString(70, QLatin1Char('X')));  // too long
    // Save() does both: it shows the message and still throws, so a caller does not carry on as if
    // the group were stored.
    EXPECT_ANY_THROW(grupos.Save());
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Erro aplicando alterações"));
    EXPECT_EQ(seam->Messages()[0].Icon, QMessageBox::Critical);
    // Committing after the failure would make any partly written row permanent, so a count of 3
    // proves that only the seeded groups exist.
    Connection().GetTransaction()->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from grupos_clientes")).toInt(), 3);
}

TEST_F(GruposClientesTest, OnlyTheDescriptionLookUpCrossesCompanies)
{
    TGruposClientes grupos;
    EXPECT_TRUE(grupos.OpenByKey(1));
    // Group 3 belongs to company 2, so it cannot be opened, yet Exists() and GetDescricao() both
    // find it.
    EXPECT_FALSE(grupos.OpenByKey(3));
    EXPECT_TRUE(grupos.Exists(3));
    QString descricao = QStringLiteral("x");
    EXPECT_TRUE(TGruposClientes::GetDescricao(3, descricao));
    EXPECT_EQ(descricao, QStringLiteral("OUTRA LOJA"));
    EXPECT_FALSE(TGruposClientes::GetDescricao(9, descricao));
    // A failed lookup empties the output instead of leaving the description found before.
    EXPECT_EQ(descricao, QString());
    ASSERT_TRUE(grupos.OpenAll(QStringLiteral("descricao desc")));
    QStringList nomes;
    for (grupos.First(); !grupos.Eof(); grupos.Next())
        nomes << grupos.FieldByName(QStringLiteral("descricao")).AsString();
    // OUTRA LOJA is missing because OpenAll() too keeps to the session's company; the other two
    // follow the requested descending order.
    EXPECT_EQ(nomes, (QStringList{"TAXISTAS", "FROTISTAS"}));
}

TEST_F(GruposClientesTest, SearchReturnsTheChosenGroupOrNothing)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    TLocalConfig settings(QDir(folder.path()).filePath(QStringLiteral("vd_config.ini")));
    TModalSeamScope seam;
    // The reply runs inside Execute(), while settings is still in scope, so capturing it by
    // reference holds.
    seam->ReplyDialog([&settings](QDialog& shown) {
        auto& dialog = static_cast<TfrmDlgPesquisaGruposClientes&>(shown);
        dialog.Settings = &settings;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pesquisa de grupos de clientes"));
        dialog.SetCampo(1);
        dialog.FieldChanged();
        dialog.edtWhat->setText(QStringLiteral("TAX"));
        dialog.Search();
        dialog.btnOk->Click();
    });
    IBundlePtr result;
    ASSERT_TRUE(TfrmDlgPesquisaGruposClientes::Execute(result));
    EXPECT_EQ(result->GetInteger(QStringLiteral("codigo")), 2);
    EXPECT_EQ(result->GetString(QStringLiteral("descricao")), QStringLiteral("TAXISTAS"));
    seam->ReplyDialog(mrCancel);
    EXPECT_FALSE(TfrmDlgPesquisaGruposClientes::Execute(result));
    // The bundle still held TAXISTAS from the first search; cancelling leaves it empty but not
    // null, so an old choice cannot be taken for a new one.
    EXPECT_EQ(result->Count(), 0);
    // The working directory is moved back before folder goes out of scope and deletes itself.
    QDir::setCurrent(previous);
}

}  // namespace

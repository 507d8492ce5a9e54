/*
 * Tests the vehicle type form through its controls and its locate entry point, with the results
 * read back from the form and from the database. Leaving a box runs its look-up, while the checks
 * that can refuse a record come with the save. The rights tests change the user's rights before
 * the step that asks for them, and compare the refusals in the order in which they were shown.
 */
#include "registers/veiculostipos/fmCadVeiculos_Tipos.h"
#include "registers/veiculostipos/dmVeiculos_Tipos.h"
#include "shell/controls/CustomEdit.h"
#include "tests/registers/RegisterFormFixture.h"

namespace {

class CadVeiculosTiposTest : public RegisterFormFixture {
protected:
    // Type 1 has manufacturer 7 and type 2 has none, so both situations can be opened. With the
    // generator at 30, the first type saved gets id 31.
    QString Seed() const override
    {
        return QStringLiteral(R"(
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ACODEMPRESA) values (7, 'FABRICA DE CARROS', 'B', '1');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO, FABRICANTE_ID) values (1, 'GOL', 7);
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (2, 'UNO');
            set generator VEICULOS_TIPOS_IDGEN to 30;)");
    }
};

// Goes from insert to delete on a single form, so each step starts from the state that the step
// before left.
TEST_F(CadVeiculosTiposTest, InsertSaveNotFoundAndDelete)
{
    auto form = Show<TfrmCadVeiculos_Tipos>();
    EXPECT_TRUE(form->edtCodigo->hasFocus());
    Key(form.get(), Qt::Key_F9);
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("(Auto)"));
    EXPECT_FALSE(form->edtCodigo->isEnabled());
    EXPECT_TRUE(form->edtDescricao->hasFocus());
    QTest::keyClicks(form->edtDescricao, QStringLiteral("palio"));
    // Manufacturer 8 is not in the seed. Leaving the box just shows that in the name box; the
    // message appears when the save refuses the record.
    TypeAndLeave(form->dbeFabricante_ID, QStringLiteral("8"), form->edtDescricao);
    EXPECT_EQ(form->edtNomeFabricante->text(), QStringLiteral("FABRICANTE NÃO CADASTRADO"));
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Texts(), QStringList{QStringLiteral("Fabricante não cadastrado. Verifique e tente novamente")});
    form->dbeFabricante_ID->clear();
    TypeAndLeave(form->dbeFabricante_ID, QStringLiteral("7"), form->edtDescricao);
    EXPECT_EQ(form->edtNomeFabricante->text(), QStringLiteral("FABRICA DE CARROS"));
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    // The description was typed as "palio" and must be stored in upper case. Id 31 also shows that
    // the refused save took no number.
    EXPECT_EQ(Scalar(QStringLiteral("select adescricao from veiculos_tipos where id = 31")).toString(), QStringLiteral("PALIO"));
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("31"));
    EXPECT_TRUE(form->edtCodigo->hasFocus());

    form->edtCodigo->clear();
    TypeAndLeave(form->edtCodigo, QStringLiteral("99"), form->edtDescricao);
    EXPECT_EQ(Texts().last(), QStringLiteral("Veículo não cadastrado"));
    EXPECT_TRUE(form->edtCodigo->hasFocus());

    form->edtCodigo->clear();
    TypeAndLeave(form->edtCodigo, QStringLiteral("2"), form->edtDescricao);
    // The same delete is tried twice: No must leave the row in place, and Yes must remove it and
    // return the form to an empty, enabled code box.
    seam_->ReplyMessage(QMessageBox::No);
    form->actDataSetDelete->trigger();
    EXPECT_EQ(Texts().last(), QStringLiteral("Confirma  exclusão do veículo?"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from veiculos_tipos where id = 2")).toInt(), 1);
    seam_->ReplyMessage(QMessageBox::Yes);
    form->actDataSetDelete->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from veiculos_tipos where id = 2")).toInt(), 0);
    EXPECT_EQ(form->edtCodigo->GetAsInteger(), 0);
    EXPECT_TRUE(form->edtCodigo->isEnabled());
}

TEST_F(CadVeiculosTiposTest, LocateRecordByFormCode)
{
    auto form = Show<TfrmCadVeiculos_Tipos>();
    // The request goes in with 7 in the result field, a value that the locate does not write in
    // these cases. Action 1 replaces it with 1 or 0, while action 2 leaves the 7 untouched, which
    // shows that the form ignored the request.
    const struct {
        qint32 action, id, found;
    } cases[] = {{1, 1, 1}, {1, -1, 0}, {1, 99, 0}, {2, 1, 7}};
    for (const auto& c : cases) {
        TFormLocateRequest request{c.action, c.id, 0, 7};
        form->LocateRecord(&request);
        EXPECT_EQ(request.Found, c.found) << c.action << " " << c.id;
    }
    // A null request must be tolerated; returning without a crash is the whole check.
    form->LocateRecord(nullptr);
    TFormLocateRequest request{1, 1, 0, 0};
    form->LocateRecord(&request);
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("1"));
    EXPECT_EQ(form->edtNomeFabricante->text(), QStringLiteral("FABRICA DE CARROS"));
}

TEST_F(CadVeiculosTiposTest, RightsAskedWhenOpeningSavingAndDeleting)
{
    // Access and insert rights let the form open and show type 2, but changing a stored row needs
    // the save right and removing it the delete right.
    SetRights(TPermissao::MaskAcessar() | TPermissao::MaskIncluir());
    auto form = Show<TfrmCadVeiculos_Tipos>();
    TypeAndLeave(form->edtCodigo, QStringLiteral("2"), form->edtDescricao);
    form->Tipos().Edit();
    form->Tipos().FieldByName(QStringLiteral("ADESCRICAO")).SetAsString(QStringLiteral("UNO MILLE"));
    form->actDataSetPost->trigger();
    // The refused save leaves the edit open, so it is cancelled before the delete is tried on the
    // unchanged record.
    form->CancelRecord();
    form->actDataSetDelete->trigger();
    EXPECT_EQ(Texts(), (QStringList{RegisterRightRefusal(TRegisterRight::Gravar),
                                    RegisterRightRefusal(TRegisterRight::Excluir)}));
    EXPECT_EQ(Scalar(QStringLiteral("select adescricao from veiculos_tipos where id = 2")).toString(), QStringLiteral("UNO"));
    SetRights(0);
    RegisterFormVeiculosTipos();
    // The form class is registered, so the null result comes from the missing rights and not from
    // an unknown name.
    EXPECT_EQ(FormRegistry().CreateForm(QStringLiteral("TfrmCadVeiculos_Tipos")), nullptr);
    EXPECT_EQ(Texts().last(), QStringLiteral("Acesso Negado!"));
    // The registry is reached through a function and is not part of the fixture, so it is emptied
    // here to keep the registration out of later tests.
    FormRegistry().Clear();
}

}  // namespace

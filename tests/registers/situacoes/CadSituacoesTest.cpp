#include <QLabel>
#include <QToolButton>

#include "registers/situacoes/fmCadSituacoes.h"
#include "registers/situacoes/dmSituacoes.h"
#include "shell/controls/CustomEdit.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/registers/RegisterFormFixture.h"

namespace {

class CadSituacoesTest : public RegisterFormFixture {
protected:
    QString Seed() const override
    {
        // The generator stands at 10, so the first automatic code is 11 and cannot meet the seeded
        // 07.
        return QStringLiteral(R"(
            insert into SITUACOES (ID, DESCRICAO) values ('07', 'AGUARDANDO PECAS');
            set generator SITUACOES_IDGEN to 10;)");
    }
};

TEST_F(CadSituacoesTest, CodesWithTwoDigitsInsertAndDelete)
{
    auto form = Show<TfrmCadSituacoes>();
    EXPECT_EQ(form->pnlTituloDaJanela->text(), QStringLiteral("Cadastro de Situações"));
    // Leaving the field pads 7 to 07, and the padded code is what finds the seeded row.
    TypeAndLeave(form->edtCodigo, QStringLiteral("7"), form->edtDescricao);
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("07"));
    EXPECT_EQ(form->edtDescricao->text(), QStringLiteral("AGUARDANDO PECAS"));
    form->edtCodigo->clear();
    TypeAndLeave(form->edtCodigo, QStringLiteral("8"), form->edtDescricao);
    // One message in the whole list also shows that the earlier hit on 07 warned of nothing.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Registro não encontrado")});

    Key(form.get(), Qt::Key_F9);
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("(Auto)"));
    QTest::keyClicks(form->edtDescricao, QStringLiteral("em teste"));
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    // The lower-case typing is stored in capitals, under generator value 10 + 1 = 11.
    EXPECT_EQ(Scalar(QStringLiteral("select descricao from situacoes where id = '11'")).toString(), QStringLiteral("EM TESTE"));
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("11"));

    // The answer has to be queued before the delete is triggered, since the question comes up
    // inside that call.
    seam_->ReplyMessage(QMessageBox::Yes);
    form->actDataSetDelete->trigger();
    EXPECT_EQ(Texts().last(), QStringLiteral("Confirma  exclusão do Registro?"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from situacoes where id = '11'")).toInt(), 0);
}

// A code of 0 asks for nothing: leaving it warns of nothing and "..." opens the search, whose
// choice is shown.
TEST_F(CadSituacoesTest, ZeroCodeAndTheSearchButton)
{
    int searches = 0;
    // The launcher table outlives the test and the lambda below holds a reference to the local
    // counter, so the former entry is kept and put back at the end.
    auto previous = DialogLaunchers().FindSituacao;
    DialogLaunchers().FindSituacao = [&](QString& codigo, QString& descricao) {
        ++searches;
        codigo = QStringLiteral("07");
        descricao = QStringLiteral("AGUARDANDO PECAS");
        return true;
    };
    auto form = Show<TfrmCadSituacoes>();
    TypeAndLeave(form->edtCodigo, QStringLiteral("0"), form->edtDescricao);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(u'|').toStdString();
    form->edtCodigo->setFocus();
    QTest::mouseClick(form->spdPesquisa, Qt::LeftButton);
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(u'|').toStdString();
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("07"));
    EXPECT_EQ(form->edtDescricao->text(), QStringLiteral("AGUARDANDO PECAS"));
    DialogLaunchers().FindSituacao = previous;
}

TEST_F(CadSituacoesTest, FailedSaveRollsTheSharedTransactionBack)
{
    auto form = Show<TfrmCadSituacoes>();
    // A write of another module waits in the shared transaction: a failed save must not leave it
    // there for the next commit.
    TSituacoes outra;
    outra.OpenByKey(QStringLiteral("07"));
    outra.Edit();
    outra.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("MEIO GRAVADO"));
    outra.Save();
    // With the generator at 99 the next value is 100, which does not fit two digits, so the form's
    // save must fail.
    OtherStationRun(*database_, QStringLiteral("set generator SITUACOES_IDGEN to 99;\ncommit;"));
    Key(form.get(), Qt::Key_F9);
    QTest::keyClicks(form->edtDescricao, QStringLiteral("sem codigo"));
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Texts().size(), 1);
    // This commit would make MEIO GRAVADO permanent if the failed save had left it pending;
    // reading the seeded text proves the rollback.
    Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select descricao from situacoes where id = '07'")).toString(),
              QStringLiteral("AGUARDANDO PECAS"));
    EXPECT_EQ(form->BizObj().GetDataSet().State(), TDataSetState::dsInsert);  // kept as typed
}

}  // namespace

/*
 * Works the mechanics form through keys and focus changes, as a user would. The tests cover the
 * order of the state list, the CPF check on saving, a search and a deletion, and the address
 * filled in from a postal code. Messages shown by the form are collected by seam_ and compared by
 * text, and saved rows are read back from the database.
 */
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "core/settings/LocalConfig.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/mecanicos/dmMecanicos.h"
#include "registers/mecanicos/fmCadMecanicos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "tests/registers/RegisterFormFixture.h"

namespace {

class CadMecanicosTest : public RegisterFormFixture {
protected:
    QString Seed() const override
    {
        // The generator stands at 40, so the first saved mechanic gets 41. The states are inserted
        // out of order on purpose, and the postal code has no street type, so its street reads
        // just "SANTOS DUMONT".
        return QStringLiteral(R"(
            set generator MECANICOS_IDGEN to 40;
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('CE', '23', 'Ceará');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('AM', '13', 'Amazonas');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('AP', '16', 'Amapá');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('SP', '35', 'São Paulo');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('BA', '29', 'Bahia');
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (1, '2304400', 'FORTALEZA', 23);
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (1, 'ALDEOTA', '2304400');
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID)
              values ('60150160', 'SANTOS DUMONT', 'CE', 1, 1, null);)");
    }
};

TEST_F(CadMecanicosTest, TheStatesAreListedByName)
{
    auto form = Show<TfrmCadMecanicos>();
    // Amapá comes before Amazonas, so AP precedes AM; sorting by the letters of the state would
    // swap them.
    EXPECT_EQ(form->lkEditUF->Values(), (QStringList{"AP", "AM", "BA", "CE", "SP"}));
    EXPECT_EQ(form->lkEditUF->Items().value(0), QStringLiteral("AP - Amapá"));
}

TEST_F(CadMecanicosTest, CpfCheckedBeforeSaving)
{
    // The last two digits of a CPF are check digits. For 111444777 the weighted sums are 162 and
    // 204, with remainders 8 and 6 modulo 11, which give 3 and 5, so 35 is right. For 123456789
    // they come to 09, so 00 is refused. An empty CPF may be saved.
    const struct {
        const char* cpf;
        bool gravado;
    } cases[] = {{"12345678900", false}, {"11144477735", true}, {"", true}};
    // Follows the key generator and advances on a save: the refused first case uses up no key, the
    // second gets 41 and the third 42.
    int codigo = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cpf);
        auto form = Show<TfrmCadMecanicos>();
        // Messages pile up over the cases, so each case compares with the count at its own start.
        const size_t antes = seam_->Messages().size();
        Key(form.get(), Qt::Key_F9);
        ASSERT_EQ(form->edtCodigo->text(), QStringLiteral("(Auto)"));
        QTest::keyClicks(form->edtNome, QStringLiteral("pedro"));
        form->edtApelido->setFocus();
        QTest::keyClicks(form->edtApelido, QStringLiteral("pedrinho"));
        form->edtCPF->setFocus();
        QTest::keyClicks(form->edtCPF, QString::fromLatin1(c.cpf));
        Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        if (c.gravado) {
            ++codigo;
            // The saved CPF is shown whole with its mask, and leaving it again warns of nothing.
            if (*c.cpf)
                EXPECT_EQ(form->edtCPF->text(), QStringLiteral("111.444.777-35"));
            // Entering and leaving the field runs its check again, now on the masked text, which
            // must not be taken for a wrong number.
            form->edtCPF->setFocus();
            form->edtNome->setFocus();
            EXPECT_EQ(seam_->Messages().size(), antes) << Texts().join(QStringLiteral(" | ")).toStdString();
            // The CPF is stored as bare digits, without the mask. The coalesce lets the empty case
            // match whether the column holds null or an empty text.
            EXPECT_EQ(Scalar(QStringLiteral("select coalesce(acpf, '') from mecanicos where acodmecanico = %1").arg(codigo))
                          .toString(),
                      QString::fromLatin1(c.cpf));
            continue;
        }
        // An assertion that stops the test, because taking the last text needs at least one
        // message.
        ASSERT_GT(seam_->Messages().size(), antes);
        EXPECT_EQ(Texts().last(), QStringLiteral("CPF inválido"));
        EXPECT_TRUE(form->edtCPF->hasFocus());
        // The refused save keeps the new record open for correction, with the focus back on the
        // CPF.
        EXPECT_EQ(form->BizObj().GetDataSet().State(), TDataSetState::dsInsert);
        form->CancelRecord();
    }
    auto form = Show<TfrmCadMecanicos>();
    // Emptied first, or the typed digits would be added to what the field already holds.
    form->edtCodigo->clear();
    TypeAndLeave(form->edtCodigo, QStringLiteral("999"), form->edtNome);
    EXPECT_EQ(Texts().last(), QStringLiteral("Mecanico auxiliar não cadastrado"));
    form->edtCodigo->clear();
    TypeAndLeave(form->edtCodigo, QString::number(codigo), form->edtNome);
    // The answer is queued before the deletion is triggered, since the question is asked while the
    // action runs.
    seam_->ReplyMessage(QMessageBox::Yes);
    form->actDataSetDelete->trigger();
    EXPECT_EQ(Texts().last(), QStringLiteral("Confirma  exclusão do mecânico/auxiliar?"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from mecanicos where acodmecanico = %1").arg(codigo)).toInt(), 0);
}

// A postal code typed and left fills the street, district, city and state from the postal codes on
// file; one found neither there nor by the automatic look-up (off at this station) empties them.
TEST_F(CadMecanicosTest, ThePostalCodeFillsTheAddress)
{
    static QTemporaryDir estacao;
    ConfigFileName = QDir(estacao.path()).filePath(QStringLiteral("vd_config.ini"));
    GetLocalConfig().WriteBool(QStringLiteral("Miscelaneas.consultar_cep_auto"), false);
    SetGlobalCEPS(std::make_unique<TCEPS>());
    // Resets the global module and the settings path even when a failed assertion leaves the test
    // early. The form is declared later and therefore destroyed first, while the module still
    // exists.
    const auto fim = qScopeGuard([] {
        SetGlobalCEPS(nullptr);
        ConfigFileName.clear();
    });
    auto form = Show<TfrmCadMecanicos>();
    Key(form.get(), Qt::Key_F9);
    QTest::keyClicks(form->edtNome, QStringLiteral("pedro"));
    const struct {
        const char* cep;
        QStringList endereco;  // street, district, city, state
    } casos[] = {{"60150160", {"SANTOS DUMONT", "ALDEOTA", "FORTALEZA", "CE"}}, {"60999999", {"", "", "", ""}}};
    // Both codes are typed into the same record, so the second case shows that the first address
    // is cleared and not merely that nothing was filled in.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cep);
        form->edtCEP->setFocus();
        // Selects the old code so that typing replaces it.
        form->edtCEP->selectAll();
        QTest::keyClicks(form->edtCEP, QString::fromLatin1(c.cep));
        // Moving the focus away is what starts the search for the postal code.
        form->edtFone->setFocus();
        EXPECT_EQ((QStringList{form->edtEndereco->text(), form->edtBairro->text(), form->edtCidade->text(),
                               form->BizObj().FieldByName(QStringLiteral("AUF")).AsString()}),
                  c.endereco);
    }
}

}  // namespace

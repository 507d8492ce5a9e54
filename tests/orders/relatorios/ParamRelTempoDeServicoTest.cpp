/*
 * Exercises the parameter dialog of the service-time report without printing anything. The fixture
 * seeds one mechanic and one customer and swaps the report for a recorder, so a test can click OK
 * and then read back the period and filter list that were handed over. Refusals arrive by two
 * routes: message boxes are captured by a TModalSeamScope, while validation errors land in the
 * inherited errors_ list. The last test also replaces the global search launchers, which therefore
 * have to be restored when it ends.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QCheckBox>
#include <QTest>
#include <QToolButton>

#include "core/errors/Errors.h"
#include "orders/relatorios/fmDlgParamRelTempoDeServico.h"
#include "orders/relatorios/repTempoDeServico.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwButton.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

class ParamRelTempoDeServicoTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // inserts would run against a shop that was not set up.
        if (HasFatalFailure())
            return;
        // Tests type these codes zero-padded, as "007" and "000012". No rows are inserted here for
        // mechanic 9 or customer 99, which the lookup test uses as unknown codes.
        Exec(QStringLiteral(R"(
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO)
              values (7, 'ZECA', 'Z', '1', 5, 'F');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (12, '1', 'MARIA DAS DORES');
            commit;
        )"));
        dialog_ = std::make_unique<TfrmDlgParamRelTempoDeServico>();
        // Each run appends one entry to each list, so the same index in all three describes the
        // same run. The QVariant wrapper matters: streaming a bare QVariantList would append its
        // elements one by one, and one run would count as four entries.
        dialog_->SetReportProc([this](const IPeriodo& periodo, const QVariantList& filtros) {
            inicios_ << periodo.GetInicio().toDateTime();
            fins_ << periodo.GetFim().toDateTime();
            filtros_ << QVariant(filtros);
        });
        dialog_->fmePeriodo->SetDataIni(QDate(2024, 3, 1));
        dialog_->fmePeriodo->SetDataFin(QDate(2024, 3, 31));
    }

    std::unique_ptr<TfrmDlgParamRelTempoDeServico> dialog_;
    QList<QDateTime> inicios_, fins_;
    QVariantList filtros_;
};

// GetFiltros is called directly, so a refusal shows up as an EValidationError whose text can be
// compared, with no click and no report involved.
TEST_F(ParamRelTempoDeServicoTest, ChecksEachTickedFilter)
{
    const struct {
        const char* caixa;
        const char* campo;
        const char* texto;
        const char* mensagem;  // nullptr: accepted
    } casos[] = {
        {"chkNumeroOS", "edtNumeroOS", "000000", "Informe um número de OS válida ou desmarque o seu filtro e tente novamente"},
        {"chkPlaca", "edtPLACA", "  ", "Informe uma placa válida ou desmarque o seu filtro e tente novamente"},
        {"chkPlaca", "edtPLACA", "ABC-1234", "A placa digitada não está correta, por favor tente novamente!"},
        {"chkPlaca", "edtPLACA", "ABC1D23", nullptr},
        {"chkCliente", "edtCodCliente", "000000", "Informe um cliente válido ou desmarque o seu filtro e tente novamente"},
        {"chkMecanico", "edtCodMecanico", "000", "Informe um mecânico válido ou desmarque o seu filtro e tente novamente"},
        {"chkMecanico", "edtCodMecanico", "007", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // A fresh dialog for each case keeps exactly one filter ticked; otherwise the refusal of
        // an earlier case could hide the one under test.
        TfrmDlgParamRelTempoDeServico dialog;
        // findChild matches on type and object name and returns null when nothing fits, so
        // renaming a control in the dialog breaks this table.
        dialog.findChild<QCheckBox*>(QString::fromLatin1(caso.caixa))->setChecked(true);
        dialog.findChild<TkwEdit*>(QString::fromLatin1(caso.campo))->setText(QString::fromLatin1(caso.texto));
        if (caso.mensagem) {
            try {
                dialog.GetFiltros();
                ADD_FAILURE() << "accepted";
            } catch (const EValidationError& erro) {
                // The expected messages carry accents and need fromUtf8, while the typed texts are
                // plain ASCII, for which fromLatin1 is enough.
                EXPECT_EQ(erro.Message(), QString::fromUtf8(caso.mensagem));
            }
        } else {
            EXPECT_NO_THROW(dialog.GetFiltros());
        }
    }
}

TEST_F(ParamRelTempoDeServicoTest, OkRunsTheReportWithFiltersAndStaysOpen)
{
    dialog_->chkMecanico->setChecked(true);
    dialog_->edtCodMecanico->setText(QStringLiteral("007"));
    dialog_->chkCliente->setChecked(true);
    dialog_->edtCodCliente->setText(QStringLiteral("000012"));
    dialog_->chkPlaca->setChecked(true);
    dialog_->edtPLACA->setText(QStringLiteral("abc1d23"));
    // Two clicks in a row show that the dialog stays usable after a run: the recorder must hold
    // two entries afterwards.
    dialog_->btnOk->Click();
    dialog_->btnOk->Click();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    ASSERT_EQ(filtros_.size(), 2);
    // The slots are plate, customer, mechanic and then the filter left unticked, which arrives as
    // an invalid QVariant instead of being dropped. The plate comes out in upper case and the
    // padded codes become the numbers 12 and 7.
    EXPECT_EQ(filtros_.at(0).toList(), QVariantList({QStringLiteral("ABC1D23"), 12, 7, QVariant()}));
    EXPECT_EQ(inicios_.at(0), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // The end of the period is the last millisecond of 31 March, so orders from any hour of that
    // day belong to it.
    EXPECT_EQ(fins_.at(0), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)));
    // Zero is QDialog's rejected value and also its initial one; an accept() on OK would have made
    // it 1.
    EXPECT_EQ(dialog_->result(), 0);
}

TEST_F(ParamRelTempoDeServicoTest, RefusalsPrintNothing)
{
    TModalSeamScope seam;
    // 1 April is later than the fixture's end date of 31 March, so the period itself is refused,
    // through a message box.
    dialog_->fmePeriodo->SetDataIni(QDate(2024, 4, 1));
    dialog_->btnOk->Click();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages().at(0).Text, QString::fromUtf8("A data inicial não pode ser maior do que a final!"));
    // The valid start date has to return first, so that only the ticked order number filter is
    // left to refuse the second click.
    dialog_->fmePeriodo->SetDataIni(QDate(2024, 3, 1));
    dialog_->chkNumeroOS->setChecked(true);
    dialog_->btnOk->Click();
    EXPECT_EQ(errors_, QStringList{QString::fromUtf8(
                           "Informe um número de OS válida ou desmarque o seu filtro e tente novamente")});
    EXPECT_TRUE(filtros_.isEmpty());
}

TEST_F(ParamRelTempoDeServicoTest, CodesLookNamesUp)
{
    TModalSeamScope seam;
    dialog_->show();
    dialog_->chkCliente->setChecked(true);
    dialog_->chkMecanico->setChecked(true);
    // Order matters here: each unknown code follows a found one in the same field, so the expected
    // empty name also proves that the previous name was cleared. "000" counts as no code at all
    // and gives no warning.
    const struct {
        TkwEdit* codigo;
        TkwEdit* nome;
        const char* texto;
        const char* esperado;
        const char* aviso;  // title of the warning box, nullptr: none
    } casos[] = {
        {dialog_->edtCodCliente, dialog_->edtNomeCliente, "000012", "MARIA DAS DORES", nullptr},
        {dialog_->edtCodCliente, dialog_->edtNomeCliente, "000099", "", "Pesquisa de cliente"},
        {dialog_->edtCodMecanico, dialog_->edtNomeMecanico, "007", "ZECA", nullptr},
        {dialog_->edtCodMecanico, dialog_->edtNomeMecanico, "009", "", "Pesquisa de mecânico"},
        {dialog_->edtCodMecanico, dialog_->edtNomeMecanico, "000", "", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // Captured messages pile up across the cases, so each case is measured against the count
        // before it.
        const size_t antes = seam->Messages().size();
        caso.codigo->setText(QString::fromLatin1(caso.texto));
        // setText does not move the focus, so the signal that starts the lookup is emitted by
        // hand.
        emit caso.codigo->exited();
        EXPECT_EQ(caso.nome->text(), QString::fromUtf8(caso.esperado));
        if (caso.aviso) {
            ASSERT_EQ(seam->Messages().size(), antes + 1);
            EXPECT_EQ(seam->Messages().back().Title, QString::fromUtf8(caso.aviso));
        } else {
            EXPECT_EQ(seam->Messages().size(), antes);
        }
    }
}

TEST_F(ParamRelTempoDeServicoTest, RegisteredAsACommand)
{
    RegisterRelTempoDeServico();
    TModalSeamScope seam;
    // The answer has to be queued before the command runs, because the command opens the dialog
    // modally.
    seam->ReplyDialog(0);
    FormRegistry().RunCommand(QStringLiteral("TfrmDlgParamRelTempoDeServico"));
    ASSERT_EQ(seam->Dialogs().size(), 1u);
    EXPECT_EQ(seam->Dialogs().at(0).Title, QString::fromUtf8("Tempo de execução do serviço"));
}

}  // namespace

namespace {

// The launchers a test plays, put back as they were when it ends.
struct LaunchersDeTeste {
    // Copied at construction, so the object must exist before the first launcher is replaced. The
    // destructor restores the copy even when an ASSERT leaves the test early.
    TDialogLaunchers salvos = DialogLaunchers();
    ~LaunchersDeTeste() { DialogLaunchers() = salvos; }
};

TEST_F(ParamRelTempoDeServicoTest, SearchesFillTheFiltersAndF3RunsThem)
{
    LaunchersDeTeste launchers;
    // All three launchers capture this flag by reference, so one assignment turns them from
    // "found" to "cancelled" halfway through the test.
    bool aceitar = true;
    DialogLaunchers().FindCliente = [&aceitar](int& codigo, QString&, QString& nome, QString&) {
        if (aceitar) {
            codigo = 12;
            nome = QStringLiteral("MARIA DAS DORES");
        }
        return aceitar;
    };
    DialogLaunchers().FindMecanico = [&aceitar](int& codigo, QString& nome) {
        if (aceitar) {
            codigo = 7;
            nome = QStringLiteral("ZECA");
        }
        return aceitar;
    };
    // The order search gives back only an id and a number, so the plate has to come from this row.
    // It is stored in lower case and expected in upper case.
    Exec(QStringLiteral("insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, PLACA) values (40, 900, 'R', 'A', '1', 'abc1d23'); commit;"));
    DialogLaunchers().FindOrcamento = [&aceitar](bool ordemServico, int, int& id, int& numero) {
        EXPECT_TRUE(ordemServico);
        if (aceitar) {
            id = 40;
            numero = 900;
        }
        return aceitar;
    };
    for (QCheckBox* caixa : {dialog_->chkCliente, dialog_->chkPlaca, dialog_->chkMecanico})
        caixa->setChecked(true);
    QTest::keyClick(dialog_->edtCodCliente, Qt::Key_F3);
    QTest::keyClick(dialog_->edtCodMecanico, Qt::Key_F3);
    dialog_->spdPlaca->click();
    // Found codes are padded to the width of their field: 12 becomes six digits and 7 becomes
    // three.
    EXPECT_EQ(dialog_->edtCodCliente->text(), QStringLiteral("000012"));
    EXPECT_EQ(dialog_->edtNomeCliente->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(dialog_->edtCodMecanico->text(), QStringLiteral("007"));
    EXPECT_EQ(dialog_->edtNomeMecanico->text(), QStringLiteral("ZECA"));
    EXPECT_EQ(dialog_->edtPLACA->text(), QStringLiteral("ABC1D23"));

    // A cancelled search resets both code fields to zeros but leaves the plate as it was. The
    // mechanic's name then shows a notice, unlike leaving the field with "000", which leaves the
    // name empty.
    aceitar = false;
    dialog_->spdCliente->click();
    dialog_->spdMecanico->click();
    dialog_->spdPlaca->click();
    EXPECT_EQ(dialog_->edtCodCliente->text(), QStringLiteral("000000"));
    EXPECT_EQ(dialog_->edtNomeCliente->text(), QString());
    EXPECT_EQ(dialog_->edtCodMecanico->text(), QStringLiteral("000"));
    EXPECT_EQ(dialog_->edtNomeMecanico->text(), QString::fromUtf8("Mecânico não cadastrado ou inativo"));
    EXPECT_EQ(dialog_->edtPLACA->text(), QStringLiteral("ABC1D23"));
}

}  // namespace

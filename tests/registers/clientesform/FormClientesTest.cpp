/*
 * Drives the client form TfrmCadClientes with real focus changes, keystrokes and clicks, then
 * checks the result in the widgets, in the form's data set and in the database tables. The fixture
 * seeds the rows the tests rely on and replaces the current-user lookup and the file opener, while
 * message boxes and dialogs go through seam_, which records them and hands out prepared replies. A
 * reply has to be queued before the action that asks for it. Typed text counts once its edit loses
 * the focus, so tests move the focus away before they save or compare. Stored results are read
 * with Count and Scalar, outside the form's own transaction.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QDir>
#include <iostream>
#include <QFile>
#include <QTemporaryDir>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/ib/IBSQL.h"
#include "platform/ui/ModalResult.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/clientesform/AnexosCliente.h"
#include "registers/clientesform/fmCadClientes.h"
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/main/FormRegistry.h"
#include "shell/search/fmDlgPesquisa.h"
#include "tests/registers/clientesform/ClientesFormFixture.h"

namespace {

// All four right bits joined in one mask. Tests that write set it first, and the refusal test puts
// it back after each case.
const qint32 kTudo = TPermissao::MaskAcessar() | TPermissao::MaskIncluir() | TPermissao::MaskGravar()
                     | TPermissao::MaskExcluir();

// Adds the client rows, a fixed current user and a recording file opener to the shared form
// fixture. The two hooks set here live outside the object, so they must be taken back in TearDown.
class FormClientesTest : public ClientesFormFixture {
protected:
    // The base seed comes first and these rows are appended to it. Client 10 has a valid CPF and a
    // full address, so it can be saved as it stands. Client 11 differs by TIPO_CADASTRO 'A', which
    // the form must not find. The attachment's file name carries folder steps on purpose, to test
    // opening it. With the generator at 100, the first client inserted through the form gets code
    // 101.
    QString Seed() const override
    {
        return ClientesFormFixture::Seed() + QStringLiteral(R"(
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO) values (1, 'CAIXA');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACPF, AUF, ACEP, ACIDADE,
                                 COD_MUNICIPIO, COD_PAIS, AENDERECO, NNUMERO, ABAIRRO, ARG, AFONE, ACELULAR)
              values (10, '1', 'ANA PESSOA', 'F', 'N', '52998224725', 'SP', '01310100', 'SÃO PAULO', '3550308', '1058',
                      'AV PAULISTA', 100, 'BELA VISTA', '123456', '1133334444', '11999998888');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO) values (11, '1', 'ELO CARTOES', 'J', 'A');
            insert into CLIENTE_ANEXOS (ID, CLIENTE_ID, USUARIO_ID, DESCRICAO, CONTEUDO, NOME_ARQUIVO)
              values (-1, 10, 1, 'CONTRATO', 'conteudo do contrato', '../../contrato.txt');
            set generator CLIENTES_IDGEN to 100;
        )");
    }
    void SetUp() override
    {
        ClientesFormFixture::SetUp();
        // User 1 is the seeded USUARIOS row. An attachment added through the form is stored with
        // this id as USUARIO_ID.
        SetCodUsuarioAtualProvider([] { return QVariant(1); });
        // Records the path in place of starting a program. The lambda holds this, so it must not
        // outlive the test object.
        SetAbridorDeArquivo([this](const QString& path) { abertos_ << path; });
    }
    // Both hooks are cleared before the base tears down, otherwise the opener would keep pointing
    // at a destroyed fixture.
    void TearDown() override
    {
        SetAbridorDeArquivo(nullptr);
        SetCodUsuarioAtualProvider(nullptr);
        ClientesFormFixture::TearDown();
    }
    // Sees committed data only: while the form's save is still open it returns the old count,
    // which the AfterSave test depends on.
    int Count(const QString& sql) { return Scalar(sql).toInt(); }

    // Paths handed to the file opener, in the order they were opened.
    QStringList abertos_;
};

// Takes one form through insert, save, load, a refused delete and a successful one. The order
// matters, since each step starts from the state the previous one left.
TEST_F(FormClientesTest, InsertSaveLoadAndDeleteWithTheRights)
{
    auto form = Show<TfrmCadClientes>();
    EXPECT_EQ(QApplication::focusWidget(), form->edtCodigo);

    SetRights(kTudo);
    Key(form.get(), Qt::Key_F9);
    ASSERT_EQ(form->BizObj().GetDataSet().State(), TDataSetState::dsInsert);
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("(Auto)"));
    // The code is given by the generator during an insert, so the edit is locked and shows a
    // placeholder until the save.
    EXPECT_FALSE(form->edtCodigo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->edtNome);
    EXPECT_TRUE(form->edtCPF->isVisible());
    EXPECT_FALSE(form->edtCNPJ->isVisible());

    // Enter moves on like Tab when the shop asks for it.
    SetTabEnterSource([] { return true; });
    form->edtNome->setFocus();
    // Typed in lower case to show that the name is turned to capitals; the saved row is looked up
    // as 'MARIA SOUZA'.
    QTest::keyClicks(form->edtNome, QStringLiteral("maria souza"));
    Key(form.get(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->edtApelido);
    // The source is set back at once so that Enter is not treated as Tab in the steps and tests
    // that follow.
    SetTabEnterSource(nullptr);
    // A wrong CPF is told when left and the focus goes back to it.
    TypeAndLeave(form->edtCPF, QStringLiteral("52998224724"), form->edtIE);
    // The check digits for 529982247 are 25: the weighted sum 295 leaves 9 modulo 11, giving 2,
    // and then 347 leaves 6, giving 5. The typed number ends in 24, so only its last digit is
    // wrong.
    EXPECT_EQ(QApplication::focusWidget(), form->edtCPF);
    // Selecting everything lets the new number replace the refused one instead of being added to
    // it.
    form->edtCPF->selectAll();
    // Typed with dots and dash, yet the row is looked up by the bare digits 11144477735, so the
    // punctuation must not reach the table.
    QTest::keyClicks(form->edtCPF, QStringLiteral("111.444.777-35"));
    form->edtIE->setFocus();
    TfmeEndereco* frame = form->fmeEndereco1;
    // The postal code goes first because leaving it fills address fields by itself; the values
    // typed afterwards then have the last word.
    const std::pair<TkwEdit*, const char*> endereco[] = {
        {frame->edtCEP, "01310100"}, {frame->edtEndereco, "AV PAULISTA"}, {frame->edtNumero, "10"},
        {frame->edtBairro, "BELA VISTA"}, {frame->edtCod_Municipio, "3550308"}};
    // The address page has to be the current one before its edits are used, as Qt does not give
    // the focus to a widget on a hidden page.
    form->pgcDados->setCurrentIndex(1);
    for (const auto& [edit, texto] : endereco) {
        // Going through the reference-point edit makes the previous field lose the focus and
        // finish its exit handling before the next one is selected and typed into.
        frame->edtPontoReferencia->setFocus();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(texto));
    }
    // Leaves the last field of the loop, the municipality code, so that its text is in the record
    // before Ctrl+S.
    frame->edtPontoReferencia->setFocus();
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    // Code 101 follows from the generator seeded at 100. If the save was refused, the messages
    // shown are printed with the failure.
    ASSERT_EQ(Count(QStringLiteral("select count(*) from CLIENTE where ACODCLIENTE = 101 and ANOME = 'MARIA SOUZA' and ACPF = '11144477735'")), 1)
        << Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("101"));
    EXPECT_TRUE(form->edtCodigo->isEnabled());

    // A card administrator is not found.
    form->edtCodigo->clear();
    TypeAndLeave(form->edtCodigo, QStringLiteral("11"), form->edtNome);
    // Client 11 does exist in the table; it is its TIPO_CADASTRO 'A' that keeps it out of this
    // form.
    EXPECT_EQ(Texts().last(), QStringLiteral("Registro não encontrado"));
    TypeAndLeave(form->edtCodigo, QStringLiteral("10"), form->edtNome);
    ASSERT_EQ(form->BizObj().FieldByName(QStringLiteral("ACODCLIENTE")).AsInteger(), 10);
    EXPECT_EQ(form->edtNome->text(), QStringLiteral("ANA PESSOA"));

    // A failed delete (a vehicle still names the client) leaves no log row.
    OtherStationRun(*database_, QStringLiteral(
        "insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'CARRO'); insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA) values (1, 10, 1, 'ABC1234'); commit;"));
    // The Yes is queued before DeleteRecord, which asks while it runs. The refusal therefore comes
    // from the vehicle row and not from the answer.
    seam_->ReplyMessage(QMessageBox::Yes);
    EXPECT_FALSE(form->DeleteRecord());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from LOG_SYS")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE where ACODCLIENTE = 10")), 1);

    OtherStationRun(*database_, QStringLiteral("delete from VEICULOS; commit;"));
    form->BizObj().OpenByKey(10);
    seam_->ReplyMessage(QMessageBox::Yes);
    ASSERT_TRUE(form->DeleteRecord());
    EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Exclusão"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE where ACODCLIENTE = 10")), 0);
    // The seeded attachment belongs to client 10 and has to go together with it.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE_ANEXOS where CLIENTE_ID = 10")), 0);
    ASSERT_EQ(Count(QStringLiteral("select count(*) from LOG_SYS")), 1);
    // The log text is built from the deleted record: code 10 is padded to 00010, the CPF gets its
    // dots and dash, and the two phones are joined with a slash.
    EXPECT_EQ(Scalar(QStringLiteral("select OBSERVACOES from LOG_SYS")).toString().toStdString(),
              QStringLiteral("Cliente Excluído: 00010-ANA PESSOA CPF: 529.982.247-25 RG: 123456 Fone: 1133334444 / 11999998888").toStdString());
    // Trimmed so that blanks padding the column do not decide the comparison.
    EXPECT_EQ(Scalar(QStringLiteral("select TIPO from LOG_SYS")).toString().trimmed(), QStringLiteral("03"));
    // After the delete the form holds no client, and an empty code edit reads as 0.
    EXPECT_EQ(form->edtCodigo->GetAsInteger(), 0);
}

// Each right the clerk lacks is refused with the error "Acesso negado" (the program's error box), and
// nothing changes: no new client, no change stored, no deletion asked, no client loaded or searched.
TEST_F(FormClientesTest, EachRefusedRightIsTheErrorAccessDenied)
{
    // The right to open and look, without inserting, saving or deleting.
    const qint32 consulta = TPermissao::MaskAcessar();
    // One row per refused right: acao does what the clerk would do, nadaMudou tells whether
    // everything stayed as it was. Rows that need the database or the recorded dialogs capture the
    // fixture.
    const struct {
        const char* nome;
        qint32 direitos;
        std::function<void(TfrmCadClientes&)> acao;
        std::function<bool(TfrmCadClientes&)> nadaMudou;
    } casos[] = {
        {"incluir", consulta, [](TfrmCadClientes& form) { Key(&form, Qt::Key_F9); },
         [](TfrmCadClientes& form) { return form.BizObj().GetDataSet().State() != TDataSetState::dsInsert; }},
        {"gravar uma alteração", consulta,
         [](TfrmCadClientes& form) {
             // Typing into the record is still allowed here; it is the save by Ctrl+G that must be
             // refused.
             TypeAndLeave(form.edtApelido, QStringLiteral("ANINHA"), form.edtNome);
             Key(&form, Qt::Key_G, Qt::ControlModifier);
         },
         [this](TfrmCadClientes& form) {
             // The pending edit is dropped before the table is read. This runs after the messages
             // were checked, so it does not disturb their count.
             form.actDataSetCancel->trigger();
             return Count(QStringLiteral("select count(*) from CLIENTE where AAPELIDO = 'ANINHA'")) == 0;
         }},
        {"excluir", consulta, [](TfrmCadClientes& form) { form.actDataSetDelete->trigger(); },
         [this](TfrmCadClientes&) { return Count(QStringLiteral("select count(*) from CLIENTE where ACODCLIENTE = 10")) == 1; }},
        {"carregar pelo código", 0,
         [](TfrmCadClientes& form) {
             form.edtCodigo->clear();
             TypeAndLeave(form.edtCodigo, QStringLiteral("10"), form.edtNome);
         },
         [](TfrmCadClientes& form) { return form.BizObj().GetDataSet().IsEmpty(); }},
        {"pesquisar clientes", 0,
         [](TfrmCadClientes& form) {
             form.edtCodigo->setFocus();
             Key(&form, Qt::Key_F3);
         },
         [this](TfrmCadClientes&) { return seam_->Dialogs().empty(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto form = Show<TfrmCadClientes>();
        // With rights 0 the case starts from an empty form, since loading is the very thing
        // refused. The others need client 10 on screen, and it is loaded before the rights are
        // cut.
        if (c.direitos != 0) {
            TypeAndLeave(form->edtCodigo, QStringLiteral("10"), form->edtNome);
            ASSERT_EQ(form->BizObj().FieldByName(QStringLiteral("ACODCLIENTE")).AsInteger(), 10);
        }
        SetRights(c.direitos);
        // Counted just before the action, so the check below demands exactly one new message: a
        // silent refusal fails, and so does a refusal told twice.
        const size_t antes = seam_->Messages().size();
        c.acao(*form);
        ASSERT_EQ(seam_->Messages().size(), antes + 1) << Texts().join(u'|').toStdString();
        EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Acesso negado"));
        EXPECT_EQ(seam_->Messages().back().Icon, QMessageBox::Critical);
        EXPECT_TRUE(c.nadaMudou(*form));
        // The next round loads client 10 again before setting its own rights, so it must not
        // inherit the reduced ones.
        SetRights(kTudo);
    }
}

// The form's own step after the module saved runs in the save's transaction, before its commit.
TEST_F(FormClientesTest, AfterSaveRunsInTheSavesTransactionBeforeItsCommit)
{
    // Opens the protected AfterSave step to the test through Passo. Passo must be set before the
    // save, because calling an empty std::function throws.
    class TFormComAfterSave : public TfrmCadClientes {
    public:
        std::function<void()> Passo;

    protected:
        void AfterSave() override { Passo(); }
    };
    auto form = Show<TFormComAfterSave>();
    const QString sql = QStringLiteral("select count(*) from CLIENTE where AAPELIDO = 'ANINHA'");
    // Starting at -1 tells a step that never ran apart from one that counted 0 rows.
    int vistosAqui = -1, vistosNoutra = -1;
    form->Passo = [&] {
        // This query shares the form's database and transaction, so it sees the new nickname
        // although it is not committed yet.
        TIBSQL query(form->BizObj().Database(), form->BizObj().Transaction());
        query.SetSQL(sql);
        query.ExecQuery();
        vistosAqui = query.Fields()[0].AsInteger();
        // The same question asked from outside the transaction. It has to give 0 here and 1 after
        // the commit, which proves that the step ran between the two.
        vistosNoutra = Count(sql);
    };
    TypeAndLeave(form->edtCodigo, QStringLiteral("10"), form->edtNome);
    TypeAndLeave(form->edtApelido, QStringLiteral("ANINHA"), form->edtNome);
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Count(sql), 1) << Texts().join(u'|').toStdString();
    EXPECT_EQ(vistosAqui, 1);
    EXPECT_EQ(vistosNoutra, 0);
}

// After "Incluir" the name typed next lands in the name; the birth date takes what the date edit
// takes; and "Cancelar" leaves a new client whose CPF is wrong, without telling the CPF again.
TEST_F(FormClientesTest, IncluirTypesTheNameDatesAndCancelWithAWrongCpf)
{
    auto form = Show<TfrmCadClientes>();
    QTest::mouseClick(form->tbIncluir, Qt::LeftButton);
    ASSERT_EQ(form->BizObj().GetDataSet().State(), TDataSetState::dsInsert);
    // Types into whatever widget holds the focus instead of naming edtNome, so the test fails if
    // the insert button leaves the focus elsewhere.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    QTest::keyClicks(focused, QStringLiteral("joana"));
    EXPECT_EQ(form->edtNome->text(), QStringLiteral("JOANA"));

    form->pgcDados->setCurrentIndex(0);
    TypeAndLeave(form->edtDataNascimento, QStringLiteral("15031985"), form->edtDocEstrangeiro);
    ASSERT_FALSE(Texts().isEmpty());
    // Eight digits without slashes are not accepted as a date, and the field stays null rather
    // than keeping a half-read value.
    EXPECT_EQ(Texts().last(), QStringLiteral("Data inválida"));
    EXPECT_TRUE(form->BizObj().FieldByName(QStringLiteral("DNASCIMENTO")).IsNull());
    form->edtDataNascimento->selectAll();
    QTest::keyClicks(form->edtDataNascimento, QStringLiteral("15/03/1985"));
    form->edtDocEstrangeiro->setFocus();
    // The text is read day first: 15/03/1985 becomes 15 March 1985.
    EXPECT_EQ(form->BizObj().FieldByName(QStringLiteral("DNASCIMENTO")).AsDateTime().date(), QDate(1985, 3, 15));

    TypeAndLeave(form->edtCPF, QStringLiteral("52998224724"), form->edtIE);
    ASSERT_EQ(QApplication::focusWidget(), form->edtCPF);
    // Taken after the wrong CPF has been told once. An unchanged count after the click shows that
    // cancelling did not check the CPF again.
    const auto told = seam_->Messages().size();
    QTest::mouseClick(form->tbCancelar, Qt::LeftButton);
    EXPECT_NE(form->BizObj().GetDataSet().State(), TDataSetState::dsInsert);
    EXPECT_EQ(seam_->Messages().size(), told) << Texts().join(u'|').toStdString();
    EXPECT_TRUE(form->edtNome->text().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE where ANOME = 'JOANA'")), 0);

    // Esc in the wrong CPF puts back what the record holds, and the CPF can be left.
    QTest::mouseClick(form->tbIncluir, Qt::LeftButton);
    TypeAndLeave(form->edtCPF, QStringLiteral("52998224724"), form->edtIE);
    ASSERT_EQ(QApplication::focusWidget(), form->edtCPF);
    QTest::keyClick(form->edtCPF, Qt::Key_Escape);
    // Counted after Esc, so that leaving the restored CPF must add no further message.
    const auto afterEsc = seam_->Messages().size();
    form->edtIE->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->edtIE);
    EXPECT_EQ(seam_->Messages().size(), afterEsc);
    QTest::mouseClick(form->tbCancelar, Qt::LeftButton);
    EXPECT_NE(form->BizObj().GetDataSet().State(), TDataSetState::dsInsert);
}

// Opening, refusing, cancelling and saving attachments in one form. New attachments stay in the
// form's data set until the client is saved, which is why the counts in memory and in the table
// differ in between.
TEST_F(FormClientesTest, AttachmentsRefusedSaveAndCancelLeaveTheDatabaseAlone)
{
    auto form = Show<TfrmCadClientes>();
    TypeAndLeave(form->edtCodigo, QStringLiteral("10"), form->edtNome);
    ASSERT_EQ(form->Clientes().cdsAnexos.RecordCount(), 1);

    // Opening writes the copy under its clean name into the program's own folder.
    form->actAbrirAnexo->trigger();
    ASSERT_EQ(abertos_.size(), 1);
    // The stored name is ../../contrato.txt. Only its last part may be used, or the copy would be
    // written outside the program's folder.
    EXPECT_EQ(abertos_[0], QDir(PastaTemporariaPrograma().Path()).filePath(QStringLiteral("contrato.txt")));
    QFile aberto(abertos_[0]);
    ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
    EXPECT_EQ(aberto.readAll(), QByteArray("conteudo do contrato"));

    // A new attachment, a changed name and a further address, then Cancel: nothing is stored.
    QTemporaryDir dir;
    // The folder lasts until the end of the test, because the same file is attached a second time
    // further down.
    const QString arquivo = QDir(dir.path()).filePath(QStringLiteral("nota.pdf"));
    QFile file(arquivo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();
    // Lower case against the seeded 'CONTRATO', so the check for a repeated subject has to ignore
    // case.
    form->edtAssunto->setText(QStringLiteral("contrato"));
    form->edtAnexo->setText(arquivo);
    form->actInserirAnexo->trigger();
    EXPECT_EQ(Texts().last(), QStringLiteral("Já existe um anexo com este mesmo assunto/descrição, informe outro e tente novamente."));
    // A refused attachment keeps its subject for correction, while an accepted one clears the
    // edit, as checked below.
    EXPECT_EQ(form->edtAssunto->text(), QStringLiteral("contrato"));
    form->edtAssunto->setText(QStringLiteral("Nota fiscal"));
    form->actInserirAnexo->trigger();
    // Two in memory, the seeded one and the new one; the table still has one, and the cancel
    // brings this list back to one.
    EXPECT_EQ(form->Clientes().cdsAnexos.RecordCount(), 2);
    EXPECT_TRUE(form->edtAssunto->text().isEmpty());
    TypeAndLeave(form->edtNome, QStringLiteral(" OUTRO NOME"), form->edtApelido);
    form->actDataSetCancel->trigger();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE_ANEXOS where CLIENTE_ID = 10")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select ANOME from CLIENTE where ACODCLIENTE = 10")).toString(), QStringLiteral("ANA PESSOA"));
    EXPECT_EQ(form->edtNome->text(), QStringLiteral("ANA PESSOA"));
    EXPECT_EQ(form->Clientes().cdsAnexos.RecordCount(), 1);

    // A refused save end to end: the postal code does not belong to the state of a normal client.
    form->pgcDados->setCurrentIndex(1);
    TfmeEndereco* frame = form->fmeEndereco1;
    frame->lkEditUF->setFocus();
    // The index is found by the stored value RJ, not by the text displayed, which has the form
    // "São Paulo - SP".
    frame->lkEditUF->setCurrentIndex(frame->lkEditUF->Values().indexOf(QStringLiteral("RJ")));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit frame->lkEditUF->activated(frame->lkEditUF->currentIndex());
    form->edtNome->setFocus();
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Texts().last(), QStringLiteral("CEP inválido ou incompativel com a UF informada. Digite-o corretamente."));
    // The refused save leaves the record in edit, so the clerk can correct the address without
    // losing what was typed.
    EXPECT_EQ(form->BizObj().GetDataSet().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Scalar(QStringLiteral("select AUF from CLIENTE where ACODCLIENTE = 10")).toString(), QStringLiteral("SP"));

    // A postal code not on file clears the address it had filled; one on file fills it again.
    QApplication::setActiveWindow(form.get());
    // The focus has to enter the postal code and leave it again, since the lookup happens on
    // leaving.
    frame->edtCEP->setFocus();
    frame->edtCEP->selectAll();
    QTest::keyClicks(frame->edtCEP, QStringLiteral("01310999"));
    form->edtNome->setFocus();
    // Index -1 means that no state is chosen, in line with the emptied AUF field.
    EXPECT_EQ(frame->lkEditUF->currentIndex(), -1);
    EXPECT_TRUE(form->BizObj().FieldByName(QStringLiteral("AUF")).AsString().isEmpty());
    EXPECT_TRUE(frame->edtBairro->text().isEmpty());
    frame->edtCEP->setFocus();
    frame->edtCEP->selectAll();
    QTest::keyClicks(frame->edtCEP, QStringLiteral("01310100"));
    form->edtNome->setFocus();
    EXPECT_EQ(frame->lkEditUF->currentText(), QStringLiteral("São Paulo - SP"));
    EXPECT_EQ(frame->edtBairro->text(), QStringLiteral("BELA VISTA"));
    EXPECT_EQ(frame->edtCod_Municipio->text(), QStringLiteral("3550308"));

    // The attachment kept and saved with the client once the address is right.
    form->edtAssunto->setText(QStringLiteral("Nota fiscal"));
    form->edtAnexo->setText(arquivo);
    form->actInserirAnexo->trigger();
    form->edtNome->setFocus();
    QApplication::setActiveWindow(form.get());
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    // The user id comes from the provider set in SetUp, and only the file's name is kept, not the
    // folder it was read from.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE_ANEXOS where CLIENTE_ID = 10 and USUARIO_ID = 1 "
                                   "and DESCRICAO = 'Nota fiscal' and NOME_ARQUIVO = 'nota.pdf'")), 1)
        << Texts().join(QStringLiteral(" | ")).toStdString();
}

// Creates the form by name through the registry, as the main window would, instead of with Show.
TEST_F(FormClientesTest, RegisteredForTheMainWindowAndTheRegistryNoticeForAPerson)
{
    RegisterFormClientes();
    ASSERT_TRUE(FormRegistry().HasForm(QStringLiteral("TfrmCadClientes")));
    // criado owns the form; the typed pointer below only looks at it and is null if the registry
    // built another class.
    std::unique_ptr<QWidget> criado(FormRegistry().CreateForm(QStringLiteral("TfrmCadClientes")));
    auto* form = qobject_cast<TfrmCadClientes*>(criado.get());
    ASSERT_NE(form, nullptr);
    TFormLocateRequest request{1, 10, 0, 0};
    // The answer comes back inside the request: LocateRecord sets Found on the object passed in.
    form->LocateRecord(&request);
    EXPECT_EQ(request.Found, 1);
    form->show();
    // This form was not opened by Show, so it is shown and made active here; without an active
    // window, focus and keys would not behave as for a user.
    QApplication::setActiveWindow(form);
    form->edtCPF->setFocus();
    Key(form, Qt::Key_F3);
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_TRUE(Texts().last().startsWith(QStringLiteral("Atenção! A Receita federal desativou este serviço.")));
    // Empties the shared registry so that this registration does not carry over into other tests.
    FormRegistry().Clear();
}

TEST_F(FormClientesTest, SituacaoOpensTheDialogOfTheClientShown)
{
    auto form = Show<TfrmCadClientes>();
    EXPECT_EQ(form->actConsultarSituacao->text(), QStringLiteral("Situação"));
    EXPECT_TRUE(form->tbSituacao->isVisible());
    // No client shown: nothing opens.
    form->actConsultarSituacao->trigger();
    EXPECT_TRUE(seam_->Dialogs().empty());

    // Loads the client by key, without typing a code and leaving the edit.
    ASSERT_TRUE(form->LocateByKey(10));
    // Stays 0 if a dialog of another class opens, so the comparison with 10 at the end checks both
    // the class and the client passed to it.
    int codigo = 0;
    // The handler is queued before the trigger because it runs while the dialog is open; reject
    // then closes it so that trigger can return.
    seam_->ReplyDialog([&](QDialog& shown) {
        if (auto* dlg = qobject_cast<TfrmDlgConsultaSituacaoCliente*>(&shown))
            codigo = dlg->CodCliente();
        shown.reject();
    });
    form->actConsultarSituacao->trigger();
    ASSERT_EQ(seam_->Dialogs().size(), 1u) << Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seam_->Dialogs().back().Name, QStringLiteral("frmDlgConsultaSituacaoCliente"));
    EXPECT_EQ(codigo, 10);
}

// Follows the supplier creation through its outcomes: no client, answer No, answer Yes, supplier
// already there, and edits pending.
TEST_F(FormClientesTest, CriarFornRefusedWithoutAClientThenCreatesTheSupplierOnce)
{
    auto form = Show<TfrmCadClientes>();
    EXPECT_FALSE(form->tbCriarForn->isVisible());
    EXPECT_FALSE(form->actCriarForn->isEnabled());
    // Called directly because triggering a disabled action does nothing in Qt; the method must
    // refuse by itself when no client is open.
    form->CriarFornecedor();
    ASSERT_FALSE(seam_->Messages().empty());
    EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Operação inválida"));
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Abra o cadastro de algum cliente para poder efetuar esta operação"));

    ASSERT_TRUE(form->LocateByKey(10));
    EXPECT_TRUE(form->actCriarForn->isEnabled());
    // "No" creates nothing.
    seam_->ReplyMessage(QMessageBox::No);
    form->actCriarForn->trigger();
    EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Confirmação"));
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Você está prestes a cadastrar esse cliente como Fornecedor. Confima?"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from FORNECEDOR")), 0);

    seam_->ReplyMessage(QMessageBox::Yes);
    form->actCriarForn->trigger();
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Operação realizada com sucesso"))
        << Texts().join(QStringLiteral(" | ")).toStdString();
    // The client's CPF and name are carried over, the name going into ARAZAOSOCIAL.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from FORNECEDOR where ACPF = '52998224725' and ARAZAOSOCIAL = 'ANA PESSOA'")), 1);

    // A second time the existing supplier is named and nothing more is written.
    seam_->ReplyMessage(QMessageBox::Yes);
    form->actCriarForn->trigger();
    EXPECT_TRUE(seam_->Messages().back().Text.startsWith(QStringLiteral("Já existe um fornecedor")))
        << seam_->Messages().back().Text.toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from FORNECEDOR")), 1);

    // Pending edits disable it.
    TypeAndLeave(form->edtApelido, QStringLiteral("ANA"), form->edtNome);
    EXPECT_FALSE(form->actCriarForn->isEnabled());
}

// Changes many general fields in one edit and checks them with a single query, so one wrong column
// is enough to make the count 0.
TEST_F(FormClientesTest, GeralSalespersonBrokerAndFlagsAreSaved)
{
    // The salesperson is written and committed outside the form, so that the form's lookup can
    // find code 5.
    OtherStationRun(*database_, QStringLiteral(
        "insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME) values (5, '1', 'JOAO VENDAS'); commit;"));
    SetRights(kTudo);
    auto form = Show<TfrmCadClientes>();
    ASSERT_TRUE(form->LocateByKey(10));
    form->pgcDados->setCurrentIndex(0);
    EXPECT_TRUE(form->edtNomeVendedor->text().isEmpty());
    EXPECT_EQ(form->cbxCRT->currentText(), QStringLiteral("3 - Regime Normal"));

    TypeAndLeave(form->edtVendedor, QStringLiteral("5"), form->edtNome);
    EXPECT_EQ(form->edtNomeVendedor->text(), QStringLiteral("JOAO VENDAS"));
    // The module refuses a broker that is not on file; the name box stays empty.
    TypeAndLeave(form->edtCorretor, QStringLiteral("77"), form->edtNome);
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts().last(), QStringLiteral("Corretor não cadastrado e/ou inválido."));
    EXPECT_TRUE(form->edtNomeCorretor->text().isEmpty());
    // The refused 77 is removed and the edit left empty, so the broker is saved as null.
    form->edtCorretor->setFocus();
    form->edtCorretor->clear();
    form->edtNome->setFocus();

    form->cbxCRT->setCurrentIndex(0);
    // As with the state box, the user's choice has to be signalled by hand. The first entry, index
    // 0, is stored as '1'.
    emit form->cbxCRT->activated(0);
    QTest::mouseClick(form->chkOrgaoPublico, Qt::LeftButton);
    QTest::mouseClick(form->chkBloqueado, Qt::LeftButton);
    QTest::mouseClick(form->rbFeminino, Qt::LeftButton);
    TypeAndLeave(form->edtDataNascimento, QStringLiteral("15/03/1990"), form->edtNome);
    TypeAndLeave(form->edtSuframa, QStringLiteral("12345678"), form->edtNome);
    TypeAndLeave(form->edtDocEstrangeiro, QStringLiteral("P1234"), form->edtNome);

    // F3 in the salesperson code opens the salesperson search.
    seam_->ReplyDialog(mrCancel);
    form->edtVendedor->setFocus();
    Key(form.get(), Qt::Key_F3);
    ASSERT_EQ(seam_->Dialogs().size(), 1u);

    // Takes the focus out of the salesperson code after the cancelled search, so no edit is half
    // finished when PostRecord runs.
    form->edtNome->setFocus();
    EXPECT_TRUE(form->PostRecord()) << Texts().join(QStringLiteral(" | ")).toStdString();
    // LINATIVO was not touched and must still be 'F': blocking a client does not make it inactive.
    // In SEXO the same letter comes from the radio button for female.
    EXPECT_EQ(Count(QStringLiteral(
                  "select count(*) from CLIENTE where ACODCLIENTE = 10 and VENDEDOR_ID = 5 and CORRETOR_ID is null "
                  "and CRT = '1' and LORGAO_PUB = 'T' and BLOQUEADO = 'T' and LINATIVO = 'F' and SEXO = 'F' "
                  "and DNASCIMENTO = '1990-03-15' and INSCR_SUFRAMA = '12345678' and DOC_ESTRANGEIRO = 'P1234'")),
              1)
        << Texts().join(QStringLiteral(" | ")).toStdString();
}

// Walks through the whole list and saves each choice on the same client, reading the stored code
// after every save.
TEST_F(FormClientesTest, TheIeIndicatorIsListedAndSaved)
{
    SetRights(kTudo);
    auto form = Show<TfrmCadClientes>();
    EXPECT_EQ(form->cbxIndIE->Items(), (QStringList{"Contrib. ICMS", "Contrib. ISENTO", "Não Contribuinte"}));
    ASSERT_TRUE(form->LocateByKey(10));
    EXPECT_EQ(form->cbxIndIE->currentText(), QStringLiteral("Não Contribuinte"));  // the new client's "9"
    // The stored code is not the index plus one for all entries: 0 gives 1, 1 gives 2, but 2 gives
    // 9.
    const std::pair<int, const char*> cases[] = {{0, "1"}, {1, "2"}, {2, "9"}};
    for (const auto& [indice, gravado] : cases) {
        SCOPED_TRACE(gravado);
        form->cbxIndIE->setFocus();
        form->cbxIndIE->setCurrentIndex(indice);
        emit form->cbxIndIE->activated(indice);
        // Leaving the box completes the choice before the save; the next round enters it again.
        form->edtNome->setFocus();
        EXPECT_TRUE(form->PostRecord()) << Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("select IND_IE from CLIENTE where ACODCLIENTE = 10")).toString(),
                  QLatin1String(gravado));
    }
}

// The search returns a client that no longer exists when the form tries to open it. The clerk must
// get the same message as for an unknown typed code.
TEST_F(FormClientesTest, AClientPickedInTheSearchButNotOpenedIsToldAsATypedCode)
{
    OtherStationRun(*database_, QStringLiteral("insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, "
                                               "TIPO_CADASTRO) values (12, '1', 'BRUNO SAIU', 'F', 'N'); commit;"));
    SetRights(kTudo);
    auto form = Show<TfrmCadClientes>();
    // Plays the clerk inside the search: finds BRUNO by name, has the row removed behind the
    // dialog's back, then accepts the pick.
    seam_->ReplyDialog([this](QDialog& shown) {
        // The cast is unchecked and relies on F3 in the code edit opening this search dialog.
        auto& dialog = static_cast<TfrmDlgPesquisa&>(shown);
        dialog.SetCampo(1);
        dialog.FieldChanged();
        dialog.edtWhat->setText(QStringLiteral("BRUNO"));
        dialog.Search();
        // Gone for this form before the pick (another station's removal, or a row of another company).
        OtherStationRun(*database_, QStringLiteral("delete from CLIENTE where ACODCLIENTE = 12; commit;"));
        dialog.btnOk->Click();
    });
    form->edtCodigo->setFocus();
    Key(form.get(), Qt::Key_F3);
    ASSERT_EQ(seam_->Dialogs().size(), 1u);
    // The dialog itself ends with OK; the failure arises only when the form opens the picked code.
    EXPECT_EQ(seam_->Dialogs().back().Result, mrOk);
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts().last(), QStringLiteral("Registro não encontrado"));
    // The focus returns to the code, so another one can be typed straight away.
    EXPECT_TRUE(form->edtCodigo->hasFocus());
}

// Checks the contact page twice over, first that its labels fit and then that its fields reach
// their columns.
TEST_F(FormClientesTest, ContatoFieldsAreSaved)
{
    SetRights(kTudo);
    auto form = Show<TfrmCadClientes>();
    ASSERT_TRUE(form->LocateByKey(10));
    form->pgcDados->setCurrentIndex(2);
    // Lets Qt lay out the page just brought to the front; before that, the label widths would not
    // be the final ones.
    QApplication::processEvents();
    // Nothing on the page is cut at the form's size.
    for (QLabel* label : form->pgcDados->currentWidget()->findChildren<QLabel*>())
        if (label->isVisible())
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    // The mixed case is deliberate: "beto" must be stored as BETO, while "Gerente", "Sra." and the
    // network names keep the case typed.
    const std::pair<TkwEdit*, const char*> campos[] = {
        {form->edtFax, "1133335555"},         {form->edtContato, "beto"},         {form->edtCargo, "Gerente"},
        {form->edtSite, "www.ana.com.br"},    {form->edtInstagram, "@ana"},       {form->edtFacebook, "ana.fb"},
        {form->edtTwitter, "@anatw"},         {form->edtWhatsApp, "11988887777"}, {form->edtFormaTratamento, "Sra."}};
    for (const auto& [edit, texto] : campos)
        TypeAndLeave(edit, QString::fromUtf8(texto), form->edtNome);
    EXPECT_TRUE(form->PostRecord()) << Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Count(QStringLiteral(
                  "select count(*) from CLIENTE where ACODCLIENTE = 10 and AFAX = '1133335555' and ACONTATO = 'BETO' "
                  "and ACARGO = 'Gerente' and ASITE = 'www.ana.com.br' and INSTAGRAM = '@ana' and FACEBOOK = 'ana.fb' "
                  "and TWITTER = '@anatw' and WHATSAPP = '11988887777' and FORMA_TRATAMENTO = 'Sra.'")),
              1)
        << Texts().join(QStringLiteral(" | ")).toStdString();
    // The NF-e address is offered only where the shop issues NF-e (off in the test company).
    EXPECT_EQ(form->edtEmailNFe->isVisible(), Config().GetEmiteNFe());
}

}  // namespace

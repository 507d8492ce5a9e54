/*
 * Drives two vehicle forms against a seeded database by key presses, focus changes, clicks and
 * actions, then compares the messages shown, the state of the form and the rows stored. Answers to
 * message boxes are queued in a modal seam before the step that asks, because the boxes are
 * answered while that step is still running. The fleet tests derive from the register form's
 * fixture, so both groups share one seed, the row counter and the credit switch. In the fleet
 * form, entered rows wait in a grid until the save action, and the database is counted before and
 * after it to show that boundary.
 */
#include <QPushButton>
#include <QTableWidget>

#include "registers/veiculos/fmCadFrota.h"
#include "registers/veiculos/fmCadVeiculos.h"
#include "registers/veiculos/dmVeiculos.h"
#include "shell/controls/CustomEdit.h"
#include "tests/registers/RegisterFormFixture.h"

namespace {

// Clients 1 and 2 of company "1" (client 1 with a blocked account), client 3 of company "2"; client 5
// paid with a cheque of client 4, whose account is blocked.
class VeiculosFormsTest : public RegisterFormFixture {
protected:
    // Vehicle 2 has a plate but a null owner, which the fleet test needs for its transfer
    // question. The generator is set to 100, above the literal ids, so the first vehicle saved
    // through a form gets id 101; the tests rely on that number.
    QString Seed() const override
    {
        return QStringLiteral(R"(
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (1, '1', 'JOAO DA SILVA');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (2, '1', 'MERCADO SOL');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (3, '2', 'OUTRA LOJA');
            insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA, MOTIVO) values (1, 'CONTA JOAO', 1, 'T', 'CHEQUE DEVOLVIDO');
            insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA) values (2, 'CONTA SOL', 2, 'F');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (4, '1', 'ANTONIO EMITENTE');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (5, '1', 'OFICINA CENTRAL');
            insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA, MOTIVO) values (4, 'CONTA ANTONIO', 4, 'T', 'SUSTADO');
            insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA) values (5, 'CONTA OFICINA', 5, 'F');
            insert into CONTASRECEBER (ID, CLIENTE_ID, EMIT_CHQ_ID, VALOR_NOMINAL) values (1, 5, 4, 300);
            insert into CONTASRECEBER (ID, CLIENTE_ID, EMIT_CHQ_ID, VALOR_NOMINAL) values (2, 5, 4, 200);
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'GOL');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (2, 'UNO');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, ANO, MODELO) values (1, 1, 1, 'ABC1234', '2010', 'G5');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA) values (2, null, 2, 'DEF5G67');
            set generator VEICULOS_IDGEN to 100;)");
    }

    // Sets the credit control parameter to 'T' or 'F'. The update has no condition, so it reaches
    // the whole of TABPARAM, and the script carries its own commit, so the new value is settled
    // before a form is created.
    void ControlarCredito(bool on)
    {
        OtherStationRun(*database_, QStringLiteral("update TABPARAM set CONTROLAR_CREDITO = '%1';\ncommit;")
                                        .arg(on ? QLatin1Char('T') : QLatin1Char('F')));
    }

    // The condition is pasted after "where" as it stands, so it must be a complete one; to count
    // the whole table a caller passes "1 = 1".
    int Count(const QString& where) const
    {
        return Scalar(QStringLiteral("select count(*) from veiculos where ") + where).toInt();
    }
};

// Checks the return value of the owner check together with the exact list of messages it shows.
// The credit parameter is written before the form is created, so the form starts with the value of
// its case.
TEST_F(VeiculosFormsTest, OwnerCheckAnswers)
{
    // Yes to the restriction question brings a second message with the details, so those cases
    // queue two replies and the No cases one. Client 5 shows the indirect route: account 5 is 'F',
    // but receivables 1 and 2 name client 4 as cheque issuer and account 4 is 'T'. Two receivables
    // with the same issuer still give a single detail message.
    const struct {
        const char* nome;
        const char* codigo;
        bool credito;
        std::vector<QMessageBox::StandardButton> respostas;
        QStringList textos;  // every message shown, in order
        bool segue;
        // The question has the same text for a blocked owner and a blocked cheque issuer; the
        // title is what tells the two routes apart.
        const char* titulo;  // of the first message
    } cases[] = {
        {"cliente desconhecido, Nao", "77", true, {QMessageBox::No},
         {QStringLiteral("Deseja Cadastrar um Novo Cliente?")}, false, "Confirmação"},
        {"conta bloqueada, Sim", "1", true, {QMessageBox::Yes, QMessageBox::Ok},
         {QStringLiteral("Cliente com restrição !, Deseja ver os detalhes ?"),
          QStringLiteral("Conta: CONTA JOAO / JOAO DA SILVA bloqueada!\nMotivo: CHEQUE DEVOLVIDO")},
         false, "Informações sobre o veiculo."},
        {"conta bloqueada, Nao", "1", true, {QMessageBox::No},
         {QStringLiteral("Cliente com restrição !, Deseja ver os detalhes ?")}, false, "Informações sobre o veiculo."},
        {"emitente de cheque bloqueado, Sim", "5", true, {QMessageBox::Yes, QMessageBox::Ok},
         {QStringLiteral("Cliente com restrição !, Deseja ver os detalhes ?"),
          QStringLiteral("Conta: CONTA ANTONIO / ANTONIO EMITENTE bloqueada!\nMotivo: SUSTADO")},
         false, "Informações sobre o cliente."},
        {"emitente de cheque bloqueado, Nao", "5", true, {QMessageBox::No},
         {QStringLiteral("Cliente com restrição !, Deseja ver os detalhes ?")}, false, "Informações sobre o cliente."},
        {"sem controle de credito", "1", false, {}, {}, true, ""},
        {"conta livre", "2", true, {}, {}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        ControlarCredito(c.credito);
        // Scoped to the loop body, so the messages and replies of one case are not mixed with
        // those of the next, and index 0 below is the first message of this case.
        TModalSeamScope seam;
        for (auto resposta : c.respostas)
            seam->ReplyMessage(resposta);
        auto form = Show<TfrmCadVeiculos>();
        form->dbeClientes->setText(QString::fromLatin1(c.codigo));
        // True means the caller may go on. Both answers to the restriction question give false:
        // looking at the details does not lift the refusal.
        EXPECT_EQ(form->VerificarProprietario(), c.segue);
        QStringList textos;
        for (const TMessageRequest& m : seam->Messages())
            textos << m.Text;
        EXPECT_EQ(textos, c.textos);
        // The cases without replies expect no message at all, so reading index 0 there would run
        // past the end of the list.
        if (!c.respostas.empty())
            EXPECT_EQ(seam->Messages()[0].Title, QString::fromUtf8(c.titulo));
        // A reply left in the queue means that an expected question was not asked.
        EXPECT_TRUE(seam->AllRepliesUsed());
    }
}

// Follows one form through insert, refused save, accepted save, failed look-up and delete. The
// steps build on each other: the record saved in the first half is the one being shown when the
// look-ups begin.
TEST_F(VeiculosFormsTest, RegisterFormInsertSaveNamesAndNotFound)
{
    auto form = Show<TfrmCadVeiculos>();
    Key(form.get(), Qt::Key_F9);
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("(Auto)"));
    EXPECT_FALSE(form->edtCodigo->isEnabled());
    EXPECT_TRUE(form->edtPlaca->hasFocus());
    // Sent as key events because the change to upper case is part of what is checked; the focus
    // then leaves the box before the dataset field is read.
    QTest::keyClicks(form->edtPlaca, QStringLiteral("xyz1a23"));  // typed in lower case
    form->edtModelo->setFocus();
    TVeiculos& veiculos = form->Veiculos();
    EXPECT_EQ(veiculos.FieldByName(QStringLiteral("PLACA")).AsString(), QStringLiteral("XYZ1A23"));
    // Client 3 exists in the seed but belongs to company "2", so it must be treated like a client
    // that does not exist. The ids are set on the dataset, not typed, which also shows that the
    // name boxes follow the fields.
    veiculos.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(3);  // another company's client
    veiculos.FieldByName(QStringLiteral("TIPO_ID")).SetAsInteger(2);
    EXPECT_EQ(form->edtNomeCliente->text(), QStringLiteral("CLIENTE NÃO CADASTRADO"));
    EXPECT_EQ(form->edtDescrTipoVeiculo->text(), QStringLiteral("UNO"));
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    // Compares the whole message list: the unknown client was shown in the name box earlier
    // without a message, and the refusal comes with the save.
    ASSERT_EQ(Texts(), QStringList{QStringLiteral("Cliente não cadastrado. Verifique e tente novamente")});
    EXPECT_EQ(Count(QStringLiteral("placa = 'XYZ1A23'")), 0);
    veiculos.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(2);
    EXPECT_EQ(form->edtNomeCliente->text(), QStringLiteral("MERCADO SOL"));
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    // Id 101 is the first number after the generator's 100, so the refused save before it used up
    // none.
    EXPECT_EQ(Count(QStringLiteral("placa = 'XYZ1A23' and cliente_id = 2 and id = 101")), 1);
    EXPECT_EQ(form->edtCodigo->text(), QStringLiteral("101"));
    EXPECT_TRUE(form->edtCodigo->isEnabled());

    TypeAndLeave(form->edtCodigo, QStringLiteral("555"), form->edtPlaca);
    EXPECT_EQ(Texts().last(), QStringLiteral("Registro não encontrado"));
    EXPECT_TRUE(form->edtCodigo->hasFocus());

    form->edtCodigo->clear();
    TypeAndLeave(form->edtCodigo, QStringLiteral("1"), form->edtPlaca);
    EXPECT_EQ(veiculos.FieldByName(QStringLiteral("PLACA")).AsString(), QStringLiteral("ABC1234"));
    // Queued before the trigger, since the delete action asks and reads the answer before it
    // returns.
    seam_->ReplyMessage(QMessageBox::Yes);
    form->actDataSetDelete->trigger();
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Confirma  exclusão do Registro?"));
    EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Exclusão"));
    EXPECT_EQ(Count(QStringLiteral("id = 1")), 0);
}

// With the access right alone, a record can be opened but not inserted or deleted. The expected
// list holds the two refusals in the order of the attempts.
TEST_F(VeiculosFormsTest, RightsRefusedWithTheirMessage)
{
    SetRights(TPermissao::MaskAcessar());
    auto form = Show<TfrmCadVeiculos>();
    Key(form.get(), Qt::Key_F9);
    EXPECT_NE(form->BizObj().GetDataSet().State(), TDataSetState::dsInsert);
    // Opens a real record first, so that the refused delete has a row it could have removed; the
    // count below proves that row is still there.
    TypeAndLeave(form->edtCodigo, QStringLiteral("1"), form->edtPlaca);
    form->actDataSetDelete->trigger();
    EXPECT_EQ(Count(QStringLiteral("id = 1")), 1);
    EXPECT_EQ(Texts(), (QStringList{RegisterRightRefusal(TRegisterRight::Incluir),
                                    RegisterRightRefusal(TRegisterRight::Excluir)}));
    // With no rights the refusal comes before a form exists: CanOpen is asked by program code,
    // without an instance, and the denial message is shown during that call.
    SetRights(0);
    EXPECT_FALSE(TfrmCadBizObj::CanOpen(TfrmCadVeiculos::CodigoPrograma));
    EXPECT_EQ(Texts().last(), QStringLiteral("Acesso Negado!"));
}

class FrotaTest : public VeiculosFormsTest {
protected:
    // Puts one row into the form as a user would. The year box is left as it stands, so a test
    // that wants a year must set it before calling this.
    void Lancar(TfrmCadFrota& form, const QString& placa, const QString& tipo)
    {
        form.edtPlaca->setText(placa);
        form.edtTipo_ID->setText(tipo);
        form.btnLancar->click();
    }
};

// Follows pending rows from entry to save: a known plate of the client changes its row, a change
// of client is refused while rows wait, and a refused transfer adds nothing.
TEST_F(FrotaTest, RowsWaitForSaveAndPlatesAreNeverEnteredTwice)
{
    auto form = Show<TfrmCadFrota>();
    form->btnLancar->click();
    ASSERT_EQ(Texts(), QStringList{QStringLiteral("Digite a Placa do Veículo")});
    EXPECT_TRUE(form->edtPlaca->hasFocus());

    TypeAndLeave(form->edtCodigo, QStringLiteral("1"), form->edtPlaca);
    EXPECT_EQ(form->edtNome->text(), QStringLiteral("JOAO DA SILVA"));
    ASSERT_EQ(form->DBGrid1->rowCount(), 1);
    EXPECT_EQ(form->DBGrid1->item(0, 1)->text(), QStringLiteral("GOL"));

    Lancar(*form, QStringLiteral("NEW1A11"), QStringLiteral("2"));
    // The grid starts with ABC1234 and NEW1A11 makes two rows. This entry changes the existing
    // row's type from 1 to 2 instead of adding a third.
    Lancar(*form, QStringLiteral("ABC1234"), QStringLiteral("2"));  // this client's own plate: edited
    ASSERT_EQ(form->DBGrid1->rowCount(), 2);
    EXPECT_TRUE(form->HasPendingRows());
    EXPECT_EQ(Count(QStringLiteral("placa = 'NEW1A11'")), 0);  // nothing before Save

    form->edtCodigo->setText(QStringLiteral("2"));
    form->edtPlaca->setFocus();
    // Runs the leave handler for client 2 while rows of client 1 are pending. It must keep client
    // 1 and both rows, because loading another fleet would drop what has not been saved.
    form->CodigoExit();
    EXPECT_EQ(Texts().last(), QStringLiteral("É necessário gravar/cancelar antes de prosseguir"));
    EXPECT_EQ(form->ClienteId(), 1);
    EXPECT_EQ(form->DBGrid1->rowCount(), 2);
    // Puts the code of the client whose rows are pending back in the box, so the next entry is
    // made for client 1 again.
    form->edtCodigo->setText(QStringLiteral("1"));

    // Earlier steps have already left messages in the seam, so the count is taken here and the new
    // ones are read from that index: first the question, then the refusal, which makes two more.
    const int mensagens = static_cast<int>(seam_->Messages().size());
    seam_->ReplyMessage(QMessageBox::No);  // the plate without owner: not moved, so refused
    Lancar(*form, QStringLiteral("DEF5G67"), QStringLiteral("2"));
    ASSERT_EQ(static_cast<int>(seam_->Messages().size()), mensagens + 2);
    EXPECT_EQ(seam_->Messages()[mensagens].Text, QStringLiteral("Deseja colocar este veículo no nome deste cliente?"));
    EXPECT_EQ(seam_->Messages()[mensagens].Title, QStringLiteral("Cadastro de Veículos"));
    EXPECT_EQ(form->DBGrid1->rowCount(), 2);

    // The save writes the insert and the edit together. The table ends with three vehicles, the
    // two seeded ones plus NEW1A11, so the edit of ABC1234 made no second row for that plate.
    form->actDataSetPost->trigger();
    EXPECT_FALSE(form->HasPendingRows());
    EXPECT_EQ(Count(QStringLiteral("placa = 'NEW1A11' and cliente_id = 1 and id = 101 and tipo_id = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("placa = 'ABC1234' and tipo_id = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("1 = 1")), 3);
}

// Checks that a faulty entry leaves no pending row, then tries to move a plate to a client of
// another company and to one of the current company.
TEST_F(FrotaTest, EntryChecksAndTransferToUnknownClientRefused)
{
    auto form = Show<TfrmCadFrota>();
    TypeAndLeave(form->edtCodigo, QStringLiteral("2"), form->edtPlaca);
    // Each case has a single fault, so the message shows which check stopped it: a plate with two
    // leading letters, a year in short form, a missing type, and a type that is not in the seed.
    const struct {
        const char* placa;
        const char* tipo;
        const char* ano;
        const char* aviso;
    } cases[] = {
        {"AB12345", "1", "", "A placa digitada não está correta, por favor tente novamente!"},
        {"QQQ1A11", "1", "19/20", "O ano informado é inválido, por favor tente novamente!"},
        {"QQQ1A11", "", "", "É necessário informar o tipo do veículo"},
        {"QQQ1A11", "99", "", "tipo de veículo não cadastrado. Verifique e tente novamente"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placa);
        form->edtAno->setText(QString::fromLatin1(c.ano));
        Lancar(*form, QString::fromLatin1(c.placa), QString::fromLatin1(c.tipo));
        EXPECT_EQ(Texts().last(), QString::fromUtf8(c.aviso));
        EXPECT_FALSE(form->HasPendingRows());
    }
    form->edtAno->clear();

    // A client of another company cannot receive a plate.
    form->edtCodigo->setText(QStringLiteral("3"));
    // The transfer question is answered with Yes, so the refusal that follows comes from client 3
    // and not from the answer. ABC1234 must stay with client 1.
    seam_->ReplyMessage(QMessageBox::Yes);
    Lancar(*form, QStringLiteral("ABC1234"), QStringLiteral("1"));
    EXPECT_EQ(Texts().last(), QStringLiteral("Escolha o cliente"));
    EXPECT_EQ(Count(QStringLiteral("placa = 'ABC1234' and cliente_id = 1")), 1);

    form->edtCodigo->setText(QStringLiteral("2"));
    seam_->ReplyMessage(QMessageBox::Yes);
    Lancar(*form, QStringLiteral("ABC1234"), QStringLiteral("1"));
    // No save action was triggered here: an accepted transfer of a stored plate reaches the table
    // at once, unlike the rows that wait in the grid.
    EXPECT_EQ(Count(QStringLiteral("placa = 'ABC1234' and cliente_id = 2")), 1);
}

// Shows that a save is all or nothing. AAA1A11 is valid and BBB2B22 is not by the time of the
// save, and neither may be left in the table.
TEST_F(FrotaTest, FailingRowLeavesDatabaseUnchangedAndRowsPending)
{
    auto form = Show<TfrmCadFrota>();
    TypeAndLeave(form->edtCodigo, QStringLiteral("2"), form->edtPlaca);
    Lancar(*form, QStringLiteral("AAA1A11"), QStringLiteral("1"));
    Lancar(*form, QStringLiteral("BBB2B22"), QStringLiteral("2"));
    ASSERT_EQ(form->DBGrid1->rowCount(), 2);
    // Another station removes the second row's type before Save.
    OtherStationRun(*database_, QStringLiteral("delete from VEICULOS where TIPO_ID = 2;\n"
                                               "delete from VEICULOS_TIPOS where ID = 2;\ncommit;"));
    form->actDataSetPost->trigger();
    EXPECT_EQ(Texts().last(), QStringLiteral("tipo de veículo não cadastrado. Verifique e tente novamente"));
    // Zero proves that the valid first row was not kept either. Both rows stay in the grid, so the
    // user can correct the entry and save again.
    EXPECT_EQ(Count(QStringLiteral("cliente_id = 2")), 0);
    EXPECT_TRUE(form->HasPendingRows());
    EXPECT_EQ(form->DBGrid1->rowCount(), 2);
    form->actDataSetCancel->trigger();
    EXPECT_FALSE(form->HasPendingRows());
    // Client 2 has no stored vehicles, so dropping the two pending rows leaves the grid empty.
    EXPECT_EQ(form->DBGrid1->rowCount(), 0);
}

}  // namespace

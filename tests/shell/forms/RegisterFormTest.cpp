#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "core/connection/Connection.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/forms/IBTable.h"
#include "shell/forms/fmCadDataSet.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/TestDatabase.h"

namespace {

// A register of groups and one of items: items have a unique code, belong to a group (so a used
// group cannot go) and carry a computed total.
class TfrmCadTeste : public TfrmCadDataSet {
public:
    explicit TfrmCadTeste(const QString& table)
    {
        setWindowTitle(QStringLiteral("Cadastro de ") + table);
        tblDados->SetTableName(table);
        FormCreate();
    }
};

}  // namespace

class RegisterFormTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        database = new TestDatabase(TestDatabase::Schema::Empty);
        other = database->Connect().release();
        // A commit holding a group named RECUSADO is refused, as a lost connection or a server rule
        // would refuse it after the row was written.
        TIBScript(other).ExecuteScript(QStringLiteral(R"(
            create table TST_GRUPO (ID integer not null primary key, NOME varchar(30));
            create table TST_ITEM (ID integer not null primary key, CODIGO varchar(10) not null unique,
              NOME varchar(40), GRUPO_ID integer references TST_GRUPO (ID), TOTAL computed by (ID * 2));
            create exception TST_RECUSA 'Gravação recusada pelo servidor';
            commit;
            set term ^;
            create trigger TST_RECUSA_COMMIT on transaction commit as
            begin
              if (exists(select 1 from TST_GRUPO where NOME = 'RECUSADO')) then
                exception TST_RECUSA;
            end^
            set term ;^
            commit;
        )"));
        OpenGlobalConnection(*database);
    }

    static void TearDownTestSuite()
    {
        delete other;
        FreeGlobalConnection();
        delete database;
    }

protected:
    void SetUp() override
    {
        Connection().GetTransaction()->CommitRetaining();
        TIBScript(other).ExecuteScript(QStringLiteral(R"(
            delete from TST_ITEM;
            delete from TST_GRUPO;
            insert into TST_GRUPO values (1, 'FREIOS');
            insert into TST_GRUPO values (2, 'MOTOR');
            insert into TST_GRUPO values (3, 'SEM USO');
            insert into TST_ITEM (ID, CODIGO, NOME, GRUPO_ID) values (10, 'A10', 'PASTILHA', 1);
            insert into TST_ITEM (ID, CODIGO, NOME, GRUPO_ID) values (20, 'B20', 'VELA', 2);
            commit;
        )"));
    }

    // What another station reads once the form is done.
    static QVariant Scalar(const QString& sql)
    {
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(other);
        transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
        transaction.StartTransaction();
        TIBSQL query(other, &transaction);
        query.SetSQL(sql);
        query.ExecQuery();
        QVariant value = query.Eof() ? QVariant() : query.Fields()[0].AsVariant();
        query.Close();
        transaction.Commit();
        return value;
    }

    static std::unique_ptr<TfrmCadTeste> Form(const QString& table)
    {
        auto form = std::make_unique<TfrmCadTeste>(table);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->setFocus();
        return form;
    }

    static inline TestDatabase* database = nullptr;
    static inline TIBDatabase* other = nullptr;
};

TEST_F(RegisterFormTest, KeysInsertAndSaveAndEveryPostIsCommitted)
{
    auto form = Form(QStringLiteral("TST_GRUPO"));
    TIBTable& table = *form->tblDados;
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_EQ(table.State(), TDataSetState::dsInsert);
    QTest::keyClick(form.get(), Qt::Key_F9);  // insert is off while a record is pending
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);
    table.FieldByName(QStringLiteral("ID")).SetValue(4);
    table.FieldByName(QStringLiteral("NOME")).SetValue(QStringLiteral("SUSPENSÃO"));
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from TST_GRUPO where ID = 4")).toString(), QStringLiteral("SUSPENSÃO"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("ID")).AsInteger(), 4);  // still on the saved record

    struct Save {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool saved;
    };
    const Save saves[] = {{Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, false},
                          {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false},
                          {Qt::Key_G, Qt::ControlModifier, true}};
    for (const Save& save : saves) {
        table.Edit();
        table.FieldByName(QStringLiteral("NOME")).SetValue(QStringLiteral("AMORTECEDORES"));
        QTest::keyClick(form.get(), save.key, save.modifiers);
        EXPECT_EQ(table.State() == TDataSetState::dsBrowse, save.saved) << save.modifiers;
        if (!save.saved)
            table.Cancel();
    }
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from TST_GRUPO where ID = 4")).toString(), QStringLiteral("AMORTECEDORES"));
}

// A toolbar lays its buttons out after their actions: a button hidden through the base stays hidden,
// the others (print included) are shown.
TEST_F(RegisterFormTest, ToolbarButtonsStayAsTheFormSets)
{
    auto form = Form(QStringLiteral("TST_ITEM"));
    QApplication::processEvents();
    EXPECT_TRUE(form->tbImprimir->isVisible());
    EXPECT_TRUE(form->tbSalvar->isVisible());
    EXPECT_FALSE(form->tbLocalizar->isVisible());
    form->SetToolButtonVisible(form->tbImprimir, false);
    form->resize(form->width() + 30, form->height());
    QApplication::processEvents();
    EXPECT_FALSE(form->tbImprimir->isVisible());
    EXPECT_TRUE(form->tbFechar->isVisible());
    form->SetToolButtonVisible(form->tbImprimir, true);
    QApplication::processEvents();
    EXPECT_TRUE(form->tbImprimir->isVisible());
}

TEST_F(RegisterFormTest, ActionsFollowTheDataSet)
{
    auto form = Form(QStringLiteral("TST_GRUPO"));
    struct Expect {
        bool insert, post, cancel, del, print;
    };
    const auto check = [&](const Expect& e, const char* when) {
        EXPECT_EQ(form->actDataSetInsert->isEnabled(), e.insert) << when;
        EXPECT_EQ(form->actDataSetPost->isEnabled(), e.post) << when;
        EXPECT_EQ(form->actDataSetCancel->isEnabled(), e.cancel) << when;
        EXPECT_EQ(form->actDataSetDelete->isEnabled(), e.del) << when;
        EXPECT_EQ(form->tbImprimir->isEnabled(), e.print) << when;
    };
    check({true, false, false, true, true}, "browsing");
    form->tblDados->Edit();
    check({false, true, true, false, false}, "editing");
    form->tbCancelar->click();
    check({true, false, false, true, true}, "cancelled");

    TfrmToolBarForm bare;  // no data set at all
    bare.setAttribute(Qt::WA_DeleteOnClose, false);
    bare.FormCreate();
    EXPECT_FALSE(bare.actDataSetInsert->isEnabled() || bare.actDataSetPost->isEnabled()
                 || bare.actDataSetCancel->isEnabled() || bare.actDataSetDelete->isEnabled()
                 || bare.tbImprimir->isEnabled() || bare.actColar->isEnabled());
    bare.actCopiar->trigger();
    EXPECT_FALSE(bare.CopyBufferFilled());
    TModalSeamScope seam;
    EXPECT_TRUE(bare.close());
    EXPECT_TRUE(seam->Messages().empty());
}

TEST_F(RegisterFormTest, DeleteAsksAndExplainsAForeignKeyRefusal)
{
    struct Case {
        int id;
        QMessageBox::StandardButton answer;
        int rowsAfter;
        QString warning;
    };
    const Case cases[] = {
        {3, QMessageBox::No, 1, QString()},
        {1, QMessageBox::Yes, 1, QStringLiteral("Não é possível excluir este registro. Ele está sendo usado em outras tabelas")},
        {3, QMessageBox::Yes, 0, QString()},
    };
    auto form = Form(QStringLiteral("TST_GRUPO"));
    for (const Case& c : cases) {
        TModalSeamScope seam;
        seam->ReplyMessage(c.answer);
        ASSERT_TRUE(form->tblDados->Locate(QStringLiteral("ID"), c.id));
        form->tbExcluir->click();
        ASSERT_GE(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Quer realmente excluí-lo dos arquivos?"));
        EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Confirme"));
        EXPECT_EQ(seam->Messages().size(), c.warning.isEmpty() ? 1u : 2u);
        if (!c.warning.isEmpty())
            EXPECT_EQ(seam->Messages()[1].Text, c.warning);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TST_GRUPO where ID = %1").arg(c.id)).toInt(), c.rowsAfter);
        EXPECT_EQ(form->tblDados->Locate(QStringLiteral("ID"), c.id), c.rowsAfter == 1);
    }
}

TEST_F(RegisterFormTest, DuplicateCodeIsRefusedAndTheRecordStaysForCorrection)
{
    auto form = Form(QStringLiteral("TST_ITEM"));
    TIBTable& table = *form->tblDados;
    TModalSeamScope seam;
    form->tbIncluir->click();
    table.FieldByName(QStringLiteral("ID")).SetValue(30);
    table.FieldByName(QStringLiteral("CODIGO")).SetValue(QStringLiteral("A10"));
    form->tbSalvar->click();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_TRUE(seam->Messages()[0].Text.startsWith(QStringLiteral("Há um outro registro com o mesmo código\nMens. Orig.: ")));
    EXPECT_GT(seam->Messages()[0].Text.size(), 60);  // the server's own text follows
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);

    table.FieldByName(QStringLiteral("CODIGO")).SetValue(QStringLiteral("C30"));
    form->tbSalvar->click();
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table.FieldByName(QStringLiteral("TOTAL")).AsInteger(), 60);  // read back from the database
    EXPECT_EQ(Scalar(QStringLiteral("select CODIGO from TST_ITEM where ID = 30")).toString(), QStringLiteral("C30"));
}

// A change another station saved after this form read the row is not overwritten: the save is
// refused with the lost-update message. Columns nobody else touched save as before, and again.
TEST_F(RegisterFormTest, AnotherStationsSavedChangeIsNotOverwritten)
{
    auto form = Form(QStringLiteral("TST_ITEM"));
    TIBTable& table = *form->tblDados;
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 10));
    TIBScript(other).ExecuteScript(QStringLiteral("update TST_ITEM set NOME = 'PASTILHA DIANTEIRA' where ID = 10; commit;"));

    TModalSeamScope seam;
    table.Edit();
    table.FieldByName(QStringLiteral("NOME")).SetValue(QStringLiteral("PASTILHA TRASEIRA"));
    form->tbSalvar->click();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_TRUE(seam->Messages()[0].Text.contains(QStringLiteral("alterado ou excluído por outro usuário"))) << seam->Messages()[0].Text.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from TST_ITEM where ID = 10")).toString(), QStringLiteral("PASTILHA DIANTEIRA"));
    table.Cancel();

    // Only the code changed here: the other station's name stays, and a second save of this row works.
    for (const char* codigo : {"A11", "A12"}) {
        table.Edit();
        table.FieldByName(QStringLiteral("CODIGO")).SetValue(QString::fromLatin1(codigo));
        form->tbSalvar->click();
        EXPECT_EQ(table.State(), TDataSetState::dsBrowse) << codigo;
        EXPECT_EQ(Scalar(QStringLiteral("select CODIGO from TST_ITEM where ID = 10")).toString(), QString::fromLatin1(codigo));
    }
    EXPECT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from TST_ITEM where ID = 10")).toString(), QStringLiteral("PASTILHA DIANTEIRA"));
}

TEST_F(RegisterFormTest, PasteCopiesDataButNeverTheKey)
{
    auto form = Form(QStringLiteral("TST_ITEM"));
    TIBTable& table = *form->tblDados;
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 10));
    form->actCopiar->trigger();
    ASSERT_TRUE(form->CopyBufferFilled());
    EXPECT_FALSE(form->actColar->isEnabled());  // only while editing

    // Answering No leaves the record as it was.
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 20));
    table.Edit();
    {
        TModalSeamScope seam;
        seam->ReplyMessage(QMessageBox::No);
        form->ToolButton2->click();
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Quer substituir o registro atual?"));
        EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Colar"));
    }
    EXPECT_EQ(table.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("VELA"));

    struct Case {
        bool insert;
        QVariant id;
        QString codigo;
    };
    // An existing record keeps its key; a new one gets none from the copy. The unique code is data
    // and comes along, so the user must change it before saving.
    for (const Case& c : {Case{false, 20, QStringLiteral("A10")}, Case{true, QVariant(), QStringLiteral("A10")}}) {
        if (c.insert) {
            table.Cancel();
            table.Insert();
        }
        TModalSeamScope seam;
        seam->ReplyMessage(QMessageBox::Yes);
        form->actColar->trigger();
        EXPECT_EQ(table.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("PASTILHA"));
        EXPECT_EQ(table.FieldByName(QStringLiteral("GRUPO_ID")).AsInteger(), 1);
        EXPECT_EQ(table.FieldByName(QStringLiteral("CODIGO")).AsString(), c.codigo);
        EXPECT_EQ(table.FieldByName(QStringLiteral("ID")).IsNull(), !c.id.isValid());
        if (c.id.isValid())
            EXPECT_EQ(table.FieldByName(QStringLiteral("ID")).AsInteger(), c.id.toInt());
    }
    table.Cancel();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TST_ITEM")).toInt(), 2);
}

TEST_F(RegisterFormTest, ClosingWithPendingDataAsks)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool closed;
        int rows;
    };
    const Case cases[] = {
        {QMessageBox::Cancel, false, 3},
        {QMessageBox::No, true, 3},
        {QMessageBox::Yes, true, 4},
    };
    for (const Case& c : cases) {
        auto form = Form(QStringLiteral("TST_GRUPO"));
        form->tblDados->Insert();
        form->tblDados->FieldByName(QStringLiteral("ID")).SetValue(9);
        TModalSeamScope seam;
        seam->ReplyMessage(c.answer);
        EXPECT_EQ(form->close(), c.closed);
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Há dados ainda não gravados. Quer gravá-los agora?"));
        EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Fechar"));
        if (!c.closed)
            EXPECT_EQ(form->tblDados->State(), TDataSetState::dsInsert);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TST_GRUPO")).toInt(), c.rows);
    }
}

TEST(RegisterFormKeys, FiltersLetThroughWhatTheFieldTakes)
{
    using Filter = void (*)(TkwCustomEdit&, QChar&);
    struct Case {
        Filter filter;
        QString typed;
        QString passed;  // a blank stands for "refused" where the filter refuses blanks
    };
    const Case cases[] = {
        {&TfrmToolBarForm::SomenteNumerosKeyPress, QStringLiteral("1a-\b"), QStringLiteral("1\b")},
        {&TfrmToolBarForm::FoneKeyPress, QStringLiteral("(11)9-9/x"), QStringLiteral("(11)9-9/")},
        {&TfrmToolBarForm::DataKeyPress, QStringLiteral("01/02-x"), QStringLiteral("01/02")},
        {&TfrmToolBarForm::PercentualKeyPress, QStringLiteral("1.5,2%"), QStringLiteral("1,5,2")},
        {&TfrmToolBarForm::PalavraKeyPress, QStringLiteral("Ação 1!"), QStringLiteral("Ação1")},
        {&TfrmToolBarForm::ReferenciaKeyPress, QStringLiteral("ab-1 @ç#"), QStringLiteral("AB-1 @")},
        {&TfrmToolBarForm::LocalizacaoKeyPress, QStringLiteral("a1 ./-"), QStringLiteral("A1./-")},
        {&TfrmToolBarForm::NomesKeyPress, QStringLiteral("D'Ávila & Cia.; x"), QStringLiteral("D'Ávila & Cia. x")},
        {&TfrmToolBarForm::NomesMaiusculosKeyPress, QStringLiteral("joão*"), QStringLiteral("JOÃO")},
        {&TfrmToolBarForm::ObservacaoKeyPress, QStringLiteral("obs: ç!"), QStringLiteral("OBS: Ç!")},
    };
    TkwEdit edit;
    for (const Case& c : cases) {
        QString passed;
        for (QChar key : c.typed) {
            c.filter(edit, key);
            if (!key.isNull())
                passed += key;
        }
        EXPECT_EQ(passed, c.passed) << c.typed.toStdString();
    }
}

// A save the database refuses at its commit leaves the database as it was: the refused row is
// neither kept nor carried into the next save, which commits on its own; what was typed waits in
// the record for correction.
TEST_F(RegisterFormTest, ASaveRefusedAtCommitLeavesTheDatabaseAsItWas)
{
    auto form = Form(QStringLiteral("TST_GRUPO"));
    TIBTable& table = *form->tblDados;
    TModalSeamScope seam;
    form->tbIncluir->click();
    table.FieldByName(QStringLiteral("ID")).SetValue(5);
    table.FieldByName(QStringLiteral("NOME")).SetValue(QStringLiteral("RECUSADO"));
    form->tbSalvar->click();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_TRUE(seam->Messages()[0].Text.contains(QStringLiteral("Gravação recusada pelo servidor")))
        << seam->Messages()[0].Text.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TST_GRUPO where ID = 5")).toInt(), 0);
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);
    EXPECT_EQ(table.FieldByName(QStringLiteral("ID")).AsInteger(), 5);
    EXPECT_EQ(table.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("RECUSADO"));

    table.FieldByName(QStringLiteral("ID")).SetValue(6);
    table.FieldByName(QStringLiteral("NOME")).SetValue(QStringLiteral("ESCAPAMENTO"));
    form->tbSalvar->click();
    EXPECT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from TST_GRUPO where ID = 6")).toString(), QStringLiteral("ESCAPAMENTO"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TST_GRUPO where ID = 5")).toInt(), 0);
    EXPECT_FALSE(table.Locate(QStringLiteral("ID"), 5));
}

TEST_F(RegisterFormTest, AnEditRefusedAtCommitKeepsTheStoredRowAndTheTypedText)
{
    auto form = Form(QStringLiteral("TST_GRUPO"));
    TIBTable& table = *form->tblDados;
    TModalSeamScope seam;
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 2));
    table.Edit();
    table.FieldByName(QStringLiteral("NOME")).SetValue(QStringLiteral("RECUSADO"));
    form->tbSalvar->click();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from TST_GRUPO where ID = 2")).toString(), QStringLiteral("MOTOR"));
    EXPECT_EQ(table.State(), TDataSetState::dsEdit);
    EXPECT_EQ(table.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(table.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("RECUSADO"));

    table.FieldByName(QStringLiteral("NOME")).SetValue(QStringLiteral("MOTOR E CAMBIO"));
    form->tbSalvar->click();
    EXPECT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from TST_GRUPO where ID = 2")).toString(), QStringLiteral("MOTOR E CAMBIO"));
}

/*
 * Works the client form's two detail grids, further addresses and commercial references, by
 * keyboard and checks how their rows travel to the database. SetUp opens the form and loads client
 * 10; Cell then picks a grid cell, and Type and Press send keys to it. Edits first live in the
 * detail datasets, which the tests read through Clientes(), and reach the tables when the form is
 * saved, so the tests compare dataset contents with direct SQL counts before and after saving or
 * cancelling. Answers to message boxes and dialogs are queued before the action that opens them.
 */
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/ui/ModalResult.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/clientesform/fmCadClientes.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/regsearch/fmDlgPesquisaCEP.h"
#include "tests/registers/clientesform/ClientesFormFixture.h"

namespace {

// The four right bits joined into one mask, used where a test must not be stopped by a missing
// right.
const qint32 kTodosDireitos = TPermissao::MaskAcessar() | TPermissao::MaskIncluir() | TPermissao::MaskGravar()
                     | TPermissao::MaskExcluir();

// A client with one further address and one commercial reference, edited in the form's grids.
class FormClientesGradesTest : public ClientesFormFixture {
protected:
    // Both detail rows have ID -1, by which later checks find them in the database. Postal code
    // 01310200 is there for the search test and points to district 1 and city 1 of the base seed.
    // User 1 is the one that SetUp reports as the current user.
    QString Seed() const override
    {
        return ClientesFormFixture::Seed() + QStringLiteral(R"(
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO) values (1, 'CAIXA');
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('01310200', 'AUGUSTA', 'SP', 1, 1, null);
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACPF, AUF, ACEP, ACIDADE,
                                 COD_MUNICIPIO, COD_PAIS, AENDERECO, NNUMERO, ABAIRRO)
              values (10, '1', 'ANA PESSOA', 'F', 'N', '52998224725', 'SP', '01310100', 'SÃO PAULO', '3550308', '1058',
                      'AV PAULISTA', 100, 'BELA VISTA');
            insert into CLIENTES_ENDERECOS (ID, TIPO, DESCRICAO, PRINCIPAL, CLIENTE_ID, AENDERECO, NNUMERO, ABAIRRO,
                                            ACIDADE, AUF, ACEP, COD_MUNICIPIO, COD_PAIS)
              values (-1, 'C', 'LOJA', 'T', 10, 'PAULISTA', 5, 'BELA VISTA', 'SÃO PAULO', 'SP', '01310100', '3550308', '1058');
            insert into CLIENTE_REF_COMERCIAIS (ID, CLIENTE_ID, NOME_EMPRESA, FONE, USUARIO_ID)
              values (-1, 10, 'CASA DAS PECAS', '1133334444', 1);
        )");
    }
    // The current user is provided before the form exists, so the form can ask for it from its
    // first moment on.
    void SetUp() override
    {
        ClientesFormFixture::SetUp();
        SetCodUsuarioAtualProvider([] { return QVariant(1); });
        form_ = Show<TfrmCadClientes>();
        TypeAndLeave(form_->edtCodigo, QStringLiteral("10"), form_->edtNome);
    }
    void TearDown() override
    {
        // The form goes first, while the providers and the database it may still use are in place.
        form_.reset();
        SetTabEnterSource(nullptr);
        SetCodUsuarioAtualProvider(nullptr);
        ClientesFormFixture::TearDown();
    }

    // The grid's page shown and the cell current, as the clerk clicks it.
    void Cell(TkwDBGrid* grid, int row, const char* field)
    {
        // The page comes first, because a widget on a hidden page cannot take the focus.
        form_->pgcDados->setCurrentIndex(IndexOfPage(grid));
        grid->setFocus();
        const int column = grid->DataModel()->ColumnOfField(QLatin1String(field));
        // An ASSERT leaves just this helper; the test is marked as failed but its body goes on.
        ASSERT_GE(column, 0) << field;
        grid->setCurrentIndex(grid->model()->index(row, column));
    }
    // Accepts the page itself or a widget at some depth inside it, and gives -1 if no page holds
    // the widget.
    int IndexOfPage(QWidget* widget)
    {
        for (int i = 0; i < form_->pgcDados->count(); ++i)
            if (form_->pgcDados->widget(i) == widget || form_->pgcDados->widget(i)->isAncestorOf(widget))
                return i;
        return -1;
    }
    // Characters typed where the focus is (the first one opens the cell editor).
    static void Type(const QString& text)
    {
        // The focus widget is asked for again at each character, since the first one opens an
        // editor that takes the focus. The key code is built from the upper-case letter, so "d" is
        // sent as Key_D with the text "d"; a space or an accented letter goes out as Key_unknown,
        // with its text intact. The case of the text is left alone, so a change to upper case
        // comes from the grid.
        for (QChar ch : text) {
            const QChar upper = ch.toUpper();
            const Qt::Key key = upper.unicode() < 128 && upper.isLetterOrNumber() ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, QString(ch), Qt::NoModifier);
        }
    }
    // Keys go through the form rather than straight to a cell, and posted events are handled
    // before the test looks at the result.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Key(form_.get(), key, modifiers);
        QApplication::processEvents();
    }
    int Count(const QString& sql) { return Scalar(sql).toInt(); }
    QString Text(const QString& sql) { return Scalar(sql).toString().trimmed(); }

    std::unique_ptr<TfrmCadClientes> form_;
};

// Follows two new rows through three states: being inserted, held in the dataset, and stored. The
// SQL counts in between prove that nothing is stored early.
TEST_F(FormClientesGradesTest, AddressAndReferenceTypedIntoTheGridsAreSavedWithTheClient)
{
    TClientesMD& clientes = form_->Clientes();
    // One seeded row, so row 0 is also the last one and Down has to append.
    ASSERT_EQ(clientes.cdsEnderecos.RecordCount(), 1);
    SetTabEnterSource([] { return true; });

    // A further address: Down on the last row appends it with the defaults; typing is upper case and
    // the postal code completes the address; Enter stays in the grid.
    Cell(form_->grdEnderecos, 0, "DESCRICAO");
    Press(Qt::Key_Down);
    ASSERT_EQ(clientes.cdsEnderecos.State(), TDataSetState::dsInsert);
    EXPECT_EQ(form_->grdEnderecos->currentIndex().row(), 1);
    Type(QStringLiteral("deposito"));
    Press(Qt::Key_Return);
    EXPECT_TRUE(form_->grdEnderecos->hasFocus()) << "Enter is not Tab inside the grid";
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("DEPOSITO"));
    Press(Qt::Key_Tab);  // postal code
    // The code has to be left with Tab before the street is read, as leaving the cell triggers the
    // lookup.
    Type(QStringLiteral("01310100"));
    Press(Qt::Key_Tab);  // street
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("AENDERECO")).AsString(), QStringLiteral("PAULISTA"));
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("ACIDADE")).AsString(), QStringLiteral("SÃO PAULO"));
    Press(Qt::Key_Tab);  // number
    Type(QStringLiteral("77"));
    Press(Qt::Key_Up);   // leaving the row posts it
    EXPECT_EQ(clientes.cdsEnderecos.State(), TDataSetState::dsBrowse) << Texts().join(QStringLiteral(" | ")).toStdString();
    // The row is posted to the dataset only; the table still has one row, as the count further
    // down shows.
    EXPECT_EQ(clientes.cdsEnderecos.RecordCount(), 2);
    EXPECT_EQ(form_->grdEnderecos->currentIndex().row(), 0);

    // A reference: keys typed there reach only the grid (Ctrl+S saves nothing, Enter stays). The page
    // switch hands the focus on through the code edit, which keeps the client's changes.
    Cell(form_->grdRefComerciais, 0, "nome_empresa");
    // Checked again after the page switch: a reload of the client on the way would have dropped
    // the new row and given 1.
    ASSERT_EQ(clientes.cdsEnderecos.RecordCount(), 2);
    Press(Qt::Key_Down);
    ASSERT_EQ(clientes.cdsRefComerciais.State(), TDataSetState::dsInsert);
    Type(QStringLiteral("Auto Pecas Silva"));
    Press(Qt::Key_Return);
    EXPECT_TRUE(form_->grdRefComerciais->hasFocus());
    Press(Qt::Key_Tab);
    // The cell is not left after this, so the save has to take the number out of the open editor.
    Type(QStringLiteral("1133335555"));
    Press(Qt::Key_S, Qt::ControlModifier);
    // Still the seeded rows alone: Ctrl+S pressed inside the grid stored neither the reference nor
    // the address posted earlier.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE_REF_COMERCIAIS where CLIENTE_ID = 10")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTES_ENDERECOS where CLIENTE_ID = 10")), 1);

    // Saved from the form, the phone still in its cell editor.
    form_->tbSalvar->click();
    // TIPO 'R' and country 1058 were never typed; they are the defaults of the appended row. All
    // conditions sit in one query, so a single wrong column gives 0.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTES_ENDERECOS where CLIENTE_ID = 10 and DESCRICAO = 'DEPOSITO' "
                                   "and ACEP = '01310100' and AUF = 'SP' and NNUMERO = 77 and TIPO = 'R' and COD_PAIS = '1058'")),
              1)
        << Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE_REF_COMERCIAIS where CLIENTE_ID = 10 "
                                   "and NOME_EMPRESA = 'Auto Pecas Silva' and FONE = '1133335555'")),
              1);
    // The seeded address is kept and the new one is stored once.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTES_ENDERECOS where CLIENTE_ID = 10")), 2);
}

TEST_F(FormClientesGradesTest, KindStateAndCityAreChosenFromTheirLists)
{
    TClientesMD& clientes = form_->Clientes();
    Cell(form_->grdEnderecos, 0, "TIPO");
    // F2 opens the cell's editor, which is a combo box here and takes the focus; that is how the
    // test gets hold of it.
    Press(Qt::Key_F2);
    auto* lista = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 4);
    // The entry's data is the stored code, while its text is the description.
    EXPECT_EQ(lista->currentData().toString(), QStringLiteral("C"));
    // A letter typed into the list selects the entry beginning with it, and Enter takes it into
    // the row.
    Type(QStringLiteral("F"));
    Press(Qt::Key_Return);
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("F"));
    // The description field follows the code within the same row.
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("DESC_TIPO")).AsString(), QStringLiteral("Faturamento"));

    // Another state clears the city; the city list is the one of the row's state.
    Cell(form_->grdEnderecos, 0, "AUF");
    Press(Qt::Key_F2);
    lista = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 4);
    // Set by stored value and then confirmed with Enter, so the choice passes through the editor
    // like a typed one.
    lista->setCurrentIndex(lista->findData(QStringLiteral("RJ")));
    Press(Qt::Key_Return);
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("AUF")).AsString(), QStringLiteral("RJ"));
    EXPECT_TRUE(clientes.cdsEnderecos.FieldByName(QStringLiteral("ACIDADE")).IsNull());
    Cell(form_->grdEnderecos, 0, "ACIDADE");
    Press(Qt::Key_F2);
    lista = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(lista, nullptr);
    // RJ has one city on file. None is selected, because the change of state emptied the row's
    // city.
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->itemText(0), QStringLiteral("RIO DE JANEIRO"));
    EXPECT_EQ(lista->currentIndex(), -1);
    Type(QStringLiteral("R"));
    Press(Qt::Key_Return);
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("ACIDADE")).AsString(), QStringLiteral("RIO DE JANEIRO"));
    // The municipality code comes with the chosen city and is never typed.
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("COD_MUNICIPIO")).AsString(), QStringLiteral("3304557"));
}

// Changes both grids in different ways (an edit, an insert and a delete), then cancels once for
// all of them.
TEST_F(FormClientesGradesTest, CancelAfterDetailEditsLeavesTheDatabaseUnchanged)
{
    TClientesMD& clientes = form_->Clientes();
    Cell(form_->grdEnderecos, 0, "DESCRICAO");
    // Typing replaces LOJA in the dataset; the stored value has to survive this.
    Type(QStringLiteral("escritorio"));
    Press(Qt::Key_Down);  // a second row, typed into and posted
    Type(QStringLiteral("galpao"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("01310100"));
    Press(Qt::Key_Up);
    ASSERT_EQ(clientes.cdsEnderecos.RecordCount(), 2) << Texts().join(QStringLiteral(" | ")).toStdString();
    Cell(form_->grdRefComerciais, 0, "nome_empresa");
    Type(QStringLiteral("OUTRA EMPRESA"));
    Press(Qt::Key_Tab);
    // The answer must be waiting before DeleteRow asks for confirmation.
    seam_->ReplyMessage(QMessageBox::Yes);
    form_->grdRefComerciais->DeleteRow();
    // Gone from the dataset while still stored, as the query after the cancel shows.
    EXPECT_EQ(clientes.cdsRefComerciais.RecordCount(), 0);

    form_->actDataSetCancel->trigger();
    // The table is checked for the number of rows as well as the old texts, so an added row would
    // be noticed as much as a changed one.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTES_ENDERECOS where CLIENTE_ID = 10")), 1);
    EXPECT_EQ(Text(QStringLiteral("select DESCRICAO from CLIENTES_ENDERECOS where ID = -1")), QStringLiteral("LOJA"));
    EXPECT_EQ(Text(QStringLiteral("select NOME_EMPRESA from CLIENTE_REF_COMERCIAIS where ID = -1")),
              QStringLiteral("CASA DAS PECAS"));
    // The stored client is shown again, in its grids too.
    ASSERT_EQ(form_->grdEnderecos->model()->rowCount(), 1);
    // Read through the grid's model, which shows that the view was refreshed and not just the
    // tables left alone.
    EXPECT_EQ(form_->grdEnderecos->model()->index(0, form_->grdEnderecos->DataModel()->ColumnOfField(QStringLiteral("DESCRICAO"))).data().toString(),
              QStringLiteral("LOJA"));
    ASSERT_EQ(form_->grdRefComerciais->model()->rowCount(), 1);
    EXPECT_EQ(form_->grdRefComerciais->model()->index(0, 0).data().toString(), QStringLiteral("CASA DAS PECAS"));
}

TEST_F(FormClientesGradesTest, PostalCodeSearchOfTheAddressGridNeedsTheRightAndWritesTheChoice)
{
    TClientesMD& clientes = form_->Clientes();
    SetRegisterRightsProvider([](const QString& codigo) {
        // For the code CEPS the mask has the include bit but not the access bit, and other codes
        // get full rights. A refusal is therefore due to the missing access right alone.
        return TPermissao::Create(codigo, QString(), codigo == QStringLiteral("CEPS") ? TPermissao::MaskIncluir() : kTodosDireitos);
    });
    Cell(form_->grdEnderecos, 0, "ACEP");
    Press(Qt::Key_F3);
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts().last(), QStringLiteral("Acesso negado"));
    EXPECT_TRUE(seam_->Dialogs().empty());

    // Another column: F3 opens nothing.
    SetRights(kTodosDireitos);
    // Rights are full by now, so if F3 does nothing the reason is the column.
    Cell(form_->grdEnderecos, 0, "DESCRICAO");
    Press(Qt::Key_F3);
    EXPECT_TRUE(seam_->Dialogs().empty());

    Cell(form_->grdEnderecos, 0, "ACEP");
    // Queued before F3, as the key press does not return until the dialog has closed.
    seam_->ReplyDialog([](QDialog& shown) {
        auto& cep = static_cast<TfrmDlgPesquisaCEP&>(shown);
        cep.SetCampo(0);
        cep.FieldChanged();
        cep.edtWhat->setText(QStringLiteral("01310200"));
        cep.Search();
        cep.btnOk->Click();
    });
    Press(Qt::Key_F3);
    ASSERT_EQ(seam_->Dialogs().size(), 1u);
    EXPECT_EQ(clientes.cdsEnderecos.FieldByName(QStringLiteral("ACEP")).AsString(), QStringLiteral("01310200"));
    EXPECT_TRUE(clientes.cdsEnderecos.FieldByName(QStringLiteral("AENDERECO")).AsString().contains(QStringLiteral("AUGUSTA")));
    // The choice is in the row but not posted; the save that follows has to post and store it.
    EXPECT_EQ(clientes.cdsEnderecos.State(), TDataSetState::dsEdit);
    form_->tbSalvar->click();
    EXPECT_EQ(Text(QStringLiteral("select ACEP from CLIENTES_ENDERECOS where ID = -1")), QStringLiteral("01310200"))
        << Texts().join(QStringLiteral(" | ")).toStdString();
}

}  // namespace

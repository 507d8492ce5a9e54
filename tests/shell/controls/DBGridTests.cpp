#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "tests/support/MemoryPacket.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwDBGrid.h"
#include "ActiveWindow.h"

namespace {

// Addresses of a client in memory, the states they are chosen from, and a grid over them.
struct GridForm {
    TClientDataSet data;
    TClientDataSet estados;
    TDataSource source{&data};
    QWidget window;
    TkwDBGrid* grid;
    TModalSeamScope seam;
    QStringList textosDigitados;  // what reached the name's text setter
    int listas = 0;

    GridForm()
    {
        data.SetData(MemoryPacket({{"CODIGO", TFieldType::ftString, 4}, {"NOME", TFieldType::ftString, 30},
                             {"TIPO", TFieldType::ftString, 1}, {"UF", TFieldType::ftString, 2},
                             {"VALOR", TFieldType::ftFloat}},
                            {{"0001", "Filtro", "R", "SP", 10.5}, {"0002", "Vela", "C", "RJ", 3.0},
                             {"0003", "Correia", "F", "SP", 1.0}}));
        estados.SetData(MemoryPacket({{"AUF", TFieldType::ftString, 2}, {"ANOME", TFieldType::ftString, 30}},
                               {{"MG", "Minas Gerais"}, {"RJ", "Rio de Janeiro"}, {"SP", "São Paulo"}}));
        data.FieldByName("CODIGO").ReadOnly = true;
        data.FieldByName("NOME").OnSetText = [this](TField& field, const QString& text) {
            textosDigitados << text;
            field.SetAsString(text.trimmed());
        };
        data.FieldByName("NOME").OnValidate = [](TField& field) {
            if (field.AsString() == "X")
                throw Exception(QStringLiteral("Nome inválido"));
        };
        data.BeforePost = [](TDataSet& dataSet) {
            if (dataSet.FieldByName("VALOR").AsFloat() < 0)
                throw Exception(QStringLiteral("O valor não pode ser negativo"));
        };
        grid = new TkwDBGrid(&source, &window);
        TkwDBGridColumn tipo{"TIPO"};
        tipo.PickValues = QStringList{"R", "C", "F", "O"};
        tipo.PickTexts = QStringList{"R - Residencial", "C - Comercial", "F - Faturamento", "O - Outros"};
        TkwDBGridColumn uf{"UF"};
        uf.LookupDataSet = &estados;
        uf.LookupKeyField = "AUF";
        uf.LookupResultField = "ANOME";
        uf.BeforeDropDown = [this] { ++listas; };
        grid->SetColumns({TkwDBGridColumn{"CODIGO"}, TkwDBGridColumn{"NOME"}, tipo, uf, TkwDBGridColumn{"VALOR"}});
        grid->resize(600, 200);
        ShowActive(window);
        grid->setFocus();
    }

    void Cell(int row, int column) { grid->setCurrentIndex(grid->model()->index(row, column)); }
    // Each character goes where the focus is then, as the clerk's keys do (the first one opens
    // the cell editor).
    void Type(const QString& text)
    {
        for (QChar ch : text) {
            const QChar upper = ch.toUpper();
            const Qt::Key key = upper.unicode() < 128 && upper.isLetterOrNumber() ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, QString(ch), Qt::NoModifier);
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();  // Enter in a cell editor commits it on the next turn
    }
    QString Nome() const { return data.FieldByName("NOME").AsString(); }
};

TEST(DBGrid, TypingWritesTheFieldAndLeavingTheRowPostsIt)
{
    GridForm form;
    form.Cell(0, 1);
    ASSERT_EQ(form.data.RecNo(), 1);
    form.Type("Bomba");
    EXPECT_EQ(form.data.State(), TDataSetState::dsEdit) << "the first key puts the row in edit";
    EXPECT_TRUE(IsMemoOrGrid(QApplication::focusWidget())) << "Enter stays in the cell editor";
    form.Key(Qt::Key_Down);
    EXPECT_EQ(form.data.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(form.data.RecNo(), 2);
    EXPECT_EQ(form.grid->currentIndex().row(), 1);
    EXPECT_EQ(form.textosDigitados, QStringList{"Bomba"});
    form.data.First();
    EXPECT_EQ(form.Nome(), "Bomba");
    EXPECT_EQ(form.data.ChangeCount(), 1);
    EXPECT_EQ(form.grid->currentIndex().row(), 0) << "the grid follows the data set";

    // Mouse and Tab move the same way; a row opened and left unchanged stays unchanged.
    form.Cell(2, 1);
    EXPECT_EQ(form.data.RecNo(), 3);
    form.Key(Qt::Key_F2);
    form.Key(Qt::Key_Up);
    EXPECT_EQ(form.data.RecNo(), 2);
    EXPECT_EQ(form.data.ChangeCount(), 1);
    EXPECT_TRUE(form.seam->Messages().empty());
}

TEST(DBGrid, RefusedPostKeepsTheClerkOnTheRowWithWhatWasTyped)
{
    GridForm form;
    form.Cell(1, 4);
    form.Key(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    form.Type("-5");
    form.Key(Qt::Key_Down);
    ASSERT_EQ(form.seam->Messages().size(), 1u);
    EXPECT_EQ(form.seam->Messages()[0].Text, "O valor não pode ser negativo");
    EXPECT_EQ(form.data.State(), TDataSetState::dsEdit);
    EXPECT_EQ(form.data.RecNo(), 2);
    EXPECT_EQ(form.grid->currentIndex().row(), 1);
    EXPECT_DOUBLE_EQ(form.data.FieldByName("VALOR").AsFloat(), -5);
    EXPECT_EQ(form.grid->model()->index(1, 4).data().toString(), form.data.FieldByName("VALOR").DisplayText());

    // A text the field refuses keeps the clerk in the cell with it.
    form.Cell(1, 1);
    form.grid->setFocus();
    ASSERT_EQ(form.data.State(), TDataSetState::dsEdit);
    form.Type("X");
    form.Key(Qt::Key_Tab);
    ASSERT_EQ(form.seam->Messages().size(), 2u);
    EXPECT_EQ(form.seam->Messages()[1].Text, "Nome inválido");
    EXPECT_EQ(form.grid->currentIndex().column(), 1);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "X");
    EXPECT_EQ(form.Nome(), "Vela");
    editor->setText("Vela nova");
    form.Key(Qt::Key_Return);
    EXPECT_EQ(form.Nome(), "Vela nova");

    // The mouse cannot leave it either; Esc drops the row's changes.
    const QRect other = form.grid->visualRect(form.grid->model()->index(2, 1));
    QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(form.seam->Messages().size(), 3u);
    EXPECT_EQ(form.data.RecNo(), 2);
    form.grid->setFocus();
    form.Key(Qt::Key_Escape);
    EXPECT_EQ(form.data.State(), TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(form.data.FieldByName("VALOR").AsFloat(), 3.0);
    EXPECT_EQ(form.data.ChangeCount(), 0);
}

TEST(DBGrid, RowsAreInsertedAppendedAndDeletedByKeyboard)
{
    struct Case {
        const char* name;
        int startRow;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QMessageBox::StandardButton reply;  // NoButton: no question
        const char* typed;
        Qt::Key leave;                      // then this key (Key_unknown: none)
        int records;                        // afterwards
        int recNo;
        QStringList names;
    };
    const Case cases[] = {
        {"Insert, typed, left", 1, Qt::Key_Insert, Qt::NoModifier, QMessageBox::NoButton, "Junta", Qt::Key_Down, 4, 3,
         {"Filtro", "Junta", "Vela", "Correia"}},
        {"Insert, untouched, left", 1, Qt::Key_Insert, Qt::NoModifier, QMessageBox::NoButton, "", Qt::Key_Up, 3, 1,
         {"Filtro", "Vela", "Correia"}},
        {"Down on the last row, typed, left", 2, Qt::Key_Down, Qt::NoModifier, QMessageBox::NoButton, "Junta", Qt::Key_Up,
         4, 3, {"Filtro", "Vela", "Correia", "Junta"}},
        {"Down on the last row, untouched, left", 2, Qt::Key_Down, Qt::NoModifier, QMessageBox::NoButton, "", Qt::Key_Up,
         3, 3, {"Filtro", "Vela", "Correia"}},
        {"Ctrl+Delete answered No", 1, Qt::Key_Delete, Qt::ControlModifier, QMessageBox::No, "", Qt::Key_unknown, 3, 2,
         {"Filtro", "Vela", "Correia"}},
        {"Ctrl+Delete answered Yes", 1, Qt::Key_Delete, Qt::ControlModifier, QMessageBox::Yes, "", Qt::Key_unknown, 2, 2,
         {"Filtro", "Correia"}},
        {"Delete without Ctrl", 1, Qt::Key_Delete, Qt::NoModifier, QMessageBox::NoButton, "", Qt::Key_unknown, 3, 2,
         {"Filtro", "Vela", "Correia"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm form;
        form.Cell(c.startRow, 1);
        if (c.reply != QMessageBox::NoButton)
            form.seam->ReplyMessage(c.reply);
        form.Key(c.key, c.modifiers);
        if (c.key == Qt::Key_Insert || c.key == Qt::Key_Down) {
            EXPECT_EQ(form.data.State(), TDataSetState::dsInsert);
            EXPECT_EQ(form.grid->model()->rowCount(), 4);
            EXPECT_EQ(form.grid->currentIndex().row(), c.key == Qt::Key_Insert ? c.startRow : 3);
            if (c.key == Qt::Key_Down) {
                form.Key(Qt::Key_Down);  // an appended row left untouched stays the last one
                EXPECT_EQ(form.grid->model()->rowCount(), 4);
                EXPECT_EQ(form.data.State(), TDataSetState::dsInsert);
            }
        }
        form.Type(c.typed);
        if (c.leave != Qt::Key_unknown)
            form.Key(c.leave);
        EXPECT_EQ(form.data.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(form.data.RecordCount(), c.records);
        EXPECT_EQ(form.grid->model()->rowCount(), c.records);
        EXPECT_EQ(form.data.RecNo(), c.recNo);
        EXPECT_EQ(form.grid->currentIndex().row(), c.recNo - 1);
        QStringList names;
        for (int row = 0; row < form.grid->model()->rowCount(); ++row)
            names << form.grid->model()->index(row, 1).data().toString();
        EXPECT_EQ(names, c.names);
        if (c.reply != QMessageBox::NoButton) {
            ASSERT_EQ(form.seam->Messages().size(), 1u);
            EXPECT_EQ(form.seam->Messages()[0].Text, "Excluir o registro?");
        } else {
            EXPECT_TRUE(form.seam->Messages().empty());
        }
    }
}

TEST(DBGrid, PickListAndLookUpColumnsAreChosenFromTheirLists)
{
    GridForm form;
    form.Cell(0, 2);
    form.Key(Qt::Key_F2);
    auto* tipo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->count(), 4);
    EXPECT_EQ(tipo->currentText(), "R - Residencial");
    form.Type("F");
    form.Key(Qt::Key_Return);
    EXPECT_EQ(form.data.FieldByName("TIPO").AsString(), "F");

    form.Cell(0, 3);
    form.Key(Qt::Key_F2);
    auto* uf = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(uf, nullptr);
    EXPECT_EQ(form.listas, 1);
    EXPECT_EQ(uf->itemText(1), "Rio de Janeiro");
    EXPECT_EQ(uf->currentText(), "São Paulo");
    form.Type("M");
    form.Key(Qt::Key_Return);
    EXPECT_EQ(form.data.FieldByName("UF").AsString(), "MG");
    EXPECT_EQ(form.grid->model()->index(0, 3).data().toString(), "MG");
    form.Key(Qt::Key_Down);
    form.data.First();
    EXPECT_EQ(form.data.FieldByName("TIPO").AsString(), "F");
    EXPECT_EQ(form.data.FieldByName("UF").AsString(), "MG");
}

TEST(DBGrid, ReadOnlyFieldsAndGridsKeepTheirValuesAndUpperCaseTurnsTyping)
{
    GridForm form;
    form.Cell(0, 0);
    form.Type("9999");
    form.Key(Qt::Key_F2);
    EXPECT_EQ(form.data.FieldByName("CODIGO").AsString(), "0001");
    EXPECT_EQ(form.data.State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(form.grid->model()->flags(form.grid->model()->index(0, 0)) & Qt::ItemIsEditable);

    form.grid->SetReadOnly(true);
    form.Cell(0, 1);
    form.Type("Bomba");
    form.Key(Qt::Key_Insert);
    form.Key(Qt::Key_Delete, Qt::ControlModifier);
    form.Key(Qt::Key_Down);
    form.Key(Qt::Key_Down);
    form.Key(Qt::Key_Down);
    EXPECT_EQ(form.data.RecordCount(), 3);
    EXPECT_EQ(form.data.ChangeCount(), 0);
    EXPECT_TRUE(form.seam->Messages().empty());

    form.grid->SetReadOnly(false);
    form.grid->SetUpperCase(true);
    form.Cell(0, 1);
    form.Type("bomba d'água");
    form.Key(Qt::Key_Return);
    EXPECT_EQ(form.Nome(), "BOMBA D'ÁGUA");
}

}  // namespace

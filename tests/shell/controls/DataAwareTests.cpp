#include <QTest>
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "tests/support/MemoryPacket.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "ActiveWindow.h"

namespace {

// Three rows in memory: NOME text, VALOR money, ATIVO flag.
std::shared_ptr<TDataPacket> Rows()
{
    return MemoryPacket({{"NOME", TFieldType::ftString, 30}, {"VALOR", TFieldType::ftFloat}, {"ATIVO", TFieldType::ftString, 1}},
                        {{"Filtro", 10.5, "F"}, {"Vela", 1234.5, "T"}, {"Correia", 3.0, "X"}});
}

// A form with a bound name edit, a bound money edit, a bound flag combo and a neighbour.
struct BoundForm {
    TClientDataSet data;
    TDataSource source{&data};
    QWidget window;
    TkwEdit* nome = new TkwEdit(&window);
    TkwEdit* valor = new TkwEdit(&window);
    TkwDbValueCombobox* ativo = new TkwDbValueCombobox(&window);
    QLineEdit* other = new QLineEdit(&window);
    TEditFieldLink nomeLink{nome};
    TEditFieldLink valorLink{valor};

    BoundForm()
    {
        data.SetData(Rows());
        valor->SetEditStyle(esCurrency);
        valor->move(0, 30);
        ativo->move(0, 60);
        other->move(0, 90);
        nomeLink.SetDataSource(&source);
        nomeLink.SetDataField("NOME");
        valorLink.SetDataSource(&source);
        valorLink.SetDataField("VALOR");
        ativo->SetStyle(csDropDownList);
        ativo->SetItems({"Sim", "Não"});
        ativo->SetValues({"T", "F"});
        ativo->SetDataSource(&source);
        ativo->SetDataField("ATIVO");
        ShowActive(window);
        other->setFocus();
    }
};

TEST(FieldLink, FollowsTheRowsAndTheOpenState)
{
    BoundForm form;
    EXPECT_EQ(form.nome->text(), "Filtro");
    EXPECT_EQ(form.valor->text(), "R$ 10,50");
    EXPECT_TRUE(form.nome->isReadOnly()) << "browse state";
    form.data.Next();
    EXPECT_EQ(form.nome->text(), "Vela");
    EXPECT_EQ(form.valor->text(), "R$ 1.234,50");
    form.data.Close();
    EXPECT_EQ(form.nome->text(), "");
    EXPECT_TRUE(form.nome->isReadOnly());
}

TEST(FieldLink, TypingEditsAndLeavingWritesTheField)
{
    BoundForm form;
    form.valor->setFocus();
    EXPECT_EQ(form.valor->text(), "10,50");
    QTest::keyClicks(form.valor, "99,9");
    EXPECT_EQ(form.data.State(), TDataSetState::dsEdit);
    form.other->setFocus();
    EXPECT_DOUBLE_EQ(form.data.FieldByName("VALOR").AsFloat(), 99.9);
    EXPECT_EQ(form.valor->text(), "R$ 99,90");
    form.data.Post();
    EXPECT_DOUBLE_EQ(form.data.FieldByName("VALOR").AsFloat(), 99.9);
}

TEST(FieldLink, PostWritesTheFocusedControlAndEscRestores)
{
    BoundForm form;
    form.nome->setFocus();
    QTest::keyClicks(form.nome, "Óleo");
    QTest::keyClick(form.nome, Qt::Key_Escape);
    EXPECT_EQ(form.nome->text(), "Filtro");
    form.other->setFocus();
    EXPECT_EQ(form.data.FieldByName("NOME").AsString(), "Filtro");

    form.nome->setFocus();
    form.nome->selectAll();
    QTest::keyClicks(form.nome, "Bomba");
    form.data.Post();  // the control still has the focus: the post asks it for its value
    EXPECT_EQ(form.data.FieldByName("NOME").AsString(), "Bomba");
    form.data.Edit();
    form.data.FieldByName("NOME").SetAsString("Outro");
    EXPECT_EQ(form.nome->text(), "Outro") << "a field change shows at once";
    form.data.Cancel();
    EXPECT_EQ(form.nome->text(), "Bomba");
}

TEST(FieldLink, ReadOnlyFieldDropsTheKeys)
{
    BoundForm form;
    form.data.FieldByName("NOME").ReadOnly = true;
    form.nome->setFocus();
    QTest::keyClicks(form.nome, "xyz");
    EXPECT_EQ(form.nome->text(), "Filtro");
    EXPECT_EQ(form.data.State(), TDataSetState::dsBrowse);
}

TEST(ValueCombobox, ShowsItemsForValuesAndWritesTheValue)
{
    BoundForm form;
    EXPECT_EQ(form.ativo->currentText(), "Não");
    form.data.Next();
    EXPECT_EQ(form.ativo->currentText(), "Sim");
    form.data.Next();
    EXPECT_EQ(form.ativo->currentText(), "") << "a value outside Values";
    EXPECT_EQ(form.ativo->currentIndex(), -1);

    form.data.First();
    form.ativo->setFocus();
    QTest::keyClick(form.ativo, Qt::Key_Up);  // "Não" -> "Sim"
    EXPECT_EQ(form.data.State(), TDataSetState::dsEdit);
    form.other->setFocus();
    EXPECT_EQ(form.data.FieldByName("ATIVO").AsString(), "T");
    form.ativo->setFocus();
    QTest::keyClick(form.ativo, Qt::Key_Down);
    QTest::keyClick(form.ativo, Qt::Key_Escape);
    EXPECT_EQ(form.ativo->currentText(), "Sim") << "Esc shows the field again";
}

TEST(ValueCombobox, EditableStyleWritesByTypedItemAndEmptyForUnknown)
{
    BoundForm form;
    form.ativo->SetStyle(csDropDown);
    EXPECT_EQ(form.ativo->currentText(), "Não");
    form.ativo->setFocus();
    form.ativo->lineEdit()->selectAll();
    QTest::keyClicks(form.ativo, "Talvez");
    form.other->setFocus();
    EXPECT_EQ(form.data.FieldByName("ATIVO").AsString(), "");
}

}  // namespace

// A date field takes what the date edit takes, whatever style its edit was given: digits alone are
// refused with the date edit's Portuguese message and the field keeps its value; a typed date is stored.
TEST(FieldLink, DateFieldTypedAsTheDateEditTakesIt)
{
    auto packet = std::make_shared<TDataPacket>();
    packet->Fields = {{"NASCIMENTO", TFieldType::ftDate}};
    packet->Store.Reset({TStoreKind::Date});
    const int row = packet->Store.AddRow();
    packet->Store.Set(row, 0, QVariant());
    TRecord record;
    record.id = 1;
    record.base = record.cur = row;
    packet->Records.push_back(record);
    TClientDataSet data;
    data.SetData(packet);
    TDataSource source{&data};
    QWidget window;
    auto* nascimento = new TkwEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 30);
    TEditFieldLink link{nascimento};
    link.SetDataSource(&source);
    link.SetDataField("NASCIMENTO");
    ShowActive(window);
    EXPECT_EQ(nascimento->EditStyle(), esDateTime);

    TModalSeamScope seam;
    nascimento->setFocus();
    QTest::keyClicks(nascimento, "15031985");
    other->setFocus();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, "Data inválida");
    EXPECT_TRUE(data.FieldByName("NASCIMENTO").IsNull());

    nascimento->setFocus();
    nascimento->selectAll();
    QTest::keyClicks(nascimento, "15/03/1985");
    other->setFocus();
    EXPECT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(data.FieldByName("NASCIMENTO").AsDateTime().date(), QDate(1985, 3, 15));
    EXPECT_EQ(nascimento->text(), "15/03/1985");
}

#include <QDate>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "ActiveWindow.h"

namespace {

// An edit and a neighbour to leave it for.
struct EditForm {
    QWidget window;
    TkwEdit* edit = new TkwEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    EditForm()
    {
        other->move(0, 40);
        ShowActive(window);
    }
    void Enter() { edit->setFocus(); }
    void Leave() { other->setFocus(); }
};

struct TypingCase {
    const char* name;
    TEditType style;
    int decimals;
    bool displaySymbol;
    const char* keys;
    const char* focusedText;  // after typing
    const char* displayText;  // after leaving
    double value;
};

QString ThisMonth(int day)
{
    return QDate(QDate::currentDate().year(), QDate::currentDate().month(), day).toString("dd/MM/yyyy");
}

class EditTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(EditTyping, KeysGiveTextDisplayAndValue)
{
    const TypingCase& c = GetParam();
    EditForm form;
    form.edit->SetEditStyle(c.style);
    form.edit->SetDecimalPlaces(c.decimals);
    form.edit->SetDisplaySymbol(c.displaySymbol);
    form.Enter();
    QTest::keyClicks(form.edit, c.keys);
    EXPECT_EQ(form.edit->text(), QString::fromUtf8(c.focusedText));
    form.Leave();
    const QString display = QString::fromUtf8(c.displayText);
    EXPECT_EQ(form.edit->text(), display == "<day 15>" ? ThisMonth(15) : display);
    if (c.style != esDateTime)
        EXPECT_DOUBLE_EQ(form.edit->GetAsFloat(), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, EditTyping,
    ::testing::Values(
        TypingCase{"currency", esCurrency, 2, true, "1234,5", "1234,5", "R$ 1.234,50", 1234.5},
        TypingCase{"currencyNoSymbol", esCurrency, 2, false, "1234,5", "1234,5", "1.234,50", 1234.5},
        TypingCase{"currencyThousandsKeyIsComma", esCurrency, 2, true, "7.25", "7,25", "R$ 7,25", 7.25},
        TypingCase{"currencyNoDigits", esCurrency, 2, true, "R$x", "R", "R$ 0,00", 0},
        TypingCase{"percentage", esPercentage, 2, true, "12,5", "12,5", "12,50%", 0.125},
        TypingCase{"integerZeroPadded", esInteger, 6, true, "42", "42", "000042", 42},
        TypingCase{"integerRefusesSeparator", esInteger, 0, true, "12,9", "129", "129", 129},
        TypingCase{"floatDecimalLimit", esFloat, 2, true, "12,345", "12,34", "12,34", 12.34},
        TypingCase{"floatParenthesesNegative", esFloat, 2, true, "(12,5)", "(12,5)", "-12,5", -12.5},
        TypingCase{"floatNoLetters", esFloat, 2, true, "a1b", "1", "1", 1},
        TypingCase{"dateRefusesLetters", esDateTime, 0, true, "1x5", "15", "<day 15>", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditLeaving, DateFromDayAndMonthTakesThisYear)
{
    EditForm form;
    form.edit->SetEditStyle(esDateTime);
    form.Enter();
    QTest::keyClicks(form.edit, "15/3");
    form.Leave();
    EXPECT_EQ(form.edit->text(), QDate(QDate::currentDate().year(), 3, 15).toString("dd/MM/yyyy"));
}

TEST(EditLeaving, InvalidDateIsRefusedAndKeepsTheFocus)
{
    TModalSeamScope seam;
    EditForm form;
    form.edit->SetEditStyle(esDateTime);
    form.Enter();
    QTest::keyClicks(form.edit, "32/01/2024");
    bool exited = false;
    QObject::connect(form.edit, &TkwCustomEdit::exited, [&] { exited = true; });
    form.Leave();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, "Data inválida");
    EXPECT_EQ(seam->Messages()[0].Title, "Erro");
    EXPECT_EQ(seam->Messages()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(QApplication::focusWidget(), form.edit);
    EXPECT_EQ(form.edit->text(), "32/01/2024");
    EXPECT_FALSE(exited);
}

TEST(EditLeaving, CapitalizesNamesWhenAsked)
{
    EditForm form;
    form.edit->SetOptions(foAlpha | foNumeric | foChar | foCaptalizeFirst);
    form.Enter();
    QTest::keyClicks(form.edit, "JOAO DA SILVA-SANTOS");
    form.Leave();
    EXPECT_EQ(form.edit->text(), "Joao da Silva-Santos");
}

TEST(EditForms, EnteringShowsTheEditingForm)
{
    struct Case {
        TEditType style;
        int decimals;
        const char* text;
        const char* unfocused;
        const char* focused;
    };
    const Case cases[] = {
        {esCurrency, 2, "1234,5", "R$ 1.234,50", "1234,50"},
        {esInteger, 6, "42", "000042", "42"},
        {esPercentage, 2, "12,5", "12,50%", "12,50"},
        {esFloat, 2, "3,50", "3,5", "3,5"},
    };
    for (const Case& c : cases) {
        EditForm form;
        form.Leave();
        form.edit->SetEditStyle(c.style);
        form.edit->SetDecimalPlaces(c.decimals);
        form.edit->setText(c.text);
        form.edit->UpdateText();
        EXPECT_EQ(form.edit->text(), c.unfocused) << c.text;
        form.Enter();
        EXPECT_EQ(form.edit->text(), c.focused) << c.text;
        EXPECT_EQ(form.edit->selectedText(), form.edit->text()) << "auto-select";
    }
}

TEST(EditKeys, SeparatorJumpsToTheDecimals)
{
    EditForm form;
    form.edit->SetEditStyle(esFloat);
    form.edit->SetDecimalPlaces(2);
    form.Enter();
    QTest::keyClicks(form.edit, "12,34");
    form.edit->end(false);
    QTest::keyClick(form.edit, Qt::Key_Period, Qt::NoModifier);  // the thousands key
    EXPECT_EQ(form.edit->text(), "12,34");
    EXPECT_EQ(form.edit->cursorPosition(), 3);
    EXPECT_EQ(form.edit->selectedText(), "34");
    QTest::keyClick(form.edit, Qt::Key_9);  // replaces the selected decimals
    EXPECT_EQ(form.edit->text(), "12,9");
}

TEST(EditKeys, GeneralOptionsFilterCharacterKinds)
{
    struct Case {
        TFilterEditOptions options;
        const char* accept;
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {foNumeric, "", "ab12-", "12"},
        {foNumeric, "-", "ab12-", "12-"},
        {foAlpha, "", "ab 12-", "ab "},
        {foChar, "", "ab12-/", "-/"},
    };
    for (const Case& c : cases) {
        EditForm form;
        form.edit->SetOptions(c.options);
        form.edit->SetAcceptChars(c.accept);
        form.Enter();
        QTest::keyClicks(form.edit, c.keys);
        EXPECT_EQ(form.edit->text(), c.text) << c.keys << " accept " << c.accept;
    }
}

TEST(EditKeys, EnterReachesKeyPressAndOnlyBarcodeKeepsIt)
{
    for (TEditType style : {esBarCode, esGeneral, esFloat}) {
        EditForm form;
        form.edit->SetEditStyle(style);
        int seen = 0;
        form.edit->OnKeyPress = [&](TkwCustomEdit&, QChar& key) { seen += key == u'\r'; };
        int returned = 0;
        QObject::connect(form.edit, &QLineEdit::returnPressed, [&] { ++returned; });
        form.Enter();
        QTest::keyClick(form.edit, Qt::Key_Return);
        EXPECT_EQ(seen, 1) << style;
        EXPECT_EQ(returned, style == esBarCode ? 1 : 0) << style;
    }
}

TEST(EditValues, TextToFloatReadsTheShopsNumbers)
{
    struct Case {
        TEditType style;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {esFloat, "(1.234,56)", -1234.56}, {esFloat, "sem dígitos", 0},   {esFloat, "1,2,3", 1.2},
        {esInteger, "12,9", 12},           {esFloat, "-", 0},             {esCurrency, "R$ 1.234,50", 1234.5},
        {esFloat, "- 5", -5},              {esPercentage, "12,50%", 12.5}, {esInteger, "000042", 42},
    };
    TkwEdit edit;
    for (const Case& c : cases) {
        edit.SetEditStyle(c.style);
        EXPECT_DOUBLE_EQ(edit.TextToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(EditValues, AccessorsWriteUnscaledAndReadByStyle)
{
    TkwEdit edit;
    edit.SetEditStyle(esPercentage);
    edit.SetDecimalPlaces(2);
    edit.SetAsFloat(12.5);
    EXPECT_EQ(edit.text(), "12,50%");
    EXPECT_DOUBLE_EQ(edit.GetAsFloat(), 0.125);

    edit.SetEditStyle(esInteger);
    edit.SetDecimalPlaces(0);
    edit.SetAsInteger(-7);
    EXPECT_EQ(edit.GetAsInteger(), -7);

    edit.SetEditStyle(esDateTime);
    edit.SetAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
    EXPECT_EQ(edit.text(), "29/02/2024");
    EXPECT_EQ(edit.GetAsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    edit.setText("31/02/2024");
    EXPECT_THROW(edit.GetAsDateTime(), EConvertError);
    EXPECT_FALSE(edit.IsEmpty());
    edit.setText("   ");
    EXPECT_TRUE(edit.IsEmpty());
}

TEST(EditStyle, CurrencyTakesTwoDecimalsAndRightAlignment)
{
    TkwEdit edit;
    edit.SetEditStyle(esCurrency);
    EXPECT_EQ(edit.DecimalPlaces(), 2);
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
    TNumEdit num;
    EXPECT_EQ(num.EditStyle(), esFloat);
    EXPECT_EQ(num.Decimals(), 2);
}

TEST(EditGroups, SameGroupSharesTheFont)
{
    QWidget parent;
    auto* a = new TkwEdit(&parent);
    auto* b = new TkwEdit(&parent);
    auto* c = new TkwEdit(&parent);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    c->SetGroupIndex(2);
    QFont big = a->font();
    big.setPointSize(big.pointSize() + 6);
    a->setFont(big);
    EXPECT_EQ(b->font().pointSize(), big.pointSize());
    EXPECT_NE(c->font().pointSize(), big.pointSize());
}

}  // namespace

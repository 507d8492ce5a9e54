#include <QImage>
#include <QPixmapCache>
#include <QTest>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/fmDlgGeneric.h"
#include "shell/controls/kwButton.h"
#include "ActiveWindow.h"
#include "tests/support/PaintCounter.h"

namespace {

// A dialog with an edit, a default "&Gravar" and a cancel "&Fechar" button.
struct ButtonForm {
    TfrmDlgGeneric dialog;
    TkwEdit* edit = new TkwEdit(&dialog);
    TkwButton* save = new TkwButton("&Gravar", &dialog);
    TkwButton* close = new TkwButton("&Fechar", &dialog);
    int saves = 0;
    int closes = 0;
    ButtonForm()
    {
        save->move(0, 40);
        close->move(80, 40);
        close->SetCancel(true);
        QObject::connect(save, &TkwButton::clicked, [this] { ++saves; });
        QObject::connect(close, &TkwButton::clicked, [this] { ++closes; });
        ShowActive(dialog);
        edit->setFocus();
    }
};

TEST(Button, KeysClickTheRightButton)
{
    struct Case {
        const char* name;
        bool saveIsDefault;
        int key;
        Qt::KeyboardModifiers modifiers;
        int saves;
        int closes;
    };
    const Case cases[] = {
        {"enterClicksDefault", true, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"enterWithoutDefault", false, Qt::Key_Return, Qt::NoModifier, 0, 0},
        {"escClicksCancel", false, Qt::Key_Escape, Qt::NoModifier, 0, 1},
        {"shiftEscDoesNot", false, Qt::Key_Escape, Qt::ShiftModifier, 0, 0},
        {"acceleratorSave", false, Qt::Key_G, Qt::AltModifier, 1, 0},
        {"acceleratorClose", false, Qt::Key_F, Qt::AltModifier, 0, 1},
    };
    for (const Case& c : cases) {
        ButtonForm form;
        form.save->SetDefault(c.saveIsDefault);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(form.saves, c.saves) << c.name;
        EXPECT_EQ(form.closes, c.closes) << c.name;
    }
}

TEST(Button, FocusedButtonTakesEnterAndSpace)
{
    ButtonForm form;
    form.close->setFocus();
    QTest::keyClick(form.close, Qt::Key_Return);
    QTest::keyPress(form.close, Qt::Key_Space);
    EXPECT_TRUE(form.close->isDown());
    EXPECT_TRUE(form.close->Hot());
    QTest::keyRelease(form.close, Qt::Key_Space);
    EXPECT_FALSE(form.close->isDown());
    EXPECT_EQ(form.closes, 2);
    EXPECT_EQ(form.saves, 0);
}

TEST(Button, CaptionShowsWithoutAmpersandAndUnderlinesTheLetter)
{
    int underlined = -2;
    EXPECT_EQ(StripAccelerator("&Gravar", &underlined), "Gravar");
    EXPECT_EQ(underlined, 0);
    EXPECT_EQ(StripAccelerator("Ca&ncelar", &underlined), "Cancelar");
    EXPECT_EQ(underlined, 2);
    EXPECT_EQ(StripAccelerator("Ok", &underlined), "Ok");
    EXPECT_EQ(underlined, -1);
}

TEST(Button, ModalResultClosesUnlessTheHandlerPutsNoneBack)
{
    for (bool keepOpen : {false, true}) {
        TModalSeamScope seam;
        TfrmDlgGeneric dialog;
        auto* ok = new TkwButton("Ok", &dialog);
        ok->SetModalResult(mrOk);
        QObject::connect(ok, &TkwButton::clicked, [&] {
            if (keepOpen)
                SetModalResult(&dialog, mrNone);  // the check failed
        });
        bool openAfterClick = false;
        seam->ReplyDialog([&](QDialog& shown) {
            QTest::mouseClick(ok, Qt::LeftButton);
            openAfterClick = shown.isVisible();
        });
        const int result = dialog.ShowModal();
        EXPECT_EQ(openAfterClick, keepOpen);
        EXPECT_EQ(result, keepOpen ? mrCancel : mrOk);
    }
}

TEST(Button, PressIsIgnoredWhenTheFocusedEditRefusesToLetGo)
{
    TModalSeamScope seam;
    ButtonForm form;
    form.edit->SetEditStyle(esDateTime);
    QTest::keyClicks(form.edit, "99/99/2024");
    QTest::mouseClick(form.save, Qt::LeftButton);
    EXPECT_EQ(form.saves, 0);
    EXPECT_EQ(QApplication::focusWidget(), form.edit);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, "Data inválida");

    form.edit->setText("01/02/2024");
    QTest::mouseClick(form.save, Qt::LeftButton);
    EXPECT_EQ(form.saves, 1);
}

TEST(Button, DisabledButtonIgnoresKeys)
{
    ButtonForm form;
    form.close->setEnabled(false);
    QTest::keyClick(form.edit, Qt::Key_Escape);
    EXPECT_EQ(form.closes, 0);
}

// The default button shows it in its frame: it is painted again when that changes, not when it is
// told what it already is.
TEST(Button, DefaultRepaintsOnlyWhenItChanges)
{
    struct Case {
        const char* name;
        bool before;
        bool after;
        int paints;
    };
    const Case cases[] = {
        {"staysOff", false, false, 0},
        {"staysOn", true, true, 0},
        {"turnsOn", false, true, 1},
        {"turnsOff", true, false, 1},
    };
    for (const Case& c : cases) {
        ButtonForm form;
        form.save->SetDefault(c.before);
        QApplication::processEvents();
        form.dialog.repaint();
        TPaintCounter count(form.save);
        form.save->SetDefault(c.after);
        QApplication::processEvents();
        EXPECT_EQ(count.Paints, c.paints) << c.name;
        EXPECT_EQ(form.save->Default(), c.after) << c.name;
    }
}

// Every look of a button shows the same whether it is drawn afresh or again later, and each look
// differs from the others.
TEST(Button, EachLookIsTheSameWhenShownAgain)
{
    struct Look {
        const char* name;
        bool isDefault;
        bool enabled;
        bool down;
    };
    const Look looks[] = {
        {"plain", false, true, false},    {"default", true, true, false},        {"disabled", false, false, false},
        {"pressed", false, true, true},   {"default pressed", true, true, true},
    };
    ButtonForm form;
    const auto show = [&form](const Look& look) {
        form.save->SetDefault(look.isDefault);
        form.save->setEnabled(look.enabled);
        form.save->setDown(look.down);
        QApplication::processEvents();
        return form.save->grab().toImage();
    };
    std::vector<QImage> first;
    QPixmapCache::clear();
    for (const Look& look : looks)
        first.push_back(show(look));
    for (size_t i = 0; i < std::size(looks); ++i) {
        EXPECT_EQ(show(looks[i]), first[i]) << looks[i].name;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(first[i], first[j]) << looks[i].name << " / " << looks[j].name;
    }
    // Another caption on the same face is drawn with its own letters.
    form.save->setText(QStringLiteral("&Salvar"));
    EXPECT_NE(show(looks[0]), first[0]);
}

// A button whose caption or font changes draws as a new button with that caption and font: its
// measures are taken again (the underline under the letter included).
TEST(Button, ChangedCaptionOrFontDrawsAsANewButton)
{
    struct Change {
        const char* name;
        QString text;
        bool bold;
        int pointSize;
    };
    const Change changes[] = {
        {"caption", QStringLiteral("Ca&ncelar"), false, 0},
        {"caption without a letter", QStringLiteral("Ok"), false, 0},
        {"bold", QStringLiteral("&Gravar"), true, 0},
        {"size", QStringLiteral("&Gravar"), false, 12},
    };
    for (const Change& change : changes) {
        ButtonForm form;
        QApplication::processEvents();
        const QImage before = form.save->grab().toImage();
        QFont font = form.save->font();
        font.setBold(change.bold);
        if (change.pointSize > 0)
            font.setPointSize(change.pointSize);
        form.save->setText(change.text);
        form.save->setFont(font);
        TkwButton fresh(change.text, &form.dialog);
        fresh.setFont(font);
        fresh.resize(form.save->size());
        fresh.move(0, 80);
        fresh.show();
        QApplication::processEvents();
        const QImage after = form.save->grab().toImage();
        EXPECT_NE(after, before) << change.name;
        EXPECT_EQ(after, fresh.grab().toImage()) << change.name;
    }
}

}  // namespace

#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDialogs.h"
#include "shell/controls/kwLabel.h"
#include "ActiveWindow.h"

namespace {

TEST(MessageBoxes, TitlesIconsAndAnswers)
{
    TModalSeamScope seam;
    seam->ReplyMessage(QMessageBox::Ok);
    seam->ReplyMessage(QMessageBox::Ok);
    seam->ReplyMessage(QMessageBox::Yes);
    ShowError("Falhou");
    ShowWarning("Cuidado");
    EXPECT_TRUE(AskYesNo("Excluir?", "Confirmação"));
    EXPECT_FALSE(AskYesNo("Excluir?", "Confirmação"));
    struct Expected {
        const char* title;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    const Expected expected[] = {
        {"Erro", QMessageBox::Critical, QMessageBox::Ok},
        {"Aviso", QMessageBox::Warning, QMessageBox::Ok},
        {"Confirmação", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
    };
    ASSERT_EQ(seam->Messages().size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seam->Messages()[i].Title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(seam->Messages()[i].Icon, expected[i].icon);
        EXPECT_EQ(seam->Messages()[i].Buttons, expected[i].buttons);
    }
}

TEST(InputNumber, ShowsTheValueAndAnswersTheTypedNumberOnOk)
{
    TModalSeamScope seam;
    QString shown;
    seam->ReplyDialog([&](QDialog& dialog) {
        auto* edit = dialog.findChild<TkwEdit*>("edtValor");
        shown = edit->text();
        edit->selectAll();
        QTest::keyClicks(edit, "7,25");
        QTest::keyClick(edit, Qt::Key_Return);  // the default "Ok"
    });
    seam->ReplyDialog([&](QDialog& dialog) {
        auto* edit = dialog.findChild<TkwEdit*>("edtValor");
        QTest::keyClicks(edit, "9");
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    double value = 3.5;
    EXPECT_TRUE(InputNumber("Quantidade", "Informe:", value, 2));
    EXPECT_EQ(shown, "3,5");
    EXPECT_DOUBLE_EQ(value, 7.25);
    EXPECT_FALSE(InputNumber("Quantidade", "Informe:", value, 2));
    EXPECT_DOUBLE_EQ(value, 7.25);
    EXPECT_EQ(seam->Dialogs()[0].Title, "Quantidade");
}

TEST(Label, AutoSizeAddsBorderOffsetsAndShadow)
{
    struct Case {
        TDirection direction;
        int depth;
        TLabelBorderStyle border;
        qint16 offsetX;
        QSize extra;
    };
    const Case cases[] = {
        {drDownRight, 0, lbsNone, 0, {0, 0}},
        {drDownRight, 3, lbsNone, 0, {3, 3}},
        {drUpRight, 3, lbsNone, 0, {3, 0}},
        {drDown, 2, lbsNone, 0, {0, 2}},
        {drUpLeft, 4, lbsNone, 0, {0, 0}},
        {drDownRight, 0, lbsSingle, 5, {13, 8}},
    };
    TkwLabel plain("Código:", nullptr);
    const QSize base = plain.size();
    for (const Case& c : cases) {
        TkwLabel label("Código:", nullptr);
        label.SetShadowDirection(c.direction);
        label.SetShadowDepth(c.depth);
        label.SetBorderStyle(c.border);
        label.SetOffsetX(c.offsetX);
        EXPECT_EQ(label.size(), base + c.extra) << c.direction << " " << c.depth;
    }
    EXPECT_EQ(TkwCustomLabel::ShadowOffset(drUpLeft, 2), QPoint(-2, -2));
}

TEST(HyperLabel, HighlightsWhileTheMouseIsOver)
{
    QWidget window;
    auto* link = new TkwHyperLabel(&window);
    link->setText("Abrir");
    const QColor normal = link->palette().color(QPalette::WindowText);
    int entered = 0;
    QObject::connect(link, &TkwCustomLabel::mouseEntered, [&] {
        ++entered;
        EXPECT_TRUE(link->font().underline()) << "the look changes before the event";
    });
    ShowActive(window);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), normal);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    link->setEnabled(false);
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace

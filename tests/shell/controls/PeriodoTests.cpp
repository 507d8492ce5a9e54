#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/DlgGetData.h"
#include "shell/controls/RangeCalendar.h"
#include "shell/controls/frPeriodo.h"
#include "ActiveWindow.h"
#include "tests/support/ErrorMessage.h"

namespace {

QDate D(const char* text) { return QDate::fromString(text, "dd/MM/yyyy"); }

struct PresetCase {
    int index;
    const char* today;
    const char* start;
    const char* end;
    bool endOfDay;
};

class Presets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Presets, PeriodForAnInjectedToday)
{
    const PresetCase& c = GetParam();
    QDateTime start;
    QDateTime end;
    ASSERT_TRUE(GetPresetPeriod(c.index, D(c.today), start, end));
    EXPECT_EQ(start, QDateTime(D(c.start), QTime(0, 0)));
    EXPECT_EQ(end, QDateTime(D(c.end), c.endOfDay ? QTime(23, 59, 59, 999) : QTime(0, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Presets,
    ::testing::Values(PresetCase{0, "31/03/2024", "31/03/2024", "31/03/2024", false},
                      PresetCase{1, "31/03/2024", "01/03/2024", "31/03/2024", true},
                      PresetCase{2, "31/01/2024", "01/02/2024", "29/02/2024", true},
                      PresetCase{3, "20/12/2024", "20/12/2024", "04/01/2025", false},
                      PresetCase{4, "31/03/2024", "01/03/2024", "31/03/2024", false},
                      PresetCase{5, "31/03/2024", "01/02/2024", "29/02/2024", true},
                      PresetCase{5, "31/03/2023", "01/02/2023", "28/02/2023", true},
                      PresetCase{5, "15/01/2024", "01/12/2023", "31/12/2023", true},
                      PresetCase{6, "10/02/2023", "10/02/2023", "28/02/2023", true},
                      PresetCase{7, "05/01/2024", "21/12/2023", "05/01/2024", false},
                      PresetCase{8, "31/03/2024", "01/01/2024", "31/03/2024", false},
                      PresetCase{9, "31/03/2024", "31/03/2024", "31/12/2024", true}));

TEST(Presets, IndexOutsideTheListGivesNothing)
{
    QDateTime start;
    QDateTime end;
    EXPECT_FALSE(GetPresetPeriod(10, D("01/01/2024"), start, end));
    EXPECT_FALSE(GetPresetPeriod(-1, D("01/01/2024"), start, end));
}

class PeriodoFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = SetShowExceptionHandler([this](const Exception& e) { errors.push_back(e.Message()); });
        frame.Today = [] { return D("31/03/2024"); };
        frame.Reset();
        ShowActive(frame);
    }
    void TearDown() override { SetShowExceptionHandler(previous_); }

    void SetPeriod(const char* start, const char* end)
    {
        frame.SetDataIni(QDateTime(D(start), QTime(0, 0)));
        frame.SetDataFin(QDateTime(D(end), QTime(0, 0)));
    }
    QString Start() const { return frame.edtDataIni->text(); }
    QString End() const { return frame.edtDataFin->text(); }

    TfmePeriodo frame;
    QStringList errors;

private:
    TShowExceptionHandler previous_;
};

TEST_F(PeriodoFrame, StartsOnTodayAndDescribesThePeriod)
{
    EXPECT_EQ(Start(), "31/03/2024");
    EXPECT_EQ(End(), "31/03/2024");
    EXPECT_EQ(frame.GetDescricao(), "Período de 31/03/2024 a 31/03/2024");
    EXPECT_EQ(frame.GetInicio().toDateTime(), QDateTime(D("31/03/2024"), QTime(0, 0)));
    frame.SetDataIni(VarNull());
    EXPECT_TRUE(VarIsNull(frame.GetDataIni()));
    EXPECT_EQ(Start(), "");
    EXPECT_THROW(frame.GetDescricao(), EConvertError);
}

TEST_F(PeriodoFrame, PresetFillsBothDatesAndTypingClearsTheRow)
{
    frame.cboPeriodo->setCurrentIndex(1);  // "Este Mês"
    frame.cboPeriodoChange();
    EXPECT_EQ(Start(), "01/03/2024");
    EXPECT_EQ(End(), "31/03/2024");
    EXPECT_EQ(frame.cboPeriodo->currentIndex(), 1);

    frame.edtDataIni->setFocus();
    QTest::keyClick(frame.edtDataIni, Qt::Key_5);
    EXPECT_EQ(frame.cboPeriodo->currentIndex(), -1);

    frame.cboPeriodo->setFocus();
    QTest::keyClick(frame.cboPeriodo, Qt::Key_Down);  // the user picks the first row
    EXPECT_EQ(frame.cboPeriodo->currentText(), "Hoje");
    EXPECT_EQ(frame.cboPeriodo->currentIndex(), 0);
    EXPECT_EQ(Start(), "31/03/2024");
    EXPECT_EQ(End(), "31/03/2024");
}

TEST_F(PeriodoFrame, MonthButtonsStepWholeMonths)
{
    SetPeriod("15/01/2024", "20/01/2024");
    QTest::mouseClick(frame.btnProxMes, Qt::LeftButton);
    EXPECT_EQ(Start(), "01/02/2024");
    EXPECT_EQ(End(), "29/02/2024");
    frame.btnMesAnteriorClick();
    frame.btnMesAnteriorClick();
    EXPECT_EQ(Start(), "01/12/2023");
    EXPECT_EQ(End(), "31/12/2023");
}

TEST_F(PeriodoFrame, ArrowKeysStepDaysFromTheDateShown)
{
    struct Case {
        int key;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {Qt::Key_PageUp, "25/12/2024", "04/01/2025"},
        {Qt::Key_PageDown, "05/03/2024", "24/02/2024"},
        {Qt::Key_Up, "28/02/2024", "29/02/2024"},
        {Qt::Key_Down, "01/01/2024", "31/12/2023"},
    };
    for (const Case& c : cases) {
        SetPeriod(c.from, c.from);
        frame.edtDataIni->setFocus();
        QTest::keyClick(frame.edtDataIni, Qt::Key(c.key));
        EXPECT_EQ(Start(), c.to) << c.from;
        EXPECT_EQ(End(), c.from) << "the other date stays";
    }
}

TEST_F(PeriodoFrame, BlankDateFailsAndLeavesTheDates)
{
    frame.SetDataIni(VarNull());
    frame.btnProxMesClick();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(Start(), "");
    EXPECT_EQ(End(), "31/03/2024");
}

// A date box shows dates only: a day that does not exist, typed and stepped with the arrow key,
// is refused as a date, not as a "date and time"; a box that shows the time too says so.
TEST_F(PeriodoFrame, AWrongDateIsCalledADate)
{
    frame.edtDataIni->setFocus();
    frame.edtDataIni->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31/02/2024"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(errors, QStringList{QStringLiteral("'31/02/2024' não é uma data válida")});

    TkwEdit comHora;
    comHora.SetEditStyle(esDateTime);
    comHora.SetDateFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    comHora.setText(QStringLiteral("31/02/2024 10:00"));
    EXPECT_EQ(MessageOf([&] { comHora.GetAsDateTime(); }),
              QStringLiteral("'31/02/2024 10:00' não é uma data e hora válida"));
}

TEST_F(PeriodoFrame, PickersSetTheDatesOfTheirSide)
{
    struct Case {
        QToolButton* TfmePeriodo::*button;
        const char* first;
        const char* last;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {&TfmePeriodo::btnDlgGetData1, "10/03/2024", "10/03/2024", "10/03/2024", "31/03/2024"},
        {&TfmePeriodo::btnDlgGetData1, "05/03/2024", "12/03/2024", "05/03/2024", "12/03/2024"},
        {&TfmePeriodo::btnDlgGetData2, "10/03/2024", "10/03/2024", "31/03/2024", "10/03/2024"},
        {&TfmePeriodo::btnDlgGetData2, "01/02/2024", "15/02/2024", "01/02/2024", "15/02/2024"},
    };
    for (const Case& c : cases) {
        SetPeriod("31/03/2024", "31/03/2024");
        frame.PickRange = [&](QDate& first, QDate& last) {
            first = D(c.first);
            last = D(c.last);
            return true;
        };
        (frame.*c.button)->click();
        EXPECT_EQ(Start(), c.start) << c.first << "-" << c.last;
        EXPECT_EQ(End(), c.end) << c.first << "-" << c.last;
    }
    frame.PickRange = [](QDate&, QDate&) { return false; };
    frame.btnDlgGetData2->click();
    EXPECT_EQ(End(), "15/02/2024") << "cancelled: nothing changes";
}

TEST(RangeCalendar, ShiftStretchesTheRangeUpToTheLimit)
{
    TRangeCalendar calendar;
    EXPECT_EQ(calendar.FirstSelected(), QDate::currentDate());
    calendar.SelectDay(D("10/03/2024"), false);
    calendar.SelectDay(D("05/03/2024"), true);
    EXPECT_EQ(calendar.FirstSelected(), D("05/03/2024"));
    EXPECT_EQ(calendar.LastSelected(), D("10/03/2024"));
    calendar.SelectDay(D("01/06/2025"), true);
    EXPECT_EQ(calendar.FirstSelected(), D("10/03/2024"));
    EXPECT_EQ(calendar.LastSelected(), D("09/03/2025")) << "365 days with the anchor";
    calendar.SelectDay(D("20/03/2024"), false);
    EXPECT_EQ(calendar.FirstSelected(), calendar.LastSelected());
}

TEST(PickDateRange, OkAnswersTheSelectionAndCancelNothing)
{
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& dialog) {
        auto* calendar = dialog.findChild<TRangeCalendar*>();
        calendar->SetSelectedRange(D("02/05/2024"), D("09/05/2024"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the default "&Ok"
    });
    seam->ReplyDialog([](QDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    QDate first;
    QDate last;
    EXPECT_TRUE(PickDateRange(first, last));
    EXPECT_EQ(first, D("02/05/2024"));
    EXPECT_EQ(last, D("09/05/2024"));
    EXPECT_FALSE(PickDateRange(first, last));
    ASSERT_EQ(seam->Dialogs().size(), 2u);
    EXPECT_EQ(seam->Dialogs()[0].Name, "frmDlgGetData");
    EXPECT_EQ(seam->Dialogs()[0].Title, "Escolha a data");
    EXPECT_EQ(seam->Dialogs()[1].Result, mrCancel);
}

}  // namespace

/*
 * Builds small windows in which one thing is wrong, runs the screen checks on them and expects the
 * matching fault line, then repeats the run with that one thing put right and expects the line to
 * be gone. Each test loops over a broken flag, so a check that reports nothing fails the first run
 * and one that reports too much fails the second. The windows are really shown and events
 * processed before measuring, so a running QApplication is needed.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include "ScreenChecks.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScriptedModalSeam.h"

namespace {

// The walk's checks see each fault of a window built broken on purpose, and none on its mended twin.
TEST(ScreenChecks, SeeTheFaultsOfABrokenWindow)
{
    const struct {
        const char* fault;      // a piece of the expected fault line
        // A plain function pointer, so the builders below cannot capture; whatever they create is
        // parented to the window and deleted with it.
        void (*build)(QWidget& window, bool broken);
    } cases[] = {
        {"lies inside",
         [](QWidget& window, bool broken) {
             auto* ok = new QPushButton(QStringLiteral("&Ok"), &window);
             ok->setObjectName(QStringLiteral("btnOk"));
             ok->setGeometry(10, 10, 160, 40);
             auto* box = new QCheckBox(QStringLiteral("Ativo"), &window);
             // The broken box spans x 14 to 94 and y 14 to 34, wholly within the button's 10 to
             // 170 and 10 to 50; the mended one starts at y 60, below it.
             box->setGeometry(broken ? QRect(14, 14, 80, 20) : QRect(10, 60, 80, 20));
         }},
        {"px high",
         [](QWidget& window, bool broken) {
             auto* edit = new QLineEdit(&window);
             edit->setGeometry(10, 10, 120, broken ? 4 : 24);
         }},
        {"lies inside",
         [](QWidget& window, bool broken) {
             auto* edit = new QLineEdit(&window);
             edit->setGeometry(10, 10, 200, 24);
             auto* label = new QLabel(QStringLiteral("Nome"), &window);
             label->setGeometry(broken ? QRect(14, 12, 40, 18) : QRect(10, 40, 40, 18));
         }},
        {"larger than the screen",
         [](QWidget& window, bool broken) { window.resize(broken ? QSize(1180, 800) : QSize(1180, 700)); }},
        {"cannot be made smaller",
         [](QWidget& window, bool broken) { window.setMinimumSize(broken ? QSize(1100, 400) : QSize(900, 400)); }},
    };
    for (const auto& c : cases)
        for (const bool broken : {true, false}) {
            QWidget window;
            // Set before the builder runs, so that the cases about window size can override it.
            window.resize(400, 300);
            c.build(window, broken);
            window.show();
            QCoreApplication::processEvents();
            const QStringList faults = ScreenFaults(window);
            // Only the expected piece counts: other faults on either twin do not fail the case,
            // but are printed when it fails.
            bool seen = false;
            for (const QString& fault : faults)
                seen = seen || fault.contains(QLatin1String(c.fault));
            EXPECT_EQ(seen, broken) << c.fault << (broken ? " (broken): " : " (mended): ")
                                    << faults.join(u'|').toStdString();
        }
}

// Decodes the piece as UTF-8, since an expected text below has accented letters that Latin-1
// decoding would garble.
bool Seen(const QStringList& faults, const char* fault)
{
    for (const QString& line : faults)
        if (line.contains(QString::fromUtf8(fault)))
            return true;
    return false;
}

// A hint window lying over a search's results is seen; one shown beside them is not.
TEST(ScreenChecks, SeeAHintCoveringTheResults)
{
    for (const bool broken : {true, false}) {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        auto* grid = new QTableView(&window);
        grid->setGeometry(10, 10, 380, 200);
        window.show();
        QLabel hint(QStringLiteral("F2 - Código"), nullptr, Qt::ToolTip);
        // The hint is placed in screen coordinates, the grid within its window: the grid covers y
        // 110 to 310 on screen, so a hint at 120 lies over it and one at 330 clears it, though
        // still over the window.
        hint.setGeometry(broken ? QRect(120, 120, 150, 40) : QRect(120, 330, 150, 40));
        hint.show();
        QCoreApplication::processEvents();
        const QStringList faults = HintFaults(hint, *grid);
        EXPECT_EQ(Seen(faults, "the hint covers"), broken) << faults.join(u'|').toStdString();
    }
}

// A modal screen that shows a message box in place of its dialog is seen, with the message; one
// that shows its dialog is walked.
TEST(ScreenChecks, SeeAModalScreenShowingAMessageInsteadOfItsDialog)
{
    for (const bool broken : {true, false}) {
        TModalSeamScope seam;
        bool walked = false;
        const QStringList faults = ModalScreenFaults(
            seam.Seam(),
            [broken] {
                if (broken) {
                    ShowMessageBox({QStringLiteral("Aviso"), QStringLiteral("Registro não encontrado")});
                    return;
                }
                // Lives only until this lambda returns, so the walk can use it only while
                // ExecModal runs.
                QDialog dialog;
                ExecModal(dialog);
            },
            [&walked](QDialog&) { walked = true; });
        EXPECT_EQ(Seen(faults, "the dialog does not open (shows \"Registro não encontrado\")"), broken)
            << faults.join(u'|').toStdString();
        EXPECT_EQ(walked, !broken);
        // Holds for the broken run too: a reply meant for the dialog that never opened must not
        // stay queued.
        EXPECT_TRUE(seam->AllRepliesUsed());
    }
}

}  // namespace

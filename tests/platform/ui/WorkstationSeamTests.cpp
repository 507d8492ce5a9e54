/*
 * Exercises the busy cursor and the input block twice: on the Qt seam, against the application's
 * real override cursor, and on the recording seam that a scope installs, where each call leaves an
 * event. The scope must hand the earlier seam back when it closes.
 */
#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/ui/WorkstationSeam.h"

namespace {

Qt::CursorShape Shown()
{
    return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
}

TEST(WorkstationSeam, TheHourglassEndsAsTheDefaultCursorWhateverWasShownBefore)
{
    TQtWorkstationSeam seam;
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    seam.SetBusyCursor(true);
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    seam.SetBusyCursor(true);  // a long command inside another
    seam.SetBusyCursor(false);
    // Qt stacks override cursors, so null means that one release emptied the stack: the hand and
    // both busy requests.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    seam.SetBusyCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    seam.BlockInput(true);  // nothing on this desktop
    seam.BlockInput(false);
}

TEST(WorkstationSeam, ScopeRecordsAndPutsThePreviousSeamBack)
{
    IWorkstationSeam* before = &WorkstationSeam();
    {
        TWorkstationSeamScope scope;
        {
            TBusyCursor busy;
            EXPECT_TRUE(scope->Busy());
            WorkstationSeam().BlockInput(true);
        }
        // The throw proves that unwinding ends the busy cursor: the last recorded pair is busy,
        // then default.
        try {
            TBusyCursor busy;
            throw std::runtime_error("falha");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(scope->Busy());
        EXPECT_TRUE(scope->InputBlocked());
        EXPECT_EQ(scope->Events(), (QStringList{"cursor:busy", "input:blocked", "cursor:default", "cursor:busy",
                                                "cursor:default"}));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(&WorkstationSeam(), before);
}

}  // namespace

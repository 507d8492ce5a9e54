#include <QApplication>
#include <gtest/gtest.h>

#include "tests/support/StationProcess.h"

// Every test executable runs inside a QApplication so that widgets, timers and queued calls to the
// main thread behave as in the program. Tests run offscreen (set by CTest; forced here too).
// A test program may also run as a second station of the shop (tests/support/StationProcess.h).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Started again by a test as another station of the shop.
    if (const std::optional<int> station = RunStationIfAsked(QCoreApplication::arguments()))
        return *station;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

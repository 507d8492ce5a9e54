/*
 * Checks that PinProcessTimeZone names the system's zone file in TZ when the variable is unset,
 * and leaves a zone already set alone. The fixture saves and restores TZ, which belongs to the
 * whole process.
 */
#include "platform/rtl/ProcessTimeZone.h"

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// The environment's TZ put back after each case.
class ProcessTimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept apart from the value, since an unset TZ and an empty one both read as an empty
        // array.
        tinha_ = qEnvironmentVariableIsSet("TZ");
        antes_ = qgetenv("TZ");
    }
    void TearDown() override
    {
        if (tinha_)
            qputenv("TZ", antes_);
        else
            qunsetenv("TZ");
    }

private:
    bool tinha_ = false;
    QByteArray antes_;
};

TEST_F(ProcessTimeZoneTest, AnUnsetZoneIsNamedAndShowsTheSameLocalTime)
{
    qunsetenv("TZ");
    const QDateTime momento = QDateTime::fromSecsSinceEpoch(1797000000, Qt::UTC);
    // Must be converted before the pinning, to have the unset zone's local time to compare with.
    const QDateTime semNome = momento.toLocalTime();
    PinProcessTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    const QDateTime comNome = momento.toLocalTime();
    EXPECT_EQ(comNome.date(), semNome.date());
    EXPECT_EQ(comNome.time(), semNome.time());
}

TEST_F(ProcessTimeZoneTest, AZoneTheUserSetIsKept)
{
    qputenv("TZ", "America/Sao_Paulo");
    PinProcessTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("America/Sao_Paulo"));
}

}  // namespace

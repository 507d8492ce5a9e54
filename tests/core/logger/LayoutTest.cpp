/*
 * Checks the text that layouts make of a logging event. The fixture fills one event with fixed
 * values, and the tests format it through pattern and simple layouts, adding an exception or a
 * context where the case needs one. Further tests build their own events to check the indentation
 * taken from a logger, the date texts of successive stamps and the time a new event receives.
 */
#include <gtest/gtest.h>
#include <vector>

#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "core/logger/Layout.h"
#include "core/logger/Logger.h"
#include "core/logger/LoggingEvent.h"

namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Time, process, host and program differ on each run and machine, so they are fixed here
        // to let whole lines be compared.
        event_.SetTimeStamp(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10, 123)));
        event_.SetProcessId(4321);
        event_.SetHostName(QStringLiteral("caixa01"));
        event_.SetAppName(QStringLiteral("/opt/oficinex/oficinex"));
    }

    TLoggingEvent event_{nullptr, TLogLevel::Info, QStringLiteral("Sistema finalizado")};
};

TEST_F(LayoutTest, PatternConversions)
{
    const EValidationError error(QStringLiteral("CPF inválido"));
    struct Case { const char* pattern; QString expected; };
    // Width is a minimum and precision a maximum for text, and the cut comes before the padding:
    // with %-8.3p, INFO becomes INF and then gets five spaces. For the process id, precision pads
    // with zeros instead, so 4321 under %.6P gives 004321, and %3P leaves it whole. A blank
    // pattern falls back to the message and a line end, the last date format applies to both %d
    // marks, and unknown marks stay as written.
    for (const Case& c : std::vector<Case>{
             {"%d{dd/mm/yyyy hh:nn:ss,zzz} [%5p] [%5P] %m%n%D",
              QStringLiteral("31/01/2024 13:45:10,123 [ INFO] [ 4321] Sistema finalizado\r\n")},
             {"   ", QStringLiteral("Sistema finalizado\r\n")},
             {"[%-6p]", QStringLiteral("[INFO  ]")},
             {"[%5p]", QStringLiteral("[ INFO]")},
             {"[%.3p]", QStringLiteral("[INF]")},
             {"[%-8.3p]", QStringLiteral("[INF     ]")},
             {"%.6P|%3P", QStringLiteral("004321|4321")},
             {"%d{yyyy} %d{hh:nn}", QStringLiteral("13:45 13:45")},
             {"%d{'dia' d}", QStringLiteral("dia 31")},
             {"%C %E", QStringLiteral("caixa01 /opt/oficinex/oficinex")},
             {"[%e]", QStringLiteral("[]")},
             {"%.10m", QStringLiteral("Sistema fi")},
             {"100% pronto %x %5q %", QStringLiteral("100% pronto %x %5q %")},
         }) {
        EXPECT_EQ(TPatternLayout(QString::fromUtf8(c.pattern)).Format(event_), c.expected) << c.pattern;
    }

    event_.SetLevel(TLogLevel::Debug2);
    // The event gets the address of the error, so the error has to live until Format has run.
    event_.SetException(&error);
    // DEBUG2 has six letters and comes out whole, because the 5 in %5p only pads.
    EXPECT_EQ(TPatternLayout(QStringLiteral("[%5p] %e")).Format(event_), QStringLiteral("[DEBUG2] EValidationError: CPF inválido"));
}

TEST_F(LayoutTest, SimpleLayoutIgnoresTracingIndentation)
{
    EXPECT_EQ(TSimpleLayout().Format(event_), QStringLiteral("31/01/2024 13:45:10,123 [ INFO] Sistema finalizado\r\n"));
}

TEST_F(LayoutTest, ContextIsWrittenWithSecretsMasked)
{
    // The keys cover a capital letter, a name after a dot and a name after an underscore. Each
    // masked value becomes four asterisks whatever its length, and the lines keep the order in
    // which the keys were set.
    const IConfigurationPtr context = TConfiguration::Create();
    context->SetString(QStringLiteral("cliente"), QStringLiteral("12"));
    context->SetString(QStringLiteral("Senha"), QStringLiteral("segredo1"));
    context->SetString(QStringLiteral("db.password"), QStringLiteral("masterkey"));
    context->SetString(QStringLiteral("api_key"), QStringLiteral("abc123"));
    event_.SetContext(context);

    EXPECT_EQ(TPatternLayout(QStringLiteral("%m%n%D")).Format(event_),
              QStringLiteral("Sistema finalizado\r\ncliente=12\r\nSenha=****\r\ndb.password=****\r\napi_key=****\r\n"));
}

TEST_F(LayoutTest, MessageIsIndentedByTheLoggersDepth)
{
    const ILoggerPtr logger = std::make_shared<TLogger>();
    logger->SetMethodTrace(true);
    logger->EnterMethod(QStringLiteral("Gravar"));
    logger->EnterMethod(QStringLiteral("Validar"));
    // Built while two methods are open: two levels of two spaces each give the four spaces before
    // the x.
    TLoggingEvent event(logger, TLogLevel::Info, QStringLiteral("x"));
    EXPECT_EQ(TPatternLayout(QStringLiteral("[%m]")).Format(event), QStringLiteral("[    x]"));
}

} // namespace

namespace {

// Stamps are formatted once per millisecond and format: the next millisecond, another day with the same
// time, and another format of the same moment each get their own text.
TEST(LayoutStampTest, EachMomentAndFormatGetsItsOwnText)
{
    TLoggingEvent event{nullptr, TLogLevel::Info, QStringLiteral("x")};
    const TPatternLayout segundos(QStringLiteral("%d{hh:nn:ss,zzz}")), dia(QStringLiteral("%d{dd/mm}"));
    struct Case { QDateTime stamp; const TPatternLayout* layout; const char* expected; };
    // The order of the rows matters. Row 2 repeats row 1, row 3 moves one millisecond, and rows 4
    // to 6 switch layouts and days at the same time of day. A text remembered by time alone would
    // give 01/02 again in the last row, where 02/02 is expected.
    for (const Case& c : std::vector<Case>{
             {QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10, 123)), &segundos, "13:45:10,123"},
             {QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10, 123)), &segundos, "13:45:10,123"},
             {QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10, 124)), &segundos, "13:45:10,124"},
             {QDateTime(QDate(2024, 2, 1), QTime(13, 45, 10, 124)), &dia, "01/02"},
             {QDateTime(QDate(2024, 2, 1), QTime(13, 45, 10, 124)), &segundos, "13:45:10,124"},
             {QDateTime(QDate(2024, 2, 2), QTime(13, 45, 10, 124)), &dia, "02/02"},
         }) {
        event.SetTimeStamp(c.stamp);
        EXPECT_EQ(c.layout->Format(event), QString::fromLatin1(c.expected)) << c.expected;
    }
}

}  // namespace

namespace {

// A new event carries the local wall-clock time, with the machine's offset from UTC.
TEST(LoggingEventTest, StampIsTheLocalTimeOfTheMachine)
{
    const QDateTime before = QDateTime::currentDateTime();
    const TLoggingEvent event{nullptr, TLogLevel::Info, QStringLiteral("x")};
    const QDateTime after = QDateTime::currentDateTime();
    // One millisecond of slack on each side allows for clock readings cut to milliseconds in
    // different ways.
    EXPECT_GE(event.GetTimeStamp(), before.addMSecs(-1));
    EXPECT_LE(event.GetTimeStamp(), after.addMSecs(1));
    // QDateTime compares moments, so a UTC stamp of the same instant would pass both bounds above;
    // only the offset tells it from local time.
    EXPECT_EQ(event.GetTimeStamp().offsetFromUtc(), after.offsetFromUtc());
}

}  // namespace

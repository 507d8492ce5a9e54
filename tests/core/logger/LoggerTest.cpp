/*
 * Drives loggers from their configuration to the bytes in their files. Most tests write a
 * logger.conf into the fixture's temporary folder, create a logger from it, log some lines and
 * read the files back, byte for byte where the layout allows it. They cover defaults and
 * overrides, level and threshold filters, method tracing, file rollover, failing appenders and
 * several threads writing at once. Level names are checked first, without a logger.
 */
#include <QRegularExpression>
#include <thread>
#include <vector>

#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "core/logger/FileAppender.h"
#include "core/logger/Layout.h"
#include "tests/core/logger/LoggerTestSupport.h"

namespace {

// The UTF-8 byte order mark expected at the start of each file the appender creates. It is three
// bytes long, hence the mid(3) calls that drop it before the text is decoded.
const QByteArray kBom("\xEF\xBB\xBF");

TEST(LogLevelTest, NamesAndParsing)
{
    struct Case { const char* text; TLogLevel level; };
    // Parsing ignores case, while the name given back is in capitals, so one table serves both
    // directions.
    for (const Case& c : std::vector<Case>{{"FATAL", TLogLevel::Fatal}, {"error", TLogLevel::Error},
                                           {"Warn", TLogLevel::Warn}, {"INFO", TLogLevel::Info},
                                           {"debug", TLogLevel::Debug}, {"debug2", TLogLevel::Debug2},
                                           {"all", TLogLevel::All}}) {
        EXPECT_EQ(StrToLogLevel(QString::fromLatin1(c.text)), c.level) << c.text;
        EXPECT_EQ(LogLevelToStr(c.level), QString::fromLatin1(c.text).toUpper());
    }
    // OFF has a name but is refused as input, and a leading space is not trimmed.
    for (const char* bad : {"OFF", "", " INFO", "TRACE"}) {
        try {
            StrToLogLevel(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EArgumentoInvalido& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("LogLevel inválido"));
        }
    }
    EXPECT_EQ(LogLevelToStr(TLogLevel::Off), QStringLiteral("OFF"));
    // A value without a name gives an empty string, not an exception.
    EXPECT_EQ(LogLevelToStr(static_cast<TLogLevel>(9)), QString());
}

using LoggerTest = LoggerFolderTest;

TEST_F(LoggerTest, WithoutLoggerConfEveryKeyTakesItsDefault)
{
    // No logger.conf exists in the folder, so everything checked below comes from the defaults.
    const ILoggerPtr logger = CreateLogger();
    ASSERT_EQ(logger->GetLevel(), TLogLevel::Error);
    ASSERT_EQ(logger->GetAppenders().Count(), 1);
    const auto appender = std::dynamic_pointer_cast<TFileAppender>(logger->GetAppenders().Items(0));
    ASSERT_TRUE(appender);
    const QString expectedName = LogPath(QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(".log"));
    EXPECT_EQ(appender->FileName(), expectedName);
    // The limit is compared in bytes: the default is ten units of 1048576, or 10485760.
    EXPECT_EQ(appender->MaxFileSize(), 10 * 1048576);
    EXPECT_EQ(appender->GetThreshold(), TLogLevel::All);

    // WARN lies below the default level ERROR. If it were written, the file would hold two lines
    // and the single-line pattern below would not match.
    logger->Warn(QStringLiteral("não sai"));
    logger->Error(QStringLiteral("Falha na gravação"));
    const QByteArray text = Read(expectedName);
    ASSERT_TRUE(text.startsWith(kBom));
    // The process id changes from run to run, so its real value goes into the pattern, with any
    // number of padding spaces before it.
    const QRegularExpression line(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d,\\d{3} \\[ERROR\\] \\[ *%1\\] Falha na gravação\\r\\n$")
                                      .arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(line.match(QString::fromUtf8(text.mid(3))).hasMatch()) << text.constData();
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(LoggerTest, LoggerConfOverridesTheGivenConfiguration)
{
    // The level stands in both places and the file wins, while stack_trace_enabled stands only in
    // the given configuration and must survive the merge.
    WriteConf("level=WARN\r\nappender=\r\n");
    const IConfigurationPtr given = TConfiguration::Create();
    given->SetString(QStringLiteral("level"), QStringLiteral("DEBUG"));
    given->SetString(QStringLiteral("stack_trace_enabled"), QStringLiteral("True"));
    const ILoggerPtr logger = CreateLogger(given);
    EXPECT_EQ(logger->GetLevel(), TLogLevel::Warn);
    EXPECT_TRUE(logger->GetMethodTrace());
}

TEST_F(LoggerTest, AnInvalidLevelMakesNoLogger)
{
    WriteConf("level=VERBOSE\r\n");
    // A wrong level for the logger itself is raised to the caller. The next test shows that a
    // wrong threshold in one appender is only reported.
    try {
        CreateLogger();
        FAIL() << "a logger was made";
    } catch (const EArgumentoInvalido& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("LogLevel inválido"));
    }
}

TEST_F(LoggerTest, AFailingAppenderIsReportedAndTheOthersAreMade)
{
    // Three names, three outcomes: Nada is not registered, Ruim is registered but has an unknown
    // threshold, and Bom works. The spaces around Ruim in the list are ignored, and Bom is found
    // although it is registered as bom.
    WriteConf("level=INFO\r\n"
              "appender=Nada, Ruim ,Bom\r\n"
              "appender.Ruim.Threshold=SEMPRE\r\n"
              "appender.Bom.FileName=bom.log\r\n");
    RegisterAppender(QStringLiteral("Ruim"), [] { return std::make_shared<TFileAppender>(); });
    RegisterAppender(QStringLiteral("bom"), [] { return std::make_shared<TFileAppender>(); });
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir_.path());  // a relative FileName is taken from the current folder
    const ILoggerPtr logger = CreateLogger();
    // The folder is put back before Info writes, yet the line must land in the temporary folder.
    // The relative name therefore has to be resolved while the logger is being created.
    QDir::setCurrent(previous);
    // The reports come in the order of the appender list.
    EXPECT_EQ(errors_, QStringList({QStringLiteral("Appender \"Nada\" is not registered"), QStringLiteral("LogLevel inválido")}));
    ASSERT_EQ(logger->GetAppenders().Count(), 1);
    logger->Info(QStringLiteral("ok"));
    EXPECT_TRUE(Read(LogPath(QStringLiteral("bom.log"))).endsWith("] ok\r\n"));
}

TEST_F(LoggerTest, LoggerLevelAndAppenderThresholdFilterEvents)
{
    // Two filters in a row: the logger drops what lies below INFO, then Avisos drops what lies
    // below WARN. The layout and threshold names of Avisos are in lower case and must still be
    // recognised.
    WriteConf("level=INFO\r\n"
              "appender=FileAppender,Avisos\r\n"
              "appender.FileAppender.FileName=" + LogPath("todos.log").toUtf8() + "\r\n"
              "appender.FileAppender.Layout.Pattern=%p %m%n\r\n"
              "appender.Avisos.FileName=" + LogPath("avisos.log").toUtf8() + "\r\n"
              "appender.Avisos.Layout=simplelayout\r\n"
              "appender.Avisos.Threshold=warn\r\n");
    RegisterAppender(QStringLiteral("Avisos"), [] { return std::make_shared<TFileAppender>(); });
    const ILoggerPtr logger = CreateLogger();

    logger->Debug2(QStringLiteral("d2"));
    logger->Debug(QStringLiteral("d"));
    // The arguments fill the format, so %d with 3 gives "3 itens".
    logger->Info(QStringLiteral("%d itens"), {3});
    logger->Warn(QStringLiteral("w"));
    logger->Error(QStringLiteral("e"));
    logger->Fatal(QStringLiteral("f"));
    logger->LogException(EValidationError(QStringLiteral("Cliente bloqueado")));

    EXPECT_EQ(Read(LogPath("todos.log")), kBom + "INFO 3 itens\r\nWARN w\r\nERROR e\r\nFATAL f\r\n"
                                                 "ERROR EValidationError: Cliente bloqueado\r\n");
    // Avisos receives the warning, the error, the fatal line and the exception, which is logged as
    // ERROR. The split adds an empty entry after the last line end, which makes five.
    const QStringList warnLines = QString::fromUtf8(Read(LogPath("avisos.log")).mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(warnLines.size(), 5);
    EXPECT_TRUE(warnLines[0].endsWith(QStringLiteral(" [ WARN] w")));
    EXPECT_TRUE(warnLines[2].endsWith(QStringLiteral(" [FATAL] f")));

    // A level changed at run time takes effect on the next call, and Off stops even FATAL.
    logger->SetLevel(TLogLevel::Off);
    logger->Fatal(QStringLiteral("nada"));
    EXPECT_FALSE(Read(LogPath("todos.log")).contains("nada"));
}

TEST_F(LoggerTest, MethodTracingIndentsTheLinesInBetween)
{
    WriteConf("level=DEBUG\r\nappender.FileAppender.FileName=" + LogPath("trace.log").toUtf8() +
              "\r\nappender.FileAppender.Layout.Pattern=%m%n\r\n");
    const ILoggerPtr logger = CreateLogger();

    // With tracing on, entering and leaving write lines of their own and x is indented by two
    // spaces; with tracing off, only x is written. Removing the file between the rounds makes the
    // appender start a new one, so the mark is expected again.
    for (const bool tracing : {true, false}) {
        QFile::remove(LogPath("trace.log"));
        logger->SetMethodTrace(tracing);
        logger->EnterMethod(QStringLiteral("Gravar"));
        logger->Debug(QStringLiteral("x"));
        logger->ExitMethod();
        EXPECT_EQ(Read(LogPath("trace.log")), tracing ? kBom + "Gravar()\r\n  x\r\n<-\r\n" : kBom + "x\r\n");
        // The depth must be back at 0 in both rounds, or later lines would stay indented.
        EXPECT_EQ(logger->GetDepth(), 0);
    }
}

TEST_F(LoggerTest, RollsOverOnlyAboveTheMaximumSize)
{
    const QString log = LogPath("app.log");
    // MaxFileSize counts units of 1048576 bytes, so 1 here equals the size of the file prepared
    // below.
    WriteConf("level=INFO\r\nappender.FileAppender.FileName=" + log.toUtf8() +
              "\r\nappender.FileAppender.MaxFileSize=1\r\nappender.FileAppender.Layout.Pattern=%m%n\r\n");
    {
        // The inner block closes the file, so all its bytes are on disk before the logger looks at
        // its size.
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1048576, 'a'));
    }
    const ILoggerPtr logger = CreateLogger();

    logger->Info(QStringLiteral("um"));  // exactly at the maximum: same file, no mark added
    EXPECT_EQ(QFileInfo(log).size(), 1048576 + 4);
    EXPECT_TRUE(Read(log).endsWith("aum\r\n"));

    logger->Info(QStringLiteral("dois"));  // one byte more: renamed before this line
    EXPECT_EQ(Read(log), kBom + "dois\r\n");
    // The new name puts the stamp between the base name and the extension, with dashes in the time
    // because Windows allows no colon in file names.
    const QStringList rolled = QDir(dir_.path()).entryList({QStringLiteral("app.*.log")}, QDir::Files);
    ASSERT_EQ(rolled.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^app\\.\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d\\.log$")).match(rolled[0]).hasMatch())
        << rolled[0].toStdString();
    // The old file keeps its 1048576 bytes and the four of "um" with its line end. The size is
    // thus checked before a line is written, and a file may pass the limit by its last line.
    EXPECT_EQ(QFileInfo(dir_.filePath(rolled[0])).size(), 1048576 + 4);
}

TEST_F(LoggerTest, AFailingAppenderDoesNotStopTheNextUnlessErrorsAreRaised)
{
    // The folder sem/pasta does not exist, so the first appender in the list fails on each write.
    WriteConf("level=INFO\r\nappender=FileAppender,Segundo\r\n"
              "appender.FileAppender.FileName=" + LogPath("sem/pasta/a.log").toUtf8() + "\r\n"
              "appender.Segundo.FileName=" + LogPath("b.log").toUtf8() + "\r\n"
              "appender.Segundo.Layout.Pattern=%m%n\r\n");
    RegisterAppender(QStringLiteral("Segundo"), [] { return std::make_shared<TFileAppender>(); });
    const ILoggerPtr logger = CreateLogger();

    logger->Info(QStringLiteral("um"));
    logger->SetRaiseErrors(true);
    // Now the first failure leaves Info at once and Segundo is not reached, which is why b.log
    // still holds only "um".
    EXPECT_THROW(logger->Info(QStringLiteral("dois")), Exception);
    EXPECT_EQ(Read(LogPath("b.log")), kBom + "um\r\n");
}

TEST_F(LoggerTest, EightThreadsLoseAndInterleaveNothing)
{
    WriteConf("level=INFO\r\nappender.FileAppender.FileName=" + LogPath("threads.log").toUtf8() +
              "\r\nappender.FileAppender.Layout.Pattern=%m%n\r\n");
    const ILoggerPtr logger = CreateLogger();
    constexpr int kThreads = 8;
    constexpr int kLines = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread holds its own copy of the logger pointer and of t; a reference to t would
        // follow the loop variable.
        threads.emplace_back([logger, t] {
            for (int i = 0; i < kLines; ++i)
                logger->Info(QStringLiteral("thread %1 linha %2 fim").arg(t).arg(i));
        });
    }
    for (auto& thread : threads)
        thread.join();

    QStringList lines = QString::fromUtf8(Read(LogPath("threads.log")).mid(3)).split(QStringLiteral("\r\n"));
    // The text ends with a line end, so the split leaves an empty last entry. Taking it off proves
    // that the last line is complete and leaves 8 * 1000 lines to count.
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), kThreads * kLines);
    // The line number expected next from each thread; a lost, repeated or reordered line breaks
    // the sequence.
    std::vector<int> next(kThreads, 0);
    const QRegularExpression rule(QStringLiteral("^thread (\\d) linha (\\d+) fim$"));
    for (const QString& line : lines) {
        const auto match = rule.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int t = match.captured(1).toInt();
        EXPECT_EQ(match.captured(2).toInt(), next[t]++);  // each thread's lines in its own order
    }
}

} // namespace

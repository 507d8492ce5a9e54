/*
 * Runs TIniFile against a real file in a temporary folder and checks both what it reads and the
 * exact bytes it leaves on disk. Tests plant raw bytes with WriteRaw, work through a TIniFile on
 * the same path, and look at the result with ReadRaw or further reads. A write must be on disk
 * when the call returns, since ReadRaw looks at the file while the object is still alive. Other
 * tests change the file from a second process, make writes fail, and write from many threads. The
 * last one checks the Windows-1252 conversion in both directions.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/ini/Cp1252.h"
#include "platform/ini/IniFile.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Only names the file. A test that skips WriteRaw starts with no file at all, and the first
    // write has to create it.
    QString Path() const { return dir_.filePath(QStringLiteral("vd_config.ini")); }

    void WriteRaw(const QByteArray& bytes) const
    {
        // Opening for writing empties the file first, so each call replaces the whole content. The
        // bytes are flushed when the QFile goes out of scope, before the test builds or rereads
        // its TIniFile.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray ReadRaw() const
    {
        QFile file(Path());
        // A file that cannot be opened gives an empty array, the same answer as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

// Mixes what a hand-edited file may hold: both kinds of line ending, blanks around names and
// values, an empty value, comments with both signs, and a section repeated in another case. The
// bytes above 0x7F are Windows-1252, where \xE3 is ã and \x80 is €.
const QByteArray kSample =
    "; station settings\r\n"
    "[Data Location]\r\n"
    "  Vendaria  =  /dados/vendaria.fdb  \r\n"
    "servername=\r\n"
    "\r\n"
    "[Miscelaneas]\n"
    "Hex=0x1F\n"
    "Dollar=$10\n"
    "Negativo=-12\n"
    "Texto=abc\n"
    "Sim=yes\n"
    "Dois=2\n"
    "Zero=0\n"
    "Grande=99999999999\n"
    "Loja=Jo\xE3o \x80\n"
    "# Comentado=5\n"
    "[miscelaneas]\n"
    "Hex=7\n";

TEST_F(IniFileTest, ReadsTextsIntegersAndBooleansWithTheFileRules)
{
    WriteRaw(kSample);
    const TIniFile ini(Path());

    struct TextCase { const char* section; const char* key; QString expected; };
    for (const TextCase& c : std::vector<TextCase>{
             {"data location", "VENDARIA", QStringLiteral("/dados/vendaria.fdb")},
             {"Data Location", "servername", QString()},
             {"Miscelaneas", "Loja", QStringLiteral("João €")},
             {"Miscelaneas", "Comentado", QStringLiteral("def")},
             {"Miscelaneas", "Ausente", QStringLiteral("def")},
             {"Ausente", "Hex", QStringLiteral("def")},
         }) {
        // The default stands in only for a missing key or section. The key servername is present
        // with nothing after the sign, so it gives empty text, not "def".
        EXPECT_EQ(ini.ReadString(c.section, c.key, QStringLiteral("def")), c.expected) << c.section << "." << c.key;
    }

    struct IntCase { const char* key; int expected; };
    // Both 0x and $ mark hexadecimal, so 0x1F gives 31 and $10 gives 16. Text that is no number
    // falls back to the default of 7.
    for (const IntCase& c : std::vector<IntCase>{
             {"Hex", 31},         // first section of a repeated name wins
             {"Dollar", 16},
             {"Negativo", -12},
             {"Texto", 7},
             {"Grande", 7},       // out of the 32-bit range
             {"Ausente", 7},
         }) {
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("MISCELANEAS"), c.key, 7), c.expected) << c.key;
    }

    struct BoolCase { const char* key; bool defaultValue; bool expected; };
    // The word yes is not a number, so the result follows the default, which is why it is tried
    // with both. Any number other than zero is true, and a stored 0 wins over a default of true.
    for (const BoolCase& c : std::vector<BoolCase>{
             {"Sim", true, true}, {"Sim", false, false}, {"Dois", false, true},
             {"Zero", true, false}, {"Ausente", true, true},
         }) {
        EXPECT_EQ(ini.ReadBool(QStringLiteral("Miscelaneas"), c.key, c.defaultValue), c.expected) << c.key;
    }

    EXPECT_TRUE(ini.SectionExists(QStringLiteral("DATA LOCATION")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Estacao")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("data location"), QStringLiteral("SERVERNAME")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("data location"), QStringLiteral("Comentado")));
    // Names and values come back trimmed, in file order and with the file's own spelling. The
    // blank line is left out.
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Data Location")),
              QStringList({QStringLiteral("Vendaria=/dados/vendaria.fdb"), QStringLiteral("servername=")}));
}

TEST_F(IniFileTest, WritesKeepCommentsOrderAndUnknownSections)
{
    // The literal is split after \xE7 because the next letter, a, is a hexadecimal digit and would
    // be taken into the escape.
    WriteRaw("; cabe\xE7" "alho\n[Data Location]\nVendaria=/a.fdb\n; nota\n\n[Outro]\nx=1\n");
    TIniFile ini(Path());

    ini.WriteString(QStringLiteral("data location"), QStringLiteral("VENDARIA"), QStringLiteral("/b.fdb"));
    // A new key goes right after the last key of its section, ahead of the comment and blank line
    // that follow. A new section, as in the next write, goes to the end of the file.
    ini.WriteString(QStringLiteral("Data Location"), QStringLiteral("servername"), QStringLiteral("localhost"));
    ini.WriteInteger(QStringLiteral("Estacao"), QStringLiteral("ID"), 3);
    ini.WriteBool(QStringLiteral("Estacao"), QStringLiteral("Ativa"), true);
    ini.WriteString(QStringLiteral("Estacao"), QStringLiteral("Nome"), QStringLiteral("Caixa € 1"));

    // Every line now ends in CRLF although the input had bare LF. The key keeps the spelling
    // Vendaria even though the write asked for VENDARIA.
    EXPECT_EQ(ReadRaw(),
              QByteArray("; cabe\xE7" "alho\r\n"
                         "[Data Location]\r\n"
                         "Vendaria=/b.fdb\r\n"
                         "servername=localhost\r\n"
                         "; nota\r\n"
                         "\r\n"
                         "[Outro]\r\n"
                         "x=1\r\n"
                         "[Estacao]\r\n"
                         "ID=3\r\n"
                         "Ativa=1\r\n"
                         "Nome=Caixa \x80 1\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ESTACAO"), QStringLiteral("nome"), QString()), QStringLiteral("Caixa € 1"));
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddLinesToTheFile)
{
    TIniFile ini(Path());
    // Kept as they are, the breaks would make the rest of the value read as a section header and a
    // key. Each break character becomes one blank instead, so \r\n leaves two and \n leaves one.
    ini.WriteString(QStringLiteral("Pesquisas"), QStringLiteral("Clientes"), QStringLiteral("abc\r\n[Data Location]\nvendaria=x"));

    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Data Location")));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Pesquisas")), QStringList{QStringLiteral("Clientes")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("Pesquisas"), QStringLiteral("Clientes"), QString()),
              QStringLiteral("abc  [Data Location] vendaria=x"));
}

TEST_F(IniFileTest, AChangeWrittenByAnotherProcessIsSeenAtTheNextRead)
{
    WriteRaw("[Estacao]\r\nID=1\r\n");
    const TIniFile ini(Path());
    // This read makes the object see the old content first, so the later one proves that it does
    // not keep answering from what it had loaded.
    ASSERT_EQ(ini.ReadInteger(QStringLiteral("Estacao"), QStringLiteral("ID"), 0), 1);

    QProcess writer;
    // The path is passed as $0, not pasted into the script, so it needs no escaping. The doubled
    // backslashes leave \r and \n for printf to expand.
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("printf '[Estacao]\\r\\nID=42\\r\\n' > \"$0\""), Path()});
    ASSERT_TRUE(writer.waitForFinished());
    ASSERT_EQ(writer.exitCode(), 0);

    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Estacao"), QStringLiteral("ID"), 0), 42);
}

TEST_F(IniFileTest, AFailedWriteRaisesAndLeavesTheFileAsItWas)
{
    const QByteArray before("[Estacao]\r\nID=1\r\n");
    WriteRaw(before);
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadUser);
    TIniFile ini(Path());
    // The super-user writes through any permission, so only an ordinary user sees the refusal.
    if (::geteuid() != 0) {
        EXPECT_THROW(ini.WriteInteger(QStringLiteral("Estacao"), QStringLiteral("ID"), 2), EIniFileException);
        // Compares the whole file, so a write that emptied or partly replaced it before failing
        // would be caught.
        EXPECT_EQ(ReadRaw(), before);
    }

    // A folder that does not exist: nothing is written anywhere.
    TIniFile nowhere(dir_.filePath(QStringLiteral("sem/pasta/vd_config.ini")));
    EXPECT_THROW(nowhere.WriteInteger(QStringLiteral("Estacao"), QStringLiteral("ID"), 2), EIniFileException);
}

TEST_F(IniFileTest, WritersOnManyThreadsLoseNoKey)
{
    TIniFile ini(Path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // All eight threads share one object and one file, each with its own section. A write must
        // keep what the others stored, so two overlapping writes that began from the same content
        // would lose a key.
        threads.emplace_back([&ini, t] {
            for (int i = 0; i < 20; ++i)
                ini.WriteInteger(QStringLiteral("T%1").arg(t), QStringLiteral("K%1").arg(i), t * 100 + i);
        });
    }
    for (auto& thread : threads)
        thread.join();

    for (int t = 0; t < 8; ++t) {
        // The count shows a lost key, and the value shows a mix-up between threads: K19 of T3 must
        // be 3 * 100 + 19 = 319.
        EXPECT_EQ(ini.ReadSection(QStringLiteral("T%1").arg(t)).size(), 20);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("T%1").arg(t), QStringLiteral("K19"), -1), t * 100 + 19);
    }
}

TEST(Cp1252Test, ConvertsBothWays)
{
    const QByteArray bytes("a\xE7\xE3\x80\x93\x81");
    EXPECT_EQ(Cp1252ToString(bytes), QString::fromUtf8("açã€“\u0081"));
    // The Cyrillic letter has no place in Windows-1252 and becomes a question mark, so this
    // direction can lose text.
    EXPECT_EQ(StringToCp1252(QString::fromUtf8("açã€“ж")), QByteArray("a\xE7\xE3\x80\x93?"));
    QByteArray everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte.append(static_cast<char>(b));
    // Windows-1252 leaves a few bytes unassigned, such as 0x81. They must map to some character
    // and back, or a file holding them would change when rewritten.
    EXPECT_EQ(StringToCp1252(Cp1252ToString(everyByte)), everyByte);
}

} // namespace

/*
 * Exercises start-up reading of the database location and the named settings of TLocalConfig, both
 * on a real vd_config.ini in a temporary folder. Expected files are compared byte for byte,
 * because the code may add or complete keys but must leave comments, spacing, order and unknown
 * sections as they were. Names have the form section.key and are matched without regard to case.
 * Reads must follow the file as it stands, including changes made by another process.
 */
#include <QProcess>
#include <vector>

#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "tests/core/settings/SettingsTestSupport.h"

namespace {

using LoadDataLocationTest = StationFolderTest;

// The base SetUp only prepares the folder, and no ini is written here, so the load has to fail
// with the message meant for the user.
TEST_F(LoadDataLocationTest, WithoutTheFileStartUpStops)
{
    try {
        LoadDataLocation();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Arquivo de configurações (vd_config.ini) não encontrado"));
    }
}

TEST_F(LoadDataLocationTest, ReadsTheDatabaseAndWritesWhatIsMissing)
{
    // Holds the ini before the load, the server and path expected in the globals, and the ini
    // expected afterwards.
    struct Case {
        const char* file;
        const char* server;
        const char* path;
        const char* after;
    };
    // A complete file stays untouched. A blank server name becomes localhost on its own line,
    // keeping the key's spelling. A missing vendaria is added at the end of its section, before
    // [Estacao], and leaves the path empty. An empty file receives the section with both keys.
    for (const Case& c : std::vector<Case>{
             {"[Data Location]\r\nvendaria=/dados/v.fdb\r\nservername=srv01\r\n", "srv01:", "/dados/v.fdb",
              "[Data Location]\r\nvendaria=/dados/v.fdb\r\nservername=srv01\r\n"},
             {"[data location]\r\nVENDARIA = /dados/v.fdb\r\nServerName=  \r\n", "localhost:", "/dados/v.fdb",
              "[data location]\r\nVENDARIA = /dados/v.fdb\r\nServerName=localhost\r\n"},
             {"; estação 2\r\n[Data Location]\r\nservername=srv01\r\n[Estacao]\r\nID=2\r\n", "srv01:", "",
              "; estação 2\r\n[Data Location]\r\nservername=srv01\r\nvendaria=\r\n[Estacao]\r\nID=2\r\n"},
             {"", "localhost:", "", "[Data Location]\r\nvendaria=\r\nservername=localhost\r\n"},
         }) {
        WriteIni(c.file);
        LoadDataLocation();
        EXPECT_EQ(ConfigFileName, IniPath());
        // The server comes back with a trailing colon that the file does not hold: srv01 is read
        // as srv01: here.
        EXPECT_EQ(DatabaseServer, QString::fromLatin1(c.server)) << c.file;
        EXPECT_EQ(DatabasePath, QString::fromLatin1(c.path)) << c.file;
        EXPECT_EQ(ReadIni(), QByteArray(c.after)) << c.file;
    }
}

class LocalConfigTest : public StationFolderTest {
protected:
    void SetUp() override
    {
        StationFolderTest::SetUp();
        // The accented letters are single Latin-1 bytes, which a rewrite must preserve. The
        // literal is split after \xF5 because the following e is a hex digit and would be taken as
        // part of the escape.
        WriteIni("; configura\xE7\xF5" "es da esta\xE7\xE3o\r\n"
                 "[Miscelaneas]\r\n"
                 "Sim=yes\r\nDois=2\r\nZero=0\r\nHex=0x1F\r\nTexto=abc\r\n"
                 "consultar_cep_auto=0\r\n"
                 "[NFe]\r\n"
                 "pasta.schemas=/opt/schemas\r\n"
                 "[Desconhecida]\r\n"
                 "x=1\r\n");
        config_ = std::make_unique<TLocalConfig>(IniPath());
    }

    std::unique_ptr<TLocalConfig> config_;
};

TEST_F(LocalConfigTest, NamedReadsConvertAndFallBackOnTheDefault)
{
    TLocalConfig& c = *config_;
    // The text yes is not accepted as a boolean, so the caller's default comes back in both
    // directions. A number works: 2 reads as true, and 0 as false even when the default is true.
    EXPECT_TRUE(c.ReadBoolDef(QStringLiteral("Miscelaneas.Sim"), true));
    EXPECT_FALSE(c.ReadBoolDef(QStringLiteral("Miscelaneas.Sim"), false));
    EXPECT_TRUE(c.ReadBoolDef(QStringLiteral("Miscelaneas.Dois"), false));
    EXPECT_FALSE(c.ReadBoolDef(QStringLiteral("Miscelaneas.Zero"), true));
    // Hexadecimal text is accepted: 0x1F is 16 + 15 = 31. Text that is not a number and a key that
    // is absent both give the default of 7.
    EXPECT_EQ(c.ReadIntegerDef(QStringLiteral("Miscelaneas.Hex"), 7), 31);
    EXPECT_EQ(c.ReadIntegerDef(QStringLiteral("Miscelaneas.Texto"), 7), 7);
    EXPECT_EQ(c.ReadIntegerDef(QStringLiteral("Miscelaneas.Ausente"), 7), 7);
    // Only the first dot separates section from key, so this reads pasta.schemas in section NFe.
    EXPECT_EQ(c.ReadStringDef(QStringLiteral("NFe.pasta.schemas"), QString()), QStringLiteral("/opt/schemas"));
    EXPECT_FALSE(c.ReadBoolDef(QStringLiteral("miscelaneas.consultar_cep_auto"), true));
    EXPECT_FALSE(c.ReadBoolDef(QStringLiteral("Miscelaneas.consultar_cep_auto"), true));
}

TEST_F(LocalConfigTest, MalformedNamesTouchNothing)
{
    const QByteArray before = ReadIni();
    // Covers a name without a dot, an empty section, an empty key, a doubled dot and an empty
    // name. Each is tried with two reads and two writes, and all twenty calls must throw.
    for (const char* name : {"Miscelaneas", ".Sim", "Miscelaneas.", "Miscelaneas..Sim", ""}) {
        const QString n = QString::fromLatin1(name);
        for (const auto& call : std::vector<std::function<void()>>{
                 [&] { config_->ReadStringDef(n, QString()); },
                 [&] { config_->ReadIntegerDef(n, 0); },
                 [&] { config_->WriteBool(n, true); },
                 [&] { config_->WriteString(n, QStringLiteral("x")); },
             }) {
            try {
                call();
                ADD_FAILURE() << "accepted " << name;
            } catch (const EArgumentoInvalido& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Nome da propriedade inválido"));
            }
        }
    }
    // A write that stored something before rejecting the name would show up as a difference here.
    EXPECT_EQ(ReadIni(), before);
}

TEST_F(LocalConfigTest, RegisteredDefaultsAndFixedGetters)
{
    TLocalConfig& c = *config_;
    // These reads pass no default and the ini has none of the keys, so the values come from the
    // registered defaults.
    EXPECT_TRUE(c.ReadBool(QStringLiteral("Validacoes.ValidarIE")));
    EXPECT_EQ(c.ReadInteger(QStringLiteral("PAF-ECF.RecebContas")), -1);
    EXPECT_EQ(c.ReadString(QStringLiteral("Transaction.Params")), QStringLiteral("read_committed,no_rec_version,wait"));
    EXPECT_EQ(c.ReadString(QStringLiteral("Seguranca.TabelaSenhas")), QStringLiteral("3,5,1,6,2,7,4,1,5"));
    // This default is not a fixed text: it is the program folder with a slash added, here the
    // temporary one.
    EXPECT_EQ(c.ReadString(QStringLiteral("Miscelaneas.DiretorioBalanco")), dir_.path() + u'/');
    // An unregistered name reads as an empty string, which converts to neither a boolean nor an
    // integer, so the typed reads throw instead of quietly returning false or 0.
    EXPECT_EQ(c.ReadString(QStringLiteral("Miscelaneas.NuncaRegistrado")), QString());
    EXPECT_THROW(c.ReadBool(QStringLiteral("Miscelaneas.NuncaRegistrado")), EConvertError);
    EXPECT_THROW(c.ReadInteger(QStringLiteral("Miscelaneas.NuncaRegistrado")), EConvertError);

    // Booleans are widened to int so that one table can cover getters of both kinds.
    struct Getter { const char* name; std::function<int()> get; int byDefault; const char* stored; int afterWrite; };
    for (const Getter& g : std::vector<Getter>{
             {"Estacao.ID", [&] { return c.GetEstacaoID(); }, 1, "4", 4},
             {"Dispositivos.UsarCodBarras", [&] { return int(c.GetUsarCodBarras()); }, 1, "0", 0},
             {"Miscelaneas.OcultarLinhasDeServicosExtras", [&] { return int(c.GetOcultarLinhasDeServicosExtras()); }, 0, "1", 1},
             {"Miscelaneas.IndiceCampoPesquisaProduto", [&] { return c.GetIndiceCampoPesquisaProduto(); }, 1, "3", 3},
             {"Miscelaneas.TipoPreVisualizacaoImagensProduto", [&] { return c.GetTipoPreVisualizacaoImagensProduto(); }, 0, "2", 2},
             {"Compatibilidade.PermiteVersaoDiferente", [&] { return int(c.GetPermiteVersaoDiferente()); }, 0, "1", 1},
             {"Miscelaneas.visualizar_romaneio_separacao", [&] { return int(c.GetVisualizarRomaneioSeparacao()); }, 0, "1", 1},
             {"Validacoes.ValidarIE", [&] { return int(c.GetValidarIE()); }, 1, "0", 0},
             {"Separacao.ImprimirRomaneioAoFinalizarOS", [&] { return c.GetImprimirRomaneioAoFinalizarOS(); }, -1, "0", 0},
         }) {
        // Reads the default, stores plain text under the name and reads again, so a getter that
        // used another key or kept its first answer would fail. For Estacao.ID that is 1, then 4.
        EXPECT_EQ(g.get(), g.byDefault) << g.name;
        c.WriteString(QString::fromLatin1(g.name), QString::fromLatin1(g.stored));
        EXPECT_EQ(g.get(), g.afterWrite) << g.name;
    }
    c.SetIndiceCampoPesquisaProduto(5);
    EXPECT_EQ(c.ReadIntegerDef(QStringLiteral("MISCELANEAS.indicecampopesquisaproduto"), 0), 5);
}

TEST_F(LocalConfigTest, WritesKeepCommentsAndUnknownSections)
{
    // The lower-case section must find the existing [Miscelaneas] and append there, with true
    // stored as 1. [Estacao] does not exist yet, so it is added at the end of the file.
    config_->WriteBool(QStringLiteral("miscelaneas.OcultarEstoqueZero"), true);
    config_->WriteInteger(QStringLiteral("Estacao.ID"), 3);
    EXPECT_EQ(ReadIni(), QByteArray("; configura\xE7\xF5" "es da esta\xE7\xE3o\r\n"
                                    "[Miscelaneas]\r\n"
                                    "Sim=yes\r\nDois=2\r\nZero=0\r\nHex=0x1F\r\nTexto=abc\r\n"
                                    "consultar_cep_auto=0\r\n"
                                    "OcultarEstoqueZero=1\r\n"
                                    "[NFe]\r\n"
                                    "pasta.schemas=/opt/schemas\r\n"
                                    "[Desconhecida]\r\n"
                                    "x=1\r\n"
                                    "[Estacao]\r\n"
                                    "ID=3\r\n"));
}

TEST_F(LocalConfigTest, AChangeByAnotherProcessIsSeenAtTheNextRead)
{
    // This first read matters: it gives the object the chance to hold the old contents before the
    // file changes behind it.
    ASSERT_EQ(config_->GetEstacaoID(), 1);
    QProcess other;
    // The path is handed to the shell as $0, so it needs no escaping inside the command. printf
    // turns the doubled escapes into real CRLF line ends.
    other.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '[Estacao]\\r\\nID=9\\r\\n' >> \"$0\""), IniPath()});
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(config_->GetEstacaoID(), 9);
}

} // namespace

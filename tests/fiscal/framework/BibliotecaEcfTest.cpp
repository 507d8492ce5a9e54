/*
 * Tests the layer that finds a printer library by its logical name, loads it, binds its functions
 * to typed pointers and passes text to and from it, together with the simulator that stands in for
 * such a library. The fixture points "Amostra.dll" at a simulator file. Tests of loading call
 * Carregar, Vincular and Liberar themselves, while tests of calls use Vincular of the fixture,
 * which does the loading and binding and returns the simulator's control. From there a test calls
 * through the bound pointers and checks the log, the outputs or the buffers.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "core/text/FileUtils.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "tests/fiscal/framework/AmostraEntradas.h"
#include "tests/fiscal/framework/EcfTestSupport.h"
#include "tests/fiscal/simkit/SimuladorEcf.h"

namespace {

const QString kAmostra = QStringLiteral("Amostra.dll");

QString Mensagem(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Each test points "Amostra.dll" where it needs and leaves no simulator loaded.
class BibliotecaEcfTest : public ::testing::Test {
protected:
    void SetUp() override { Usar(QStringLiteral(SIM_AMOSTRA)); }
    // An empty path removes the override, so the name falls back to the program's folder for the
    // next test.
    void TearDown() override { TAmbienteEcf::Get().ConfigurarBiblioteca(kAmostra, QString()); }

    static void Usar(const QString& arquivo) { TAmbienteEcf::Get().ConfigurarBiblioteca(kAmostra, arquivo); }

    // The whole simulator loaded and bound, its control reached and its state cleared.
    TSimuladorEcf& Vincular()
    {
        // The order matters: binding looks names up in the loaded library, and the control is
        // attached to that same loaded file.
        biblioteca.Carregar();
        biblioteca.Vincular(amostra.Tabela());
        simulador.emplace(QStringLiteral(SIM_AMOSTRA));
        simulador.value()->Reiniciar();
        return *simulador;
    }

    // Declared before biblioteca so that it is destroyed after it: the library holds this object's
    // table and sets its pointers back to null when it is freed.
    TEntradasAmostra amostra;
    TBibliotecaEcf biblioteca{kAmostra};
    std::optional<TSimuladorEcf> simulador;
};

TEST_F(BibliotecaEcfTest, TheSimulatorExportsEveryBoundNameAndNothingOfTheKit)
{
    const std::vector<const char*> nomes = ECF_NOMES_ENTRADAS(AMOSTRA_ENTRADAS);
    QSet<QString> vinculados;
    for (const char* nome : nomes)
        vinculados << QString::fromLatin1(nome);
    // The list has ten names, nine of them different, because a set keeps the repeated one once.
    EXPECT_EQ(vinculados.size(), int(nomes.size()) - 1);  // Amostra_Status is looked up twice

    QSet<QString> exportados;
    // Names that begin with an underscore, such as _init and _fini, come from the toolchain and
    // are left out.
    for (const QString& nome : TSimuladorEcf::FuncoesExportadas(QStringLiteral(SIM_AMOSTRA)))
        if (!nome.startsWith(u'_'))
            exportados << nome;
    // Equality works both ways: a bound name that is not exported fails, and so does a helper of
    // the kit that leaks out. The control function is the one extra name allowed.
    EXPECT_EQ(exportados, vinculados + QSet<QString>{QStringLiteral("EcfSim_Controle")});

    const QStringList incompleta = TSimuladorEcf::FuncoesExportadas(QStringLiteral(SIM_AMOSTRA_INCOMPLETA));
    EXPECT_FALSE(incompleta.contains(QStringLiteral("Amostra_PoucoPapel")));
    EXPECT_TRUE(incompleta.contains(QStringLiteral("Amostra_Fechar")));
    EXPECT_EQ(QFileInfo(QStringLiteral(SIM_AMOSTRA_INCOMPLETA)).fileName(), QStringLiteral("libAmostra.so"));
}

TEST_F(BibliotecaEcfTest, MissingLibraryAndMissingEntryNameTheLogicalNames)
{
    TBibliotecaEcf ausente(QStringLiteral("Ausente.dll"));
    // The message carries the name the program uses, not the path that was tried.
    EXPECT_EQ(Mensagem([&] { ausente.Carregar(); }), QStringLiteral("Impossível carregar DLL: Ausente.dll"));
    EXPECT_FALSE(ausente.Carregada());

    Usar(QStringLiteral(SIM_AMOSTRA_INCOMPLETA));
    biblioteca.Carregar();
    // Caminho, in contrast, reports the real file that was loaded.
    EXPECT_EQ(biblioteca.Caminho(), QStringLiteral(SIM_AMOSTRA_INCOMPLETA));
    EXPECT_EQ(Mensagem([&] { biblioteca.Vincular(amostra.Tabela()); }),
              QStringLiteral("Impossivel carregar função Amostra_PoucoPapel"));
    // Binding follows the order of the list and stops at the first missing name, so the entries
    // before Amostra_PoucoPapel are already set.
    EXPECT_NE(amostra.Amostra_Identificacao, nullptr);
    EXPECT_EQ(amostra.Amostra_Fechar, nullptr);  // the later entries stay unbound

    // Freeing also clears the pointers bound before the failure; otherwise they would point into
    // an unloaded library.
    biblioteca.Liberar();
    EXPECT_EQ(amostra.Amostra_AbrirCupom, nullptr);
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_AMOSTRA_INCOMPLETA)));
}

TEST_F(BibliotecaEcfTest, SharedLoadFirstInstanceLoadsLastFreesAndAFailureIsTriedAgain)
{
    // The two callbacks are the load and its undoing; the shared load decides when each one runs.
    TCargaCompartilhada carga([&] { biblioteca.Carregar(); biblioteca.Vincular(amostra.Tabela()); },
                              [&] { biblioteca.Liberar(); });

    Usar(QStringLiteral(SIM_AMOSTRA_INCOMPLETA));
    // Loading works here and binding fails, so the half-made load must be undone: no instance
    // counted, no pointer left and the file unloaded.
    EXPECT_EQ(Mensagem([&] { carga.Entrar(); }), QStringLiteral("Impossivel carregar função Amostra_PoucoPapel"));
    EXPECT_EQ(carga.Instancias(), 0);
    EXPECT_EQ(amostra.Amostra_AbrirCupom, nullptr);
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_AMOSTRA_INCOMPLETA)));

    Usar(QStringLiteral(SIM_AMOSTRA));
    // The earlier failure is not remembered, so the same object loads now. The second Entrar only
    // raises the count.
    carga.Entrar();
    carga.Entrar();
    EXPECT_EQ(carga.Instancias(), 2);
    EXPECT_NE(amostra.Amostra_Fechar, nullptr);
    // One user is left, so the library stays loaded and its functions can still be called.
    carga.Sair();
    EXPECT_TRUE(TSimuladorEcf::Carregado(QStringLiteral(SIM_AMOSTRA)));
    EXPECT_EQ(amostra.Amostra_Fechar(), 1);
    // The count reaches zero here, and only now is the library freed and its pointers cleared.
    carga.Sair();
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_AMOSTRA)));
    EXPECT_EQ(amostra.Amostra_Fechar, nullptr);
}

TEST_F(BibliotecaEcfTest, LogicalNameMapsToTheSettingOrTheProgramFolder)
{
    const QDir programa(TAmbienteEcf::Get().Pasta());
    // A relative path in the setting is taken from the program's folder, not from the current
    // directory.
    Usar(QStringLiteral("bibliotecas/libOutra.so"));
    EXPECT_EQ(CaminhoBibliotecaEcf(kAmostra), programa.filePath(QStringLiteral("bibliotecas/libOutra.so")));

    Usar(QString());
    EXPECT_EQ(CaminhoBibliotecaEcf(kAmostra), programa.filePath(QStringLiteral("libAmostra.so")));
    // The extension is recognised in upper case as well, and the rest of the name keeps its case.
    EXPECT_EQ(CaminhoBibliotecaEcf(QStringLiteral("bemafi32.DLL")), programa.filePath(QStringLiteral("libbemafi32.so")));

    // Only versioned files: the highest version, compared part by part.
    for (const char* nome : {"libAmostra.so.2.0.1.3", "libAmostra.so.10.0", "libAmostra.so.9.9.9.9", "libAmostra.so.x"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SIM_AMOSTRA_VERSIONADA), programa.filePath(QString::fromLatin1(nome))));
    EXPECT_EQ(CaminhoBibliotecaEcf(kAmostra), programa.filePath(QStringLiteral("libAmostra.so.10.0")));
    ASSERT_TRUE(QFile::remove(programa.filePath(QStringLiteral("libAmostra.so.10.0"))));
    ASSERT_TRUE(QFile::remove(programa.filePath(QStringLiteral("libAmostra.so.9.9.9.9"))));

    TBibliotecaEcf versionada(kAmostra);
    versionada.Carregar();
    EXPECT_EQ(GetFileVersionStr(versionada.Caminho()), QStringLiteral("2.0.1.3"));
    // Freed before its file is removed further down.
    versionada.Liberar();

    // An unversioned file wins.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SIM_AMOSTRA), programa.filePath(QStringLiteral("libAmostra.so"))));
    EXPECT_EQ(CaminhoBibliotecaEcf(kAmostra), programa.filePath(QStringLiteral("libAmostra.so")));
    // These files sit in the folder where the library name is looked up, so any left behind would
    // change the answer for later checks.
    ASSERT_TRUE(QFile::remove(programa.filePath(QStringLiteral("libAmostra.so"))));
    ASSERT_TRUE(QFile::remove(programa.filePath(QStringLiteral("libAmostra.so.2.0.1.3"))));

    // A file whose suffix is no version is no library of that name.
    EXPECT_EQ(CaminhoBibliotecaEcf(kAmostra), programa.filePath(QStringLiteral("libAmostra.so")));
    ASSERT_TRUE(QFile::remove(programa.filePath(QStringLiteral("libAmostra.so.x"))));
}

TEST_F(BibliotecaEcfTest, CallsAreRecordedWithTheirBytesAndNulls)
{
    TSimuladorEcf& simulador = Vincular();
    // The control found through the library's handle and the one found through its path are the
    // same object, so scripts set here act on the calls made through amostra.
    EXPECT_EQ(&TSimuladorEcf::ControleDe(biblioteca.Handle()), &simulador.Controle());

    const QByteArray cpf = TextoEcf(QStringLiteral("123.456.789-09"));
    // Cut to 16 bytes, which ends the text just after "1º", since each accented letter takes one
    // byte in this code page.
    const QByteArray endereco = TextoEcf(QStringLiteral("Rua São João, 1º andar"), 16);
    EXPECT_EQ(amostra.Amostra_AbrirCupom(cpf.constData(), nullptr, endereco.constData()), 1);
    TBufferEcf buffer(6, ' ');
    // Starts at 9 so that the log can show the value passed in, before any answer is written.
    int ack = 9, st1 = 0;
    amostra.Amostra_LerInformacao("26", buffer.Dados());
    amostra.Amostra_Status(&ack, &st1, nullptr, nullptr);
    amostra.Amostra_Guilhotina(-3);

    const std::vector<ecfsim::TChamada> chamadas = simulador.Chamadas();
    ASSERT_EQ(simulador.Sequencia(), (QStringList{"Amostra_AbrirCupom", "Amostra_LerInformacao", "Amostra_Status",
                                                  "Amostra_Guilhotina"}));
    const auto& abrir = chamadas[0].Argumentos;
    EXPECT_EQ(abrir[0].Bytes, "123.456.789-09");
    EXPECT_TRUE(abrir[1].Nulo);
    EXPECT_EQ(abrir[2].Bytes, "Rua S\xE3o Jo\xE3o, 1\xBA");
    EXPECT_EQ(TextoDoArgumento(abrir[2]), QStringLiteral("Rua São João, 1º"));
    const auto& ler = chamadas[1].Argumentos;
    // The kind follows the parameter's type: const char* is logged as text, and a writable char*
    // as a buffer.
    EXPECT_EQ(ler[0].Tipo, ecfsim::TTipoArgumento::Texto);
    EXPECT_EQ(ler[1].Tipo, ecfsim::TTipoArgumento::Buffer);
    EXPECT_EQ(ler[1].Bytes, "      ");
    EXPECT_FALSE(ler[1].Escrito);
    const auto& status = chamadas[2].Argumentos;
    EXPECT_EQ(status[0].Inteiro, 9);
    // A pointer to a zero is not a null pointer, and the log keeps the two apart.
    EXPECT_FALSE(status[1].Nulo);
    EXPECT_TRUE(status[2].Nulo);
    EXPECT_EQ(chamadas[3].Argumentos[0].Inteiro, -3);
    EXPECT_EQ(chamadas[3].Retorno, 1);
}

TEST_F(BibliotecaEcfTest, ScriptedAnswersPerEntryThenTheDefault)
{
    TSimuladorEcf& simulador = Vincular();

    // The braces hold the return value, the texts and the integers, in that order. Position 3 is
    // left out on purpose, so st2 must keep its 0 below.
    simulador.Roteirizar("Amostra_Status", {1, {}, {{1, 6}, {2, 160}, {4, 43}}});
    simulador.Roteirizar("Amostra_Status", {-1, {}, {{1, 21}}});
    simulador.DefinirPadrao("Amostra_Status", {0, {}, {{1, 6}}});
    simulador.Roteirizar("Amostra_LerInformacao", {1, {{2, "000150"}}, {}});
    // An unknown entry is refused at once, so a misspelled name cannot leave a script that is
    // never used.
    EXPECT_THROW(simulador.Roteirizar("Amostra_Inexistente", {}), std::invalid_argument);
    // Two status answers and one text answer are waiting; the default is not counted.
    EXPECT_EQ(simulador->RoteirosPendentes(), 3u);

    int ack = 0, st1 = 0, st2 = 0, st3 = 0;
    EXPECT_EQ(amostra.Amostra_Status(&ack, &st1, &st2, &st3), 1);
    EXPECT_EQ(QList<int>({ack, st1, st2, st3}), QList<int>({6, 160, 0, 43}));
    EXPECT_EQ(amostra.Amostra_Status(&ack, &st1, &st2, &st3), -1);
    EXPECT_EQ(ack, 21);
    // Cleared so that the 6 checked below must come from the default answer, which is used twice
    // without running out.
    ack = 0;
    EXPECT_EQ(amostra.Amostra_Status(&ack, &st1, &st2, &st3), 0);
    EXPECT_EQ(amostra.Amostra_Status(&ack, &st1, &st2, &st3), 0);
    EXPECT_EQ(ack, 6);

    TBufferEcf coo(6);
    EXPECT_EQ(amostra.Amostra_LerInformacao("26", coo.Dados()), 1);
    EXPECT_EQ(coo.Texto(), QStringLiteral("000150"));
    // With no script and no default left for this entry, the call still returns 1 but writes
    // nothing, so the emptied buffer stays empty.
    coo.Preencher('\0');
    EXPECT_EQ(amostra.Amostra_LerInformacao("26", coo.Dados()), 1);
    EXPECT_EQ(coo.Texto(), QString());
    EXPECT_EQ(simulador->RoteirosPendentes(), 0u);

    const auto lidas = simulador.Chamadas("Amostra_LerInformacao");
    ASSERT_EQ(lidas.size(), 2u);
    EXPECT_TRUE(lidas[0].Argumentos[1].Escrito);
    EXPECT_EQ(lidas[0].Argumentos[1].BytesEscritos, "000150");
    // The second status call is the one that wrote 21; the log keeps the written value apart from
    // the value passed in.
    EXPECT_EQ(simulador.Chamadas("Amostra_Status")[1].Argumentos[0].InteiroEscrito, 21);

    // The simulator's own behaviour runs first; a scripted answer still decides.
    EXPECT_EQ(amostra.Amostra_GravarValor("ECF/PortaSerial", "COM3"), 1);
    TBufferEcf valor(10);
    EXPECT_EQ(amostra.Amostra_LerValor("ECF/PortaSerial", valor.Dados()), 1);
    EXPECT_EQ(valor.Texto(), QStringLiteral("COM3"));
    simulador.Roteirizar("Amostra_LerValor", {-5, {}, {}});
    EXPECT_EQ(amostra.Amostra_LerValor("ECF/PortaSerial", valor.Dados()), -5);
    // The reset clears the stored settings and the log, so the read below finds nothing, returns
    // -1 and is the only call recorded.
    simulador->Reiniciar();
    EXPECT_EQ(amostra.Amostra_LerValor("ECF/PortaSerial", valor.Dados()), -1);
    EXPECT_EQ(simulador.Chamadas().size(), 1u);
}

TEST_F(BibliotecaEcfTest, AnOversizedReplyStaysInItsBuffer)
{
    TSimuladorEcf& simulador = Vincular();
    simulador.Roteirizar("Amostra_LerInformacao", {1, {{2, std::string(3 * kFolgaRespostaEcf, 'x')}}, {}});

    TBufferEcf buffer(6);
    // The real memory is larger than the six bytes asked for, with room for the longest reply the
    // simulator writes.
    ASSERT_GT(buffer.TamanhoFisico(), 6 + kFolgaRespostaEcf);
    amostra.Amostra_LerInformacao("26", buffer.Dados());
    // Whatever the library wrote beyond the requested size is cut off when the buffer is read.
    EXPECT_EQ(buffer.Bytes(), QByteArray("xxxxxx"));
    EXPECT_EQ(buffer.Texto(), QStringLiteral("xxxxxx"));
    EXPECT_EQ(simulador.Chamadas()[0].Argumentos[1].BytesEscritos.size(), size_t(kFolgaRespostaEcf));
    // The longest reply and its NUL end before the buffer's last bytes.
    const QByteArray resto = QByteArray(buffer.Dados() + kFolgaRespostaEcf, buffer.TamanhoFisico() - kFolgaRespostaEcf);
    EXPECT_EQ(resto, QByteArray(resto.size(), '\0'));
}

TEST_F(BibliotecaEcfTest, TextsCrossInTheLibrariesCodePageAndCutsCountBytes)
{
    EXPECT_EQ(TextoEcf(QStringLiteral("Ação €")), QByteArray("A\xE7\xE3o \x80"));
    EXPECT_EQ(TextoEcf(QStringLiteral("Ação"), 2), QByteArray("A\xE7"));
    // A limit of 0 means no bytes at all; it does not mean no limit.
    EXPECT_EQ(TextoEcf(QStringLiteral("Ω"), 0), QByteArray());
    // A letter that the code page lacks becomes a question mark.
    EXPECT_EQ(TextoEcf(QStringLiteral("Ω")), QByteArray("?"));

    TBufferEcf buffer(5, ' ');
    EXPECT_EQ(buffer.Bytes(), QByteArray("     "));
    // Texto stops at the first NUL and gives "Aç", while Bytes returns the full five bytes, with
    // the NUL and what follows it.
    std::memcpy(buffer.Dados(), "A\xE7\0zz", 5);
    EXPECT_EQ(buffer.Texto(), QStringLiteral("Aç"));
    EXPECT_EQ(buffer.Bytes(), QByteArray("A\xE7\0zz", 5));
}

}  // namespace

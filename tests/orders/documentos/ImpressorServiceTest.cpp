/*
 * Runs the document printing services for order 30 and checks what comes out of them: PDF files,
 * preview dialogs, files handed to an opener, raw printer blocks and the bytes of a real queue.
 * The global seams for the printer list, the opener and the pass-through bytes are swapped for
 * lambdas that read or fill fixture members. A test builds a TServiceUtils, asks a factory for the
 * service of a model number and calls Print or SetupPrinter on it. Rows and parameters are written
 * before the service is built, so the run starts from the changed data.
 */
#include "tests/orders/documentos/DocumentosFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <typeinfo>

#include "orders/documentos/uImpressorService.h"
#include "orders/documentos/uImpressorServiceFactory.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/documentos/uServiceUtils.h"
#include "platform/devices/Passthru.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "tests/support/PrivateCups.h"

namespace {

// The station's printers and the opened files, as the seams see them.
class ImpressorServiceTest : public DocumentosFixture {
protected:
    // The setters hand back the previous handler, which is kept so that TearDown can reinstall it.
    // The lambdas read the members at call time, so a test may change impressoras_ later and the
    // service sees the new list.
    void SetUp() override
    {
        DocumentosFixture::SetUp();
        catalogo_ = SetCatalogoImpressoras([this] { return impressoras_; });
        abridor_ = SetAbridorArquivos([this](const QString& nome) { abertos_ << nome; });
        sink_ = SetPassThroughSink([this](const QByteArray& block) { blocos_ << block; });
    }
    // The installed lambdas capture this fixture, so they must be gone before it is destroyed;
    // otherwise a later print would call into a dead object.
    void TearDown() override
    {
        SetCatalogoImpressoras(catalogo_);
        SetAbridorArquivos(abridor_);
        SetPassThroughSink(sink_);
        DocumentosFixture::TearDown();
    }

    // The bytes of a pass-through block.
    static QByteArray Bytes(const QByteArray& block)
    {
        // A block starts with its length in two bytes, low byte first: 03 00 1B 50 12 has length 3
        // and yields 1B 50 12. The casts keep a byte of 0x80 or more from turning negative where
        // char is signed. The block must hold at least the two length bytes.
        const int size = static_cast<unsigned char>(block.at(0)) | (static_cast<unsigned char>(block.at(1)) << 8);
        return block.mid(2, size);
    }

    // One printer is present by default, because with an empty list Print stops to ask the clerk,
    // even for an export.
    QStringList impressoras_{QStringLiteral("Laser")};
    QStringList abertos_;
    QList<QByteArray> blocos_;
    QTemporaryDir dir_;
    TCatalogoImpressoras catalogo_;
    TAbridorArquivos abridor_;
    TPassThroughSink sink_;
};

// typeid on the dereferenced result compares the exact dynamic type, so a subclass of the expected
// service would fail. Quotes share the three service order classes, while the technical copy has
// its own class for model 0 and refuses 2 and 3.
TEST_F(ImpressorServiceTest, FactoriesTurnModelsIntoServicesAndRefuseTheRest)
{
    TServiceUtils service(30);
    EXPECT_EQ(typeid(*TImpressorServiceOSFactory::CreateImpressor(0, service)), typeid(TImpressorServiceOSPadrao));
    EXPECT_EQ(typeid(*TImpressorServiceOSFactory::CreateImpressor(1, service)), typeid(TImpressorServiceOSTeslin));
    EXPECT_EQ(typeid(*TImpressorServiceOSFactory::CreateImpressor(2, service)), typeid(TImpressorServiceOSKorvane));
    EXPECT_EQ(typeid(*TImpressorServiceOrcamentoFactory::CreateImpressor(0, service)), typeid(TImpressorServiceOSPadrao));
    EXPECT_EQ(typeid(*TImpressorServiceOrcamentoFactory::CreateImpressor(1, service)), typeid(TImpressorServiceOSTeslin));
    EXPECT_EQ(typeid(*TImpressorServiceOrcamentoFactory::CreateImpressor(2, service)), typeid(TImpressorServiceOSKorvane));
    EXPECT_EQ(typeid(*TImpressorServiceOSTecnicaFactory::CreateImpressor(0, service)), typeid(TImpressorServiceOSTecnicaPadrao));
    const struct {
        std::function<void(int)> criar;
        const char* mensagem;
        std::vector<int> modelos;
    } casos[] = {
        {[&](int m) { TImpressorServiceOSFactory::CreateImpressor(m, service); }, "Modelo de ordem de serviço não suportado", {4, -1}},
        {[&](int m) { TImpressorServiceOrcamentoFactory::CreateImpressor(m, service); }, "Modelo de Orçamento não suportado", {4, -1}},
        {[&](int m) { TImpressorServiceOSTecnicaFactory::CreateImpressor(m, service); },
         "Modelo de ordem de serviço técnica não suportado", {2, 3, 4, -1}},
    };
    for (const auto& caso : casos)
        for (int modelo : caso.modelos) {
            SCOPED_TRACE(modelo);
            try {
                caso.criar(modelo);
                // Reached only when the factory did not throw; without it a model accepted by
                // mistake would pass unnoticed.
                ADD_FAILURE() << caso.mensagem;
            } catch (const Exception& error) {
                EXPECT_EQ(error.Message(), QString::fromUtf8(caso.mensagem));
            }
        }
}

// The first argument of Print asks to show the result and the second to export it to the given
// file. Export alone writes the PDF, both together also open it, show alone brings up the preview
// dialog, and neither prints directly, as ADirectPrintLandsInTheQueue does.
TEST_F(ImpressorServiceTest, PrintExportsShowsOrOpensAsAsked)
{
    TServiceUtils service(30);
    const QString pdf = dir_.filePath(QStringLiteral("os.pdf"));
    {
        TModalSeamScope modal;
        TImpressorServiceOSFactory::CreateImpressor(0, service)->Print(false, true, pdf);
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_TRUE(abertos_.isEmpty());
        EXPECT_TRUE(modal->Dialogs().empty());
        EXPECT_TRUE(TextoDoPdf(pdf).contains(QStringLiteral("Ordem de Serviço Faturada")));
    }
    {
        TModalSeamScope modal;
        const QString aberto = dir_.filePath(QStringLiteral("aberto.pdf"));
        TImpressorServiceOSFactory::CreateImpressor(0, service)->Print(true, true, aberto);
        EXPECT_EQ(abertos_, QStringList{aberto});
        EXPECT_TRUE(modal->Dialogs().empty());
    }
    {
        TModalSeamScope modal;
        TImpressorServiceOSFactory::CreateImpressor(0, service)->Print(true, false, QString());
        ASSERT_EQ(modal->Dialogs().size(), 1u);
        // abertos_ is not cleared between the blocks, so the count of 1 is the file opened by the
        // second block; the preview added none.
        EXPECT_EQ(abertos_.size(), 1);
    }
    // After the document, condensed print off goes to the printer.
    ASSERT_FALSE(blocos_.isEmpty());
    EXPECT_EQ(Bytes(blocos_.last()), QByteArray("\x1B\x50\x12"));
}

// A service order's preview window and PDF carry its name, a quote's the quote's, in every layout.
TEST_F(ImpressorServiceTest, ThePreviewAndThePdfAreNamedAfterTheKind)
{
    // Reads the title from the output of the external pdfinfo tool; the 6 skips the length of its
    // "Title:" label. If the tool cannot run or reports no title, the result is empty and the
    // comparison with the expected name fails.
    const auto tituloPdf = [](const QString& arquivo) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {arquivo});
        info.waitForFinished();
        for (const QString& linha : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
            if (linha.startsWith(QStringLiteral("Title:")))
                return linha.mid(6).trimmed();
        return QString();
    };
    const struct {
        const char* tipo;
        int modelo;
        const char* nome;
    } casos[] = {
        {"R", 0, "Ordem de Serviço"}, {"R", 1, "Ordem de Serviço"}, {"R", 2, "Ordem de Serviço"},
        {"X", 0, "Orçamento"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.tipo) + " " + std::to_string(caso.modelo));
        Exec(QStringLiteral("update PEDIDOS set TIPO = '%1' where ID = 30; commit;").arg(QLatin1String(caso.tipo)));
        TServiceUtils service(30);
        // Builds a new service for each Print call. The kind is compared as a std::string because
        // two char pointers would compare addresses, not text.
        const auto impressor = [&] {
            return caso.tipo == std::string("R") ? TImpressorServiceOSFactory::CreateImpressor(caso.modelo, service)
                                                 : TImpressorServiceOrcamentoFactory::CreateImpressor(caso.modelo, service);
        };
        // Created anew in each round, so the count of one dialog below covers this case alone.
        TModalSeamScope modal;
        impressor()->Print(true, false, QString());
        ASSERT_EQ(modal->Dialogs().size(), 1u);
        EXPECT_EQ(modal->Dialogs()[0].Title, QStringLiteral("Visualização de impressão - ") + QString::fromUtf8(caso.nome));
        const QString pdf = dir_.filePath(QStringLiteral("titulo.pdf"));
        impressor()->Print(false, true, pdf);
        EXPECT_EQ(tituloPdf(pdf), QString::fromUtf8(caso.nome));
    }
}

TEST_F(ImpressorServiceTest, ADirectPrintLandsInTheQueue)
{
    TPrivateCups cups;
    ASSERT_TRUE(cups.Start(QStringLiteral("Laser"))) << cups.Error().toStdString();
    // The queue must be set as the default printer before Print, since a direct print shows no
    // dialog in which to choose one.
    GetLocalConfig().ImpressoraServiceOSConfig().SetNomeImpPadrao(cups.QueueName());
    TServiceUtils service(30);
    TImpressorServiceOSFactory::CreateImpressor(0, service)->Print(false, false, QString());
    // The job is handled outside this process, so the queue's bytes are read only once it has
    // finished.
    ASSERT_TRUE(cups.WaitJobsDone());
    const QByteArray bytes = cups.QueueBytes();
    ASSERT_TRUE(bytes.startsWith("%PDF")) << bytes.size() << " " << bytes.left(60).toHex().toStdString();
    // TextoDoPdf takes a path, so the captured bytes go through a file. It is closed before being
    // read so that no buffered bytes are left unwritten.
    const QString arquivo = dir_.filePath(QStringLiteral("fila.pdf"));
    QFile saida(arquivo);
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(bytes);
    saida.close();
    EXPECT_TRUE(TextoDoPdf(arquivo).contains(QStringLiteral("ANA PEREIRA")));
}

TEST_F(ImpressorServiceTest, WithoutPrintersTheClerkRetriesOrGivesUp)
{
    TServiceUtils service(30);
    impressoras_.clear();
    const QString pdf = dir_.filePath(QStringLiteral("nao.pdf"));
    {
        TModalSeamScope modal;
        // The answer is queued before Print because the question comes up inside that call. No
        // ends it with EAbort and leaves no file behind.
        modal->ReplyMessage(QMessageBox::No);
        EXPECT_THROW(TImpressorServiceOSFactory::CreateImpressor(0, service)->Print(false, true, pdf), EAbort);
        ASSERT_EQ(modal->Messages().size(), 1u);
        EXPECT_EQ(modal->Messages()[0].Text, QStringLiteral("Não há nenhuma impressora instalada. Deseja tentar novamente?"));
        EXPECT_EQ(modal->Messages()[0].Title, QStringLiteral("Erro de impressão"));
        EXPECT_FALSE(QFile::exists(pdf));
    }
    {
        TModalSeamScope modal;
        // Counts the reads of the printer list: the first finds none and raises the question,
        // later ones find Laser. The lambda refers to this block's local, so nothing may ask for
        // printers between the end of the block and TearDown.
        int perguntas = 0;
        // The clerk installs a printer while the question is up, then answers Yes.
        SetCatalogoImpressoras([&] { return perguntas++ == 0 ? QStringList() : QStringList{QStringLiteral("Laser")}; });
        modal->ReplyMessage(QMessageBox::Yes);
        const QString sim = dir_.filePath(QStringLiteral("sim.pdf"));
        TImpressorServiceOSFactory::CreateImpressor(0, service)->Print(false, true, sim);
        EXPECT_EQ(modal->Messages().size(), 1u);
        EXPECT_TRUE(QFile::exists(sim));
        // blocos_ still holds whatever the aborted print sent, so a total of 1 also shows that it
        // sent nothing before giving up.
        EXPECT_EQ(blocos_.size(), 1);
    }
}

TEST_F(ImpressorServiceTest, TheTechnicalCopyHasNoPrice)
{
    TServiceUtils service(30);
    const QString pdf = dir_.filePath(QStringLiteral("tecnica.pdf"));
    TImpressorServiceOSTecnicaFactory::CreateImpressor(0, service)->Print(false, true, pdf);
    const QString texto = TextoDoPdf(pdf);
    // These texts must be found first: on an empty extraction the checks for missing prices below
    // would pass without proving anything.
    EXPECT_TRUE(texto.contains(QStringLiteral("FILTRO DE OLEO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Obs Técnicas")));
    for (const char* preco : {"Preço UN", "Total", "Desc.%", "Vr Bruto", "Vr Desconto", "Vr Líquido", "Vr Sub Total", "18,50",
                              "170,00", "178,50", "10,00"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(preco))) << preco;
}

TEST_F(ImpressorServiceTest, TheBlankGridIsForOpenOrdersOutsideEditionFifteen)
{
    // The grid needs both conditions: status A alone is not enough in edition 15, and edition 0 is
    // not enough for status P or C.
    const struct {
        const char* status;
        int edicao;
        bool grade;
    } casos[] = {{"A", 0, true}, {"A", 15, false}, {"P", 0, false}, {"C", 0, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.status);
        SCOPED_TRACE(caso.edicao);
        Exec(QStringLiteral("update PEDIDOS set STATUS = '%1' where ID = 30; commit;").arg(QString::fromLatin1(caso.status)));
        // COD_CLIENTE carries the edition number. It is set before the service is built, and each
        // round builds a new one.
        Parametro(QStringLiteral("COD_CLIENTE"), caso.edicao);
        TServiceUtils service(30);
        const QString pdf = dir_.filePath(QStringLiteral("grade.pdf"));
        TImpressorServiceOSFactory::CreateImpressor(0, service)->Print(false, true, pdf);
        const QString texto = TextoDoPdf(pdf);
        EXPECT_EQ(texto.contains(QStringLiteral("Quant.")), caso.grade);
        EXPECT_EQ(texto.contains(QStringLiteral("Referência")), caso.grade);
    }
}

TEST_F(ImpressorServiceTest, TheDotMatrixSetUpSequence)
{
    TServiceUtils service(30);
    auto impressor = TImpressorServiceOSFactory::CreateImpressor(0, service);
    // With noSetup nothing is sent, whatever the other values are. Zero lines leave out the page
    // length block, while 300 lines end in 2C, which is 44, the low byte of 300 (300 - 256). The
    // block with a zero byte gives its length of 3 because the constructor would otherwise stop at
    // the zero and keep two bytes.
    const struct {
        bool noSetup, oitavo, condensado;
        int linhas;
        bool rascunho;
        QList<QByteArray> bytes;
    } casos[] = {
        {true, false, false, 66, true, {}},
        {false, false, false, 0, false,
         {QByteArray("\x1B\x40"), QByteArray("\x1B\x32"), QByteArray("\x1B\x4F"), QByteArray("\x1B\x50\x12")}},
        {false, true, true, 300, true,
         {QByteArray("\x1B\x40"), QByteArray("\x1B\x78\x00", 3), QByteArray("\x1B\x30"), QByteArray("\x1B\x4F"),
          QByteArray("\x1B\x50\x0F"), QByteArray("\x1B\x43\x2C")}},
    };
    for (const auto& caso : casos) {
        // One service runs all the cases and the blocks accumulate, so the list is emptied before
        // each call.
        blocos_.clear();
        impressor->SetupPrinter(caso.noSetup, caso.oitavo, caso.condensado, caso.linhas, caso.rascunho);
        QList<QByteArray> enviados;
        for (const QByteArray& bloco : blocos_)
            enviados << Bytes(bloco);
        EXPECT_EQ(enviados, caso.bytes);
    }
}

}  // namespace

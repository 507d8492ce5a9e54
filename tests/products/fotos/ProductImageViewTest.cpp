/*
 * Drives the product photo dialog against a scripted HTTP server on the loopback and the fixture's
 * database, checking how a product gets linked to its id on the photo server and how pictures are
 * added, removed and zoomed. Most link tests go through Run, which executes the dialog with a
 * scripted modal answer and hands back what the shown dialog held. The outcome is then read from
 * two sides: StoredId for the database row and ProductRequests for the calls the server received.
 * Tests of pictures build a view directly and feed it files made by PictureFile. Program folder,
 * service factory and TMPDIR are shared by the whole process, so SetUp points them at the test's
 * own places and TearDown puts them back after background work has ended.
 */
#include "core/bundle/Bundle.h"
#include "core/connection/ConsultaFactory.h"
#include "core/errors/Errors.h"
#include "core/logger/ProgramFolder.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "products/fotos/fmDlgProductImageView.h"
#include "remote/images/ProductImagesServicesFactory.h"
#include "shell/main/FormRegistry.h"
#include "tests/products/ProductsFixture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWindow>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The photo server on the loopback, the photo cache and the temporary folder in a folder of the
// test's own, and the product "000010" of company 1 as the search hands it over.
class ProductImageViewTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        // A fatal failure in the base only returns from the base's SetUp, so it has to be asked
        // for here before the rest relies on the database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(temp_.isValid());
        previousTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        SetProgramFolder(temp_.path());
        SetProductImagesServicesFactory(TProductImagesServicesFactory::Create(server_.BaseUrl(), QStringLiteral("k")));
        SetEndPoint(server_.BaseUrl());
        produto_.Codigo = QStringLiteral("000010");
        produto_.Descricao = QStringLiteral("FILTRO DE OLEO");
        produto_.Referencia = QStringLiteral("REF-1");
        produto_.CodBarras = QStringLiteral("7891000100103");
        produto_.Preco = 25.5;
    }

    // Background tasks are waited for first and their queued events delivered, so nothing still
    // running meets a missing factory or a changed folder. The base is torn down last because the
    // steps above belong to this class's additions to it.
    void TearDown() override
    {
        GetBackgroundTaskRunner()->WaitAll();
        QCoreApplication::processEvents();
        SetProductImagesServicesFactory(nullptr);
        SetProgramFolder(QString());
        qputenv("TMPDIR", previousTmp_);
        ProductsFixture::TearDown();
    }

    // The end point goes to the database and is then loaded again, so the configuration in memory
    // follows the row. The service factory is separate and keeps the address given in SetUp.
    void SetEndPoint(const QString& endPoint)
    {
        Exec(QStringLiteral("update TABPARAM set END_POINT_WMS = '%1', API_KEY_WMS = 'k'; commit;").arg(endPoint));
        Config().Load();
    }

    // A null id and an empty one both read as an empty string here, and surrounding blanks are
    // trimmed off. Tests can therefore compare with QString() for "nothing stored".
    QString StoredId(const QString& codigo = QStringLiteral("000010"), const QString& empresa = QStringLiteral("1")) const
    {
        return Scalar(QStringLiteral("select coalesce(PRODUCT_ID, '') from PRODUTOS where ACODPRODUTO = '%1' and ACODEMPRESA = '%2'")
                          .arg(codigo, empresa))
            .toString()
            .trimmed();
    }

    // Runs Execute with the shown dialog cancelled; returns what the shown dialog held.
    struct TShown {
        // Stays false when Execute never opens a dialog, which tells that case from a dialog with
        // an empty id.
        bool shown = false;
        QString productId;
        QString notification;
    };
    TShown Run(const TProductImageData& produto)
    {
        TShown result;
        TModalSeamScope seam;
        // The handler only reads the dialog and accepts nothing, which is why Execute is expected
        // to return false. The cast to a reference throws if some other dialog turns up.
        seam->ReplyDialog([&](QDialog& dialog) {
            auto& view = dynamic_cast<TfrmDlgProductImageView&>(dialog);
            result.shown = true;
            result.productId = view.Product().ProductId;
            result.notification = view.Notification();
        });
        TfrmDlgProductImageView caller(nullptr, produto, false, 1);
        EXPECT_FALSE(caller.Execute());
        // Work started by the dialog may go on after it closes; waiting here means the database
        // and the captured requests can be checked as soon as Run returns.
        GetBackgroundTaskRunner()->WaitAll();
        QCoreApplication::processEvents();
        return result;
    }

    // Writes a plain blue picture, or one of random pixels when noise is set. A plain picture
    // compresses to very little whatever its size, while noise barely compresses, so noise is the
    // way to a large file. The file's extension chooses the image format.
    QString PictureFile(const QString& name, int width, int height, bool noise = false) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        if (noise) {
            // The fixed seed gives the same pixels, and so the same file size, on each run. The
            // mask below keeps the top byte at 0xff, as Format_RGB32 expects.
            QRandomGenerator random(7);
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
                for (int x = 0; x < width; ++x)
                    line[x] = random.generate() | 0xff000000u;
            }
        }
        const QString path = temp_.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Keeps the requests in the server's order and matches the path exactly, so calls to other
    // paths do not disturb the counts and positions the tests check.
    QList<HttpCapturedRequest> ProductRequests() const
    {
        QList<HttpCapturedRequest> found;
        for (const HttpCapturedRequest& request : server_.Requests())
            if (request.Path == "/api/v1/products")
                found << request;
        return found;
    }

    // Declared first and so destroyed last, after the server and the record.
    QTemporaryDir temp_;
    QByteArray previousTmp_;
    LoopbackHttpServer server_;
    TProductImageData produto_;
};

// A record that already has its id is never written, even when the stored id differs.
TEST_F(ProductImageViewTest, RecordWithIdWritesNothing)
{
    Exec(QStringLiteral("update PRODUTOS set PRODUCT_ID = 'p-9' where ACODPRODUTO = '000010'; commit;"));
    produto_.ProductId = QStringLiteral("p-1");
    // The row holds p-9 and the record p-1: the dialog must show p-1, leave p-9 in place and not
    // even send a lookup.
    const TShown shown = Run(produto_);
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.productId, QStringLiteral("p-1"));
    EXPECT_EQ(StoredId(), QStringLiteral("p-9"));
    EXPECT_TRUE(ProductRequests().isEmpty());
}

// Without an id the product is looked up by its identification kind and the id found is stored.
TEST_F(ProductImageViewTest, FoundOnTheServerIsStored)
{
    struct Case {
        int kind;
        QByteArray query;
    };
    // Each kind picks another field of the record for the query: 0 sends Codigo as sku, 1 sends
    // Referencia as partNumber, 2 sends CodBarras as gtin14.
    for (const Case& c : {Case{0, "sku=000010"}, Case{1, "partNumber=REF-1"}, Case{2, "gtin14=7891000100103"}}) {
        // Each round starts with no stored id and no captured requests; otherwise p-42 from the
        // round before would satisfy the checks, and first() below would return an old query.
        Exec(QStringLiteral("update PRODUTOS set PRODUCT_ID = null; commit;"));
        server_.ClearRequests();
        server_.Route("GET", "/api/v1/products",
                      HttpScriptedReply{200, "application/json", R"({"data": [{"id": "p-42", "sku": "000010", "createdAt": "2026-01-02T10:00:00.000Z", "updatedAt": "2026-01-02T10:00:00.000Z"}]})"});
        produto_.TipoIdentificacao = c.kind;
        const TShown shown = Run(produto_);
        EXPECT_EQ(shown.productId, QStringLiteral("p-42"));
        EXPECT_EQ(StoredId(), QStringLiteral("p-42")) << c.kind;
        // The link must stay on the product and company it was made for, so another key still
        // reads empty.
        EXPECT_EQ(StoredId(QStringLiteral("ABC"), QStringLiteral("2")), QString());
        ASSERT_FALSE(ProductRequests().isEmpty());
        EXPECT_EQ(ProductRequests().first().Query, c.query);
    }
}

// An empty data list in the lookup's answer means the product is unknown, and a POST follows that
// creates it. The id in the reply to that POST, p-new, is the one shown and stored.
TEST_F(ProductImageViewTest, NotFoundIsCreatedOnTheServerAndStored)
{
    server_.Route("GET", "/api/v1/products", HttpScriptedReply{200, "application/json", R"({"data": []})"});
    server_.Route("POST", "/api/v1/products", HttpScriptedReply{201, "application/json", R"({"data": {"id": "p-new", "createdAt": "2026-01-02T10:00:00.000Z", "updatedAt": "2026-01-02T10:00:00.000Z"}})"});
    const TShown shown = Run(produto_);
    EXPECT_EQ(shown.productId, QStringLiteral("p-new"));
    EXPECT_EQ(StoredId(), QStringLiteral("p-new"));
    const QList<HttpCapturedRequest> requests = ProductRequests();
    // Exactly two calls: the lookup at 0 and the creation at 1. The size is asserted because at(1)
    // needs a second element.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(1).Method, "POST");
    // Whole objects are compared, so a key too many in the body fails just as a missing one does,
    // while the order of the keys does not matter.
    EXPECT_EQ(QJsonDocument::fromJson(requests.at(1).Body).object(),
              (QJsonObject{{"sku", "000010"}, {"name", "FILTRO DE OLEO"}, {"partNumber", "REF-1"}, {"gtin14", "7891000100103"}}));
}

// A kind the server does not know asks nothing: fine while nothing is stored, an error otherwise.
TEST_F(ProductImageViewTest, UnknownKindAsksNothing)
{
    produto_.TipoIdentificacao = 3;
    EXPECT_TRUE(Run(produto_).shown);
    EXPECT_TRUE(ProductRequests().isEmpty());
    EXPECT_EQ(StoredId(), QString());

    // The record still has no id, but its row now holds p-5. The same kind 3 must now raise the
    // error before any dialog opens, and p-5 must survive it.
    Exec(QStringLiteral("update PRODUTOS set PRODUCT_ID = 'p-5' where ACODPRODUTO = '000010'; commit;"));
    TModalSeamScope seam;
    TfrmDlgProductImageView caller(nullptr, produto_, false, 1);
    try {
        caller.Execute();
        ADD_FAILURE() << "Execute did not fail";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Não foi possível vincular o ProductId do servidor de fotos ao produto. ProductId não informado"));
    }
    EXPECT_TRUE(seam->Dialogs().empty());
    EXPECT_EQ(StoredId(), QStringLiteral("p-5"));
}

// An end point of blanks counts as none. The dialog still opens, with a notice, and the server
// gets no request of any path, not just none for products.
TEST_F(ProductImageViewTest, BlankEndPointOnlyNotifies)
{
    SetEndPoint(QStringLiteral("   "));
    const TShown shown = Run(produto_);
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.notification, QStringLiteral("Servidor de fotos não informado"));
    EXPECT_TRUE(server_.Requests().isEmpty());
    EXPECT_EQ(StoredId(), QString());
}

// The notice of the modal viewer is closed by its "Fechar" clicked through the window system (as
// a clerk's click arrives, subject to the viewer's modality), by Enter and by Esc.
TEST_F(ProductImageViewTest, NoticeOfTheModalViewerCloses)
{
    SetEndPoint(QStringLiteral(""));
    // 0: "Fechar" clicked, 1: Enter, 2: Esc, 3: the window's X (a close asked by the window system).
    for (const int way : {0, 1, 2, 3}) {
        TModalSeamScope seam;
        // An ASSERT that fails inside the handler only leaves the handler, so this flag, set at
        // its end, proves that the checks ran through.
        bool checked = false;
        seam->ReplyDialog([&](QDialog& dialog) {
            // As the real run shows it: application modal.
            dialog.hide();
            // Qt applies a new modality only when a window is shown again, hence the hide before
            // and the show after.
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            QCoreApplication::processEvents();
            auto* notice = dialog.findChild<QWidget*>(QStringLiteral("notificacao"));
            ASSERT_TRUE(notice && notice->isVisible());
            QPushButton* close = nullptr;
            for (QPushButton* button : notice->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("&Fechar"))
                    close = button;
            ASSERT_TRUE(close);
            if (way == 0) {
                // The click goes to the notice's window rather than to the button, so the button's
                // centre has to be given in the notice's coordinates. Sent this way, it passes
                // through Qt's blocking of windows behind a modal one.
                const QPoint at = close->mapTo(notice, close->rect().center());
                QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            } else if (way == 3) {
                notice->windowHandle()->close();
            } else {
                // Key presses go to the active window's focus, so the notice is activated before
                // Enter or Esc is sent.
                notice->activateWindow();
                QApplication::setActiveWindow(notice);
                QTest::keyClick(notice->windowHandle(), way == 1 ? Qt::Key_Return : Qt::Key_Escape);
            }
            QCoreApplication::processEvents();
            EXPECT_FALSE(notice->isVisible()) << "way " << way;
            checked = true;
        });
        TfrmDlgProductImageView caller(nullptr, produto_, false, 1);
        EXPECT_FALSE(caller.Execute());
        EXPECT_TRUE(checked);
    }
}

// The link commits its own short transaction: the caller's pending work on the shared one is
// neither committed nor lost by it.
TEST_F(ProductImageViewTest, LinkRunsInASessionOfItsOwn)
{
    IConsultaPtr pending = ConsultaFactory()->CreateConsulta();
    pending->SetSQL({QStringLiteral("update PRODUTOS set ADESCRICAO = 'PENDENTE' where ACODPRODUTO = 'ABC' and ACODEMPRESA = '1'")});
    pending->Execute();
    TfrmDlgProductImageView view(nullptr, produto_, false, 1);
    // The blanks around the id are dropped before it is stored: " p-77 " is saved as p-77. An id
    // of blanks alone is refused at the end of the test.
    EXPECT_TRUE(view.LinkProductId(QStringLiteral(" p-77 ")));
    EXPECT_EQ(StoredId(), QStringLiteral("p-77"));
    // The old description shows that the link did not commit the pending update along with its
    // own.
    EXPECT_EQ(Scalar(QStringLiteral("select ADESCRICAO from PRODUTOS where ACODPRODUTO = 'ABC' and ACODEMPRESA = '1'")).toString(),
              QStringLiteral("PASTILHA DE FREIO"));
    // Undoes the pending work on the shared transaction. The id is still there afterwards, so it
    // was committed elsewhere.
    Connection().IBTransaction1->RollbackRetaining();
    EXPECT_EQ(StoredId(), QStringLiteral("p-77"));
    EXPECT_THROW(view.LinkProductId(QStringLiteral("  ")), EValidationError);
}

// The configured end point stays filled in; only the factory now points at a port where nothing
// listens. The connection error must leave Execute as an exception, with no dialog opened and no
// id stored.
TEST_F(ProductImageViewTest, UnreachableServerStopsBeforeShowing)
{
    SetProductImagesServicesFactory(
        TProductImagesServicesFactory::Create(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackClosedPort()), QStringLiteral("k")));
    TModalSeamScope seam;
    TfrmDlgProductImageView caller(nullptr, produto_, false, 1);
    EXPECT_THROW(caller.Execute(), Exception);
    EXPECT_TRUE(seam->Dialogs().empty());
    EXPECT_EQ(StoredId(), QString());
}

// The file dialog refuses a picture over 1 MB and stays open; a smaller one goes in.
TEST_F(ProductImageViewTest, PictureOver1MBIsRefused)
{
    const QString grande = PictureFile(QStringLiteral("grande.png"), 800, 800, true);
    // Guards the test itself: 800 x 800 random pixels at 3 bytes each are about 1.9 million bytes
    // before compression, and noise keeps the PNG above the limit.
    ASSERT_GT(QFileInfo(grande).size(), 1000000);
    const QString pequena = PictureFile(QStringLiteral("pequena.png"), 60, 40);
    TfrmDlgProductImageView view(nullptr, produto_, true, 1);
    view.show();
    TModalSeamScope seam;
    bool refused = false;
    seam->ReplyDialog([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        // Typed into the file name box, as the clerk would.
        auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // The names typed below carry no folder, so the dialog has to stand in the one that holds
        // them.
        files.setDirectory(temp_.path());
        name->setText(QFileInfo(grande).fileName());
        dialog.accept();
        // Refused means both that the dialog is still open and that it has no accepted result. The
        // second accept, with the small picture, then ends it normally.
        refused = files.isVisible() && files.result() != QDialog::Accepted;
        name->setText(QFileInfo(pequena).fileName());
        dialog.accept();
    });
    // The button arrays count from 0 and the positions from 1, so btnAdd[0] serves position 1.
    view.btnAdd[0]->click();
    EXPECT_TRUE(refused);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages().front().Text, QStringLiteral("O tamanho do arquivo não pode exceder 1MB"));
    EXPECT_TRUE(view.Loaded(1));
    EXPECT_EQ(view.File(1), pequena);
    EXPECT_EQ(view.Operation(1), QStringLiteral("insert"));
}

// Four files from position 5 have room for three: files 0, 1 and 2 land in 5, 6 and 7, and the
// fourth is left out. The last one placed, at 7, is the picture shown.
TEST_F(ProductImageViewTest, AddingFromPosition5FillsUpTo7)
{
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files << PictureFile(QStringLiteral("f%1.jpg").arg(i), 30 + i, 30);
    TfrmDlgProductImageView view(nullptr, produto_, true, 1);
    view.show();
    view.AddImages(5, files);
    for (int position = 1; position <= 7; ++position)
        EXPECT_EQ(view.Loaded(position), position >= 5) << position;
    EXPECT_EQ(view.File(7), files.at(2));
    EXPECT_EQ(view.Shown(), 7);
    EXPECT_TRUE(view.btnAdd[0]->isEnabled());
    EXPECT_FALSE(view.btnAdd[4]->isEnabled());
    EXPECT_TRUE(view.btnRemove[6]->isEnabled());
    // Position 5 is loaded, yet its remove button is off while that of 7 is on. Once 7 is removed,
    // the button of 6 comes on.
    EXPECT_FALSE(view.btnRemove[4]->isEnabled());

    view.RemoveImage(7);
    // The position is marked "delete" even though its picture was only added a moment ago in the
    // same view.
    EXPECT_EQ(view.Operation(7), QStringLiteral("delete"));
    EXPECT_FALSE(view.Loaded(7));
    EXPECT_TRUE(view.btnRemove[5]->isEnabled());

    try {
        view.AddImage(1, temp_.filePath(QStringLiteral("nao-existe.png")));
        ADD_FAILURE() << "a missing file went in";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O arquivo selecionado não foi localizado"));
    }
    // The name ends in .png but the content is text, so the file is found and fails only on
    // reading. That is an EOperationError with a prefix, unlike the EValidationError of a missing
    // file.
    QFile texto(temp_.filePath(QStringLiteral("texto.png")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("not a picture");
    texto.close();
    try {
        view.AddImage(1, texto.fileName());
        ADD_FAILURE() << "a broken picture went in";
    } catch (const EOperationError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Ocorreu um erro ao tentar adicionar a imagem. Erro: ")));
    }
    EXPECT_FALSE(view.Loaded(1));

    TfrmDlgProductImageView viewOnly(nullptr, produto_, false, 1);
    viewOnly.show();
    EXPECT_FALSE(viewOnly.btnAdd[0]->isVisible());
    EXPECT_FALSE(viewOnly.btnOk->isVisible());
    // With the third argument false the buttons are hidden, and AddImage refuses as well, so the
    // rule does not rest on the buttons alone.
    EXPECT_THROW(viewOnly.AddImage(1, files.at(0)), EValidationError);
}

TEST_F(ProductImageViewTest, ZoomOnlyForPicturesLargerThanTheView)
{
    TfrmDlgProductImageView view(nullptr, produto_, true, 1);
    view.show();
    view.AddImage(1, PictureFile(QStringLiteral("pequena.png"), 200, 100));
    // Sends the press straight to the zoom area at 250,250, without going through the window
    // system. Each click toggles: 200 x 100 is refused with a notice, 900 x 700 zooms in and the
    // next click zooms out.
    const auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(250, 250), view.lblZoomArea->mapToGlobal(QPointF(250, 250)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.lblZoomArea, &press);
    };
    click();
    EXPECT_FALSE(view.Zoomed());
    EXPECT_EQ(view.Notification(), QStringLiteral("Zoom indisponível, a imagem já está no seu tamanho máximo"));
    view.AddImage(2, PictureFile(QStringLiteral("grande.png"), 900, 700));
    click();
    EXPECT_TRUE(view.Zoomed());
    EXPECT_FALSE(view.lblAplicacao->isVisible());
    click();
    EXPECT_FALSE(view.Zoomed());
}

TEST_F(ProductImageViewTest, RegisteredForTheProductSearch)
{
    RegisterProductImageView();
    EXPECT_TRUE(FormRegistry().HasCommand(QStringLiteral("TfrmDlgProductImageView")));
    // With an id already in the arguments, the command opens the dialog without a lookup on the
    // server.
    produto_.ProductId = QStringLiteral("p-1");
    IBundlePtr args = TBundle::Create();
    args->SetString(QStringLiteral("codigo"), produto_.Codigo);
    args->SetString(QStringLiteral("product_id"), produto_.ProductId);
    args->SetFloat(QStringLiteral("preco"), 25.5);
    args->SetInteger(QStringLiteral("primeira_foto"), 2);
    QString preco;
    TModalSeamScope seam;
    // The price is copied while the dialog is open; 25.5 must read "R$ 25,50", with a decimal
    // comma and two places.
    seam->ReplyDialog([&](QDialog& dialog) { preco = dynamic_cast<TfrmDlgProductImageView&>(dialog).lblPreco->text(); });
    FormRegistry().RunCommand(QStringLiteral("TfrmDlgProductImageView"), args);
    EXPECT_EQ(preco, QStringLiteral("R$ 25,50"));
    ASSERT_EQ(seam->Dialogs().size(), 1u);
    EXPECT_EQ(seam->Dialogs().front().Title, QStringLiteral("Detalhes do Produto"));
    // The registry is shared beyond this test, so the command is taken out again.
    FormRegistry().Clear();
}

}  // namespace

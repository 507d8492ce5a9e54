/*
 * Checks the settings dialog of the product search and the frame that shows product photos, with a
 * settings file and a photo cache private to each test. The fixture points the program at its own
 * folder before a test caches photos, and waits for the background tasks before it takes that
 * folder away. The dialog test queues a script on a modal seam and then calls Execute, which runs
 * the script on the dialog shown. The frame tests write the preview type first, then build the
 * frame, start the work, wait for the photos and look at the positions.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/logger/ProgramFolder.h"
#include "tests/products/FotosEmCache.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "products/pesquisa/fmDlgConfiguracoesPesquisaProduto.h"
#include "products/pesquisa/fmeProductThumbnailsView.h"
#include "products/pesquisa/uPesquisaProdutoConfig.h"
#include "remote/images/ImageCacheProvider.h"
#include "remote/images/ProductImagesServicesFactory.h"
#include "shell/controls/kwButton.h"

namespace {

// Station settings in a file of the test's own; the photo cache in a folder of its own.
class ConfiguracoesThumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid());
        // Opening for writing creates the file, with no key in it. The tests therefore write each
        // setting they depend on.
        QFile file(temp_.filePath("vd_config.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        settings_ = std::make_unique<TLocalConfig>(temp_.filePath("vd_config.ini"));
        // The variable belongs to the whole process, so its old value is kept for TearDown; later
        // tests would otherwise be left with a folder that no longer exists.
        previousTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        SetProgramFolder(temp_.path());
        // The image service points at the local machine, so no request leaves it and the photos a
        // test expects have to come from the cache.
        SetProductImagesServicesFactory(
            TProductImagesServicesFactory::Create(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("k")));
    }

    void TearDown() override
    {
        // Goes first: a task still running could use the services or the folders that the next
        // lines take away.
        GetBackgroundTaskRunner()->WaitAll();
        SetProductImagesServicesFactory(nullptr);
        SetProgramFolder(QString());
        qputenv("TMPDIR", previousTmp_);
    }

    // Every photo the frame received, once the background tasks are over.
    static void WaitForPhotos()
    {
        // The order matters. Once the tasks have ended, one pass through the event loop delivers
        // what they posted to this thread; looked at before that, the frame could still be without
        // its photos.
        GetBackgroundTaskRunner()->WaitAll();
        QCoreApplication::processEvents();
    }

    // Declared before settings_, so it is destroyed after it: the settings object is gone before
    // its file's folder is removed.
    QTemporaryDir temp_;
    std::unique_ptr<TLocalConfig> settings_;
    QByteArray previousTmp_;
};

TEST_F(ConfiguracoesThumbnails, SettingsPositionsMapToFieldsAndCancelWritesNothing)
{
    // The combo has one entry ahead of the fields, so a stored index shows one position further
    // down: 0 at 1, 6 at 7. The stored -1, no fixed field, falls on that first entry, position 0.
    struct Case {
        int indice;
        int posicao;
    } cases[] = {{-1, 0}, {0, 1}, {1, 2}, {6, 7}};
    for (const Case& c : cases) {
        settings_->SetIndiceCampoPesquisaProduto(c.indice);
        TfrmDlgConfiguracoesPesquisaProduto dialog(nullptr, settings_.get());
        EXPECT_EQ(dialog.cboCampo->currentIndex(), c.posicao) << c.indice;
    }

    // Both start values differ from what the script chooses next (position 0 and a checked box),
    // so a cancel that wrote anything would show in the two checks after it.
    settings_->SetIndiceCampoPesquisaProduto(2);
    settings_->WriteBool(kChavePesquisarRefAdic, false);
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmDlgConfiguracoesPesquisaProduto&>(shown);
        EXPECT_EQ(QApplication::focusWidget(), dialog.cboCampo);
        EXPECT_EQ(dialog.cboCampo->itemText(3), "Código de  Barras");
        dialog.cboCampo->setCurrentIndex(0);
        dialog.chkRefAdicionais->setChecked(true);
        dialog.btnCancela->click();
    });
    EXPECT_FALSE(TfrmDlgConfiguracoesPesquisaProduto::Execute(settings_.get()));
    EXPECT_EQ(settings_->GetIndiceCampoPesquisaProduto(), 2);
    EXPECT_FALSE(settings_->ReadBoolDef(kChavePesquisarRefAdic, false));

    seam->ReplyDialog([](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmDlgConfiguracoesPesquisaProduto&>(shown);
        dialog.cboCampo->setCurrentIndex(0);  // "Lembrar último campo"
        dialog.chkRefAdicionais->setChecked(true);
        dialog.btnOk->click();
    });
    EXPECT_TRUE(TfrmDlgConfiguracoesPesquisaProduto::Execute(settings_.get()));
    // The way back of the mapping: position 0 is stored as -1.
    EXPECT_EQ(settings_->GetIndiceCampoPesquisaProduto(), -1);
    EXPECT_TRUE(settings_->ReadBoolDef(kChavePesquisarRefAdic, false));
}

TEST_F(ConfiguracoesThumbnails, OneLargeOrFourThumbnails)
{
    CachePhotos("p-1", 4);
    // Type 0 shows one photo, 165 wide; type 1 shows four, each 76 wide. The list holds the
    // positions that must have a photo after loading, although four are cached in both cases.
    struct Case {
        int tipo;
        bool firstOnly;
        int imageSize;
        std::vector<int> fotos;
    } cases[] = {{0, true, 165, {1}}, {1, false, 76, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        settings_->WriteInteger("Miscelaneas.TipoPreVisualizacaoImagensProduto", c.tipo);
        TfmeProductThumbnailsView frame(nullptr, settings_.get());
        frame.show();
        EXPECT_EQ(frame.FirstOnly(), c.firstOnly);
        EXPECT_EQ(frame.Image(1)->width(), c.imageSize);
        EXPECT_EQ(frame.Image(2)->isVisible(), !c.firstOnly);
        int recebidas = 0;
        // Counted once for each photo and not once for each product: 1 call for type 0, 4 calls
        // for type 1.
        frame.SetOnImagesLoaded([&](TfmeProductThumbnailsView*) { ++recebidas; });
        TProductImageData data;
        data.Codigo = "P1";
        data.ProductId = "p-1";
        frame.LoadImages(data, false);
        WaitForPhotos();
        EXPECT_EQ(recebidas, static_cast<int>(c.fotos.size())) << c.tipo;
        for (int position = 1; position <= 4; ++position) {
            const bool esperada = std::find(c.fotos.begin(), c.fotos.end(), position) != c.fotos.end();
            EXPECT_EQ(frame.HasPhoto(position), esperada) << c.tipo << " position " << position;
        }

        // A product without id keeps what the owner reset.
        frame.ClearThumbnails();
        // Without a ProductId the load must bring nothing. The frame was just cleared, so a photo
        // at position 1 would be one of the earlier product's coming back.
        TProductImageData semId;
        semId.Codigo = "P2";
        frame.LoadImages(semId, false);
        WaitForPhotos();
        EXPECT_FALSE(frame.HasPhoto(1));
    }
}

TEST_F(ConfiguracoesThumbnails, ClearCacheEmptiesTheProductsPhotos)
{
    CachePhotos("p-9", 1);
    settings_->WriteInteger("Miscelaneas.TipoPreVisualizacaoImagensProduto", 0);
    TfmeProductThumbnailsView frame(nullptr, settings_.get());
    TProductImageData data;
    data.ProductId = "p-9";
    frame.ClearCache(data, false);
    WaitForPhotos();
    EXPECT_FALSE(frame.HasPhoto(1));
    QJsonObject image;
    // Asks the cache through a provider of its own, so the check does not rest on the frame having
    // merely blanked its picture.
    EXPECT_FALSE(TImageCacheProvider().Load("p-9", 1, true, image));

    // Data naming no product has nothing to clear, which the frame tells by its notification.
    frame.ClearCache(TProductImageData(), false);
    EXPECT_EQ(frame.Notification(), "Não existem fotos em cache vinculadas ao produto");
}

TEST_F(ConfiguracoesThumbnails, ClickOnAPositionTellsTheOwner)
{
    settings_->WriteInteger("Miscelaneas.TipoPreVisualizacaoImagensProduto", 1);
    TfmeProductThumbnailsView frame(nullptr, settings_.get());
    frame.show();
    // Positions run from 1 to 4, so a 0 left here means that the signal never came.
    int clicada = 0;
    QObject::connect(&frame, &TfmeProductThumbnailsView::imageClicked, [&](int position) { clicada = position; });
    // The release alone is sent, with no press before it: that is the event on which the frame
    // reports the click.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(frame.Image(3), &release);
    EXPECT_EQ(clicada, 3);
    EXPECT_EQ(frame.Image(3)->toolTip(), "Clique aqui ou pressione Ctrl+3 para visualizar a imagem/foto ampliada");
}

}  // namespace

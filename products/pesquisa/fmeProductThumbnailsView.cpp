/*
 * Shows a product's photos as clickable thumbnails: four small ones in a two-by-two grid, or only
 * the first one, larger, as the station settings say when the view is built. Loading a product
 * blanks the grid and starts a new image provider, whose callbacks either put a picture in its
 * position or report the error in a small window of its own. Positions run from 1 to 4 for
 * callers, providers and the click signal, while the arrays inside run from 0 to 3. Each position
 * also remembers whether it holds a real photo or the placeholder.
 */
#include "products/pesquisa/fmeProductThumbnailsView.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/LocalConfig.h"
#include "platform/net/NetError.h"
#include "remote/images/ImageCacheProvider.h"
#include "remote/images/ProductImagesServicesFactory.h"

namespace {

// Sides in pixels of the square pictures and of the frames around them. A frame must stay larger
// than its picture to leave room for the border: 86 - 76 leaves 10 pixels, 5 on each side.
constexpr int kSmall = 76;
constexpr int kSmallFrame = 86;
constexpr int kLarge = 165;
constexpr int kLargeFrame = 174;

// The text grows with the picture but never drops below 9 pixels: a side of 76 gives 76 / 9 = 8,
// raised to 9, and a side of 165 gives 18.
QImage UnavailablePicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(160, 160, 160));
    QFont font = painter.font();
    font.setPixelSize(std::max(9, size / 9));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Imagem\nindisponível"));
    return image;
}

// Qt stacks override cursors, so each one set needs its own restore; the destructor does it on
// every way out of the scope, exceptions included.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfmeProductThumbnailsView::TfmeProductThumbnailsView(QWidget* parent, TLocalConfig* settings) : QFrame(parent)
{
    setObjectName(QStringLiteral("fmeThumbnails"));
    TLocalConfig& config = settings ? *settings : GetLocalConfig();
    // Read only here: a later change of the setting does not reach a view already built.
    firstOnly_ = config.GetTipoPreVisualizacaoImagensProduto() == 0;
    const int imageSize = firstOnly_ ? kLarge : kSmall;
    const int frameSize = firstOnly_ ? kLargeFrame : kSmallFrame;
    unavailable_ = QPixmap::fromImage(UnavailablePicture(imageSize));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // All four positions are built even when only the first is shown, so the other methods can use
    // any label without checking the mode.
    for (int i = 0; i < 4; ++i) {
        frames_[i] = new QFrame(this);
        frames_[i]->setFixedSize(frameSize, frameSize);
        frames_[i]->setStyleSheet(firstOnly_ ? QStringLiteral("QFrame { border: 1px solid rgb(87,108,147); }")
                                             : QStringLiteral("QFrame { border: 1px solid rgb(87,108,147); "
                                                              "border-radius: 8px; }"));
        auto* inner = new QVBoxLayout(frames_[i]);
        inner->setContentsMargins(0, 0, 0, 0);
        images_[i] = new QLabel(frames_[i]);
        images_[i]->setObjectName(QStringLiteral("imgFoto%1").arg(i + 1));
        images_[i]->setFixedSize(imageSize, imageSize);
        images_[i]->setStyleSheet(QStringLiteral("border: none;"));
        images_[i]->setAlignment(Qt::AlignCenter);
        images_[i]->setCursor(Qt::PointingHandCursor);
        images_[i]->setToolTip(QStringLiteral("Clique aqui ou pressione Ctrl+%1 para visualizar a imagem/foto ampliada")
                                   .arg(i + 1));
        // A QLabel has no click signal, so its mouse events are caught in eventFilter.
        images_[i]->installEventFilter(this);
        inner->addWidget(images_[i], 0, Qt::AlignCenter);
        grid->addWidget(frames_[i], i / 2, i % 2);
        if (firstOnly_ && i > 0)
            frames_[i]->hide();
    }
    ClearThumbnails();
}

TfmeProductThumbnailsView::~TfmeProductThumbnailsView()
{
    // The window was created without a parent, so Qt would not delete it along with the view.
    delete notification_;
}

QLabel* TfmeProductThumbnailsView::Image(int position) const
{
    return position >= 1 && position <= 4 ? images_[position - 1] : nullptr;
}

bool TfmeProductThumbnailsView::HasPhoto(int position) const
{
    return position >= 1 && position <= 4 && photo_[position - 1];
}

// The position must already be within 1 to 4, as it is not checked here. The picture keeps its
// proportions: 800 x 400 in a 76-pixel label becomes 76 x 38, centred by the label's alignment.
void TfmeProductThumbnailsView::SetPicture(int position, const QImage& image, bool photo)
{
    QLabel* label = images_[position - 1];
    label->setPixmap(QPixmap::fromImage(
        image.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    photo_[position - 1] = photo;
    blank_[position - 1] = false;
}

// Every product starts blank: a position blank already is left alone.
void TfmeProductThumbnailsView::ClearThumbnails()
{
    for (int i = 0; i < 4; ++i) {
        if (blank_[i])
            continue;
        images_[i]->setPixmap(unavailable_);
        photo_[i] = false;
        blank_[i] = true;
    }
}

void TfmeProductThumbnailsView::LoadImages(const TProductImageData& data, bool online)
{
    data_ = data;
    // With a blank id nothing is requested and the thumbnails stay as they are.
    if (data_.ProductId.trimmed().isEmpty())
        return;
    ClearThumbnails();
    // A new provider drops what the previous product's tasks still deliver.
    provider_ = GetProductImagesProviderFactory()->CreateProvider(true, online);
    // Both handlers are set before Load, so that nothing it delivers can arrive without a
    // receiver.
    provider_->SetOnImage([this](IProductImagesProvider*, const IProductImagePtr& image) { ImageLoaded(image); });
    provider_->SetOnError([this](IProductImagesProvider*, const Exception& error) { ImageError(error); });
    provider_->Load(data_.ProductId, firstOnly_);
}

void TfmeProductThumbnailsView::ImageLoaded(const IProductImagePtr& image)
{
    const int index = image->GetIndex();
    // An index outside 1 to 4 has no label and its picture is dropped, but the handler below is
    // still called. It runs once per delivered image, not once per product.
    if (index >= 1 && index <= 4)
        SetPicture(index, image->GetImage(), true);
    if (onImagesLoaded_)
        onImagesLoaded_(this);
}

void TfmeProductThumbnailsView::ImageError(const Exception& error)
{
    // A network failure gets a fixed text about the photo server; any other error shows its own
    // message.
    if (dynamic_cast<const ENetError*>(&error))
        Notify(QStringLiteral("Não foi possível contatar o servidor de fotos. Este provavelmente está fora do ar ou "
                              "inacessível"));
    else
        Notify(QStringLiteral("Ocorreu um erro consultado a foto\r\n") + error.Message());
}

void TfmeProductThumbnailsView::ClearCache(const TProductImageData& data, bool online)
{
    if (data.ProductId.trimmed().isEmpty()) {
        Notify(QStringLiteral("Não existem fotos em cache vinculadas ao produto"));
        return;
    }
    TWaitCursor wait;
    IProductImagesServicesFactoryPtr factory = GetProductImagesServicesFactory();
    // Without a services factory the standard cache provider does the clearing.
    IImageCacheProviderPtr cache = factory ? factory->CreateCacheProvider() : std::make_shared<TImageCacheProvider>();
    // The cache is cleared before the reload, so that the old copies are not there to be loaded
    // again.
    cache->Clear(data.ProductId);
    LoadImages(data, online);
}

void TfmeProductThumbnailsView::SetOnImagesLoaded(std::function<void(TfmeProductThumbnailsView*)> handler)
{
    onImagesLoaded_ = std::move(handler);
}

void TfmeProductThumbnailsView::Notify(const QString& text)
{
    // Built at the first message and reused afterwards: closing only hides it, and the next
    // message replaces the text and shows it again.
    if (!notification_) {
        notification_ = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        notification_->setWindowTitle(QStringLiteral("Fotos do produto"));
        notification_->resize(480, 120);
        auto* layout = new QVBoxLayout(notification_);
        notificationText_ = new QLabel(notification_);
        notificationText_->setWordWrap(true);
        auto* close = new QPushButton(QStringLiteral("&Fechar"), notification_);
        connect(close, &QPushButton::clicked, notification_, &QWidget::hide);
        layout->addWidget(notificationText_, 1);
        layout->addWidget(close, 0, Qt::AlignRight);
    }
    notificationText_->setText(text);
    notification_->show();
}

QString TfmeProductThumbnailsView::Notification() const
{
    // The last message remains readable after its window is hidden; before the first one the
    // result is empty.
    return notificationText_ ? notificationText_->text() : QString();
}

bool TfmeProductThumbnailsView::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on one of the four labels counts as a click, and it is consumed
    // here; everything else goes on to the base class.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 4; ++i)
            if (watched == images_[i] && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                emit imageClicked(i + 1);
                return true;
            }
    return QFrame::eventFilter(watched, event);
}

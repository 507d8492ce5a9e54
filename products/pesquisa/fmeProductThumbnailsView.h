#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <functional>

#include "products/pesquisa/ProductImageData.h"
#include "remote/images/ProductImagesProvider.h"

class QLabel;
class TLocalConfig;

// Up to four photo thumbnails of one product, loaded in the background through the product-image
// providers. One large thumbnail (first photo only) or four, as the station chose.
class TfmeProductThumbnailsView : public QFrame {
    Q_OBJECT
public:
    // The mode comes from the station settings (the process-wide ones unless given).
    explicit TfmeProductThumbnailsView(QWidget* parent = nullptr, TLocalConfig* settings = nullptr);
    ~TfmeProductThumbnailsView() override;

    void ClearThumbnails();
    void LoadImages(const TProductImageData& data, bool online);
    // Empties the product's local photo cache and loads again. Errors of the cache reach the caller.
    void ClearCache(const TProductImageData& data, bool online);
    void SetOnImagesLoaded(std::function<void(TfmeProductThumbnailsView*)> handler);

    bool FirstOnly() const { return firstOnly_; }
    // Position 1 to 4.
    QLabel* Image(int position) const;
    // Whether a position shows a photo (not the "image unavailable" picture).
    bool HasPhoto(int position) const;
    // The text of the notification window (empty while none was shown).
    QString Notification() const;

signals:
    // A click on a position (1 to 4).
    void imageClicked(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ImageLoaded(const IProductImagePtr& image);
    void ImageError(const Exception& error);
    void Notify(const QString& text);
    void SetPicture(int position, const QImage& image, bool photo);

    QFrame* frames_[4];
    QLabel* images_[4];
    bool photo_[4] = {false, false, false, false};
    // Whether a position shows the "image unavailable" picture already: clearing it again paints nothing.
    bool blank_[4] = {false, false, false, false};
    // The "image unavailable" picture at the thumbnails' size, made once.
    QPixmap unavailable_;
    QWidget* notification_ = nullptr;
    QLabel* notificationText_ = nullptr;
    TProductImageData data_;
    bool firstOnly_ = true;
    IProductImagesProviderPtr provider_;
    std::function<void(TfmeProductThumbnailsView*)> onImagesLoaded_;
};

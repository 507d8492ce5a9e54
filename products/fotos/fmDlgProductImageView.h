#pragma once

#include "products/pesquisa/ProductImageData.h"
#include "remote/images/ProductImagesProvider.h"
#include "shell/controls/fmDlgGeneric.h"

#include <QCursor>
#include <QImage>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// "Detalhes do Produto": a product's data beside its seven photos on the photo server, a large
// view of the chosen one with a zoom that follows the mouse. Execute links the product to its
// record on the server first. In edit mode the user may put picture files into the positions or
// remove photos; nothing is sent anywhere from here.
class TfrmDlgProductImageView : public TfrmDlgGeneric {
    Q_OBJECT
public:
    static constexpr int kFotos = 7;
    static constexpr int kTamanhoGrande = 500;

    TfrmDlgProductImageView(QWidget* parent, const TProductImageData& product, bool editMode, int firstPhoto);
    ~TfrmDlgProductImageView() override;

    // Shows the product in a view-mode copy of this dialog, after linking its product id; true
    // when it closed with OK. Errors of the link come out before anything shows.
    bool Execute();

    // The product's id on the photo server: looked up by the identification kind, created there
    // when it does not exist yet.
    static void FindServerProductId(const TProductImageData& product, QString& id);
    // Stores the id in the product's row, in a short transaction of its own; false when the id is
    // the one the record already had (nothing written).
    bool LinkProductId(const QString& id);

    // Edit mode: puts picture files into the positions from position on (never past 7).
    void AddImages(int position, const QStringList& files);
    void AddImage(int position, const QString& fileName);
    void RemoveImage(int position);
    // Shows a loaded position large (nothing for one not loaded).
    void ShowLarge(int position);
    void UpdateButtons();
    // Opens the file dialog for the add button of a position.
    void AddClick(int position);

    const TProductImageData& Product() const { return product_; }
    QString EndPoint() const { return endPoint_; }
    bool Loaded(int position) const { return loaded_[position - 1]; }
    QString Operation(int position) const { return operation_[position - 1]; }
    QString File(int position) const { return files_[position - 1]; }
    int Shown() const { return shown_; }
    bool Zoomed() const { return zoom_; }
    // The text of the notification window (empty while none was shown).
    QString Notification() const;

    QLabel* lblCodigo;
    QLabel* lblCodBarras;
    QLabel* lblDescricao;
    QLabel* lblAplicacao;
    QLabel* lblTituloAplicacao;
    QLabel* lblPreco;
    QLabel* lblProductId;
    QLabel* imgLarge;
    QLabel* lblZoomArea;
    QLabel* imgZoom;
    QScrollArea* scbZoom;
    QLabel* imgThumb[kFotos];
    QFrame* shpThumb[kFotos];
    QToolButton* btnAdd[kFotos];
    QToolButton* btnRemove[kFotos];
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPositions(QWidget* parent);
    void ShowProduct();
    void LoadImages();
    void ImageLoaded(const IProductImagePtr& image);
    void ImageError(const Exception& error);
    void Notify(const QString& text, const QString& header = QStringLiteral("Detalhes do produto"));
    void SetThumb(int position, const QImage& image);
    void Highlight(int position);
    void ZoomClick();
    void ZoomMove(const QPoint& pos);
    void ZoomLeave();
    void ApplyZoom();

    TProductImageData product_;
    bool editMode_;
    int firstPhoto_;
    QString endPoint_;
    bool loaded_[kFotos] = {};
    QString files_[kFotos];
    QString operation_[kFotos];
    QImage pictures_[kFotos];
    QImage unavailable_;
    QImage noImage_;
    QImage zoomImage_;
    int shown_ = 0;
    bool zoom_ = false;
    QCursor zoomIn_;
    QCursor zoomOut_;
    QWidget* notification_ = nullptr;
    // The notice belongs to the viewer's window, so the viewer's modality never blocks it.
    void LinkNotification();
    QLabel* notificationHeader_ = nullptr;
    QLabel* notificationText_ = nullptr;
    IProductImagesProviderPtr provider_;
};

// Makes the viewer reachable by name from the product search.
void RegisterProductImageView();

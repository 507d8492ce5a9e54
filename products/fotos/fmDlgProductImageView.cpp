/*
 * Shows a product's data with a row of thumbnails, one large photo and a zoom panel, and in edit
 * mode lets photos be added and removed. Showing the dialog fills the labels and starts the
 * provider, whose callbacks store each photo by position; ShowLarge then copies one into the large
 * label and the zoom. Positions count from 1, while pictures_, loaded_, files_ and operation_ are
 * indexed from 0. Edits change these arrays and the widgets, with operation_ recording what is to
 * be done at a position. Before showing, Execute can also look up the product's id on the photo
 * server and link it in the database.
 */
#include "products/fotos/fmDlgProductImageView.h"

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/ConsultaFactory.h"
#include "core/errors/Errors.h"
#include "platform/net/NetError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/FileChoice.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "remote/images/ProductImagesServicesFactory.h"
#include "shell/main/FormRegistry.h"

#include <QAction>
#include <QBuffer>
#include <QWindow>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QColor kCorDestaque(69, 86, 118);
const QColor kCorMoldura(116, 135, 173);
// In bytes, counted decimally: a file of exactly 1000000 bytes passes and one of 1000001 is
// refused.
const qint64 kTamanhoMaximoArquivo = 1000000;

QImage Placeholder(const QString& text, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setPen(QColor(150, 150, 150));
    // drawRect with a one pixel pen covers one pixel more than the width given, so size - 1 keeps
    // the right and bottom edges inside the image: 0 to 99 for a size of 100.
    painter.drawRect(0, 0, size - 1, size - 1);
    painter.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
    return image;
}

// A magnifier with "+" or "-", for the zoom over the large photo.
QCursor Lupa(bool mais)
{
    QPixmap pixmap(32, 32);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(3, 3, 18, 18));
    painter.drawLine(18, 18, 28, 28);
    painter.drawLine(8, 12, 16, 12);
    if (mais)
        painter.drawLine(12, 8, 12, 16);
    // The hot spot is the centre of the lens: the circle starts at 3 and is 18 wide, so its middle
    // is 3 + 9 = 12, where the two strokes also cross.
    return QCursor(pixmap, 12, 12);
}

// The file dialog of the add buttons: a picture over 1 MB is refused and the dialog stays open.
class TDlgAbrirFotos : public QFileDialog {
public:
    explicit TDlgAbrirFotos(QWidget* parent) : QFileDialog(parent)
    {
        setObjectName(QStringLiteral("OpenPictureDialog"));
        setWindowTitle(QStringLiteral("Adicionar imagens/fotos"));
        setFileMode(QFileDialog::ExistingFiles);
        setNameFilter(QStringLiteral("Arquivos de imagens (*.png *.jpeg *.jpg *.webp *.bmp *.jfif)"));
        PrepareFileDialog(*this, false);
    }

    void accept() override
    {
        // One oversized file refuses the whole selection. Returning without calling the base
        // accept is what keeps the dialog open; a name that does not exist is passed on to the
        // base.
        for (const QString& file : selectedFiles()) {
            const QFileInfo info(file);
            if (info.exists() && info.size() > kTamanhoMaximoArquivo) {
                ShowMessageBox({windowTitle(), QStringLiteral("O tamanho do arquivo não pode exceder 1MB"),
                                QMessageBox::Warning});
                return;
            }
        }
        QFileDialog::accept();
    }
};

QString CodigoEmpresa()
{
    return GetCodEmpresaAtualText();
}

}  // namespace

TfrmDlgProductImageView::TfrmDlgProductImageView(QWidget* parent, const TProductImageData& product, bool editMode,
                                                 int firstPhoto)
    : TfrmDlgGeneric(parent), product_(product), editMode_(editMode), firstPhoto_(firstPhoto)
{
    setObjectName(QStringLiteral("frmDlgProductImageView"));
    setWindowTitle(QStringLiteral("Detalhes do Produto"));
    SetKeyPreview(true);
    endPoint_ = Config().GetEndPointWms();
    unavailable_ = Placeholder(QStringLiteral("Imagem indisponível"), 100);
    noImage_ = Placeholder(QStringLiteral("Sem imagem"), kTamanhoGrande);
    zoomIn_ = Lupa(true);
    zoomOut_ = Lupa(false);
    // Untouched positions stay "none"; AddImage changes the entry to "insert" and RemoveImage to
    // "delete".
    for (QString& operation : operation_)
        operation = QStringLiteral("none");

    // The product's data and, below, the application text or the zoomed photo.
    auto* dados = new QVBoxLayout();
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    QFont titulo = lblCodigo->font();
    titulo.setBold(true);
    // The resolved size: a font given in pixels answers -1 as its point size.
    titulo.setPointSizeF(QFontInfo(titulo).pointSizeF() + 2);
    lblCodigo->setFont(titulo);
    lblCodBarras = new QLabel(this);
    lblDescricao = new QLabel(this);
    lblDescricao->setWordWrap(true);
    lblDescricao->setFont(titulo);
    lblPreco = new QLabel(QStringLiteral("R$ 0,00"), this);
    QPalette preco = lblPreco->palette();
    preco.setColor(QPalette::WindowText, kCorDestaque);
    lblPreco->setPalette(preco);
    lblPreco->setFont(titulo);
    lblProductId = new QLabel(this);
    lblProductId->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblTituloAplicacao = new QLabel(QStringLiteral("Informações adicionais - Aplicação"), this);
    lblTituloAplicacao->setFont(titulo);
    scbZoom = new QScrollArea(this);
    scbZoom->setObjectName(QStringLiteral("scbZoom"));
    // The bars are hidden but still carry the scroll position: ZoomMove sets their values to move
    // the enlarged photo.
    scbZoom->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scbZoom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scbZoom->setFrameShape(QFrame::NoFrame);
    scbZoom->setMinimumSize(340, 300);
    auto* zoomPanel = new QWidget();
    auto* zoomLayout = new QVBoxLayout(zoomPanel);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    lblAplicacao = new QLabel(zoomPanel);
    lblAplicacao->setWordWrap(true);
    lblAplicacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgZoom = new QLabel(zoomPanel);
    imgZoom->setObjectName(QStringLiteral("imgZoom"));
    // The application text and the enlarged photo share this panel, and ApplyZoom shows one while
    // hiding the other.
    imgZoom->hide();
    zoomLayout->addWidget(lblAplicacao);
    zoomLayout->addWidget(imgZoom);
    zoomLayout->addStretch(1);
    scbZoom->setWidget(zoomPanel);
    // While resizable, the panel takes the width of the area and the application text wraps to it.
    // ApplyZoom switches this off for the photo.
    scbZoom->setWidgetResizable(true);
    for (QLabel* label : {lblCodigo, lblCodBarras, lblDescricao, lblPreco, lblProductId})
        dados->addWidget(label);
    dados->addSpacing(8);
    dados->addWidget(lblTituloAplicacao);
    dados->addWidget(scbZoom, 1);

    // The large photo with the transparent label that takes the mouse.
    imgLarge = new QLabel(this);
    imgLarge->setObjectName(QStringLiteral("imgLarge"));
    imgLarge->setFixedSize(kTamanhoGrande, kTamanhoGrande);
    imgLarge->setAlignment(Qt::AlignCenter);
    imgLarge->setPixmap(QPixmap::fromImage(noImage_));
    // Being a child of imgLarge at 0,0 with the same size, the label covers the photo, so its
    // mouse coordinates are also coordinates within the large photo.
    lblZoomArea = new QLabel(imgLarge);
    lblZoomArea->setObjectName(QStringLiteral("lblZoomArea"));
    lblZoomArea->setGeometry(0, 0, kTamanhoGrande, kTamanhoGrande);
    lblZoomArea->setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt sends move events only while a button is held, and the zoom has to
    // follow the bare pointer.
    lblZoomArea->setMouseTracking(true);
    lblZoomArea->setToolTip(QStringLiteral("Clique na imagem/foto para visualizar no tamanho máximo "));
    lblZoomArea->installEventFilter(this);

    auto* topo = new QHBoxLayout();
    topo->addLayout(dados, 1);
    topo->addWidget(imgLarge, 0, Qt::AlignTop);

    auto* posicoes = new QWidget(this);
    BuildPositions(posicoes);

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk->setDefault(true);
    // In view mode the hidden OK answers as Cancel.
    connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(editMode_ ? mrOk : mrCancel); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo, 1);
    layout->addWidget(posicoes);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

TfrmDlgProductImageView::~TfrmDlgProductImageView()
{
    // The provider's callbacks capture this and write to the thumbnails, so the dialog gives up
    // its provider while those widgets still exist.
    provider_.reset();
    // The notice is also a child of the dialog; deleting it here removes it from the list of
    // children, so the base does not delete it again. Null is fine when no notice was ever shown.
    delete notification_;
}

void TfrmDlgProductImageView::BuildPositions(QWidget* parent)
{
    auto* grid = new QHBoxLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kFotos; ++i) {
        // The number from 1 goes into names, tags, tooltips and click handlers, and i into the
        // arrays. The handlers capture position by value because the loop variable is gone when
        // they run.
        const int position = i + 1;
        auto* coluna = new QVBoxLayout();
        shpThumb[i] = new QFrame(parent);
        shpThumb[i]->setObjectName(QStringLiteral("shpThumb%1").arg(position));
        shpThumb[i]->setFrameShape(QFrame::Box);
        auto* moldura = new QVBoxLayout(shpThumb[i]);
        moldura->setContentsMargins(2, 2, 2, 2);
        imgThumb[i] = new QLabel(shpThumb[i]);
        imgThumb[i]->setObjectName(QStringLiteral("imgThumb%1").arg(position));
        imgThumb[i]->setProperty("tag", position);
        imgThumb[i]->setFixedSize(100, 100);
        imgThumb[i]->setAlignment(Qt::AlignCenter);
        imgThumb[i]->setToolTip(QStringLiteral("Clique aqui ou pressione Ctrl+%1 para visualizar a imagem/foto ampliada").arg(position));
        // A QLabel has no clicked signal, so eventFilter picks up the mouse release on the
        // thumbnail.
        imgThumb[i]->installEventFilter(this);
        moldura->addWidget(imgThumb[i]);
        auto* linha = new QHBoxLayout();
        auto* numero = new QLabel(QString::number(position), parent);
        btnAdd[i] = new QToolButton(parent);
        btnAdd[i]->setObjectName(QStringLiteral("btnAdd%1").arg(position));
        btnAdd[i]->setText(QStringLiteral("+"));
        btnAdd[i]->setToolTip(QStringLiteral("Clique aqui ou pressione Ctrl+Shift+%1 para adicionar uma nova imagem/foto").arg(position));
        btnRemove[i] = new QToolButton(parent);
        btnRemove[i]->setObjectName(QStringLiteral("btnRemove%1").arg(position));
        btnRemove[i]->setText(QStringLiteral("-"));
        btnRemove[i]->setToolTip(QStringLiteral("Remover a imagem/foto %1").arg(position));
        connect(btnAdd[i], &QToolButton::clicked, this, [this, position] { AddClick(position); });
        connect(btnRemove[i], &QToolButton::clicked, this, [this, position] { RemoveImage(position); });
        linha->addWidget(numero);
        linha->addStretch(1);
        linha->addWidget(btnAdd[i]);
        linha->addWidget(btnRemove[i]);
        coluna->addWidget(shpThumb[i]);
        coluna->addLayout(linha);
        grid->addLayout(coluna);
        SetThumb(position, unavailable_);
    }
    // No position is 0, so every frame starts with the plain border.
    Highlight(0);
}

void TfrmDlgProductImageView::SetThumb(int position, const QImage& image)
{
    // The proportions are kept, so an 800 by 600 photo becomes 100 by 75. The position must lie
    // between 1 and kFotos, since it is not checked here.
    imgThumb[position - 1]->setPixmap(
        QPixmap::fromImage(image.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfrmDlgProductImageView::Highlight(int position)
{
    for (int i = 0; i < kFotos; ++i) {
        const bool atual = i + 1 == position;
        shpThumb[i]->setLineWidth(atual ? 2 : 1);
        QPalette palette = shpThumb[i]->palette();
        // A plain box frame is drawn in the palette's WindowText colour, which is why the border
        // colour is set there.
        palette.setColor(QPalette::WindowText, atual ? kCorDestaque : kCorMoldura);
        shpThumb[i]->setPalette(palette);
    }
}

// ---------------------------------------------------------------- the product-id link

bool TfrmDlgProductImageView::Execute()
{
    // The window shown is a second dialog in view mode, built from this one's product and first
    // photo. This object supplies the data and is not shown itself.
    TfrmDlgProductImageView shown(nullptr, product_, false, firstPhoto_);
    // With no server address the lookup and the link are skipped, but the dialog still opens, with
    // the notice over it.
    if (shown.endPoint_.trimmed().isEmpty()) {
        shown.Notify(QStringLiteral("Servidor de fotos não informado"));
    } else {
        QString id = product_.ProductId;
        // The server is asked when the product came without an id; this may also create the
        // product there.
        if (id.isEmpty())
            FindServerProductId(product_, id);
        IConsultaPtr query = ConsultaFactory()->CreateConsulta();
        query->SetSQL({QStringLiteral("select product_id from produtos"),
                       QStringLiteral("where acodproduto = :acodproduto and acodempresa = :acodempresa")});
        query->ParamByName(QStringLiteral("acodproduto")).SetAsString(product_.Codigo);
        query->ParamByName(QStringLiteral("acodempresa")).SetAsString(CodigoEmpresa());
        query->Open();
        // A product row that is not found counts as one without a stored id.
        const QString stored = query->IsEmpty() ? QString() : query->FieldByName(QStringLiteral("PRODUCT_ID")).AsString();
        query->Close();
        if (id != stored) {
            shown.LinkProductId(id);
            shown.product_.ProductId = id;
        }
    }
    return shown.ShowModal() == mrOk;
}

// The parameter id works both ways: it receives the id found or created, and a value it already
// holds survives when the server does not know the product.
void TfrmDlgProductImageView::FindServerProductId(const TProductImageData& product, QString& id)
{
    const IProductImagesServicesFactoryPtr factory = GetProductImagesServicesFactory();
    // Without a factory there is no server to ask, and the user gets a configuration message
    // rather than a network one.
    if (!factory)
        throw EValidationError(QStringLiteral("Informe um endereço web válido nas configurações do sistema e tente novamente"));
    try {
        IImagesServerClientPtr server = factory->CreateImagesServer();
        TGetProductResponse found;
        try {
            // The kind of identification decides the search key: 0 the product code, 1 the
            // reference, 2 the bar code. For other values id is left as it was and nothing is
            // created.
            switch (product.TipoIdentificacao) {
            case 0: server->GetProductBySku(product.Codigo, found); break;
            case 1: server->GetProductByPartNumber(product.Referencia, found); break;
            case 2: server->GetProductByGtin14(product.CodBarras, found); break;
            default: return;
            }
            id = found.id;
        } catch (const ENotFoundException&) {
            // An unknown product is registered only if the caller has no id yet, so an existing
            // one is never replaced by a new registration.
            if (!id.trimmed().isEmpty())
                return;
            TCreateProductRequest request;
            request.sku = product.Codigo;
            request.name = product.Descricao;
            request.partNumber = product.Referencia;
            request.gtin14 = product.CodBarras;
            // The call sits inside the outer try, so a network failure while creating gives the
            // same message as one while searching.
            server->CreateProduct(request, id);
        }
    } catch (const ENetError&) {
        throw EOperationError(QStringLiteral(
            "Não foi possível contatar o servidor de fotos. Este provavelmente está fora do ar ou inacessível"));
    }
}

// Returns true when the update affected a row. An empty id is refused with an error, and the id
// the dialog already holds returns false without touching the database.
bool TfrmDlgProductImageView::LinkProductId(const QString& id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty())
        throw EValidationError(
            QStringLiteral("Não foi possível vincular o ProductId do servidor de fotos ao produto. ProductId não informado"));
    if (trimmed == product_.ProductId)
        return false;
    // A short transaction of its own: the shared one may hold the caller's unsaved work.
    IConnectionSessionPtr session = Connection().NewSession();
    try {
        session->StartTransaction();
        IConsultaPtr update = session->CreateConsulta();
        update->SetSQL({QStringLiteral("update produtos set product_id = :product_id"),
                        QStringLiteral("where acodproduto = :acodproduto and acodempresa = :acodempresa")});
        update->ParamByName(QStringLiteral("product_id")).SetAsString(trimmed);
        update->ParamByName(QStringLiteral("acodproduto")).SetAsString(product_.Codigo);
        update->ParamByName(QStringLiteral("acodempresa")).SetAsString(CodigoEmpresa());
        update->Execute();
        const bool changed = update->RowsAffected() > 0;
        session->Commit();
        return changed;
    } catch (const Exception& e) {
        // A rollback that fails as well is swallowed, so that the user is told the first error and
        // not the one it led to.
        try {
            session->Rollback();
        } catch (const Exception&) {
        }
        throw EOperationError(QStringLiteral("Não foi possível vincular a pasta de fotos do servidor ao produto. Erro: %1")
                                  .arg(e.Message()));
    }
}

// ---------------------------------------------------------------- showing

void TfrmDlgProductImageView::showEvent(QShowEvent* event)
{
    TfrmDlgGeneric::showEvent(event);
    // A notice opened before the dialog had a native window could not be linked then, so the link
    // is repeated now that the dialog is being shown.
    LinkNotification();
    ShowProduct();
}

void TfrmDlgProductImageView::ShowProduct()
{
    btnOk->setVisible(editMode_);
    btnOk->setDefault(editMode_);
    // Code and reference are joined as in "000010 - REF-1"; without a reference the code stands
    // alone.
    lblCodigo->setText(product_.Referencia.trimmed().isEmpty() ? product_.Codigo
                                                               : product_.Codigo + QStringLiteral(" - ") + product_.Referencia);
    lblCodBarras->setText(product_.CodBarras.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral("Código de Barras: %1").arg(product_.CodBarras));
    lblDescricao->setText(product_.Descricao);
    lblAplicacao->setText(product_.Aplicacao);
    lblPreco->setText(QStringLiteral("R$ ") + FormatFloat(QStringLiteral("###,###,##0.00"), product_.Preco));
    lblProductId->setText(product_.ProductId.trimmed().isEmpty() ? QString()
                                                                 : QStringLiteral("Product Id: %1").arg(product_.ProductId));
    for (int i = 0; i < kFotos; ++i) {
        btnAdd[i]->setVisible(editMode_);
        btnRemove[i]->setVisible(editMode_);
        // Cleared before LoadImages, so a photo delivered during that call is not marked as
        // missing again.
        loaded_[i] = false;
    }
    LoadImages();
    UpdateButtons();
    btnCancel->setFocus(Qt::OtherFocusReason);
}

void TfrmDlgProductImageView::LoadImages()
{
    // The placeholders go in first and stay wherever no photo arrives, including when the product
    // has no id and nothing is requested.
    for (int position = 1; position <= kFotos; ++position)
        SetThumb(position, unavailable_);
    if (product_.ProductId.trimmed().isEmpty())
        return;
    provider_ = GetProductImagesProviderFactory()->CreateProvider(false, !endPoint_.isEmpty());
    // Both handlers are set before Load, so no answer can come in without someone to receive it.
    provider_->SetOnImage([this](IProductImagesProvider*, const IProductImagePtr& image) { ImageLoaded(image); });
    provider_->SetOnError([this](IProductImagesProvider*, const Exception& error) { ImageError(error); });
    provider_->Load(product_.ProductId, false);
}

void TfrmDlgProductImageView::ImageLoaded(const IProductImagePtr& image)
{
    const int position = image->GetIndex();
    // The server may hold more photos than there are thumbnails; an index outside 1 to kFotos
    // would run past the arrays.
    if (position < 1 || position > kFotos)
        return;
    pictures_[position - 1] = image->GetImage();
    SetThumb(position, pictures_[position - 1]);
    loaded_[position - 1] = true;
    // ShowLarge refuses a position that is not loaded, so this has to come after loaded_ is set.
    // The other photos wait for a click or a key.
    if (position == firstPhoto_)
        ShowLarge(position);
    UpdateButtons();
}

void TfrmDlgProductImageView::ImageError(const Exception& error)
{
    // Neither loaded_ nor the thumbnail is touched, so a photo that failed keeps its placeholder
    // and cannot be opened large.
    Notify(QStringLiteral("Ocorreu um erro consultado a foto\r\n") + error.Message());
}

void TfrmDlgProductImageView::ShowLarge(int position)
{
    // Keys can name a position that has no photo; the request is then ignored and the current
    // large photo stays.
    if (position < 1 || position > kFotos || !loaded_[position - 1])
        return;
    shown_ = position;
    zoomImage_ = pictures_[position - 1];
    imgLarge->setFixedSize(kTamanhoGrande, kTamanhoGrande);
    // Photos are only ever scaled down here. One that fits in the square is shown at its own size,
    // centred by the label, and ZoomClick uses the same test to decide whether there is anything
    // to enlarge.
    imgLarge->setPixmap(QPixmap::fromImage(
        zoomImage_.width() > kTamanhoGrande || zoomImage_.height() > kTamanhoGrande
            ? zoomImage_.scaled(kTamanhoGrande, kTamanhoGrande, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : zoomImage_));
    imgZoom->setPixmap(QPixmap::fromImage(zoomImage_));
    // The label is fixed at the photo's full size so that the scroll area has the whole picture to
    // move over.
    imgZoom->setFixedSize(zoomImage_.size());
    Highlight(position);
}

void TfrmDlgProductImageView::Notify(const QString& text, const QString& header)
{
    // The notice is built on first use and then kept: closing it merely hides it, and a later call
    // replaces its texts.
    if (!notification_) {
        notification_ = new QWidget(this, Qt::Tool | Qt::WindowStaysOnTopHint);
        notification_->setObjectName(QStringLiteral("notificacao"));
        notification_->setWindowTitle(QStringLiteral("Detalhes do Produto"));
        notification_->resize(480, 120);
        auto* layout = new QVBoxLayout(notification_);
        notificationHeader_ = new QLabel(notification_);
        QFont bold = notificationHeader_->font();
        bold.setBold(true);
        notificationHeader_->setFont(bold);
        notificationText_ = new QLabel(notification_);
        notificationText_->setWordWrap(true);
        auto* close = new QPushButton(QStringLiteral("&Fechar"), notification_);
        close->setObjectName(QStringLiteral("btnFecharNotificacao"));
        close->setAutoDefault(true);  // Enter on it closes the notice
        // The setFocus at the end of this method therefore lands on the close button, where Enter
        // works at once.
        notification_->setFocusProxy(close);
        connect(close, &QPushButton::clicked, notification_, &QWidget::hide);
        auto* esc = new QAction(notification_);
        esc->setShortcut(QKeySequence(Qt::Key_Escape));
        // Window scope limits the shortcut to the notice, so Escape there hides the notice and
        // leaves the dialog open.
        esc->setShortcutContext(Qt::WindowShortcut);
        connect(esc, &QAction::triggered, notification_, &QWidget::hide);
        notification_->addAction(esc);
        layout->addWidget(notificationHeader_);
        layout->addWidget(notificationText_, 1);
        layout->addWidget(close, 0, Qt::AlignRight);
    }
    notificationHeader_->setText(header);
    notificationText_->setText(text);
    notification_->show();
    // The notice gets its native window when it is shown, so linking any earlier would find no
    // handle.
    LinkNotification();
    notification_->activateWindow();
    notification_->setFocus(Qt::OtherFocusReason);
}

void TfrmDlgProductImageView::LinkNotification()
{
    // A widget has no window handle until its native window is created. Notify and showEvent both
    // call this method, and the one that comes when both windows exist makes the link.
    if (!notification_ || !windowHandle() || !notification_->windowHandle())
        return;
    // As a transient child the notice stays above the dialog, and Qt does not block it while the
    // dialog is modal.
    notification_->windowHandle()->setTransientParent(windowHandle());
}

QString TfrmDlgProductImageView::Notification() const
{
    // The text stays available after the notice is hidden; it is empty until the first notice.
    return notificationText_ ? notificationText_->text() : QString();
}

// ---------------------------------------------------------------- keys and zoom

void TfrmDlgProductImageView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_7) {
        const int position = key - Qt::Key_0;
        // The keypad flag is dropped so that digits on the numeric keypad match the same
        // combinations.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        // Ctrl+Shift with a digit adds a photo, and other combinations, or the bare digit, show
        // it: Ctrl+3 and 3 both open position 3. In view mode Ctrl+Shift+3 is consumed without
        // effect.
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (editMode_)
                AddClick(position);
        } else {
            ShowLarge(position);
        }
        event->accept();
        return;
    }
    // Ctrl+Shift+digit arrives as the shifted character on many layouts.
    if ((event->modifiers() & Qt::ControlModifier) && (event->modifiers() & Qt::ShiftModifier) && editMode_) {
        // Windows numbers the digit keys by their characters whatever the layout types, so
        // Ctrl+Shift+3 arriving as "#" still gives '3', and '3' - '0' is position 3.
        const int scan = int(event->nativeVirtualKey());
        if (scan >= '1' && scan <= '7') {
            AddClick(scan - '0');
            event->accept();
            return;
        }
    }
    TfrmDlgGeneric::keyPressEvent(event);
}

bool TfrmDlgProductImageView::eventFilter(QObject* watched, QEvent* event)
{
    // Presses and moves are consumed here, while Enter and Leave return false so that the label
    // still handles them itself.
    if (watched == lblZoomArea) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ZoomClick();
            return true;
        case QEvent::MouseMove:
            ZoomMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        case QEvent::Enter:
            lblZoomArea->setCursor(zoom_ ? zoomOut_ : zoomIn_);
            return false;
        case QEvent::Leave:
            ZoomLeave();
            return false;
        default: break;
        }
    }
    // Thumbnails react to the release of the left button, and i + 1 turns the array index back
    // into a position.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < kFotos; ++i)
            if (watched == imgThumb[i] && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                ShowLarge(i + 1);
                return true;
            }
    return TfrmDlgGeneric::eventFilter(watched, event);
}

void TfrmDlgProductImageView::ZoomClick()
{
    // Zoom makes sense only when the photo exceeds the large square in some direction and was
    // therefore scaled down. Otherwise zoom is switched off and a notice explains why.
    if (!zoomImage_.isNull() && (zoomImage_.height() > kTamanhoGrande || zoomImage_.width() > kTamanhoGrande)) {
        zoom_ = !zoom_;
    } else {
        zoom_ = false;
        Notify(QStringLiteral("Zoom indisponível, a imagem já está no seu tamanho máximo"));
    }
    ApplyZoom();
}

void TfrmDlgProductImageView::ApplyZoom()
{
    lblZoomArea->setCursor(zoom_ ? zoomOut_ : zoomIn_);
    lblAplicacao->setVisible(!zoom_);
    lblTituloAplicacao->setVisible(!zoom_);
    imgZoom->setVisible(zoom_);
    // A resizable panel would be fitted to the visible area; switched off, it can be larger than
    // the area and be scrolled.
    scbZoom->setWidgetResizable(!zoom_);
    scbZoom->setFrameShape(zoom_ ? QFrame::Box : QFrame::NoFrame);
    // Once it is no longer resizable the panel keeps its old size until told otherwise. The
    // adjustment comes after the labels are switched, so that it measures the photo and not the
    // text.
    if (zoom_)
        scbZoom->widget()->adjustSize();
}

void TfrmDlgProductImageView::ZoomMove(const QPoint& pos)
{
    if (!zoom_ || zoomImage_.isNull())
        return;
    // The pointer is scaled from the large label to the full photo, less a margin of 100 pixels.
    // With a label 300 wide and a photo 1200 wide, x 250 gives (250 - 100) * 1200 / 300 = 600.
    // Left of 100 the result is negative and the scroll bar holds it at its minimum.
    scbZoom->horizontalScrollBar()->setValue(
        int(std::lround((pos.x() - 100) * double(zoomImage_.width()) / imgLarge->width())));
    scbZoom->verticalScrollBar()->setValue(
        int(std::lround((pos.y() - 100) * double(zoomImage_.height()) / imgLarge->height())));
}

void TfrmDlgProductImageView::ZoomLeave()
{
    lblZoomArea->unsetCursor();
    // Leaving the photo ends the zoom and brings the application text back, so coming in again
    // takes a new click to enlarge.
    zoom_ = false;
    lblAplicacao->show();
    lblTituloAplicacao->show();
    imgZoom->hide();
    scbZoom->setWidgetResizable(true);
    scbZoom->setFrameShape(QFrame::NoFrame);
}

// ---------------------------------------------------------------- edit mode

void TfrmDlgProductImageView::AddClick(int position)
{
    // The buttons and the keyboard both end up here. Cancelling the file dialog changes nothing.
    if (!editMode_)
        return;
    TDlgAbrirFotos dialog(this);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    AddImages(position, dialog.selectedFiles());
}

void TfrmDlgProductImageView::AddImages(int position, const QStringList& files)
{
    // Files go to consecutive positions from the chosen one, and those beyond the last are
    // dropped: if kFotos were 7, three files from position 6 would fill 6 and 7.
    for (int i = 0; i < files.size() && position + i <= kFotos; ++i) {
        AddImage(position + i, files.at(i));
        // Updated after each file because the next AddImage may throw; the photos already stored
        // stay, and the buttons then match them.
        UpdateButtons();
    }
}

void TfrmDlgProductImageView::AddImage(int position, const QString& fileName)
{
    if (!editMode_)
        throw EValidationError(QStringLiteral("Erro: Não é possível editar fotos em modo de visualização"));
    // The frame is highlighted before the file is checked, so the position concerned stays marked
    // when an error follows.
    Highlight(position);
    if (!QFileInfo::exists(fileName))
        throw EValidationError(QStringLiteral("O arquivo selecionado não foi localizado"));
    const int i = position - 1;
    try {
        QImage picture;
        if (!picture.load(fileName))
            throw EOperationError(QStringLiteral("Formato de imagem não reconhecido"));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG"))
            throw EOperationError(QStringLiteral("Não foi possível converter a imagem para PNG"));
        // The photo is kept as the PNG it will be sent as.
        QImage stored;
        // Decoding the PNG just written means the picture on screen comes from the encoded bytes
        // and not from the source file. Everything happens in memory and the chosen file is not
        // changed.
        if (!stored.loadFromData(png, "PNG"))
            throw EOperationError(QStringLiteral("Não foi possível converter a imagem para PNG"));
        pictures_[i] = stored;
        SetThumb(position, stored);
    } catch (const Exception& e) {
        // After a failure the position counts as empty, and the reason is wrapped in a single
        // message for the user.
        loaded_[i] = false;
        throw EOperationError(QStringLiteral("Ocorreu um erro ao tentar adicionar a imagem. Erro: %1").arg(e.Message()));
    }
    // Set before ShowLarge, which ignores positions that are not loaded.
    loaded_[i] = true;
    files_[i] = fileName;
    // This replaces an earlier "delete" at the same position, so the last action is the one
    // recorded.
    operation_[i] = QStringLiteral("insert");
    ShowLarge(position);
}

void TfrmDlgProductImageView::RemoveImage(int position)
{
    const int i = position - 1;
    // The mark is set whether the photo came from the server or was added in this dialog.
    operation_[i] = QStringLiteral("delete");
    loaded_[i] = false;
    pictures_[i] = QImage();
    SetThumb(position, unavailable_);
    // The large photo and the zoom are cleared whichever position was on show.
    imgLarge->setPixmap(QPixmap::fromImage(noImage_));
    imgZoom->setPixmap(QPixmap::fromImage(noImage_));
    // With a null image ZoomMove does nothing and ZoomClick cannot switch the zoom on.
    zoomImage_ = QImage();
    UpdateButtons();
}

void TfrmDlgProductImageView::UpdateButtons()
{
    for (int i = 0; i < kFotos; ++i) {
        // Both rows are switched off first, then at most one button of each kind comes back on; in
        // view mode none does.
        btnAdd[i]->setEnabled(false);
        btnRemove[i]->setEnabled(false);
    }
    if (!editMode_)
        return;
    // Adding is offered at the first empty position and removing at the last loaded one, which
    // keeps the photos in an unbroken run. With 1 to 3 loaded, the buttons are add 4 and remove 3;
    // with all loaded, there is no add.
    for (int i = 0; i < kFotos; ++i)
        if (!loaded_[i]) {
            btnAdd[i]->setEnabled(true);
            break;
        }
    for (int i = kFotos - 1; i >= 0; --i)
        if (loaded_[i]) {
            btnRemove[i]->setEnabled(true);
            break;
        }
}

// ---------------------------------------------------------------- registration

void RegisterProductImageView()
{
    FormRegistry().RegisterCommand(QStringLiteral("TfrmDlgProductImageView"), [](const IBundlePtr& args) {
        TProductImageData data;
        int primeira = 1;
        // The arguments are optional: without them the product is empty and the first photo is 1.
        // A missing identification type becomes 0, the search by product code.
        if (args) {
            data.Codigo = args->GetString(QStringLiteral("codigo"), QString());
            data.Descricao = args->GetString(QStringLiteral("descricao"), QString());
            data.Referencia = args->GetString(QStringLiteral("referencia"), QString());
            data.CodBarras = args->GetString(QStringLiteral("codigo_barras"), QString());
            data.Preco = args->GetFloat(QStringLiteral("preco"), 0);
            data.Aplicacao = args->GetString(QStringLiteral("aplicacao"), QString());
            data.TipoIdentificacao = args->GetInteger(QStringLiteral("tipo_identificacao"), 0);
            data.ProductId = args->GetString(QStringLiteral("product_id"), QString());
            primeira = args->GetInteger(QStringLiteral("primeira_foto"), 1);
        }
        // This instance just carries the data to Execute, which builds and shows its own dialog,
        // so the edit flag given here does not reach the window.
        TfrmDlgProductImageView dialog(nullptr, data, false, primeira);
        dialog.Execute();
    });
}

REGISTER_SCREEN_WITH("TfrmDlgProductImageView", []() -> QWidget* {
    TProductImageData data;
    data.Codigo = QStringLiteral("000010");
    data.Descricao = QStringLiteral("FILTRO DE OLEO");
    data.Referencia = QStringLiteral("REF-1");
    data.CodBarras = QStringLiteral("7891000100103");
    data.Preco = 25.5;
    data.Aplicacao = QStringLiteral("Motores 1.0 e 1.4");
    // The sample opens in edit mode so the add and remove buttons can be seen. It has no
    // ProductId, so LoadImages stops at the placeholders and asks no server.
    return new TfrmDlgProductImageView(nullptr, data, true, 1);
});
// The add dialog is registered on its own, so it can be opened without the product dialog as its
// parent.
REGISTER_SCREEN_WITH("OpenPictureDialog", []() -> QWidget* { return new TDlgAbrirFotos(nullptr); });

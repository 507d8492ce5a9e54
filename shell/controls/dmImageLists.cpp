/*
 * Renders the program's shared icons into in-memory lists and hands them out by index. The
 * TImageLists constructor draws the style's standard icons and two hand-painted pictures at each
 * list's size; ImageLists() builds the one instance on first use and keeps it until the
 * application object is destroyed. A picture's index is simply its place in the order of Add
 * calls, so reordering a table or loop changes what callers get. The application object must exist
 * before the first call, because pixmaps and style icons depend on it.
 */
#include "shell/controls/dmImageLists.h"

#include <QApplication>
#include <QIcon>
#include <QHash>
#include <QPainter>
#include <QStyle>

void TImageList::Add(const QPixmap& image)
{
    // Keeping the aspect ratio can leave the stored picture smaller than the list's size: a 32x32
    // image added to a 30x20 list is kept as 20x20, without padding.
    images_.append(image.size() == size_ ? image : image.scaled(size_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

namespace {

// The icon cache is keyed by the pixmap kind alone; size and mode are applied when the pixmap is
// taken from the QIcon, so normal, disabled and active forms share one entry.
QPixmap Standard(QStyle::StandardPixmap which, QSize size, QIcon::Mode mode = QIcon::Normal)
{
    // Every list draws the same few icons at several sizes: load each one once.
    static QHash<int, QIcon> icons;
    auto found = icons.find(int(which));
    if (found == icons.end())
        found = icons.insert(int(which), QApplication::style()->standardIcon(which));
    const QIcon& icon = found.value();
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    // The icon is drawn in the largest square that fits, centred on a transparent canvas of the
    // full size. For 30x20 the side is 20 and the square starts at x 5, y 0, so Add stores the
    // canvas without scaling it.
    const int side = std::min(size.width(), size.height());
    QPainter painter(&canvas);
    painter.drawPixmap((size.width() - side) / 2, (size.height() - side) / 2, icon.pixmap(side, side, mode));
    return canvas;
}

QPixmap Magnifier(QSize size, QColor color)
{
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    // The lens scales with the size while its 2-pixel inset and pen do not: at 16x16 the circle
    // spans 2 to 10.8 and the handle runs from 9.6 to 14.
    painter.drawEllipse(QRectF(2, 2, size.width() * 0.55, size.height() * 0.55));
    painter.drawLine(QPointF(size.width() * 0.6, size.height() * 0.6), QPointF(size.width() - 2, size.height() - 2));
    return canvas;
}

QPixmap NoPhoto(QSize size)
{
    QPixmap canvas(size);
    canvas.fill(QColor(235, 235, 235));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(180, 180, 180));
    const qreal w = size.width();
    const qreal h = size.height();
    painter.drawEllipse(QRectF(w * 0.33, h * 0.15, w * 0.34, h * 0.34));
    // The shoulders' ellipse runs past the bottom edge on purpose of shape: at 150 high it spans
    // 82.5 to 172.5, and the canvas cuts it at 150.
    painter.drawEllipse(QRectF(w * 0.15, h * 0.55, w * 0.7, h * 0.6));
    return canvas;
}

// The toolbar pictures in their fixed order; index 24 is the search glyph.
const QStyle::StandardPixmap kToolbar[] = {
    QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon,
    QStyle::SP_DialogCancelButton, QStyle::SP_BrowserReload, QStyle::SP_MediaSkipBackward,
    QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight, QStyle::SP_MediaSkipForward, QStyle::SP_FileDialogNewFolder,
    QStyle::SP_DirIcon, QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DialogApplyButton,
    QStyle::SP_DialogCloseButton, QStyle::SP_DialogHelpButton, QStyle::SP_MessageBoxInformation,
    QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
    QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView, QStyle::SP_DesktopIcon,
};

const QStyle::StandardPixmap kNavigator[] = {
    QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
    QStyle::SP_MediaSkipForward, QStyle::SP_FileIcon, QStyle::SP_TrashIcon, QStyle::SP_FileDialogDetailedView,
    QStyle::SP_DialogApplyButton, QStyle::SP_DialogCancelButton, QStyle::SP_BrowserReload,
};

}  // namespace

TImageLists::TImageLists()
{
    // Normal and disabled lists are filled in step, so one index means the same picture in all
    // four.
    for (QStyle::StandardPixmap which : kToolbar) {
        ImagesDaBarra.Add(Standard(which, ImagesDaBarra.Size()));
        ImagesDaBarraDisabled.Add(Standard(which, ImagesDaBarraDisabled.Size(), QIcon::Disabled));
        imgMainMenu.Add(Standard(which, imgMainMenu.Size()));
        imgMainMenuDisabled.Add(Standard(which, imgMainMenuDisabled.Size(), QIcon::Disabled));
    }
    // The table fills indexes 0 to 23, so the magnifier must be added right after the loop to land
    // on kSearchGlyph, 24.
    ImagesDaBarra.Add(Magnifier(ImagesDaBarra.Size(), QColor(40, 60, 120)));
    ImagesDaBarraDisabled.Add(Magnifier(ImagesDaBarraDisabled.Size(), Qt::gray));
    imgMainMenu.Add(Magnifier(imgMainMenu.Size(), QColor(40, 60, 120)));
    imgMainMenuDisabled.Add(Magnifier(imgMainMenuDisabled.Size(), Qt::gray));
    for (QStyle::StandardPixmap which : kNavigator) {
        NavigatorImages.Add(Standard(which, NavigatorImages.Size(), QIcon::Normal));
        NavigatorHotImages.Add(Standard(which, NavigatorHotImages.Size(), QIcon::Active));
    }
    for (QStyle::StandardPixmap which : {QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon})
        ilProdutosComposicao.Add(Standard(which, ilProdutosComposicao.Size()));
    imgSemFotoUsuario.Add(NoPhoto(imgSemFotoUsuario.Size()));
}

namespace {
TImageLists* instance = nullptr;
void FreeImageLists()
{
    delete instance;
    // Clearing the pointer makes a later ImageLists() build a new instance instead of returning
    // the freed one.
    instance = nullptr;
}
}  // namespace

TImageLists& ImageLists()
{
    if (!instance) {
        instance = new TImageLists();
        qAddPostRoutine(FreeImageLists);  // pictures go before the application object
    }
    return *instance;
}

void GetToolbarBitmap(int index, QPixmap& bitmap)
{
    // An index outside the list leaves a null pixmap in the caller's variable, since Image() falls
    // back to a default value.
    bitmap = ImageLists().ImagesDaBarra.Image(index);
}

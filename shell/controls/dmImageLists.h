#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>

// A list of pictures of one size, addressed by index.
class TImageList {
public:
    TImageList(int width, int height) : size_(width, height) {}
    QSize Size() const { return size_; }
    int Count() const { return static_cast<int>(images_.size()); }
    QPixmap Image(int index) const { return images_.value(index); }
    void Add(const QPixmap& image);

private:
    QSize size_;
    QList<QPixmap> images_;
};

// The shared pictures of the program: navigator buttons, toolbar and menu images (with their
// disabled forms), the composition list and the no-photo picture of a user.
class TImageLists {
public:
    TImageLists();

    // The toolbar image that the dialogs' speed buttons take as their search glyph.
    static constexpr int kSearchGlyph = 24;

    TImageList NavigatorImages{30, 20};
    TImageList NavigatorHotImages{30, 20};
    TImageList ImagesDaBarra{16, 16};
    TImageList imgMainMenu{16, 16};
    TImageList ImagesDaBarraDisabled{16, 16};
    TImageList imgMainMenuDisabled{16, 16};
    TImageList ilProdutosComposicao{16, 16};
    TImageList imgSemFotoUsuario{150, 150};  // image 0: no photo
};

// The instance made at start-up (on first use).
TImageLists& ImageLists();

// Copies image `index` of ImagesDaBarra into `bitmap`.
void GetToolbarBitmap(int index, QPixmap& bitmap);

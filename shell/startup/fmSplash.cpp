/*
 * Draws and runs the start-up window. The plain functions at the end keep one process-wide window
 * and pass texts to it, doing nothing while there is none, so start-up code can report progress
 * without asking. The pictures are painted in code: Card draws them, SetPicture shows one and cuts
 * the window to its shape, and the theme class swaps in one of three by weekday. CreateSplash has
 * to run first for the rest to have an effect.
 */
#include "shell/startup/fmSplash.h"

#include "platform/ui/ScreenCatalog.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "shell/controls/kwLabel.h"

namespace {

// Matched exactly when the mask is made, so a picture must not use this colour for something meant
// to be seen.
const QColor kTransparente(255, 0, 255);  // fuchsia

TSplashForm* splash = nullptr;

// A picture of the program's own: a rounded card on a fuchsia (see-through) ground.
QPixmap Card(const QSize& size, const QColor& top, const QColor& bottom)
{
    QPixmap picture(size);
    picture.fill(kTransparente);
    QPainter painter(&picture);
    // Blended edge pixels would no longer be pure fuchsia and would stay visible as a pink fringe.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    // Leaves 4 pixels of fuchsia on each side: a picture of 554 by 353 gets a card of 546 by 345.
    painter.drawRoundedRect(QRect(QPoint(0, 0), size).adjusted(4, 4, -4, -4), 24, 24);
    return picture;
}

TkwLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry, int pixelSize)
{
    auto* label = new TkwLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    label->setGeometry(geometry);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

}  // namespace

TSplashForm::TSplashForm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(554, 353);
    // Made before the labels because later siblings lie on top in Qt; otherwise the picture would
    // cover the texts.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    lblApp = MakeLabel(this, "lblApp", QStringLiteral("Vendaria"), QRect(32, 40, 490, 60), 40);
    lblMensagens = MakeLabel(this, "lblMensagens", QStringLiteral("Carregando"), QRect(32, 260, 490, 20), 12);
    lblVersion = MakeLabel(this, "lblVersion", QStringLiteral("Versão:"), QRect(32, 110, 490, 20), 12);
    lblAviso = MakeLabel(this, "lblAviso", QStringLiteral("Oficinex - Controle de Empresas Comerciais"),
                         QRect(32, 290, 490, 16), 10);
    lblCopyright = MakeLabel(this, "lblCopyright",
                             QStringLiteral("© %1 Oficinex").arg(QDate::currentDate().year()),
                             QRect(32, 310, 490, 16), 10);
    lblVersion->setText(QString());
    SetPicture(StandardPicture(size()));
    // On a 1920 by 1080 screen at the origin, 959,539 less 276,176 puts the window's corner at
    // 683,363.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QPixmap TSplashForm::StandardPicture(const QSize& size)
{
    return Card(size, QColor(0, 70, 140), QColor(0, 20, 60));
}

void TSplashForm::SetPicture(const QPixmap& picture)
{
    Image1->setPixmap(picture);
    // Fuchsia is see-through.
    setMask(picture.createMaskFromColor(kTransparente, Qt::MaskInColor));
}

void TSplashForm::SetMensagem(const QString& text)
{
    lblMensagens->setText(text);
    lblMensagens->repaint();
    emit MensagemAlterada(text);
}

void TSplashForm::SetApp(const QString& text)
{
    lblApp->setText(text);
    lblApp->repaint();
}

void TSplashForm::SetVersion(const QString& text)
{
    lblVersion->setText(text);
    lblVersion->repaint();
}

TfrmSplashRodamix::TfrmSplashRodamix(const QDate& today, QWidget* parent) : TSplashForm(parent)
{
    setObjectName(QStringLiteral("frmSplashRodamix"));
    setFixedSize(555, 354);
    Image1->setGeometry(rect());
    const QColor colours[3][2] = {{QColor(160, 20, 20), QColor(60, 0, 0)},
                                  {QColor(20, 120, 40), QColor(0, 50, 10)},
                                  {QColor(200, 110, 0), QColor(90, 40, 0)}};
    QLabel** images[3] = {&img1, &img2, &img3};
    // These labels just hold their pictures. They are hidden explicitly, since Qt would otherwise
    // show them together with the window, on top of the texts.
    for (int i = 0; i < 3; ++i) {
        *images[i] = new QLabel(this);
        (*images[i])->setObjectName(QStringLiteral("img%1").arg(i + 1));
        (*images[i])->setPixmap(Card(size(), colours[i][0], colours[i][1]));
        (*images[i])->hide();
    }
    // Qt counts Monday = 1 to Sunday = 7; the shop's day counts Sunday = 1 to Saturday = 7.
    const int day = today.dayOfWeek() % 7 + 1;
    // Sunday is 7 in Qt, becomes 1 and takes picture 1; Wednesday goes from 3 to 4 and takes
    // picture 2; Saturday goes from 6 to 7 and takes picture 3.
    pictureShown_ = PictureOfDay(day);
    SetPicture((*images[pictureShown_ - 1])->pixmap());
}

int TfrmSplashRodamix::PictureOfDay(int dayOfWeek)
{
    if (dayOfWeek <= 3)
        return 1;
    if (dayOfWeek <= 5)
        return 2;
    return 3;
}

// Replaces an earlier splash; a theme other than 1 gets the standard one. The window stays unseen
// until ShowSplash.
void CreateSplash(int tema)
{
    FreeSplash();
    splash = tema == 1 ? new TfrmSplashRodamix() : new TSplashForm();
}

void SetSplashApp(const QString& text)
{
    if (splash)
        splash->SetApp(text);
}

void ShowSplash()
{
    if (!splash)
        return;
    splash->show();
    splash->repaint();
}

void SetSplashMessage(const QString& text)
{
    if (splash)
        splash->SetMensagem(text);
}

void SetSplashVersion(const QString& text)
{
    if (splash)
        splash->SetVersion(text);
}

void HideSplash()
{
    if (splash)
        splash->hide();
}

// The pointer is cleared so that later messages and a second call do nothing.
void FreeSplash()
{
    delete splash;
    splash = nullptr;
}

TSplashForm* SplashForm()
{
    return splash;
}

REGISTER_SCREEN(TSplashForm);
REGISTER_SCREEN_WITH("TfrmSplashRodamix", []() -> QWidget* { return new TfrmSplashRodamix(); });

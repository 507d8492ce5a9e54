#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class TkwLabel;

// The start-up window: the picture, the application's name, the version and one progress message
// per step of the start-up. Borderless and centred; fuchsia pixels of the picture are see-through.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    QLabel* Image1;
    TkwLabel* lblMensagens;
    TkwLabel* lblVersion;
    QLabel* lblApp;
    QLabel* lblAviso;
    QLabel* lblCopyright;

    // Each message is painted at once: the start-up runs before the message loop.
    void SetMensagem(const QString& text);
    void SetApp(const QString& text);
    void SetVersion(const QString& text);

    // The picture of the standard splash.
    static QPixmap StandardPicture(const QSize& size);

signals:
    void MensagemAlterada(const QString& text);

protected:
    void SetPicture(const QPixmap& picture);
};

// The auto-parts splash (theme 1): one of three pictures by the day of the week.
class TfrmSplashRodamix : public TSplashForm {
    Q_OBJECT
public:
    explicit TfrmSplashRodamix(const QDate& today = QDate::currentDate(), QWidget* parent = nullptr);

    QLabel* img1;
    QLabel* img2;
    QLabel* img3;

    // 1 to 3: Sunday to Tuesday take the first picture, Wednesday and Thursday the second, Friday and
    // Saturday the third. dayOfWeek counts from 1 = Sunday to 7 = Saturday.
    static int PictureOfDay(int dayOfWeek);
    // The picture copied into Image1 (1 to 3).
    int PictureShown() const { return pictureShown_; }

private:
    int pictureShown_ = 0;
};

// The process-wide splash window, made by theme (1: the auto-parts splash).
void CreateSplash(int tema);
void SetSplashApp(const QString& text);
void ShowSplash();
void SetSplashMessage(const QString& text);
void SetSplashVersion(const QString& text);
void HideSplash();
void FreeSplash();
// The splash while it exists, else null.
TSplashForm* SplashForm();

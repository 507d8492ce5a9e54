/*
 * Puts a 42-pixel header band with icon, product name and description across the top of the
 * dialog, and a one-pixel grey line under it. The constructor only lays the pieces out; the first
 * show event calls ShowAppInfo() to fill in the name, version, icon and band colour. Later resizes
 * stretch the band and the line to the dialog's width.
 */
#include "shell/controls/fmDlgOkCancelHelpApp.h"

#include <QApplication>
#include <QLabel>

#include "core/text/FileUtils.h"
#include "shell/controls/kwLabel.h"

namespace {

// The palette colour alone would not show, because a plain child widget does not fill its
// background unless auto-fill is on.
void Paint(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

TkwLabel* HeaderLabel(QWidget* parent, const char* name, const QString& text, int pixels, bool bold)
{
    auto* label = new TkwLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(245, 245, 245));
    label->setPalette(palette);
    label->SetTransparent(true);
    label->setText(text);
    return label;
}

}  // namespace

TfrmDlgOkCancelHelpApp::TfrmDlgOkCancelHelpApp(QWidget* parent) : TfrmDlgOkCancelHelp(parent)
{
    shpMain = new QWidget(this);
    shpMain->setObjectName(QStringLiteral("shpMain"));
    shpMain->setGeometry(0, 0, width(), 42);
    imgAppIcon = new QLabel(shpMain);
    imgAppIcon->setObjectName(QStringLiteral("imgAppIcon"));
    imgAppIcon->setGeometry(5, 5, 32, 32);
    lblProductName = HeaderLabel(shpMain, "lblProductName", QString(), 17, false);
    lblProductName->move(44, 2);
    lblAppDescription = HeaderLabel(shpMain, "lblAppDescription",
                                    QStringLiteral("Sistema de Controle para empresas comerciais"), 9, true);
    lblAppDescription->move(44, 24);
    shpBehind = new QWidget(this);
    shpBehind->setObjectName(QStringLiteral("shpBehind"));
    shpBehind->setGeometry(0, 42, width(), 1);
    Paint(shpBehind, Qt::gray);
}

void TfrmDlgOkCancelHelpApp::ShowAppInfo()
{
    lblProductName->setText(QStringLiteral("Vendaria    ")
                            + GetFileVersionStr(QCoreApplication::applicationFilePath()));
    imgAppIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    // The header labels are near-white and transparent, so they can be read only once the band has
    // this colour; the dialog behind it is white.
    Paint(shpMain, QColor(87, 108, 147));
}

void TfrmDlgOkCancelHelpApp::showEvent(QShowEvent* event)
{
    if (!appInfoShown_) {
        // Show events come again whenever the dialog is reopened. The flag is set before the
        // virtual call, so a show event arising inside it does not fill the header twice.
        appInfoShown_ = true;
        ShowAppInfo();
    }
    TfrmDlgOkCancelHelp::showEvent(event);
}

void TfrmDlgOkCancelHelpApp::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelp::resizeEvent(event);
    shpMain->resize(width(), 42);
    shpBehind->resize(width(), 1);
}

/*
 * Gives the running QApplication its translated Qt texts, its window icon, drawn in code, and its
 * password character. A property on the application marks the work as done, so later calls return
 * at once.
 */
#include "shell/startup/AppLook.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPainter>
#include <QTranslator>

#include "core/logger/Logger.h"

namespace {

// A blue tile with a white "V", drawn at each size the window system asks for.
QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        // The corners outside the rounded tile stay transparent.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(87, 108, 147));
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        // Three quarters of the tile, multiplied before dividing: 16 gives 12, 24 gives 18.
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("V"));
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

void InstallApplicationLook()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without the mark a second call would install another translator and append the style rule
    // again.
    if (!application || application->property("oficinexLook").toBool())
        return;
    application->setProperty("oficinexLook", true);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalog : {QStringLiteral("qtbase_pt_BR"), QStringLiteral("qt_pt_BR")}) {
        auto* translator = new QTranslator(application);
        if (translator->load(catalog, folder)) {
            QCoreApplication::installTranslator(translator);
            break;  // qt_pt_BR only gathers the module catalogs
        }
        // A translator that failed to load would otherwise live as long as the application, its
        // parent.
        delete translator;
        GetLogger()->Warn(QStringLiteral("Traduções do Qt não encontradas: %1/%2.qm").arg(folder, catalog));
    }
    QApplication::setWindowIcon(ProgramIcon());
    // Passwords are echoed with "*".
    application->setStyleSheet(application->styleSheet()
                               + QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

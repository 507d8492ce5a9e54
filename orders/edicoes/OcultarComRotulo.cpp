#include "orders/edicoes/OcultarComRotulo.h"

#include <QLabel>
#include <QString>
#include <QWidget>

void OcultarComRotulo(QWidget* campo)
{
    campo->hide();
    if (QWidget* pai = campo->parentWidget())
        for (QLabel* rotulo : pai->findChildren<QLabel*>())
            if (rotulo->buddy() == campo)
                rotulo->hide();
}

QLabel* RotuloDe(QWidget* campo)
{
    if (QWidget* pai = campo->parentWidget())
        for (QLabel* rotulo : pai->findChildren<QLabel*>())
            if (rotulo->buddy() == campo)
                return rotulo;
    return nullptr;
}

void Legendar(QWidget* campo, const QString& texto)
{
    if (QLabel* rotulo = RotuloDe(campo))
        rotulo->setText(texto);
}

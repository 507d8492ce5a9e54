#include "orders/edicoes/OcultarComRotulo.h"

#include <QLabel>
#include <QWidget>

void OcultarComRotulo(QWidget* campo)
{
    campo->hide();
    if (QWidget* pai = campo->parentWidget())
        for (QLabel* rotulo : pai->findChildren<QLabel*>())
            if (rotulo->buddy() == campo)
                rotulo->hide();
}

/*
 * Works on its own copy of the font, which turns only bold when neither size is positive.
 */
#include "shell/controls/FonteTitulo.h"

QFont FonteTitulo(QFont base, int pontos)
{
    base.setBold(true);
    if (base.pointSize() > 0)
        base.setPointSize(base.pointSize() + pontos);
    else if (base.pixelSize() > 0)
        base.setPixelSize(base.pixelSize() + pontos * 4 / 3);  // 1 pt = 4/3 px at 96 dpi
    return base;
}

#pragma once

#include <QFont>

// A window's title font: the base font in bold, `pontos` points larger. The program's font may be
// set in pixels (its point size is then -1), so the increase goes to whichever size the font uses.
QFont FonteTitulo(QFont base, int pontos);

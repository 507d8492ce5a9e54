#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the order print services ask of the desktop: the page printers the station has and the
// opening of a written file with the user's default program. Both pass through a replaceable seam,
// so a test can stand for a station without printers and see a file opened without a desktop.

// The page printers installed on the station, by name.
QStringList ImpressorasInstaladas();
// Installing a catalogue returns the previous one; an empty one restores the desktop's list.
using TCatalogoImpressoras = std::function<QStringList()>;
TCatalogoImpressoras SetCatalogoImpressoras(TCatalogoImpressoras catalogo);

// Opens the file with the default program of its kind (no parameters, no working folder).
void AbrirArquivo(const QString& fileName);
using TAbridorArquivos = std::function<void(const QString& fileName)>;
TAbridorArquivos SetAbridorArquivos(TAbridorArquivos abridor);

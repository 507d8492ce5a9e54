#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/bundle/IBundle.h"

class TPosText;

// What the order print services ask of the desktop: the page printers the station has, the
// opening of a written file with the user's default program and the receipt printer. All pass through a replaceable seam,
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

// Sends one copy of a receipt text to the printer its settings name (PrintText).
void EnviarBobina(const IConfigurationPtr& config, const TPosText& texto);
using TEnvioBobina = std::function<void(const IConfigurationPtr& config, const TPosText& texto)>;
TEnvioBobina SetEnvioBobina(TEnvioBobina envio);

#pragma once

class QLabel;
class QString;
class QWidget;

// Hides a box of an edition's form together with the caption that names it.
void OcultarComRotulo(QWidget* campo);

// The caption that names a box (the label whose buddy it is); null when it has none.
QLabel* RotuloDe(QWidget* campo);
// An edition's own wording for the caption of a box.
void Legendar(QWidget* campo, const QString& texto);

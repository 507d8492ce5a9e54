#pragma once

class QWidget;

// Hides a box of an edition's form together with the caption that names it.
void OcultarComRotulo(QWidget* campo);

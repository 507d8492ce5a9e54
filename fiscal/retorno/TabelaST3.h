#pragma once

#include <QString>

// The extended status byte (ST3) of the Bematech and Elgin printers: one text per error code, codes
// 1 to 218.
int QuantidadeST3();
// The text of an ST3 code; false for a code the table lacks.
bool MensagemST3(int codigo, QString& mensagem);

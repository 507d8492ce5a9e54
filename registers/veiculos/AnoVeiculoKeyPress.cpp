/*
 * Passes control codes such as Backspace along with the year's characters, and blanks other keys.
 */
#include "registers/veiculos/AnoVeiculoKeyPress.h"

#include <QApplication>
#include <QChar>

void AnoVeiculoKeyPress(TkwCustomEdit&, QChar& key)
{
    if (key.isDigit() || key == QLatin1Char('/') || key.unicode() < 32)
        return;
    QApplication::beep();
    key = QChar();
}

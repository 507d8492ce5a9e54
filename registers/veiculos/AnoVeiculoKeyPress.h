#pragma once

class QChar;
class TkwCustomEdit;

// The vehicle's year edit takes digits and "/" (model year "2019/2020"); anything else beeps.
void AnoVeiculoKeyPress(TkwCustomEdit& edit, QChar& key);

#pragma once

#include <QImage>

// The fuel gauge of the check-lists: seven positions, 0 empty to 6 full.
constexpr int kPosicoesNivelTanque = 7;

// The gauge drawn at that position (clamped to 0..6): a dial from "E" to "F" with its needle.
QImage ImagemNivelTanque(int posicao);

// The printed check boxes: an empty square, or one with a cross when ticked.
QImage ImagemCaixaCheckList(bool marcada);

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Text metrics in millimetres, the same on every device the page model is drawn on: measured once at
// a fixed resolution so the preview, the printer and PDF break lines at the same places.
namespace TextMeasure {
double Width(const QFont& font, const QString& text);
double LineHeight(const QFont& font);
// Breaks a text at its line breaks and, with wrap, between words (inside a word only when the word
// alone is wider than the width).
QStringList Lines(const QFont& font, const QString& text, double widthMm, bool wrap);
}  // namespace TextMeasure

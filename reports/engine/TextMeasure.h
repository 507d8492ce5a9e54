#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

class QTextDocument;

// Text metrics in millimetres, the same on every device the page model is drawn on: measured once at
// a fixed resolution so the preview, the printer and PDF break lines at the same places.
namespace TextMeasure {
double Width(const QFont& font, const QString& text);
double LineHeight(const QFont& font);
// Breaks a text at its line breaks and, with wrap, between words (inside a word only when the word
// alone is wider than the width).
QStringList Lines(const QFont& font, const QString& text, double widthMm, bool wrap);
// Formatted text (HTML, or plain text) laid out in the width with the font as its default, on the same
// fixed device; draw it scaled by DotsPerMm. RichHeight and RichLines read that layout in millimetres
// and as plain text, one visual line each (list items with their bullet or number).
std::unique_ptr<QTextDocument> RichDocument(const QFont& font, const QString& html, double widthMm);
double RichHeight(const QTextDocument& document);
QStringList RichLines(const QTextDocument& document);
double DotsPerMm();
}  // namespace TextMeasure

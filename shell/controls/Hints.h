#pragma once

#include <QString>

class QApplication;

// Hints of the whole program: light yellow, at most 160 pixels wide, long lines wrapped rather
// than cut, shown for 8 seconds.
void InstallHints(QApplication& application);

// A plain hint with line breaks added so that every line fits the hint window; its own breaks stay.
QString WrappedHint(const QString& text);

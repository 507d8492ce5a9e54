#pragma once

#include <QString>

// Appends the number in decimal, zero-padded on the left to `digits` places (never cut); written in
// place, as log lines and row digests write many of them.
void AppendPaddedNumber(QString& out, qint64 value, int digits);

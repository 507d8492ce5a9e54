#pragma once

#include <QString>

// The last search of a dialog class on this station: the chosen field and the typed text.
struct TLastSearch {
    int Campo = 1;
    QString Valor;
};

// The stored form: Base64 of the lines "campo=<index>" and "valor=<text>", each ended by CR LF, the
// text in the station files' code page. Written on one line so that one settings value holds it.
QString EncodeLastSearch(const TLastSearch& search);

// Reads a stored value (with or without line breaks inside). False when it is empty or cannot be
// read; then `search` is left as it was. A missing "campo" gives field 1.
bool DecodeLastSearch(const QString& value, TLastSearch& search);

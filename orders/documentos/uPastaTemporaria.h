#pragma once

#include <QString>

// The program's own temporary folder: made on first use inside the user's temporary folder,
// readable by the user alone, removed with everything in it when the program ends (or when
// RemoverPastaTemporariaPrivada is called; the next use makes a new one).
QString PastaTemporariaPrivada();
void RemoverPastaTemporariaPrivada();

// Creates a new empty file in that folder, exclusively (never an existing file), named
// prefix + a unique part + suffix, and answers its full name. EFOpenError when it cannot be made.
QString CriarArquivoTemporario(const QString& prefixo, const QString& sufixo);

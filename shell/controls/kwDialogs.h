#pragma once

#include <QString>

// The program's message boxes; they go through the modal seam (platform/ui/ModalSeam.h).
void ShowError(const QString& message);    // "Erro", error icon, OK
void ShowWarning(const QString& message);  // "Aviso", warning icon, OK
bool AskYesNo(const QString& message, const QString& caption);  // true on Yes

// Asks for a number in a small dialog; on OK `value` takes the typed number.
bool InputNumber(const QString& caption, const QString& prompt, double& value, int decimals);

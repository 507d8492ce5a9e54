#pragma once

// The visual theme number: 0 until start-up stores the one read from TABPARAM.tema_sistema.
int GetTemaSistema();
void SetTemaSistema(int tema);

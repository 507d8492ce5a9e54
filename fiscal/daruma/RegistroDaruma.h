#pragma once

// Offers TDarumaEcf in the fiscal-printer registry; the program calls it when it starts. A registry
// that has the class already is left as it is.
void RegistrarEcfDaruma();

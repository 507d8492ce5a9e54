#pragma once

#include "fiscal/daruma/DarumaEntradas.h"

// The entries of the Daruma library, bound while a driver instance lives.
extern TEntradasDaruma Daruma;

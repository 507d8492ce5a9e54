#pragma once

#include "fiscal/framework/IECF.h"

// The Bematech and Elgin libraries answer their fiscal flags and their ST1 byte with the same bits.

// The fiscal flags of the library's flag byte (its low 8 bits).
TFlagsFiscais FlagsFiscaisDaBiblioteca(int bits);
// The status flags that ST1 adds: paper out, paper near its end, printer in error, coupon open.
TFlagsFiscais FlagsDoST1(int st1);

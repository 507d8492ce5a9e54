// The test stand-in of bemamfd2: its one bound entry.
#include "fiscal/bematech/BematechEntradas.h"
#include "tests/fiscal/simkit/SimEntrada.h"

BEMAMFD2_ENTRADAS(ECFSIM_ENTRADA, ECFSIM_DE_NOVO)

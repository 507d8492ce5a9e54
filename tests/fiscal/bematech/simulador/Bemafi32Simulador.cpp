// The test stand-in of bemafi32: every bound entry, answered from the test's scripts.
#include "fiscal/bematech/BematechEntradas.h"
#include "tests/fiscal/simkit/SimEntrada.h"

BEMAFI32_ENTRADAS(ECFSIM_ENTRADA, ECFSIM_DE_NOVO)

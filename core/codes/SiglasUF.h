#pragma once

#include <QString>

// The two-digit IBGE code of a state abbreviation ("SP" -> "35"), compared exactly (case counts);
// empty for any other text.
QString SiglaUFToCodigo(const QString& sigla);

#pragma once

#include "core/permissions/Permissoes.h"

#include <memory>

// The catalogue of every program code the family's programs check, each with its description and
// mask 0: it grants nothing itself, it is the set of codes on which a user can hold rights.
std::unique_ptr<TPermissoes> CreatePermissoesCatalogo();

// The process-wide catalogue, built on first use and kept until the process ends. Read only.
TPermissoes& PermissoesCatalogo();

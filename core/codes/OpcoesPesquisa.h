#pragma once

#include "core/bundle/IBundle.h"

#include <memory>

// Default options of the client and supplier searches: which kinds of register they list.
// Shared by the whole process: a search that adds options of its own works on a copy.
std::shared_ptr<IConfiguration> OpcoesPesquisaCliente();
std::shared_ptr<IConfiguration> OpcoesPesquisaFornecedor();

#pragma once

// Makes the product search the program's FindProduto and registers the stock audit that its
// "Auditoria" action opens.
void RegisterPesquisaProduto();

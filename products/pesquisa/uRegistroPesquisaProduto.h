#pragma once

// Makes the product search the program's FindProduto.
void RegisterPesquisaProduto();

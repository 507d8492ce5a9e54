#pragma once

// Hands the salesperson password dialog (shell/auth) the salespeople of table VENDEDORES.
void RegisterVendedorSenha();

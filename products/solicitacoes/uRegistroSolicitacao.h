#pragma once

// Makes "TfrmCadSolicitacoesComprasSimplificado" (the purchase request of the main window's
// "Arquivo" menu) a command of the form registry; its arguments are the request's bundle keys.
void RegisterSolicitacaoCompra();

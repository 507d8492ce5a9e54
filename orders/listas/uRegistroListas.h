#pragma once

// "&7. Abrir OS" and "&8. Abrir Orcamento" (the lists of the edition, as MDI children) and
// "&5. Cancelar/Estornar OS" (the cancel-or-reverse dialog).
void RegisterListas();

// The list launchers: the Nexo lists in editions 10 and 22, the standard ones elsewhere.
void OpenListaOS();
void OpenListaOrcamento();

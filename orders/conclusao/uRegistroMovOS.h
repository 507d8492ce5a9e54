#pragma once

// Registers "Concluir Ordem de Serviços" (TfrmMovOS) with the main window's registry.
void RegisterMovOS();

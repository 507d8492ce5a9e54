#pragma once

// Registers the order summary dialogs with the main window's registry.
void RegisterResumoPedidos();

#pragma once

// Registers the order summary and services-performed dialogs with the main window's registry.
void RegisterResumoPedidos();

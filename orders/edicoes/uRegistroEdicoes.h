#pragma once

// Registers the quote and service-order forms of the customer editions with the main window's
// registry, under the names the form codes give them.
void RegisterEdicoes();

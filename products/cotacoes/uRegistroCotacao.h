#pragma once

// Lets a new purchase request put its product in the open supplier quotation: installs the
// quotation hand-off of the request dialogs (AddItemAuto, then "A" to "E").
void RegisterEnviarCotacao();

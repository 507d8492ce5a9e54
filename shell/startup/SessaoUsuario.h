#pragma once

// What the program's windows read of the logged-on session, once the global company and users are
// made: the company's and the user's names and rights for the main window and the register forms,
// and the picture of a user without photo. Undone with RemoverSessaoUsuario.
void InstalarSessaoUsuario();
void RemoverSessaoUsuario();

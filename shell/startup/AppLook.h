#pragma once

// What the whole program looks like before its first window: Qt's own texts (edit menus, standard
// buttons) in Brazilian Portuguese and the program's window icon.
void InstallApplicationLook();

#pragma once

// What the whole program looks like before its first window: Qt's own texts (edit menus, standard
// buttons) in Brazilian Portuguese, the program's window icon and "*" echoing passwords.
void InstallApplicationLook();

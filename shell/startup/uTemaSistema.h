#pragma once

// The visual theme of the installation (TABPARAM.tema_sistema), read before anything else over a
// short-lived connection of its own; it only chooses the splash window.
class TTemaSistema {
public:
    // 0 when TABPARAM has no row. An error after connecting is logged, shown and ends the program
    // in an orderly way (the result is then 0); an error while connecting is passed on.
    int ReadTema();
};

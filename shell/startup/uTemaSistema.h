#pragma once

#include <memory>

class TIBDatabase;

// The visual theme of the installation (TABPARAM.tema_sistema), read before anything else over a
// short-lived connection of its own; it only chooses the splash window. The connection stays open
// until Close, which start-up calls once the program's own connection is open: a server closes a
// database when its last connection ends, and opening it again, with its page cache, costs more than
// the rest of the start-up's reads.
class TTemaSistema {
public:
    TTemaSistema();
    ~TTemaSistema();
    TTemaSistema(const TTemaSistema&) = delete;
    TTemaSistema& operator=(const TTemaSistema&) = delete;

    // 0 when TABPARAM has no row. An error after connecting is logged, shown and ends the program
    // in an orderly way (the result is then 0, the connection closed); an error while connecting is
    // passed on.
    int ReadTema();
    // Ends the connection; nothing when it is not open.
    void Close();

private:
    std::unique_ptr<TIBDatabase> database_;
};

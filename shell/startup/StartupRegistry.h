#pragma once

#include <functional>

class TCustomTask;

// The process-wide business objects and the start-up task of the folders built later (registers,
// products, orders...). Each folder registers its own in the program's main, before start-up; a start-up step whose object is not
// registered is skipped, and so is its freeing at shut-down.
struct TGlobalObject {
    std::function<void()> Create;  // makes the global object and prepares it
    std::function<void()> Free;
    explicit operator bool() const { return bool(Create); }
};

struct TStartupRegistry {
    TGlobalObject Produtos;  // stock sector 1, opened on an empty key
    TGlobalObject Clientes;
    TGlobalObject Veiculos;
    TGlobalObject CEPS;
    // The automatic monthly inventory, run on a worker thread that frees it.
    std::function<TCustomTask*()> CreateGeracaoInventarioTask;
};

TStartupRegistry& StartupRegistry();

#pragma once

#include <initializer_list>
#include <vector>

#include "registers/clientes/CamposPreparados.h"

class TDataSet;
class TField;

// The flags a detail's fields get again at every open, since a load brings the columns' own back:
// none is required, the key is written and compared, some are only shown, some hidden. The named
// fields are looked up only when an open defined new fields.
class TFlagsDetalhe {
public:
    TFlagsDetalhe(const char* chave, std::initializer_list<const char*> soLeitura,
                  std::initializer_list<const char*> ocultos);

    // Gives the flags; true when the fields are new (the first open, other columns), so that their
    // labels and handlers are due.
    bool Aplicar(TDataSet& dataSet);

private:
    const char* chave_;
    std::vector<const char*> nomesSoLeitura_;
    std::vector<const char*> nomesOcultos_;
    TCamposPreparados campos_;
    TField* campoChave_ = nullptr;
    std::vector<TField*> soLeitura_;
    std::vector<TField*> ocultos_;
};

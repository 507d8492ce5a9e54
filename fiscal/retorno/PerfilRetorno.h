#pragma once

#include <QString>
#include <map>

// What differs between the makers whose libraries share the return-code and status convention
// (Bematech, Elgin): the return codes that are errors, the ST2 rule, the text of an unknown ST3,
// the last-error query, and how strictly the last Z reduction's amounts are read.
struct TPerfilRetorno {
    QString Fabricante;
    // Return code -> message; every code not listed passes.
    std::map<int, QString> ErrosRetorno;
    // ST2 bit 0 is "Comando não Executado" (Bematech) or no error (Elgin).
    bool ST2ComandoNaoExecutado = false;
    // Formatted with the unknown ST3 value.
    QString FormatoST3Desconhecido;
    // The repeating check first asks the library for its last error (Elgin).
    bool ConsultaUltimoErro = false;
    // The amounts after the ICMS discount of the Z record read 0 when they are no number (Elgin);
    // otherwise such a text raises the conversion error.
    bool ZTolerante = false;
};

const TPerfilRetorno& PerfilBematech();
const TPerfilRetorno& PerfilElgin();

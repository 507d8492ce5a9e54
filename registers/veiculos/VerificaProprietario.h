#pragma once

#include <QString>

// The owner check of the vehicle screens, run when the owner's code is left: an unknown code
// offers the quick client registration; with credit control on, a blocked account of the client
// or of an issuer of the client's cheques stops the clerk there.
struct TVerificacaoProprietario {
    enum TResultado { Segue, Parou, ParouEmitente };
    TResultado Resultado = Segue;
    int NovoCliente = 0;  // the client registered on the spot, 0 when none
};

TVerificacaoProprietario VerificarProprietario(const QString& codigoDigitado);

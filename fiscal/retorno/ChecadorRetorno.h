#pragma once

#include <QString>

#include "fiscal/retorno/FonteStatus.h"
#include "fiscal/retorno/PerfilRetorno.h"

// Judges one call of a maker's library: its return code, then the printer's status bytes. Every
// error is an EECFError; the repeating check may ask the clerk whether to repeat the command.
class TChecadorRetorno {
public:
    TChecadorRetorno(const TPerfilRetorno& perfil, IFonteStatus& fonte);

    const TPerfilRetorno& Perfil() const { return perfil_; }

    // The four-byte status read; the driver's port opening sets it.
    bool RetornoEstendido = false;
    // The bytes of the last status read.
    int ACK = 0;
    int ST1 = 0;
    int ST2 = 0;
    int ST3 = 0;

    // Raises for a return code of the maker's table; any other value passes.
    void AnalisarRetorno(int retorno) const;
    // Reads the status and raises on NAK or an error bit.
    void AnalisarStatus();
    void AnalisarST1(int st1) const;
    void AnalisarST2(int st2) const;
    void AnalisarST3(int st3) const;
    // The return code, then the status; no question.
    void Checar(int retorno);
    // The full check with the retry question: true means the caller repeats the same call. "No"
    // ends the operation with the silent abort. An error in TEF mode leaves the TEF mode first,
    // also when no question is asked.
    bool ChecarComRepeticao(const QString& operacao, int retorno);

private:
    void ConsultarUltimoErro();
    void Verificar(int retorno);

    const TPerfilRetorno& perfil_;
    IFonteStatus& fonte_;
};

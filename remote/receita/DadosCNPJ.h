#pragma once

#include <QString>

// A company as the public registry answers for its CNPJ: texts trimmed, the CEP as its digits.
struct TDadosCNPJ {
    QString Cnpj;         // the 14 digits asked
    QString Situacao;     // "ATIVA", "BAIXADA", "INAPTA"...
    bool Ativa = false;   // Situacao is "ativa", ignoring case
    QString RazaoSocial;
    QString Fantasia;
    QString Cep;          // digits only
    QString Logradouro;
    int Numero = 0;       // 0 when the registry's number is no number ("S/N", "12A")
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString Telefone;     // as the registry writes it, possibly two numbers joined by " / "
    QString Email;
};

#pragma once

#include <QDate>
#include <QString>

// The client's row as the situation header shows it.
struct TCabecalhoCliente {
    bool Encontrado = false;
    int Codigo = 0;
    QString Nome, Apelido, Cnpj, Cpf, Rg, Ie, TipoPessoa, Fone, Fax, Celular, Email, EmailNFe, Crt, Observacoes;
    QDate Cadastro, Nascimento;
    bool OrgaoPublico = false;
};

// Reads the current company's client of that code through the clients module (Encontrado false
// when there is none). The one place that reads the client for the situation dialog.
TCabecalhoCliente LerCabecalhoCliente(int codigo);

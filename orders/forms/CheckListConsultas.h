#pragma once

#include <QString>
#include <QVariant>

// What the inspection of a vehicle shows of its client and of the vehicle, read on the shared
// connection.
struct TClienteCheckList {
    QString Endereco;
    QString Cidade;
    QString Bairro;
    QString Uf;
    QString Cpf;
    QString Cep;
    QString Celular;
    QString Telefone;
};

struct TVeiculoCheckList {
    QString Tipo;
    QString Modelo;
    QString Cor;
    QString Descricao;
    QString Combustivel;  // the fuel as text
    QString Ano;
    QString Chassi;
};

// The order's own client, by its code: two clients may share one name. EValidationError
// "Cliente não cadastrado" when no client has that code.
TClienteCheckList ConsultarClienteCheckList(const QVariant& clienteId);

// The first vehicle of that plate; false when none has it.
bool ConsultarVeiculoCheckList(const QString& placa, TVeiculoCheckList& veiculo);

// "Álcool", "Gasolina", "Diesel", "GNV", "TotalFlex", "Outro" for "A", "G", "D", "N", "T", "O";
// anything else "(Não informado)".
QString DescricaoCombustivel(const QString& letra);

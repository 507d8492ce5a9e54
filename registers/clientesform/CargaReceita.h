#pragma once

#include <QString>
#include <functional>

#include "remote/receita/DadosCNPJ.h"

class TDataSet;

// Fills a company client from the public company registry by its CNPJ: name, trade name, postal
// code, street, number, district, complement, municipality and state, each cut to its column.
// A person, a blank or wrong CNPJ, an inactive company, a city not on file and every failure of
// the look-up are told to the clerk and leave the row as it was.
class TCargaReceita {
public:
    using TConsulta = std::function<TDadosCNPJ(const QString& cnpj)>;

    // The look-up defaults to the registry the station settings name.
    explicit TCargaReceita(TDataSet& cliente, TConsulta consulta = {});

    // True when the row was filled.
    bool Carregar(bool pessoaFisica, const QString& cnpj);

private:
    void Preencher(const QString& campo, const QVariant& valor);

    TDataSet& cliente_;
    TConsulta consulta_;
};

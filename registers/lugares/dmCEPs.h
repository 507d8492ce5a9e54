#pragma once

#include <memory>

#include "core/bizobj/DataSetBizObj.h"

class ICepInfo;

// The postal codes (CEPS) with street type, district and city. A code of eight digits that is not
// on file is asked of the public postal-code service (when the station allows it) and a sound
// answer is stored in CEPS_CE, which the database turns into a CEPS row.
class TCEPS : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TCEPS(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                   TIBTransaction* transaction = nullptr);

    void qryDadosAfterOpen(TDataSet& dataSet) override;
    bool OpenByKey(const QVariant& key) override;
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;

    QString GetTipo();
    QString GetLogradouro();
    QString GetBairro();
    QString GetCidade();
    QString GetUF();
    QString GetCodIBGE();
    // "<street type> <street>", or the street alone without a type.
    QString GetEndereco();

    // The warning about this code's state was turned off ("do not warn again").
    static bool IsAvisoDesativado(const QString& cep);

    // The street as stored from a looked-up answer: upper case, the first "AVENIDA " shortened to
    // "AV. " and the first "RUA " to "R. ".
    static QString NormalizeLogradouro(const QString& logradouro);

private:
    bool OpenCep(const QVariant& cep);
    // Stored for good only when the answer names a 7-digit municipality of a state on file and every
    // text fits its column.
    static bool IsSound(const ICepInfo& info);
    // Writes the answer to CEPS_CE on a unit of work of its own; an error rolls it back and passes on.
    static void StoreAnswer(const ICepInfo& info);
    void qryDadosNewRecord(TDataSet& dataSet);
};

// The address parts of a postal code, in the order street, district, city, municipality code, state.
struct TCamposCEP {
    TField* Endereco;
    TField* Bairro;
    TField* Cidade;
    TField* CodMunicipio;
    TField* UF;
};

// Fills the address parts from a postal code on file (cut to the fields' sizes), or clears them when
// the code is empty or not on file. Uses the run's postal codes when made, else a set of its own.
void PreencherEnderecoDoCEP(const QString& cep, const TCamposCEP& campos);

// The postal codes of the whole run, made at start-up.
TCEPS& CEPS();
bool CEPSAssigned();
void SetGlobalCEPS(std::unique_ptr<TCEPS> ceps);
void FreeGlobalCEPS();

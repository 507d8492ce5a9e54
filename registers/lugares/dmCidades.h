#pragma once

#include "core/bizobj/CodDescBizObj.h"

// The municipalities (CIDADE) with their 7-digit IBGE codes and the IBGE code of their state.
class TCidades : public TCodDescBizObj {
    Q_OBJECT
public:
    explicit TCidades(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                      TIBTransaction* transaction = nullptr);

    void qryDadosAfterOpen(TDataSet& dataSet) override;
    // The city of that ID; a Null or empty id opens the rows without ID (none).
    bool OpenByKey(const QVariant& key) override;
    // Every city in that order.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;
    QString GetDescricao() override;
    void SetDescricao(const QString& value) override;

    // The city of exactly that name within the state of that IBGE code.
    bool OpenByDescricaoUF(const QString& nome, int ufCodIbge);
    bool OpenByCodIBGE(const QString& codMunicipio);
    int GetUFCodIBGE();

    // A municipality code must name a city of the state: EValidationError otherwise. A blank code
    // and the abroad pair (state 99, municipality 9999999) pass.
    static void CheckMunicipioUF(const QString& codMunicipio, int ufCodIbge);
    // True when the state exists, has an IBGE code and holds a city of that name (upper case).
    static bool CidadePertenceUF(const QString& nome, const QString& uf);

private:
    bool OpenWhere(const QString& condition, const QString& orderBy = QString());
    void qryDadosBeforePost(TDataSet& dataSet);
};

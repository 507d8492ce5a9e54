#pragma once

#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"
#include "platform/data/ClientDataSet.h"

// The client groups of table GRUPOS_CLIENTES (CLIENTE.GRUPO_ID). The rows are kept in cdsDados and
// written by the provider, which gives every new group the generator's next code.
class TGruposClientes : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TGruposClientes(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                             TIBTransaction* transaction = nullptr);
    ~TGruposClientes() override;

    TDataSet& GetDataSet() override { return cdsDados; }

    // The current company's group of that code; a Null code opens none.
    bool OpenByKey(const QVariant& codigo) override;
    // The current company's groups ordered by the given text; the flags are not used.
    bool OpenAll(const QString& orderBy, int flags = -1) override;
    // Any company.
    bool Exists(const QVariant& codigo) override;

    // The description of the group of that code (any company); false and an empty text when none.
    static bool GetDescricao(int codigo, QString& descricao);

    TClientDataSet cdsDados;

protected:
    void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                    bool& applied) override;

private:
    void Reopen();
    void cdsDadosNewRecord(TDataSet& dataSet);
};

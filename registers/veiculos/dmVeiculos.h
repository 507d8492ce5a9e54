#pragma once

#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "registers/clientes/CamposPreparados.h"

// The shop's vehicles (VEICULOS): each belongs to one client of the current company and is found
// by its plate in daily work.
class TVeiculos : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TVeiculos(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                       TIBTransaction* transaction = nullptr);

    void qryDadosAfterOpen(TDataSet& dataSet) override;
    bool OpenByKey(const QVariant& key) override;
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;
    // The vehicles of that plate; the plate travels as a parameter.
    bool OpenByPlaca(const QVariant& placa);
    // Every vehicle of one client by plate, for the fleet.
    bool OpenByCliente(int clienteId);

    int GetId();
    int GetTipoId();
    QString GetAno();
    QString GetModelo();
    QString GetObservacoes();

    // The fuel codes in the order the screens show them, and their names.
    static const QString& CodigosCombustivel();  // "AGDNTO"
    static QStringList NomesCombustivel();

    // The plate and year rules of a typed value; a general error when broken, empty passes.
    static void ValidarPlaca(const QString& placa);
    static void ValidarAno(const QString& ano);

private:
    // The columns the getters read.
    enum TLido { lidoId, lidoTipoId, lidoAno, lidoModelo, lidoObservacoes, lidoCount };

    // Opens with one condition; `param` names its one parameter (empty: none), which takes `value`.
    bool OpenWhere(const QString& condition, const QString& orderBy, const QString& param, const QVariant& value,
                   bool cached);
    TField& Lido(TLido which);
    void qryDadosNewRecord(TDataSet& dataSet);
    void qryDadosBeforePost(TDataSet& dataSet);

    QString sqlBuilt_;  // the statement OpenWhere built last
    TParam* param_ = nullptr;  // its one parameter, found once for the statement
    TCamposPreparados validados_;  // the fields the validators were given to
    TCamposPreparados lidos_;  // the fields found for the getters
    TField* campos_[lidoCount] = {};
};

#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>

#include "core/connection/ConnectionSession.h"
#include "core/tasks/CustomTask.h"
#include "platform/data/DataPacket.h"

Q_DECLARE_METATYPE(std::shared_ptr<TDataPacket>)

// "Now" of the statistics: the clerk's clock unless a test fixes the day.
using TRelogioEstatistica = std::function<QDateTime()>;

// A product statistic read on a connection of its own, in a read-only transaction. The task's
// data is a data packet (the histories) or its result a JSON value (ResultValue); objects are also
// kept as the task's Result.
class TCustomTaskEstatistica : public TCustomTask {
public:
    // The database is the program's (read here, on the caller's thread).
    TCustomTaskEstatistica(const QString& acodempresa, const QString& acodproduto, TRelogioEstatistica relogio = {});

    const QString& GetCodEmpresa() const { return acodempresa_; }
    const QString& GetCodProduto() const { return acodproduto_; }
    const QJsonValue& ResultValue() const { return resultValue_; }
    std::shared_ptr<TDataPacket> Packet() const { return GetData().value<std::shared_ptr<TDataPacket>>(); }

protected:
    void Execute() final;
    // The statements of the task, on the task's unit of work.
    virtual void Carregar(IConnectionSession& session) = 0;

    QDateTime Agora() const { return relogio_ ? relogio_() : QDateTime::currentDateTime(); }
    void SetResultValue(const QJsonValue& value);
    void SetPacket(std::shared_ptr<TDataPacket> packet);

private:
    QString databaseName_;
    QString acodempresa_;
    QString acodproduto_;
    TRelogioEstatistica relogio_;
    QJsonValue resultValue_;
};

#define OFICINEX_TASK_ESTATISTICA(Name)                              \
    class Name : public TCustomTaskEstatistica {                     \
    public:                                                          \
        using TCustomTaskEstatistica::TCustomTaskEstatistica;        \
                                                                     \
    protected:                                                       \
        void Carregar(IConnectionSession& session) override;         \
    };

// The last 12 purchase-invoice items (data packet).
OFICINEX_TASK_ESTATISTICA(TCarregarHistComprasTask)
// The last 12 sales-invoice items (data packet).
OFICINEX_TASK_ESTATISTICA(TCarregarHistVendasTask)
// The last purchase order: {"dataemissao", "sum_qtde"}.
OFICINEX_TASK_ESTATISTICA(TCarregarDadosUltPedCompraTask)
// The last sales order: {"dataemissao", "sum_qtde"}.
OFICINEX_TASK_ESTATISTICA(TCarregarDadosUltPedVendaTask)
// Sales of the four complete months before this one: {"m_01".."m_04", "media"}, oldest first.
OFICINEX_TASK_ESTATISTICA(TCarregarMediaVendasTask)
// Purchases of this month and the three before: {"m_01".."m_04", "media"}, oldest first.
OFICINEX_TASK_ESTATISTICA(TCarregarMediaComprasTask)
// Purchases and sales per month of the last twelve: [{"mes_ano", "qtde_compras", "qtde_vendas"}].
OFICINEX_TASK_ESTATISTICA(TCarregarGraficoComprasVendasTask)
// Stock exits per month: {"<last year>": [{"mes_N": q}], "<this year>": [...]}.
OFICINEX_TASK_ESTATISTICA(TCarregarGraficoMovEstoqueTask)
// The last 20 prices, newest first: [{"data", "nprecovenda", "nprecocompra"}].
OFICINEX_TASK_ESTATISTICA(TCarregarGraficoHistPrecosTask)

#undef OFICINEX_TASK_ESTATISTICA

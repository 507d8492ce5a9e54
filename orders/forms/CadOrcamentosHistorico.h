#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/data/DataSet.h"

class TClientDataSet;
class TClientes;
class TCustomCadOrcamentosController;
class TFormasPgto;
class TIBSQL;
class TMecanicos;
class TSituacoes;
class TVendedores;

// What saving an order writes beside its rows, row by row as the provider writes them: the order
// journal, the warehouse queue of a service order, the log of changed and deleted items and the
// deletion notice. Everything goes into the save's transaction, so a refused save leaves none of it.
class TCadOrcamentosHistorico {
public:
    explicit TCadOrcamentosHistorico(TCustomCadOrcamentosController& controller);
    ~TCadOrcamentosHistorico();

    // After the provider wrote the row delta is applying.
    void Registrar(TClientDataSet& delta, TUpdateKind kind);

private:
    void CabecalhoIncluido(TClientDataSet& delta);
    void CabecalhoAlterado(TClientDataSet& delta);
    void ItemIncluido(TClientDataSet& delta);
    void ItemAlterado(TClientDataSet& delta);
    void ItemExcluido(TClientDataSet& delta);
    void Historico(const QVariant& pedidoId, const QString& texto, const QString& status);
    void Fila(const QVariant& pedidoId, const QVariant& itemId, const QVariant& produto, const QVariant& qtde,
              const QString& tipo, const QString& opType, const QVariant& status);

    QString Situacao(const QVariant& codigo, const QString& formato);
    QString FormaPgto(const QVariant& codigo, const QString& formato);
    QString Vendedor(const QVariant& codigo, const QString& formato);
    QString Mecanico(const QVariant& codigo, const QString& formato);
    QString StatusCabecalho() const;
    bool IsMercadoria(TClientDataSet& delta) const;

    TCustomCadOrcamentosController& c_;
    std::unique_ptr<TSituacoes> situacoes_;
    std::unique_ptr<TFormasPgto> formasPgto_;
    std::unique_ptr<TVendedores> vendedores_;
    std::unique_ptr<TMecanicos> mecanicos_;
    std::unique_ptr<TClientes> clientes_;
    std::unique_ptr<TIBSQL> fila_;
};

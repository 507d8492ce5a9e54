#pragma once

#include <QString>
#include <QVariant>

#include "core/bundle/IBundle.h"

class TClientes;
class TDataSet;
class TFormasPgto;

// The data of one quote or service order as the print services and the e-mail read it: the order
// open in the editing form (its live, possibly unsaved values) or an order stored in the database.
// Nobody owns an IService through this interface: the object's owner decides its lifetime, and
// every holder lets go of it before the object goes away.
class IService {
public:
    virtual ~IService() = default;

    // Payment-form code of the order ("00" is cash); the form can select another by code.
    virtual QString GetFormaPgto() = 0;
    virtual void SetFormaPgto(const QString& codigo) = 0;
    virtual TClientes* GetCliente() = 0;
    // The implementer's payment forms; a stored order has none (nullptr).
    virtual TFormasPgto* GetFormasPgto() = 0;
    virtual TDataSet& GetItens() = 0;
    virtual int GetPedidoId() = 0;
    virtual int GetNumero() = 0;
    virtual QString GetPlaca() = 0;
    // A new bundle with the vehicle's data.
    virtual IBundlePtr GetVeiculo() = 0;
    virtual QVariant GetDataEmissao() = 0;
    virtual QString GetNomeCliente() = 0;
    // Null when the order has no salesperson.
    virtual QVariant GetVendedorId() = 0;
    virtual QString GetNomeVendedor() = 0;
    virtual QVariant GetMecanicoId() = 0;
    virtual QString GetNomeMecanico() = 0;
    virtual QString GetDescrSituacao() = 0;
    virtual QString GetObservacao() = 0;
    virtual double GetValorBruto() = 0;
    virtual double GetValorLiquido() = 0;
    virtual double GetValorEntrada() = 0;
    virtual QString GetStatus() = 0;
    virtual QString GetObsMecanico() = 0;
    // "***" when the payment-form code is unknown.
    virtual QString GetDescrFormaPgto() = 0;
    // Item rows: all of them, those in state "E", those in state "C".
    virtual int GetQtdeItens() = 0;
    virtual int GetQtdeItensEmitidos() = 0;
    virtual int GetQtdeItensCancelados() = 0;
    virtual double GetValorDesconto() = 0;
    virtual double GetValorDescontoItens() = 0;
    // The items before their discounts (the receipts' sub-total).
    virtual double GetValorPedido() = 0;
    // What the client pays, counted once (CalcValorTotalPedido).
    virtual double GetValorTotal() = 0;
    virtual int GetVolume() = 0;
    virtual QVariant GetClienteId() = 0;
    virtual QString GetFlagImpressao() = 0;
    // "X" quote, "R" service order.
    virtual QString GetTipo() = 0;
    // The net value of the current row of an item data set (see CalcValorLiquidoItem).
    virtual double CalcValorLiquidoItem(TDataSet& itens) = 0;
};

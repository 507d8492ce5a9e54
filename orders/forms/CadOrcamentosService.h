#pragma once

#include "orders/model/uService.h"

class TCustomCadOrcamentosController;

// The order on screen as the print services and the e-mail read it: the header's current values
// (edited or not), the item rows and the boxes of the foot. The controller owns it; dropping it
// never touches the controller.
class TCadOrcamentosService : public IService {
public:
    explicit TCadOrcamentosService(TCustomCadOrcamentosController& controller) : c_(controller) {}

    QString GetFormaPgto() override;
    void SetFormaPgto(const QString& codigo) override;
    TClientes* GetCliente() override;
    TFormasPgto* GetFormasPgto() override;
    TDataSet& GetItens() override;
    int GetPedidoId() override;
    int GetNumero() override;
    QString GetPlaca() override;
    IBundlePtr GetVeiculo() override;
    QVariant GetDataEmissao() override;
    QString GetNomeCliente() override;
    QVariant GetVendedorId() override;
    QString GetNomeVendedor() override;
    QVariant GetMecanicoId() override;
    QString GetNomeMecanico() override;
    QString GetDescrSituacao() override;
    QString GetObservacao() override;
    double GetValorBruto() override;
    double GetValorLiquido() override;
    double GetValorEntrada() override;
    QString GetStatus() override;
    QString GetObsMecanico() override;
    QString GetDescrFormaPgto() override;
    int GetQtdeItens() override;
    int GetQtdeItensEmitidos() override;
    int GetQtdeItensCancelados() override;
    double GetValorDesconto() override;
    double GetValorDescontoItens() override;
    double GetValorPedido() override;
    double GetValorTotal() override;
    int GetVolume() override;
    QVariant GetClienteId() override;
    QString GetFlagImpressao() override;
    QString GetTipo() override;
    double CalcValorLiquidoItem(TDataSet& itens) override;

    // The name of a fuel letter as the vehicle data shows it.
    static QString NomeCombustivel(const QString& letra);

private:
    QString Texto(const char* campo) const;
    double Numero(const char* campo) const;
    QVariant NuloSeVazio(const char* campo) const;

    TCustomCadOrcamentosController& c_;
};

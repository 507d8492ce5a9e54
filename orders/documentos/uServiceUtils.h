#pragma once

#include <QString>
#include <memory>

#include "core/bundle/IBundle.h"
#include "orders/model/uService.h"

class TDadosMemoria;
class TPedidos;

// A quote or service order stored in the database, loaded by its id, as the print services and the
// e-mail read it. Its item set is made once at loading, with the computed columns VALORLIQ, VR_IPI
// and TOTAL; nothing is written back. The creator owns the object and frees it after every print
// service that held its IService.
class TServiceUtils : public IService {
public:
    // EValidationError "Pedido (id.: <id>) não encontrado" when no order has that id.
    explicit TServiceUtils(int pedidoId);
    ~TServiceUtils() override;
    TServiceUtils(const TServiceUtils&) = delete;
    TServiceUtils& operator=(const TServiceUtils&) = delete;

    QString GetFormaPgto() override;
    // The stored order keeps its payment form.
    void SetFormaPgto(const QString& codigo) override;
    TClientes* GetCliente() override;
    TFormasPgto* GetFormasPgto() override;
    TDataSet& GetItens() override;
    int GetPedidoId() override;
    int GetNumero() override;
    QString GetPlaca() override;
    // Keys "tipo", "modelo", "cor", "descricao", "combustivel" and "ano"; empty when no vehicle has
    // the plate. Of several vehicles with the plate, the order's client's comes first.
    IBundlePtr GetVeiculo() override;
    // The date as "dd/mm/yyyy", "___/___/_____" without one.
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

    // Quantity x unit price of the current row, cut to cents ("T" rounding method) or rounded (ABNT).
    static double CalcValorBrutoItem(TDataSet& itens);
    // The IPI of the current row over its discounted gross value.
    static double CalcValorIpiItem(TDataSet& itens);

    // Prints or exports the order with the e-mail print model of its kind. With exportarPdf a new
    // file is made in the program's temporary folder (removed when the program ends), named after
    // the kind ("SERV-OS_...pdf"), and its name returned in fileName. "Tipo de OS inválido" for a
    // kind other than "R" and "X"; the roll model (3) is refused, since it makes no PDF.
    void PrintEmailModel(bool preview, bool exportarPdf, QString& fileName);

    // "Pedido.Tipo", "Pedido.DescrTipo", "Pedido.DescrComplTipo", "Pedido.Numero", "Pedido.NomeCliente",
    // "Cliente.Email", "Pedido.NomeVendedor", "Empresa.Fantasia", "Empresa.Telefones".
    IBundlePtr GetEmailBundle();

    TPedidos& Pedidos() { return *pedidos_; }

private:
    void CarregarItens();
    int ContarItens(const QString& status);

    std::unique_ptr<TPedidos> pedidos_;
    std::unique_ptr<TDadosMemoria> itens_;
    bool itensCarregados_ = false;
};

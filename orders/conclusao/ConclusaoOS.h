#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

#include "orders/conclusao/CalculoConclusaoOS.h"

class TIBTransaction;

// Everything the conclusion writes, as the dialog priced it.
struct TDadosConclusao {
    int PedidoId = 0;
    QString NumeroTexto;  // the number box's text, for the log
    bool Concluir = false;  // "P" when true, else the order stays "A"
    QDateTime DataConclusao;
    std::array<double, kCategoriasOS> DescontoCategoria{};  // each category's discount value box
    std::vector<TParcelaOS> Parcelas;
    double Entrada = 0;
    double ValorGeral = 0;
    double Adicional = 0;
    double TotalGeral = 0;
    double SomaBruto = 0;
    double SomaDesc = 0;
    double SomaSubTotais = 0;
    QString FormaPgto;  // two digits
    QString SupervisorAdicional;  // who authorized the additional discount, empty when none
};

// The checks before a service order is concluded and the conclusion's one unit of work. Refusals
// the clerk must answer are questions through the modal seam; a silent stop is the platform's abort.
class TConclusaoOS {
public:
    explicit TConclusaoOS(int codCliente) : codCliente_(codCliente) {}

    // Blocked accounts of the clients of the plate's orders and of the vehicle's owner (only when
    // the shop controls credit): asks whether to see the details, then stops silently. A plate
    // many clients share names no one's account and is not searched by orders.
    void ValidarContasBloqueadas(const QString& placa, bool formaAVista) const;
    // Payment form code and whether its installments are complete: may ask, may stop silently.
    void ValidarPagamento(int codigo, bool formaAVista, bool parcelasCorretas) const;
    // Whether items of the order still wait for the warehouse's inbound check.
    static bool TemConferenciaPendente(int pedidoId);

    // The conclusion in the shared transaction: committed retaining, or rolled back and raised.
    void Gravar(const TDadosConclusao& dados) const;

    // Spreads discount D over the order's items of the category in the transaction; the shares
    // replace their discounts and add up to D.
    void RatearDesconto(TIBTransaction& transaction, int pedidoId, TCategoriaOS categoria, double desconto) const;

private:
    struct TItemRateio;
    std::vector<TItemRateio> LerItens(TIBTransaction& transaction, int pedidoId) const;
    void Ratear(TIBTransaction& transaction, int pedidoId, const std::vector<TItemRateio>& itens,
                const std::array<bool, kCategoriasOS>& ratear, const std::array<double, kCategoriasOS>& valores) const;

    int codCliente_;
};

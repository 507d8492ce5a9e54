#pragma once

#include "products/estoque/uEstoque.h"

#include <QSet>
#include <QString>

// The strategy of a company that issues no packing lists: sector 1 is the default sector and the
// hooks add every sector change to the product's totals.
class TEstrategiaEstoquePadrao : public TEstrategiaEstoque {
public:
    using TEstrategiaEstoque::TEstrategiaEstoque;

    int GetSetorPadrao() override { return 1; }
    void AlterarSaldoInicial(const QString& produto, const QString& empresa, double novoSaldo, bool verificarProduto,
                             int setor) override;
    void AlterarEstoqueAtual(const QString& produto, const QString& empresa, double estoque, int setor) override;
    void BaixarEstoquePeloPedido(int pedidoId, bool verificarSaldo, int usuario) override;
    void BaixarDisponivel(const QString& produto, const QString& empresa, double quant, int setor,
                          bool verificarSaldo) override;
    void BaixarReservado(const QString& produto, const QString& empresa, double quant, int setor,
                         int pedidoId) override;
    void LancarEntrada(const QString& produto, const QString& empresa, int setor, const QDateTime& data, double quant,
                       const QVariant& numNota, const QVariant& fornecedor, const QString& observacao,
                       int usuario) override;
    void LancarSaida(const QString& produto, const QString& empresa, int setor, const QDateTime& data, double quant,
                     const QVariant& numNota, const QVariant& fornecedor, const QString& observacao,
                     int usuario) override;
    void DisponibilizarEstoque(const QString& produto, const QString& empresa, double quant, int setor) override;
    bool IsEstoqueInicializado(const QString& produto, const QString& empresa, const QVariant& setor) override;
    double GetEstoqueSetor(const QString& produto, const QString& empresa, const QVariant& setor, int tipo) override;
    double GetEstoqueDoDiaNoSetor(const QString& produto, const QString& empresa, const QVariant& setor,
                                  const QDate& data) override;
    double GetEstoqueDisponivel(const QString& produto, const QString& empresa) override;
    double GetEstoqueReservado(const QString& produto, const QString& empresa) override;
    void _InicializeEstoque(const QString& produto, const QString& empresa, double quant, const QDateTime& data,
                            int setor, int usuario) override;
    void MovimentarEstoque(const QString& produto, const QString& empresa, const QDateTime& data, double quant,
                           int setor, bool verificarSaldo, const QVariant& cliente, const QVariant& numNota,
                           const QVariant& fornecedor, const QVariant& devolucao, const QString& observacao,
                           int usuario, bool daReserva, int pedidoId) override;
    void AjustarEstoque(const QString& produto, const QString& empresa, const QDateTime& data, double quant,
                        int setor, const QString& observacao, int usuario) override;
    void TransferirEntreSetores(const QString& produto, const QString& empresa, int origem, int destino,
                                double quant, int usuario, const QString& observacao, bool daReserva) override;
    void SincronizarEstoqueProduto(const QString& produto, const QString& empresa) override;

    // Reservations (uEstoqueReservas.cpp).
    void _Reservar(const QString& produto, const QString& empresa, double quant, int setor, int pedidoId,
                   bool exigirDisponivel) override;
    void ReservarPeloPedido(int pedidoId, bool exigirDisponivel, bool limitarAoDisponivel) override;
    void CancelarReservasDoPedido(const QString& empresa, int pedidoId) override;
    void AcertarReservasDoPedido(const QString& empresa, int pedidoId, bool exigirDisponivel) override;

    // Stock count (uEstoqueBalanco.cpp), one implementation for every strategy.
    void SetQuantContada(const QString& produto, const QString& empresa, int setor, const QDateTime& data,
                         double quant) override;
    void CancelarBalanco(const QString& empresa) override;
    void EncerrarBalanco(const QString& empresa, int usuario) override;

protected:
    // The reservation itself, unwrapped: the sector row, the product row and the order's row.
    void ReservarNoSetor(const QString& produto, const QString& empresa, double quant, int setor, int pedidoId,
                         bool exigirDisponivel);
    // The sector row's available stock moved to reserved by the quantity: refused when the row is
    // missing or, with the guard, its available stock does not cover the quantity.
    void ReservarNaLinhaDoSetor(const QString& produto, const QString& empresa, double quant, int setor, int pedidoId,
                                bool exigirDisponivel);
    // The order's new row of the product, with the order's station.
    void InserirReserva(const QString& produto, const QString& empresa, double quant, int pedidoId);
    // While a whole order is reserved: the products it has a reservation row of. A product missing
    // here gets its row inserted at once, without an update that would find nothing.
    QSet<QString>* linhasDoPedido_ = nullptr;
    void _AtualizarProduto(const QString& produto, const QString& empresa, double quant, int setor,
                           int tipo) override;
    void _AtualizarReservaProduto(const QString& produto, const QString& empresa, double quant, int setor,
                                  int pedidoId) override;

    // Lowers (or raises) an order's reservation row by the absolute delta; used by every strategy.
    void BaixarReservaDoPedido(const QString& produto, const QString& empresa, double quant, int pedidoId);
    // Fails with "Produto não localizado" when the company has no such product.
    void VerificarProdutoExiste(const QString& produto, const QString& empresa);
    // The condition on PRODUTOS_ESTOQUE keeping the sectors whose sums are the product's totals; empty: all.
    virtual QString SetoresDosTotais() const { return QString(); }
    // The sums of the product's sector rows into its PRODUTOS row, over the sectors the condition keeps.
    void SincronizarProduto(const QString& produto, const QString& empresa, const QString& comentario,
                            const QString& condicaoSetor);
};

#pragma once

#include "products/estoque/uEstrategiaEstoquePadrao.h"

// The strategy of a company that issues packing lists: every physical sector s (below 1000) has a
// fiscal mirror s + 1000 that follows the documents; the product's totals are the sums of the
// fiscal sectors and the default sector is 1001.
class TEstrategiaEstoqueFiscalEFisico : public TEstrategiaEstoquePadrao {
public:
    using TEstrategiaEstoquePadrao::TEstrategiaEstoquePadrao;

    int GetSetorPadrao() override { return 1001; }
    void BaixarReservado(const QString& produto, const QString& empresa, double quant, int setor,
                         int pedidoId) override;
    void InicializarEstoqueSeNecessario(const QString& produto, const QString& empresa, int setor,
                                        const QDateTime& data, double quant, int usuario) override;
    void LancarEntrada(const QString& produto, const QString& empresa, int setor, const QDateTime& data, double quant,
                       const QVariant& numNota, const QVariant& fornecedor, const QString& observacao,
                       int usuario) override;
    void LancarSaida(const QString& produto, const QString& empresa, int setor, const QDateTime& data, double quant,
                     const QVariant& numNota, const QVariant& fornecedor, const QString& observacao,
                     int usuario) override;
    void DisponibilizarEstoque(const QString& produto, const QString& empresa, double quant, int setor) override;
    double GetEstoqueDisponivel(const QString& produto, const QString& empresa) override;
    double GetEstoqueReservado(const QString& produto, const QString& empresa) override;
    void _InicializeEstoque(const QString& produto, const QString& empresa, double quant, const QDateTime& data,
                            int setor, int usuario) override;
    void MovimentarEstoque(const QString& produto, const QString& empresa, const QDateTime& data, double quant,
                           int setor, bool verificarSaldo, const QVariant& cliente, const QVariant& numNota,
                           const QVariant& fornecedor, const QVariant& devolucao, const QString& observacao,
                           int usuario, bool daReserva, int pedidoId) override;
    void SincronizarEstoqueProduto(const QString& produto, const QString& empresa) override;
    // Reserves in the fiscal sector; errors reach the caller as raised.
    void _Reservar(const QString& produto, const QString& empresa, double quant, int setor, int pedidoId,
                   bool exigirDisponivel) override;

    // An ordinary physical sector: below 1000 and, divided by 1000, leaving neither 2 nor 3.
    static bool IsSetorFisicoComum(int setor);

protected:
    // The product's totals are those of the fiscal sectors.
    QString SetoresDosTotais() const override { return QStringLiteral("setor_id >= 1000"); }
    void _AtualizarProduto(const QString& produto, const QString& empresa, double quant, int setor,
                           int tipo) override;
    void _AtualizarReservaProduto(const QString& produto, const QString& empresa, double quant, int setor,
                                  int pedidoId) override;
};

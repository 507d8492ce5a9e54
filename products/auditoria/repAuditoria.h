#pragma once

#include <QDateTime>
#include <QVariant>
#include <memory>

#include "reports/base/qrGenHeader.h"

// The stock audit of one product: every movement of a period grouped by stock sector, with the
// quantity before the period, the entries, the exits and the balance after each movement, the
// sector's totals and, when the period reaches today, the expected balance set against the
// sector's current, reserved and blocked stock.
class TqrAuditoria : public TqrGenHeader {
public:
    TqrAuditoria();

    // Builds, previews or prints and frees the report. Null dates: from the product's first
    // movement (also with desdeOInicio) and up to today.
    static void ImprimirAuditoria(const QVariant& dataInicial, const QVariant& dataFinal, const QString& codProduto,
                                  const QString& codEmpresa, bool desdeOInicio, bool visualizar);
    // The whole history of the product, previewed.
    static void VisualizarAuditoria(const QString& codProduto, const QString& codEmpresa);

    // The report ready to be prepared, as ImprimirAuditoria makes it; agora is "today".
    static std::unique_ptr<TqrAuditoria> Criar(const QVariant& dataInicial, const QVariant& dataFinal,
                                               const QString& codProduto, const QString& codEmpresa, bool desdeOInicio,
                                               const QDateTime& agora = QDateTime::currentDateTime());

    void qrGenericoBeforePrint(bool& printReport) override;

    TReportBand* qrbDadosProduto;
    TReportGroup* qrgSetor;
    TReportBand* qrbSumario;
    TReportBand* qrbComparacao;
    TReportLabel* qrlPeriodoAuditoria;
    TReportLabel* qrlEstoqInicial;
    TReportLabel* qrlTotalEntradas;
    TReportLabel* qrlTotalSaidas;
    TReportLabel* qrlTotalEsperado;
    TReportLabel* qrlEsperado;
    TReportLabel* qrlAtual;
    TReportLabel* qrlReservado;
    TReportLabel* qrlBloqueado;
    TReportLabel* qrlDiferenca;
    std::vector<TReportText*> DetailTexts;

private:
    double estoqInicial_ = 0;
    double entradas_ = 0;
    double saidas_ = 0;
};

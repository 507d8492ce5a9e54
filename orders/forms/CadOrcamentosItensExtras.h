#pragma once

#include <QColor>
#include <QString>

struct TProductImageData;

// How one row of the item grid is painted: its background and font, by the item's state and the
// state of its purchase request. Valid false: the grid's own colours.
struct TCorItemGrade {
    bool Valid = false;
    QColor Fundo;
    bool Riscado = false;
    bool NegritoBranco = false;
};

// The colours of an item row: `selecionado` for the selected or focused row, `temSolicitacao` when
// the item has a purchase request (SC_ID), its state SC_STATUS and approval SC_STATUS_APROV.
TCorItemGrade CorItemGrade(const QString& status, bool selecionado, bool temSolicitacao, const QString& scStatus,
                           const QString& scStatusAprov);

// The stock-shortage alert of a service-order item: kind 1 against the larger of the reorder
// point and the minimum stock (below it), any other kind against the minimum (at it or below).
bool AlertaFaltaEstoque(int tipoAlerta, double disponivel, double qtde, double estoqueMinimo, double pontoRessup);

// The texts of the purchase-request offer: the red alert and the message, by the quantity already
// bought and not received (with its unit and delivery forecast) and the stock available.
struct TOfertaSolicitacao {
    bool AlertaVermelho = false;
    QString Mensagem;
};
TOfertaSolicitacao MontarOfertaSolicitacao(double qtdePendente, const QString& unidade, const QString& previsao,
                                           double disponivel);

// The photo data of a product by its code in the current company; ERecNotFoundError "Informe um
// item válido e tente novamente" when there is none (no item chosen).
TProductImageData DadosFotoProduto(const QString& codigo);

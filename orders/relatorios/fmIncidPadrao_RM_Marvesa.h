#pragma once

#include "orders/relatorios/fmIncidPadrao.h"
#include "orders/relatorios/repIncidPadrao.h"

class QRadioButton;
class TNumEdit;

// The incidences dialog of the editions that print a heading of their own, adjust the prices by a
// percentage and print one kind of item; its export is the base one.
class TfrmIncidPadrao_RM_Marvesa : public TfrmIncidPadrao {
    Q_OBJECT
public:
    explicit TfrmIncidPadrao_RM_Marvesa(QWidget* parent = nullptr);

    void Button1Click() override;
    TOpcoesIncidPadrao Opcoes() const;

    TkwEdit* edtEmpresa;
    TkwEdit* edtTitulo;
    TkwEdit* edtEndereco;
    TkwEdit* edtCNPJ;
    TkwEdit* edtFone;
    QRadioButton* rbMais;
    QRadioButton* rbMenos;
    TNumEdit* edtPerc;
    QRadioButton* rbProdutosServicos;
    QRadioButton* rbProdutos;
    QRadioButton* rbServicos;
};

// Makes "TfrmIncidPadrao_RM_Marvesa" a dialog of the main window.
void RegisterIncidPadrao_RM_Marvesa();

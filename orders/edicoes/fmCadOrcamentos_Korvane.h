#pragma once

#include "orders/edicoes/fmCadOrcamentos_Teslin.h"

class TkwEdit;

// The Korvane edition's quote, over the Teslin one: the receptionist (the user who opened the
// order) with the name that follows its code; hidden in the quote.
class TfrmCadOrcamentos_Korvane : public TfrmCadOrcamentos_Teslin {
    Q_OBJECT
public:
    explicit TfrmCadOrcamentos_Korvane(QWidget* parent = nullptr);

    TkwEdit* edtRecepcionista;
    TkwEdit* edtNomeRecepcionista;
};

// The Korvane edition's service order, over the Teslin one, with the receptionist shown.
class TfrmCadOS_Korvane : public TfrmCadOS_Teslin {
    Q_OBJECT
public:
    explicit TfrmCadOS_Korvane(QWidget* parent = nullptr);

    TkwEdit* edtRecepcionista;
    TkwEdit* edtNomeRecepcionista;
};

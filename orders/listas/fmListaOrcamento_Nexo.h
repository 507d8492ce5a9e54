#pragma once

#include "orders/listas/fmListaOrcamento.h"

// The quote list of the Nexo editions: fewer columns, no plate search, and only F5, F6 and F7.
class TfrmListaOrcamento_Nexo : public TfrmListaOrcamento {
    Q_OBJECT
public:
    explicit TfrmListaOrcamento_Nexo(QWidget* parent = nullptr);

    bool FormKeyDown(QKeyEvent& event) override;
};

#pragma once

#include "orders/listas/fmListaOS.h"

// The service-order list of the Nexo editions: fewer columns and search fields, no plate search.
class TfrmListaOS_Nexo : public TfrmListaOS {
    Q_OBJECT
public:
    explicit TfrmListaOS_Nexo(QWidget* parent = nullptr);
};

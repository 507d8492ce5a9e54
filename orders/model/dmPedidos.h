#pragma once

#include "orders/model/dmBasePedidos.h"

// The order module forms, lists and services create.
class TPedidos : public TBasePedidos {
    Q_OBJECT
public:
    using TBasePedidos::TBasePedidos;
};

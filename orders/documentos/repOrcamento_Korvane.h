#pragma once

#include "orders/documentos/repOrcamento_Teslin.h"

// The Korvane edition's layout: the Teslin layout with the salesperson under "Vendedor:", the user
// who recorded the order under "Recepcionista:", the incidence column titled "ORD.", no spacer
// under the column header and lower bands.
class TqrOrcamento_Korvane : public TqrOrcamento_Teslin {
public:
    TqrOrcamento_Korvane();

    TReportLabel* qrlRecepcionistaLabel;
};

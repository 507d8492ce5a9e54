#pragma once

#include "core/connection/kwIBQuery.h"
#include "reports/engine/Report.h"

// The bare report of the program: Letter portrait with 12.7 mm margins, Arial of 13 pixels, page
// header on the first page and page footer on the last, printed even without rows; one query on
// the shared connection and its default transaction, without SQL.
class TqrGenerico : public TReport {
public:
    TqrGenerico();
    ~TqrGenerico() override;

    TkwIBQuery qryDados;
};

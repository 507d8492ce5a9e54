/*
 * Sets the page defaults a report starts from and binds its query to the database and transaction
 * that Connection() answers.
 */
#include "reports/base/qrGenerico.h"

#include "core/connection/Connection.h"

TqrGenerico::TqrGenerico() : qryDados(Connection().GetDatabase(), Connection().GetTransaction())
{
    PageSize = QPageSize(QPageSize::Letter);
    Orientation = QPageLayout::Portrait;
    Margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
    FirstPageHeader = true;
    LastPageFooter = true;
    PrintIfEmpty = true;
}

TqrGenerico::~TqrGenerico() = default;

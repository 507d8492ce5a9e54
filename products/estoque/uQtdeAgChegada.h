#pragma once

#include <QString>

// What a company's approved purchase orders still bring of a product, in the stock unit (an item
// without its unit factor counts 1), as a SQL expression over the product code and company given
// as SQL texts (columns or parameters). Read per product through the items' product index, so its
// cost follows the products read, not the shop's orders; 0 when nothing is on the way.
QString SqlQtdeAgChegada(const QString& produto, const QString& empresa);

#pragma once

#include <QDate>
#include <QString>

class TClientDataSet;

// The lines of the daily stock movement summary: per day, what each product delivered to or got
// back from each service order, and what purchase invoices brought in. Two set-based reads (the
// period's movements and its purchase receipts) build every line; nothing is read per line.
class TResDiarioMovEstoque {
public:
    // Empties `cdsDados` (giving it its fields the first time) and fills it for the period, ordered
    // by day and product. A product's receipts count once, on the day of their invoice: on the
    // product's first line of that day, or on a line of their own when it did not move that day;
    // a product bought and never moved in the period appears under the period's last day, one line
    // per invoice item.
    static void Montar(TClientDataSet& cdsDados, const QDate& inicio, const QDate& fim);

    // The two reads, with the parameters ACODEMPRESA, DT_INI and DT_FIN.
    static QString SqlMovimentos();
    static QString SqlEntradas();
};

/*
 * Supplies the data and the clock shared by the statistics tests, both for the dialog and for the
 * single tasks behind it. SetUp lets the base fixture prepare the database and then inserts one
 * set of invoices, orders, stock and prices placed around a fixed day. Many rows are there to be
 * left out: cancelled, belonging to another company, too old or in the future. The expected
 * figures in the tests are worked out from these rows, so changing a quantity, date or status here
 * changes results there. A waiting helper runs the event loop until a condition holds.
 */
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include "core/tasks/BackgroundTaskRunner.h"
#include "products/estatisticas/uTasksEstatistica.h"
#include "tests/products/ProductsFixture.h"

// The shop's "today" in these tests: 15 June 2026. Product "000010" of company 1 has purchases,
// sales, orders, stock movements and prices around it; "ABC" has none.
class EstatisticaFixture : public ProductsFixture {
protected:
    // A day in the middle of a month makes the current month incomplete. Means over complete
    // months therefore end in May, while those that include the current month end in June. Moving
    // this date shifts each month window and breaks the expected labels and totals.
    static QDateTime Hoje() { return QDateTime(QDate(2026, 6, 15), QTime(10, 30)); }
    // Hands the fixed day over as a callable, the form in which the dialog and the tasks take
    // their clock. It captures nothing, so it may outlive the test object that passed it on.
    static TRelogioEstatistica Relogio() { return [] { return Hoje(); }; }

    // Builds the data anew before each test, so a test may add rows, change prices or drop a table
    // without planning for the others.
    void SetUp() override
    {
        // The base must come first: the script below creates no tables, and it refers to supplier
        // 7 and to products that it does not insert itself.
        ProductsFixture::SetUp();
        // A fatal assertion ends only the function it stands in, so a failed base setup would
        // still return here. Stopping now keeps the script from adding follow-up errors that hide
        // the first one.
        if (HasFatalFailure())
            return;
        // Traps for the queries: invoices 4 and 17 are cancelled, and invoice 5 belongs to company
        // 2. Invoice 2 has quantity zero, which tests division per unit. January's sale of 100
        // lies just outside the four-month mean. Sector 2 has an inventory on 1 February that cuts
        // off its January exit of 7. Sector 1001 has another type and repeats the exit of 4 May,
        // which would count double. The exits of December 2024 and of 16 June 2026 fall outside
        // the period. Two prices share 10 March, and the price of 99 belongs to another product.
        Exec(QStringLiteral(R"(
            insert into TIPOS_NOTA (ID, DESCRICAO, ATIPO) values (1, 'VENDA', '01');
            insert into TIPOS_NOTA (ID, DESCRICAO, ATIPO) values (2, 'COMPRA', '02');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL) values (8, 'TRANSPORTES RAPIDO');

            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DENTSAID, ACODFORNECEDOR)
              values (1, '1', 'E', 2, 'E', 101, '2026-06-02 09:00', 7);
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DENTSAID, ACODFORNECEDOR)
              values (2, '1', 'E', 2, 'P', 100, '2026-04-10 09:00', 7);
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DENTSAID, ACODFORNECEDOR)
              values (3, '1', 'E', 2, 'E', 99, '2026-03-05 09:00', 7);
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DENTSAID, ACODFORNECEDOR)
              values (4, '1', 'E', 2, 'C', 98, '2026-05-20 09:00', 7);
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DENTSAID, ACODFORNECEDOR)
              values (5, '2', 'E', 2, 'E', 97, '2026-06-01 09:00', 7);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO, NPERCDESC, NVALORIPI,
                VR_FRETE, VR_ICMS_ST) values (1, 1, '000010', '1', 'E', 10, 5, 10, 5, 5, 2);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO, NVALORIPI)
              values (2, 2, '000010', '1', 'E', 0, 3, 1);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO)
              values (3, 3, '000010', '1', 'E', 4, 6);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO)
              values (4, 4, '000010', '1', 'E', 100, 6);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO)
              values (5, 5, '000010', '2', 'E', 70, 6);

            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DVENDA, ANOMECLIENTE)
              values (11, '1', 'S', 1, 'E', 501, '2026-06-05 10:00', 'CLIENTE JUNHO');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DVENDA, ANOMECLIENTE)
              values (12, '1', 'S', 1, 'T', 502, '2026-05-10 10:00', 'CLIENTE MAIO A');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DVENDA, ANOMECLIENTE)
              values (13, '1', 'S', 1, 'E', 503, '2026-05-20 10:00', 'CLIENTE MAIO B');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DVENDA, ANOMECLIENTE)
              values (14, '1', 'S', 1, 'E', 504, '2026-03-01 10:00', 'CLIENTE MARCO');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DVENDA, ANOMECLIENTE)
              values (15, '1', 'S', 1, 'E', 505, '2026-02-28 10:00', 'CLIENTE FEVEREIRO');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DVENDA, ANOMECLIENTE)
              values (16, '1', 'S', 1, 'E', 506, '2026-01-31 10:00', 'CLIENTE JANEIRO');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DVENDA, ANOMECLIENTE)
              values (17, '1', 'S', 1, 'C', 507, '2026-05-15 10:00', 'CANCELADA');
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO) values (11, 11, '000010', '1', 'E', 1, 25.5);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO) values (12, 12, '000010', '1', 'E', 2, 25.5);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO) values (13, 13, '000010', '1', 'E', 3, 25.5);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO) values (14, 14, '000010', '1', 'E', 4, 24);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO) values (15, 15, '000010', '1', 'E', 8, 24);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO) values (16, 16, '000010', '1', 'E', 100, 20);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO) values (17, 17, '000010', '1', 'E', 50, 20);

            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, ACODFORNECEDOR, DATA_ENTREGA, TRANSP_ID, TIPO_FRETE)
              values (1, 31, 'C', 'P', '1', '2026-05-02 08:00', 7, '2026-05-12 08:00', 8, '1');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, ACODFORNECEDOR)
              values (2, 30, 'C', 'B', '1', '2026-01-02 08:00', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VENDEDOR_ID, NOMECLIENTE)
              values (3, 77, 'V', 'P', '1', '2026-06-01 08:00', 1, 'CLIENTE DAV');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, ACODEMPRESA) values (1, 1, '000010', 3, 'E', '1');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, ACODEMPRESA) values (2, 1, '000010', 2, 'E', '1');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, ACODEMPRESA) values (3, 2, '000010', 7, 'E', '1');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, ACODEMPRESA) values (4, 3, '000010', 2, 'C', '1');
            insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, PEDIDO_ID, QUANT) values ('1', '000010', 3, 2);

            insert into SETORES_EMP (ID, ACODEMPRESA, NOME, TIPO) values (1, '1', 'LOJA', '1');
            insert into SETORES_EMP (ID, ACODEMPRESA, NOME, TIPO) values (2, '1', 'DEPOSITO', '1');
            insert into SETORES_EMP (ID, ACODEMPRESA, NOME, TIPO) values (1001, '1', 'LOJA FISCAL', '2');
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL, NESTOQRESERV) values ('1', '000010', 1, 8, 2);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', '000010', 2, 5);

            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2024-12-10 10:00', '1', '000010', 1, 'S', -9);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2025-03-10 10:00', '1', '000010', 1, 'S', -2);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2026-01-15 10:00', '1', '000010', 2, 'S', -7);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2026-02-01 10:00', '1', '000010', 2, 'I', 5);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2026-05-04 10:00', '1', '000010', 1, 'S', -3);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2026-05-04 10:00', '1', '000010', 1001, 'S', -3);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2026-04-02 10:00', '1', '000010', 2, 'S', -1);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2026-06-16 10:00', '1', '000010', 1, 'S', -40);

            insert into PRODUTOS_HIST_PRECOS (PRODUTO_ID, DATA, NPRECOVENDA, NPRECOCOMPRA) values (1, '2026-01-10 08:00', 10, 8);
            insert into PRODUTOS_HIST_PRECOS (PRODUTO_ID, DATA, NPRECOVENDA, NPRECOCOMPRA) values (1, '2026-03-10 08:00', 12, 9);
            insert into PRODUTOS_HIST_PRECOS (PRODUTO_ID, DATA, NPRECOVENDA, NPRECOCOMPRA) values (1, '2026-03-10 17:00', 12, 9);
            insert into PRODUTOS_HIST_PRECOS (PRODUTO_ID, DATA, NPRECOVENDA, NPRECOCOMPRA) values (1, '2026-05-01 08:00', 15, 11);
            insert into PRODUTOS_HIST_PRECOS (PRODUTO_ID, DATA, NPRECOVENDA, NPRECOCOMPRA) values (4, '2026-05-01 08:00', 99, 99);
            commit;
        )"));
    }

    // Keeps the events flowing until the condition holds; gives up after a generous while, so a
    // fault fails the test instead of hanging it.
    template <class Condition>
    static bool EsperarAte(Condition condition)
    {
        // The limit is in milliseconds, so a condition that stays false ends the wait after about
        // 60 seconds.
        QDeadlineTimer limite(60000);
        // The condition is tested before the first pass, so one that already holds runs no events.
        // The limit of 50 ms per pass brings the loop back often to look at the condition and the
        // deadline again. The events are run on the calling thread, which therefore must not be
        // blocked in some other way while it waits.
        while (!condition() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        // Asks once more instead of reporting the timeout, so a condition that became true during
        // the last pass still counts. The condition is thus called at least twice and must be free
        // of side effects.
        return condition();
    }
};

/*
 * Turns the stored quote into one that exercises an approval: an item short of stock, two declined
 * items, vehicles with and without a client, and a known order counter. After the script it
 * rebuilds the global configuration. Tests then act through the application and compare committed
 * rows, read as text over a separate connection. Estado gathers such rows into one list, which a
 * test takes before and after an action to show that nothing was kept.
 */
#pragma once

#include "tests/orders/OrdersFixture.h"

#include "core/config/Config.h"

// The orders' shop ready for approvals: quote 100 (id 1) holds a filter of 5 units (2 in the sales
// sector), the fixture's declined service and a set of pads the client declined ("C", 1 in the
// sector); vehicle ABC1234 of client 12 and SEM0001 with no client; the service-order counter at 41.
class AprovacaoFixture : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Item 1 wants 5 with 2 in the sector, so 3 are missing. The added item is number 5,
        // leaving a gap after 2 that makes the renumbering of the copied items visible. The stock
        // is written both per sector and on the product, with equal figures.
        Exec(QStringLiteral(R"(
            update ITEMSPEDIDO set QTDE = 5, AUNIDADE = 'UN' where PEDIDO_ID = 1 and ITEM_ID = 1;
            update ITEMSPEDIDO set MOTIVO_CANCELAMENTO = 'SERVICO DISPENSADO' where PEDIDO_ID = 1 and ITEM_ID = 2;
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, STATUS, MOTIVO_CANCELAMENTO, AUNIDADE)
              values (1, 5, '1', 'ABC', 'PASTILHA DE FREIO', 3, 80, 0, 0, 'C', 'CLIENTE RECUSOU', 'JG');
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', '000010', 1, 2);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'ABC', 1, 1);
            update PRODUTOS set NESTOQATUAL = 2 where ACODPRODUTO = '000010' and ACODEMPRESA = '1';
            update PRODUTOS set NESTOQATUAL = 1 where ACODPRODUTO = 'ABC' and ACODEMPRESA = '1';
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'AUTOMOVEL');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, DESCR_VEICULO, COR, ANO, TIPO_COMBUSTIVEL)
              values (1, 12, 1, 'ABC1234', 'GOL', 'GOL 1.0 BRANCO', 'BRANCO', '2019', 'T');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO) values (2, null, 1, 'SEM0001', 'UNO');
            insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_SERVICE_OS) values ('1', 41);
            update TABPARAM set TIPO_ALERTA_FALTA_ESTOQUE = 0, APROVAR_SOLICIT_COMPRA_AUTO = 'F',
              PERMITE_EMISSAO_ROMANEIO = 'F', SERVICO_CORINGA = 'CORINGA';
            commit;
        )"));
        // Has to come after the script, which changes TABPARAM; a configuration created earlier
        // would still hold the former parameters.
        RecarregarParametros();
    }

    static void RecarregarParametros()
    {
        // The old configuration is released before its replacement is created. A test that updates
        // TABPARAM itself has to call this again before opening the dialog.
        FreeGlobalConfig();
        CreateGlobalConfig();
    }

    // The committed rows of a table as "col1|col2|..." lines.
    QStringList Linhas(const QString& sql) const
    {
        // A separate connection and transaction see only what others have committed, so work still
        // pending in the application does not show up here.
        auto db = database_->Connect();
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(db.get());
        transaction.StartTransaction();
        TIBSQL query(db.get(), &transaction);
        query.SetSQL(sql);
        QStringList linhas;
        for (query.ExecQuery(); !query.Eof(); query.Next()) {
            // Values are trimmed and joined without escaping, so a query with three columns gives
            // "a|b|c"; a query with no rows gives an empty list.
            QStringList campos;
            for (int i = 0; i < query.Fields().Count(); ++i)
                campos << query.Fields()[i].AsTrimString();
            linhas << campos.join(QLatin1Char('|'));
        }
        query.Close();
        transaction.Commit();
        return linhas;
    }

    // Everything an approval writes, for "nothing changed" checks.
    QStringList Estado() const
    {
        QStringList estado;
        // The queries that return several rows are ordered, so two lists can be compared directly.
        // The modify column reveals an update of an order even where its status ends up the same,
        // and for the last three tables a row count is enough to notice an insert.
        for (const char* sql : {"select id, tipo, status, modify from pedidos order by id",
                                "select ult_service_os from ultimos_numeros",
                                "select pedido_id, item_id, produto_id, status from itemspedido order by pedido_id, item_id",
                                "select acodproduto, setor_id, nestoqatual, nestoqreserv from produtos_estoque order by 1, 2",
                                "select acodproduto, nestoqatual, nestoqreserv from produtos where acodempresa = '1' order by 1",
                                "select count(*) from solicitacoes_compras",
                                "select count(*) from tbl_itens_separacao",
                                "select count(*) from pedidos_hist"})
            estado << Linhas(QString::fromLatin1(sql));
        return estado;
    }
};

/*
 * Seeds the order tables on top of the products' data with one committed script, then opens user
 * 1, so a derived fixture finds two orders of known ids and amounts. The script depends on what
 * the base set-up leaves behind, and a derived set-up in turn has to call this one first and stop
 * if it failed.
 */
#pragma once

#include "tests/products/ProductsFixture.h"

#include "shell/users/dmUsuarios.h"

// The products' shop with the SUPERVISOR logged on, a client, a mechanic, a situation, payment forms
// and two stored orders of company 1: quote 100 (id 1, open, two items) and service order 200 (id 2,
// concluded, one service). Ids of new orders start at 10.
class OrdersFixture : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        // A fatal assertion in the base only returns from the base's own SetUp, so the failure has
        // to be tested here before the script runs.
        if (HasFatalFailure())
            return;
        // Quote 1 adds up: 2 x 25.5 + 1 x 59.5 = 110.5 gross, less VR_DESCONTO 5 = 105.5. With the
        // generator left at 10, the next order takes id 11.
        Exec(QStringLiteral(R"(
            insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AUF) values (12, 'JOSE DA SILVA', '1', 'CE');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (7, 'PAULO MECANICO', 'PAULO', '1', 'F');
            insert into SITUACOES (ID, DESCRICAO) values ('01', 'AGUARDANDO PECAS');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('00', 'A VISTA');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE,
                VENDEDOR_ID, MECANICO_ID, SITUACAO, PLACA, FORMAPGTO, VALORPEDIDO, NVALORBRUTO, OBSERVACAO)
              values (1, 100, 'X', 'A', '1', '2026-12-01 09:30:00', 12, 'JOSE DA SILVA', 1, 7, '01', 'ABC1234',
                '00', 105.5, 110.5, 'TROCA DE OLEO');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, STATUS, DATAINCLUSAO)
              values (1, 1, '1', '000010', 'FILTRO DE OLEO', 2, 25.5, 0, 0, 'E', '2026-12-01 09:31:00');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, STATUS, DATAINCLUSAO, MECANICO_ID)
              values (1, 2, '1', 'SRV1', 'MAO DE OBRA', 1, 59.5, 10, 5, 'C', '2026-12-01 09:32:00', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VALORPEDIDO)
              values (2, 200, 'R', 'P', '1', '2026-12-02 10:00:00', 12, 'JOSE DA SILVA', 50);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, STATUS)
              values (2, 1, '1', 'SRV1', 1, 50, 'E');
            set generator PEDIDOS_IDGEN to 10;
            commit;
        )"));
        // Being fatal, a failed logon is visible to a derived SetUp through HasFatalFailure.
        ASSERT_TRUE(Usuarios().OpenByKey(1));
    }
};

#pragma once

#include "tests/orders/OrdersFixture.h"

#include "platform/ui/ScriptedModalSeam.h"

// The orders' shop with the goods to price a service order: "PECA" (a part of tax legend "T", 10 in
// stock), "ORIG" (a part, 10 in stock) and "TERC" (a service); payment forms 01 cheque, 02 and 03
// on term and 04 card paid at once; discounts up to 50 % need no one. Service order 300 (id 20, open, plate "KLM5678", client 12)
// holds PECA 100,00, PECA 50,00, PECA 50,00 and the service SRV1 50,00, no discounts.
class ConclusaoFixture : public OrdersFixture {
protected:
    static constexpr int kPedido = 20;
    static constexpr int kNumero = 300;

    void SetUp() override
    {
        OrdersFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO,
                ALEGENDAALIQUOTA, NESTOQATUAL)
              values (6, 'PECA', 'AMORTECEDOR', 'UN', '1', 100, '1', 'T', 10);
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO,
                ALEGENDAALIQUOTA, NESTOQATUAL)
              values (7, 'ORIG', 'PASTILHA ORIGINAL', 'UN', '1', 100, '1', 'T', 10);
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO)
              values (8, 'TERC', 'RETIFICA', 'UN', '1', 80, '2');
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'PECA', 1, 10);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'ORIG', 1, 10);
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS) values ('01', 'CHEQUE', 1);
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS) values ('02', 'A PRAZO', 1);
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS) values ('03', 'BOLETO', 1);
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, A_VISTA) values ('04', 'CARTAO DEBITO', 5, 'T');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS) values ('05', 'RESTRITA', 3);
            update FORMAS_PGTO set A_VISTA = 'T', FLAGS = 5 where CODIGO = '00';
            update TABPARAM set NMAIORDESCUNIT = 50, NMAIORDESCGLOBAL = 50;
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, PLACA,
                FORMAPGTO, VALORPEDIDO, NVALORBRUTO, LFATURADO, ESTACAO_ID)
              values (20, 300, 'R', 'A', '1', '2026-12-03 08:00:00', 12, 'JOSE DA SILVA', 'KLM5678', '00', 250, 250, 'F', 3);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
              values (20, 1, '1', 'PECA', 1, 100, 0, 0, 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
              values (20, 2, '1', 'PECA', 1, 50, 0, 0, 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
              values (20, 3, '1', 'PECA', 1, 50, 0, 0, 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
              values (20, 4, '1', 'SRV1', 1, 50, 0, 0, 'E');
            commit;
        )"));
        Config().Load();
    }

    // Logs FERNANDA on: no supervisor, no rights of her own to big discounts.
    void LogarBalconista() { ASSERT_TRUE(Usuarios().OpenByKey(2)); }

    // No message box of a test reaches the screen.
    TModalSeamScope semTela_;

    // "item|vr_desconto|desconto" of the order's items.
    QStringList Descontos(int pedido = kPedido) const
    {
        return Column(QStringLiteral("select item_id || '|' || cast(vr_desconto as numeric(18,2)) || '|' || "
                                     "cast(desconto as numeric(18,4)) from itemspedido where pedido_id = %1 "
                                     "order by item_id").arg(pedido));
    }
};

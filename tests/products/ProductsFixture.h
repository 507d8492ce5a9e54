#pragma once

#include "tests/shell/users/ShellFixture.h"

#include "platform/rtl/Variants.h"

// The shell's shop with a manufacturer and products in both companies: company 1 keeps
// "000010" (goods), "ABC" (goods) and "SRV1" (a service); company 2 keeps "000099" and its own
// "ABC"; ids from 1, the generator at 10.
class ProductsFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL) values (7, 'AUTOPECAS BRASIL LTDA');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, AREFERENCIA,
                NPRECOVENDA, NPRECOVENDALIQ, NPRECO_A, NPRECO_B, NPRECOATACADO_AP, NPRECOATACADO_AV,
                FABRICANTE_ID, TIPOPRODUTO, NLUCRO, NLUCRO2, NOUTROS, ALEGENDAALIQUOTA, ASITUACAOTRIB)
              values (1, '000010', 'FILTRO DE OLEO', 'UN', '1', '7891000100103', 'REF-1',
                25.5, 24, 23, 22, 21, 20, 7, '1', 40, 30, 5, 'F', '060');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, AREFERENCIA,
                NPRECOVENDA, TIPOPRODUTO)
              values (2, 'ABC', 'PASTILHA DE FREIO', 'JG', '1', 'ABC', 'REF-2', 80, '1');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA,
                TIPOPRODUTO)
              values (3, 'SRV1', 'MAO DE OBRA', 'UN', '1', 'SRV1', 50, '3');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, AREFERENCIA,
                NPRECOVENDA, TIPOPRODUTO)
              values (4, '000099', 'VELA DE IGNICAO', 'UN', '2', '7890000000099', 'REF-9', 15, '1');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA,
                TIPOPRODUTO)
              values (5, 'ABC', 'PASTILHA DA OUTRA LOJA', 'JG', '2', 'ABC2', 81, '1');
            set generator PRODUTOS_IDGEN to 10;
            commit;
        )"));
    }

    // Commits the shared transaction's work so another station sees it.
    static void Commit() { Connection().IBTransaction1->CommitRetaining(); }
};

#pragma once

#include "tests/products/ProductsFixture.h"

#include "products/solicitacoes/dmSolicitacoesCompras.h"

// The products' shop with FERNANDA logged on, units of measure, two purchase units of "000010"
// (CX first, then UN) and none of "ABC".
class SolicitacoesFixture : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into UNIDADES_MEDIDA (ID, UNIDADE, DESCRICAO) values (1, 'UN', 'UNIDADE');
            insert into UNIDADES_MEDIDA (ID, UNIDADE, DESCRICAO) values (2, 'CX', 'CAIXA');
            insert into UNIDADES_MEDIDA (ID, UNIDADE, DESCRICAO) values (3, 'PC', 'PECA');
            insert into PRODUTOS_UNIDADES (ACODPRODUTO, UNIDADE) values ('000010', 'CX');
            insert into PRODUTOS_UNIDADES (ACODPRODUTO, UNIDADE) values ('000010', 'UN');
            commit;
        )"));
        ASSERT_TRUE(Usuarios().OpenByKey(2));
    }

    // A request written straight into the table (committed), as other programs leave them.
    void Solicitacao(int id, int codigo, const char* produto, const char* status, const char* statusAprov,
                     double qtde = 1) const
    {
        Exec(QStringLiteral("insert into SOLICITACOES_COMPRAS (ID, CODIGO, ACODEMPRESA, DESCRICAO, TIPO, ORIGEM, "
                            "STATUS, STATUS_APROV, CODIGO_PRODUTO, DESCRICAO_PRODUTO, QTDE) values "
                            "(%1, %2, '1', 'REPOSICAO', 'R', 'L', '%3', '%4', %5, 'PRODUTO', %6); commit;")
                 .arg(id)
                 .arg(codigo)
                 .arg(QString::fromLatin1(status), QString::fromLatin1(statusAprov),
                      produto ? QStringLiteral("'%1'").arg(QString::fromLatin1(produto)) : QStringLiteral("null"))
                 .arg(qtde));
    }

    QStringList Historico(int id) const
    {
        return Column(QStringLiteral("select observacoes || '|' || status from SOLICITACOES_COMPRAS_HIST "
                                     "where SOLICITACAO_COMPRA_ID = %1 order by ID").arg(id));
    }
};

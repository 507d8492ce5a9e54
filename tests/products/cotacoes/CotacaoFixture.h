/*
 * Prepares a shop where one product can reach suppliers by four routes: as its last supplier, by
 * product, by class and by brand. On top of that it offers helpers that write quotations, items
 * and suppliers directly with SQL, passing by the checks of the quotation class, and others that
 * read back the outbox and the system log. The helpers commit at once, so a session opened
 * afterwards sees their rows. Call them in the order Cotacao, Item, Fornecedor, since each row
 * names the key of the one before.
 */
#pragma once

#include "tests/products/solicitacoes/SolicitacoesFixture.h"

#include "core/connection/ConnectionSession.h"
#include "products/cotacoes/dmCotacao.h"

// The requests' shop with stock rows in sector 1 for "000010" and "ABC", quotations valid for 10
// days, and suppliers of company 1: 7 (the product's last supplier, also of its class), 8 (of the
// product), 9 (of the product, no e-mail), 10 (of the brand, no CNPJ), 11 (of the class), 12 (of
// the brand). "000010" belongs to class 1 and brand 1.
class CotacaoFixture : public SolicitacoesFixture {
protected:
    void SetUp() override
    {
        SolicitacoesFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The generators start at 100, well above the small keys that tests hand to the helpers,
        // so rows numbered by the database do not collide with them. Rule 0 adds no supplier by
        // itself; a test that wants some calls Regra.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', '000010', 1, 4);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'ABC', 1, 0);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'SRV1', 1, 0);
            insert into MARCAS (ID, DESCRICAO) values (1, 'TECFIL');
            insert into CLASSES (ACODCLASSE, ACODEMPRESA, ADESCRICAO) values (1, '1', 'FILTROS');
            update PRODUTOS set ICODFORN = 7, ACLASSE = 1, MARCA_ID = 1 where ID = 1;
            update FORNECEDOR set ACODEMPRESA = '1', AFANTASIA = 'AUTOPECAS', ACGC = '11222333000181',
              AEMAIL = 'vendas@autopecas.com.br' where ACODFORNECEDOR = 7;
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA, ACODEMPRESA, ACGC, AEMAIL)
              values (8, 'DISTRIBUIDORA NORTE', 'NORTE', '1', '22333444000155', 'norte@dist.com.br');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ACODEMPRESA, ACGC)
              values (9, 'SEM EMAIL LTDA', '1', '33444555000166');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ACODEMPRESA, ACPF, ATIPO, AEMAIL)
              values (10, 'JOSE DA SILVA', '1', '12345678909', 'F', 'jose@gmail.com');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ACODEMPRESA, ACGC, AEMAIL)
              values (11, 'FILTROS SUL', '1', '44555666000177', 'sul@filtros.com.br');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ACODEMPRESA, ACGC, AEMAIL)
              values (12, 'TECFIL DIRETO', '1', '55666777000188', 'direto@tecfil.com.br');
            insert into PRODUTOS_FORNECEDORES (ID, ACODPRODUTO, ACODFORNECEDOR) values (1, '000010', 8);
            insert into PRODUTOS_FORNECEDORES (ID, ACODPRODUTO, ACODFORNECEDOR) values (2, '000010', 9);
            insert into FORNECEDORES_CLASSES (ID, FORNECEDOR_ID, CLASSE_ID) values (1, 7, 1);
            insert into FORNECEDORES_CLASSES (ID, FORNECEDOR_ID, CLASSE_ID) values (2, 11, 1);
            insert into MARCAS_FORNECEDORES (ID, MARCA_ID, FORNECEDOR_ID) values (1, 1, 12);
            insert into MARCAS_FORNECEDORES (ID, MARCA_ID, FORNECEDOR_ID) values (2, 1, 10);
            update TABPARAM set DIAS_VALIDADE_COTACAO = 10, TIPO_INC_FORN_AUTO_COTACAO = 0;
            set generator GEN_TBL_COTACAO_ID to 100;
            set generator GEN_TBL_COTACAO_ITENS_ID to 100;
            set generator GEN_TBL_COTACAO_FORN_ID to 100;
            commit;
        )"));
        // Only after the commit: the validity of 10 days and the supplier rule have just been
        // written to TABPARAM.
        Config().Load();
    }

    // Sets which suppliers an automatic item brings along and reloads the configuration, so call
    // it before the item is added. For "000010", 1 gives the last supplier, 2 those of the product
    // and 3 both.
    void Regra(int regra) const
    {
        Exec(QStringLiteral("update TABPARAM set TIPO_INC_FORN_AUTO_COTACAO = %1; commit;").arg(regra));
        Config().Load();
    }

    // A quotation written straight into the tables (committed), as the outside service leaves them.
    void Cotacao(int id, int codigo, const char* status, const char* empresa = "1") const
    {
        // `id` is the row's key and `codigo` the number people see; items refer to the key. The
        // start is fixed at 1 December 2026 and the end at the 31st, which the date checks count
        // on.
        Exec(QStringLiteral("insert into COTACAO (ROW_ID, CODIGO, DESCRICAO, STATUS, ACODEMPRESA, DATAHORA, DATA_TERMINO, "
                            "GANHADORES_DEFINIDOS) values (%1, %2, 'REPOSICAO', '%3', '%4', '2026-12-01 00:00', "
                            "'2026-12-31', 'F'); commit;")
                 .arg(id)
                 .arg(codigo)
                 .arg(QString::fromLatin1(status), QString::fromLatin1(empresa)));
    }

    // Description and unit are the same whatever the product, so an "ABC" written here also reads
    // "FILTRO DE OLEO" in "CX". No check runs, which lets a test store a repeated product.
    void Item(int id, int cotacaoId, int numItem, const char* produto, double qtde = 1) const
    {
        Exec(QStringLiteral("insert into COTACAO_ITENS (ROW_ID, COTACAO_ID, NUM_ITEM, ACODPRODUTO, ADESCRICAO, AUNIDADE, "
                            "QTDE) values (%1, %2, %3, '%4', 'FILTRO DE OLEO', 'CX', %5); commit;")
                 .arg(id)
                 .arg(cotacaoId)
                 .arg(numItem)
                 .arg(QString::fromLatin1(produto))
                 .arg(qtde));
    }

    // A supplier hangs on an item, not on the quotation. Mind the order: the item's key comes
    // before the supplier's code here, the reverse of the columns in the insert.
    void Fornecedor(int id, int itemId, int fornecedor) const
    {
        Exec(QStringLiteral("insert into COTACAO_FORN (ROW_ID, COD_FORNECEDOR, COTACAO_ITEM_ID) values (%1, %2, %3); commit;")
                 .arg(id)
                 .arg(fornecedor)
                 .arg(itemId));
    }

    // The outbox as the quotation service reads it: "TABLE|OP|json".
    QStringList Saida() const
    {
        // Ordered by ID, so a test can tell by position which message was written first.
        return Column(QStringLiteral("select TABLENAME || '|' || OP_TYPE || '|' || LOG_DATA from TBL_LUMERAL_LOG order by ID"));
    }

    QStringList LogSys() const
    {
        // The whole log in writing order; tests compare complete lists, so an extra entry fails
        // them too.
        return Column(QStringLiteral("select OBSERVACOES from LOG_SYS order by ID"));
    }
};

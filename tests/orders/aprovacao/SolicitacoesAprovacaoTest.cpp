/*
 * Checks the purchase requests that approving a service order creates, and the purchase forecast
 * text. The two Gerar functions work inside a transaction that the caller starts and commits; they
 * write to SOLICITACOES_COMPRAS and fill a TItensCotacaoAuto with the items approved at once. The
 * tests set stock, limits and parameters with committed SQL, run a generator, commit, and then
 * read the table. Requests left by one run influence the next, so cases that need an empty table
 * delete them first.
 */
#include "tests/orders/aprovacao/AprovacaoFixture.h"

#include <QDate>

#include "core/connection/ConnectionSession.h"
#include "orders/aprovacao/uSolicitacoesAprovacao.h"

namespace {

// Service order 20 (id 20, open) with 6 pads and a service; the pads keep minimum stock 4 and
// reorder point 3, with 10 available in the sales sector.
class SolicitacoesAprovacaoTest : public AprovacaoFixture {
protected:
    void SetUp() override
    {
        AprovacaoFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The pads' stock is set to 10 in PRODUTOS_ESTOQUE and PRODUTOS alike. After the order's 6
        // pads, 4 remain, exactly the minimum, so the tie at the limit can be tested. The service
        // line of 30 is there to show that services cause no request.
        Exec(QStringLiteral(R"(
            update PRODUTOS_ESTOQUE set NESTOQATUAL = 10 where ACODPRODUTO = 'ABC';
            update PRODUTOS set NESTOQATUAL = 10, NESTOQUEMIN = 4, NPONTORESSUP = 3 where ACODPRODUTO = 'ABC' and ACODEMPRESA = '1';
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID)
              values (20, 20, 'R', 'A', '1', '2026-12-04 08:00:00', 12, 'JOSE DA SILVA', 1);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, AUNIDADE, STATUS)
              values (20, 1, '1', 'ABC', 'PASTILHA DE FREIO', 6, 'JG', 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, AUNIDADE, STATUS)
              values (20, 2, '1', 'SRV1', 'MAO DE OBRA', 30, 'UN', 'E');
            commit;
        )"));
    }

    // Runs the minimum-stock requests of order 20 and commits them.
    TItensCotacaoAuto Minimo()
    {
        // Under read_committed a query sees what others have committed so far, rec_version reads
        // the last committed version of a row being changed, and nowait fails at once on a lock
        // conflict instead of hanging the test.
        IConnectionSessionPtr sessao = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
        sessao->StartTransaction();
        TItensCotacaoAuto cotacao;
        GerarSolicitacoesEstoqueMinimo(20, *sessao, cotacao);
        sessao->Commit();
        return cotacao;
    }

    void Parametros(int tipoAlerta, bool aprovarAuto)
    {
        Exec(QStringLiteral("update TABPARAM set TIPO_ALERTA_FALTA_ESTOQUE = %1, APROVAR_SOLICIT_COMPRA_AUTO = '%2'; commit;")
                 .arg(tipoAlerta)
                 .arg(aprovarAuto ? QLatin1Char('T') : QLatin1Char('F')));
        // The update alone changes just the table; the reload follows so that the generators run
        // with the new values.
        RecarregarParametros();
    }
};

TEST_F(SolicitacoesAprovacaoTest, MinimumStockByAlertType)
{
    const struct {
        int tipoAlerta;
        // One string per request, with the query's columns in order. The empty field is pedido_id:
        // a minimum-stock request is not tied to the order, which appears only in the description,
        // padded to nine digits.
        QStringList solicitacoes;
    } casos[] = {
        // 10 available - 6 = 4, at the minimum of 4: a request of the item's 6.
        {2, {QStringLiteral("ABC|6|R|L||SOLICITAÇÃO DE COMPRAS CRIADA POR ATINGIR O MINIMO. APROVAÇÃO DA OS No.: 000000020|JOAO")}},
        // The limit is the larger of reorder point 3 and minimum 4; 4 is not below it.
        {1, {}},
        {0, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipoAlerta);
        // Without this, the request made for type 2 would still be in the table when types 1 and 0
        // expect none.
        Exec(QStringLiteral("delete from SOLICITACOES_COMPRAS_HIST; delete from SOLICITACOES_COMPRAS; commit;"));
        Parametros(caso.tipoAlerta, false);
        EXPECT_TRUE(Minimo().empty());
        EXPECT_EQ(Linhas(QStringLiteral("select codigo_produto, qtde, tipo, origem, coalesce(pedido_id, ''), descricao,"
                                        " nome_solicitador from solicitacoes_compras")),
                  caso.solicitacoes);
    }
}

// Each approval reads the product's minimum, its sector stock and the open requests as committed
// then, however many approvals ran before it.
TEST_F(SolicitacoesAprovacaoTest, MinimumStockFollowsTheProductBetweenApprovals)
{
    Parametros(2, false);
    // Each step starts from what the previous ones left. With 11 in stock, 11 - 6 = 5 stays above
    // the minimum of 4. Type '9' gets no request even with 4 left. A minimum of 3 is below those
    // 4, so there is none either, and a minimum of 5 is above them, so one is made.
    const struct {
        const char* mudanca;
        int solicitacoes;
    } passos[] = {
        {"", 1},
        // The request of the step before is still open.
        {"", 0},
        {"delete from SOLICITACOES_COMPRAS_HIST; delete from SOLICITACOES_COMPRAS;", 1},
        {"delete from SOLICITACOES_COMPRAS_HIST; delete from SOLICITACOES_COMPRAS;"
         " update PRODUTOS_ESTOQUE set NESTOQATUAL = 11 where ACODPRODUTO = 'ABC';", 0},
        {"update PRODUTOS_ESTOQUE set NESTOQATUAL = 10 where ACODPRODUTO = 'ABC';"
         " update PRODUTOS set TIPOPRODUTO = '9' where ACODPRODUTO = 'ABC' and ACODEMPRESA = '1';", 0},
        {"update PRODUTOS set TIPOPRODUTO = '1', NESTOQUEMIN = 3 where ACODPRODUTO = 'ABC' and ACODEMPRESA = '1';", 0},
        {"update PRODUTOS set NESTOQUEMIN = 5 where ACODPRODUTO = 'ABC' and ACODEMPRESA = '1';", 1},
    };
    int passo = 0;
    for (const auto& p : passos) {
        SCOPED_TRACE(passo++);
        Exec(QString::fromLatin1(p.mudanca) + QStringLiteral(" commit;"));
        // Counted after the change, since some changes delete requests: in the third step the
        // table goes from 1 to 0 and back to 1, and a count taken earlier would show no increase.
        const int antes = Linhas(QStringLiteral("select count(*) from solicitacoes_compras")).value(0).toInt();
        Minimo();
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from solicitacoes_compras")).value(0).toInt() - antes,
                  p.solicitacoes);
    }
}

TEST_F(SolicitacoesAprovacaoTest, OpenRequestsAndPendingPurchaseOrders)
{
    Parametros(2, true);
    // An open request for the product: no new one.
    Exec(QStringLiteral("insert into SOLICITACOES_COMPRAS (ID, CODIGO, ACODEMPRESA, CODIGO_PRODUTO, STATUS, QTDE)"
                        " values (900, 900, '1', 'ABC', 'A', 1); commit;"));
    // The open request for 1 blocks a new one, although the order would ask for 6.
    EXPECT_TRUE(Minimo().empty());
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from solicitacoes_compras")), QStringList{QStringLiteral("1")});

    // Without it and with nothing on order: approved at once and sent to the quotation.
    Exec(QStringLiteral("delete from SOLICITACOES_COMPRAS; commit;"));
    // With automatic approval on, the request is stored as approved and its 6 units are also
    // returned for the quotation.
    const TItensCotacaoAuto cotacao = Minimo();
    ASSERT_EQ(cotacao.size(), 1u);
    EXPECT_EQ(cotacao[0].CodigoProduto, QStringLiteral("ABC"));
    EXPECT_EQ(cotacao[0].NomeSolicitador, QStringLiteral("JOAO"));
    EXPECT_DOUBLE_EQ(cotacao[0].Qtde, 6);
    EXPECT_EQ(Linhas(QStringLiteral("select status_aprov from solicitacoes_compras")), QStringList{QStringLiteral("A")});

    // Already on an open purchase order: a request left for the buyer to approve.
    Exec(QStringLiteral(R"(
        delete from SOLICITACOES_COMPRAS_HIST; delete from SOLICITACOES_COMPRAS_EVENTOS; delete from SOLICITACOES_COMPRAS;
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATA_ENTREGA) values (30, 30, 'C', 'A', '1', current_date);
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, NUNID_TRANS, STATUS)
          values (30, 1, '1', 'ABC', 5, 2, 'E');
        commit;
    )"));
    // The pending purchase does not prevent the request; it only withholds the automatic approval,
    // so status_aprov is 'P' and the quotation list stays empty.
    EXPECT_TRUE(Minimo().empty());
    EXPECT_EQ(Linhas(QStringLiteral("select status_aprov from solicitacoes_compras")), QStringList{QStringLiteral("P")});
}

TEST_F(SolicitacoesAprovacaoTest, ShortageRequestsSkipServicesAndApproveWhenAsked)
{
    Parametros(0, true);
    // 13 needed with 10 available leaves a shortage of 3. Alert type 0 turns off the minimum-stock
    // requests but not these.
    Exec(QStringLiteral("update ITEMSPEDIDO set QTDE = 13 where PEDIDO_ID = 20 and ITEM_ID = 1; commit;"));
    IConnectionSessionPtr sessao = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
    sessao->StartTransaction();
    TItensCotacaoAuto cotacao;
    GerarSolicitacoesFaltaEstoque(20, *sessao, cotacao);
    sessao->Commit();
    EXPECT_EQ(Linhas(QStringLiteral("select codigo_produto, qtde, tipo, origem, pedido_id, status_aprov from solicitacoes_compras")),
              QStringList{QStringLiteral("ABC|3|E|R|20|A")});
    ASSERT_EQ(cotacao.size(), 1u);
    EXPECT_DOUBLE_EQ(cotacao[0].Qtde, 3);
}

TEST_F(SolicitacoesAprovacaoTest, PurchaseForecast)
{
    // Starting at -1 proves that the function itself writes 0 when nothing is on order.
    double quantidade = -1;
    QString previsao;
    ConsultarPrevisaoCompra(QStringLiteral("ABC"), quantidade, previsao);
    EXPECT_DOUBLE_EQ(quantidade, 0);
    EXPECT_EQ(previsao, QStringLiteral("Sem previsão"));

    // A late delivery is worded with a positive number of days: -2 is shown as 2.
    const struct {
        int dias;
        const char* texto;
    } casos[] = {{0, "Hoje"}, {3, "3 dia(s)"}, {-2, "2 dia(s) de atraso"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        Exec(QStringLiteral(R"(
            delete from ITEMSPEDIDO where PEDIDO_ID in (30, 31); delete from PEDIDOS where ID in (30, 31);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATA_ENTREGA) values (30, 30, 'C', 'P', '1', dateadd(%1 day to current_date));
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, NUNID_TRANS, STATUS) values (30, 1, '1', 'ABC', 5, 2, 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, NUNID_TRANS, STATUS) values (30, 2, '1', 'ABC', 1, 1, 'C');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATA_ENTREGA) values (31, 31, 'C', 'B', '1', current_date);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, NUNID_TRANS, STATUS) values (31, 1, '1', 'ABC', 7, 1, 'E');
            commit;
        )").arg(caso.dias));
        ConsultarPrevisaoCompra(QStringLiteral("ABC"), quantidade, previsao);
        EXPECT_DOUBLE_EQ(quantidade, 10);
        EXPECT_EQ(previsao, QString::fromLatin1(caso.texto));
    }
}

}  // namespace

/*
 * Guards the way the order reports reach their rows in the database, by looking at query plans
 * instead of printed output. Each test adds bulk data, collects the SQL that the reports build for
 * one week and has the engine prepare it through Plano. The plan text is then searched for index
 * names that must, or must not, appear. Renaming one of those indexes therefore breaks these tests
 * even when the reports still work.
 */
#include "tests/orders/relatorios/RelatoriosFixture.h"

#include "core/connection/Connection.h"
#include "core/connection/kwIBQuery.h"
#include "orders/relatorios/fmResumoPedidos3.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico_Tesl_Nexo.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"
#include "orders/relatorios/repServExecNexo.h"
#include "orders/relatorios/repServExecTecnico.h"
#include "orders/relatorios/repServExecutados.h"
#include "orders/relatorios/repServicosExecNoPeriodoPorFormaDePgto.h"
#include "orders/relatorios/repServicosExecNoPeriodoSintetico.h"
#include "orders/relatorios/repServicosExecutadosNoPeriodoSimplificado.h"
#include "orders/relatorios/repServicosExecutadosTecnico.h"
#include "orders/relatorios/uResDiarioMovEstoque.h"
#include "platform/ib/IBSQL.h"

#include <functional>

namespace {

// The engine's plans of the order reports over a shop whose two companies share their product
// codes: each report reads the period's orders (or invoices), their items, and each item's product
// by its code in one company, never the company's whole product list against the items.
class PlanosRelatoriosTest : public RelatoriosFixture {
protected:
    void SetUp() override
    {
        RelatoriosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The block contains semicolons of its own, so the terminator becomes ^ while it is read
        // and is put back before the commit. It makes 300 codes, B0 to B299, in both companies,
        // and 600 orders with five items each, alternating between the companies. With i = 100,
        // order 1100 goes to company 1, is dated 100 days before 30 November 2026 and holds
        // products B101 to B105, since 700 + j is taken modulo 300. Ids start at 1000, clear of
        // the base fixture's orders 20 to 29.
        Exec(QStringLiteral(R"(
            set term ^ ;
            execute block as
            declare i integer = 0;
            declare j integer;
            declare e char(1);
            begin
              while (i < 300) do
              begin
                insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, TIPOPRODUTO)
                  values (1000 + :i, 'B' || :i, 'PRODUTO ' || :i, 'UN', '1', iif(mod(:i, 3) = 0, '3', '1'));
                insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, TIPOPRODUTO)
                  values (2000 + :i, 'B' || :i, 'PRODUTO DA OUTRA ' || :i, 'UN', '2', iif(mod(:i, 3) = 0, '3', '1'));
                i = i + 1;
              end
              i = 0;
              while (i < 600) do
              begin
                e = iif(mod(:i, 2) = 0, '1', '2');
                insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, MECANICO_ID,
                    FORMAPGTO, VALORPEDIDO)
                  values (1000 + :i, 1000 + :i, 'R', 'A', :e, dateadd(-mod(:i, 360) day to timestamp '2026-11-30 10:00'),
                    'CLIENTE ' || :i, 7, '00', 100);
                j = 1;
                while (j <= 5) do
                begin
                  insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                      DESCONTO, STATUS, MECANICO_ID)
                    values (1000 + :i, :j, :e, 'B' || mod(:i * 7 + :j, 300), 'ITEM ' || :j, 1, 10, 0, 'E', 7);
                  j = j + 1;
                end
                i = i + 1;
              end
            end^
            set term ; ^
            commit;
        )"));
    }

    // The plan of a statement built by a report.
    static QString Plano(const QString& sql)
    {
        // Preparing is enough for the engine to choose a plan, so no parameter needs a value and
        // no rows are fetched. The text must be a single statement.
        TIBSQL statement(Connection().GetDatabase(), Connection().GetTransaction());
        statement.SetSQL(sql);
        statement.Prepare();
        return statement.Plan();
    }
};

TEST_F(PlanosRelatoriosTest, ItemsReachTheirProductByCodeAndCompany)
{
    // The bulk orders all end by 30 November, before this week. That does not matter to the
    // checks, which read plans and not rows.
    const QDate inicio(2026, 12, 1), fim(2026, 12, 7);
    ServicosExecutados::TParametros servicos;
    servicos.Inicio = inicio;
    servicos.Fim = fim;
    // Lets a report write its selection into a scratch query and keeps only the SQL. The text is
    // returned by value because the query is destroyed on return. Taking a std::function lets each
    // caller capture its own parameter type, as the reports share no common one.
    const auto selecao = [](const std::function<void(TkwIBQuery&)>& montar) {
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        montar(query);
        return query.SQL();
    };
    TqrServicosExecNoPeriodoPorFormaDePgto::TFiltros formas;
    formas.Inicio = inicio;
    formas.Fim = fim;
    // "00" is the payment form given to the bulk orders.
    formas.Formas = {QStringLiteral("00")};
    TqrServicosExecNoPeriodoSintetico::TParametros sintetico;
    sintetico.Inicio = inicio;
    sintetico.Fim = fim;
    TqrServicosExecutadosNoPeriodoSimplificado::TParametros simplificado;
    simplificado.Inicio = inicio;
    simplificado.Fim = fim;
    TqrServicosExecutados_Tecnico::TParametros tecnico;
    tecnico.Inicio = inicio;
    tecnico.Fim = fim;
    TFiltroResumoPedidos3 resumo;
    resumo.Inicio = inicio;
    resumo.Fim = fim;
    resumo.Classe = 1;
    // The pairs own their QString. The reports made by Criar are temporaries that die once the
    // list is built, so a reference to their SQL would dangle.
    const std::vector<std::pair<const char*, QString>> relatorios = {
        {"executados", selecao([&](TkwIBQuery& q) { TqrpServExecutados::MontarSelecao(q, servicos); })},
        {"por tecnico", selecao([&](TkwIBQuery& q) { TqrServExec_Tecnico::MontarSelecao(q, servicos); })},
        {"edicao", selecao([&](TkwIBQuery& q) { TqrServicosExecutados_Nexo::MontarSelecao(q, servicos); })},
        {"forma de pgto", selecao([&](TkwIBQuery& q) { TqrServicosExecNoPeriodoPorFormaDePgto::MontarSelecao(q, formas); })},
        {"sintetico", selecao([&](TkwIBQuery& q) { TqrServicosExecNoPeriodoSintetico::MontarSelecao(q, sintetico); })},
        {"simplificado",
         selecao([&](TkwIBQuery& q) { TqrServicosExecutadosNoPeriodoSimplificado::MontarSelecao(q, simplificado); })},
        {"tecnico do dialogo", selecao([&](TkwIBQuery& q) { TqrServicosExecutados_Tecnico::MontarSelecao(q, tecnico); })},
        {"comissoes analitico", TqrComissoes_Servicos_Analitico::Criar(inicio, fim, 3, 0, 0)->qryDados.SQL()},
        {"comissoes sintetico", TqrComissoes_Servicos_Sintetico::Criar(inicio, fim, 3, 0)->qryDados.SQL()},
        {"resumo por item", selecao([&](TkwIBQuery& q) { TqrpResumoPedidos3::MontarSelecao(q, resumo); })},
        {"comissoes por tecnicos", TqrComissoes_Servicos_Analitico_Tesl_Nexo::Criar(inicio, fim, 3, 0, false)->qryDados.SQL()},
    };
    for (const auto& [nome, sql] : relatorios) {
        // All the reports share the same three checks, so this name is what tells which one
        // failed.
        SCOPED_TRACE(nome);
        const QString plano = Plano(sql);
        // The closing bracket straight after the name asks for that index alone, since a plan
        // combining several lists them inside the same brackets. The first two checks want items
        // found through their order, and products through company and code. The last one searches
        // for the bare name, so it catches the index wherever the plan mentions it; its presence
        // would mean that items are being looked up from the product side.
        EXPECT_TRUE(plano.contains(QStringLiteral("INDEX (IDX_ITEMSPEDIDO_PEDIDO)"))) << plano.toStdString();
        EXPECT_TRUE(plano.contains(QStringLiteral("INDEX (UNQ_PRODUTOS_EMPRESA_CODIGO)"))) << plano.toStdString();
        EXPECT_FALSE(plano.contains(QStringLiteral("IDX_ITEMSPEDIDO_PRODUTO"))) << plano.toStdString();
    }
}

TEST_F(PlanosRelatoriosTest, InvoiceItemsReachTheirProductByCodeAndCompany)
{
    // 400 invoices alternate between the companies and carry two items each, numbered from 2000
    // and from 3000 so that the ids cannot collide. The shift of 7 gives the two items different
    // products: with i = 295, invoice 1295 of company 2 holds B295 and, as 302 wraps at 300, B2.
    Exec(QStringLiteral(R"(
        set term ^ ;
        execute block as
        declare i integer = 0;
        begin
          while (i < 400) do
          begin
            insert into NOTAS (ID, ACODEMPRESA, TIPO, ESPECIE, DENTSAID)
              values (1000 + :i, iif(mod(:i, 2) = 0, '1', '2'), 'E', 'N', dateadd(-mod(:i, 360) day to timestamp '2026-11-30'));
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (2000 + :i, 1000 + :i, 'B' || mod(:i, 300), 1, 5);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (3000 + :i, 1000 + :i, 'B' || mod(:i + 7, 300), 2, 5);
            i = i + 1;
          end
        end^
        set term ; ^
        commit;
    )"));
    // The same three checks as for the orders, with the invoice taking the order's place: its
    // items must be found through the invoice, and never through the product index.
    const QString plano = Plano(TResDiarioMovEstoque::SqlEntradas());
    EXPECT_TRUE(plano.contains(QStringLiteral("INDEX (IDX_NOTAS_ITEMS_NOTA)"))) << plano.toStdString();
    EXPECT_TRUE(plano.contains(QStringLiteral("INDEX (UNQ_PRODUTOS_EMPRESA_CODIGO)"))) << plano.toStdString();
    EXPECT_FALSE(plano.contains(QStringLiteral("IDX_NOTAS_ITEMS_PRODUTO"))) << plano.toStdString();
}

}  // namespace

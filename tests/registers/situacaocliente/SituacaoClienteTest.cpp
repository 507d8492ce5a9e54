/*
 * Checks the customer situation screens from the bottom up: the interest calculation and code
 * texts without a database, then the consultation dialog, the details window and the hook from the
 * client search. Most dialog tests load a client without showing the window and read its edits,
 * grids and queries directly. Where a window must really run, a scripted seam calls a lambda that
 * reads and closes it. Expected figures follow from the fixture's seed and its fixed date of
 * 15/03/2026. Hooks set by a test are static and are cleared in that test.
 */
#include <QAction>
#include <map>
#include <tuple>
#include <vector>
#include <QBarSet>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "core/syslog/DescricoesCodigos.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/ib/IBScript.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"
#include "registers/situacaocliente/fmDlgDetalhesCliente.h"
#include "registers/situacaocliente/fmDlgSituacaoCliente.h"
#include "shell/controls/kwButton.h"
#include "shell/regsearch/fmDlgPesquisaCliente.h"
#include "shell/search/SearchGrid.h"
#include "tests/registers/situacaocliente/SituacaoClienteFixture.h"

namespace {

// One row of the interest table: the amounts and due date that go in, then the expected results.
// The days are positive when late, 0 on the due date and negative before it.
struct TCasoJuros {
    const char* nome;
    double nominal, desconto, pago;
    QDate vencto;
    int dias;
    double juros, multa, emAberto;
};

// Loads the dialog without showing it. That is why the tests ask whether a control is visible to
// the dialog and not whether it is on screen.
std::unique_ptr<TfrmDlgConsultaSituacaoCliente> Aberto(int cliente)
{
    auto dialog = std::make_unique<TfrmDlgConsultaSituacaoCliente>(cliente);
    dialog->Carregar();
    return dialog;
}

}  // namespace

using SituacaoClienteTest = SituacaoClienteFixture;

TEST(JurosMulta, TitulosVencidosEAVencer)
{
    const QDate hoje(2026, 3, 15);
    // Rates are 3% interest per 30 days and a 2% fine, both on the nominal value. For 200 with 20
    // paid and 30 days late, interest is 200 x 3% = 6 and the fine is 4, so 200 - 20 + 6 + 4 = 190
    // is open. A discount lowers the open amount but not the interest: 100 - 5 + 1 + 2 = 98. A
    // title that is not late gives zero in all three amounts, the open one included.
    const TCasoJuros casos[] = {
        {"dez dias, 3% e 2%", 100, 0, 0, hoje.addDays(-10), 10, 1.0, 2.0, 103.0},
        {"trinta dias com pagamento parcial", 200, 0, 20, hoje.addDays(-30), 30, 6.0, 4.0, 190.0},
        {"desconto sai do valor em aberto", 100, 5, 0, hoje.addDays(-10), 10, 1.0, 2.0, 98.0},
        {"vence hoje: nada", 100, 0, 0, hoje, 0, 0, 0, 0},
        {"vence amanhã: nada", 100, 0, 0, hoje.addDays(1), -1, 0, 0, 0},
    };
    for (const TCasoJuros& caso : casos) {
        const TJurosMulta r = CalcJurosMulta(caso.nominal, caso.desconto, caso.pago, caso.vencto, hoje, 3, 2);
        EXPECT_EQ(r.DiasAtraso, caso.dias) << caso.nome;
        // The amounts are doubles, so they are compared within a tolerance.
        EXPECT_NEAR(r.Juros, caso.juros, 1e-9) << caso.nome;
        EXPECT_NEAR(r.Multa, caso.multa, 1e-9) << caso.nome;
        EXPECT_NEAR(r.EmAberto, caso.emAberto, 1e-9) << caso.nome;
    }
}

TEST(TextosSituacao, TiposEStatusDosPedidos)
{
    // A quote in status 'A' has nothing to wait for and shows dashes.
    EXPECT_EQ(TextosSituacao::StatusPedidoPendente(QStringLiteral("O"), QStringLiteral("A")), QStringLiteral("---"));
    EXPECT_EQ(TextosSituacao::StatusPedidoPendente(QStringLiteral("V"), QStringLiteral("P")),
              QStringLiteral("Aguardando pagamento"));
    // The same status 'P' reads differently here from the pending-order text above, which speaks
    // of payment.
    EXPECT_EQ(TextosSituacao::DescrStatusPedido(QStringLiteral("P"), true), QStringLiteral("Aguardando aprovação"));
    // Status 'D' has no short form and gives an empty text, while title type 'Z' further down
    // falls back to a general word.
    EXPECT_EQ(TextosSituacao::DescrStatusPedidoAbrev(QStringLiteral("D")), QString());
    EXPECT_EQ(TextosSituacao::DescrStatusPedidoAbrev(QStringLiteral("I")), QStringLiteral("Ag. análise"));
    EXPECT_EQ(TextosSituacao::TipoPedido(QStringLiteral("P")), QStringLiteral("Pré-Venda"));
    EXPECT_EQ(TextosSituacao::TipoPedidoAbrev(QStringLiteral("X")), QStringLiteral("ORC SERV"));
    EXPECT_EQ(TextosSituacao::TipoDocTitulo(QStringLiteral("Z")), QStringLiteral("Outros"));
    EXPECT_EQ(TextosSituacao::TipoDocTitulo(QStringLiteral("N")), QStringLiteral("Carnê"));
}

TEST_F(SituacaoClienteTest, FinanceiroCalculaJurosMultaEAndaPorTodasAsLinhas)
{
    auto dialog = Aberto(1);
    // User 1 may see the financial page, so the dialog opens on it.
    EXPECT_EQ(dialog->pgcPaginas->currentIndex(), TfrmDlgConsultaSituacaoCliente::pgFinanceiro);
    // Titles still to fall due: the one due today and the one due in ten days.
    EXPECT_EQ(dialog->edtQtdAVencer->text(), QStringLiteral("2"));
    // 50 due today plus 70 due in ten days.
    EXPECT_EQ(dialog->edtVrAVencer->text(), QStringLiteral("120,00"));
    EXPECT_EQ(dialog->edtQtdPagosEmDia->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->edtVrPagosEmDia->text(), QStringLiteral("80,00"));
    EXPECT_EQ(dialog->edtQtdPagosEmAtraso->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->edtVrPagosEmAtraso->text(), QStringLiteral("90,00"));

    TIBQuery& titulos = dialog->Dados().qryTitulosAtraso;
    ASSERT_TRUE(titulos.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("DUP-100")));
    // From 05/03 to 15/03 is ten days: interest is 100 x 3% x 10 / 30 = 1.00 and the fine 2.00, so
    // 103.00 is open.
    EXPECT_EQ(titulos.FieldByName(QStringLiteral("DIASATRASO")).AsInteger(), 10);
    EXPECT_EQ(titulos.FieldByName(QStringLiteral("VR_JUROS")).DisplayText(), QStringLiteral("1,00"));
    EXPECT_EQ(titulos.FieldByName(QStringLiteral("VR_MULTA")).DisplayText(), QStringLiteral("2,00"));
    EXPECT_EQ(titulos.FieldByName(QStringLiteral("VR_EMABERTO")).DisplayText(), QStringLiteral("103,00"));
    EXPECT_EQ(titulos.FieldByName(QStringLiteral("TIPODOC")).AsString(), GetTipoPagamentoDesc(QStringLiteral("B")));
    EXPECT_FALSE(titulos.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("DUP-200")));  // due today
    // 103.00 + 190.00 + twelve titles of 10.21: more rows than one grid page.
    EXPECT_EQ(dialog->edtQtdeAtraso->text(), QStringLiteral("14"));
    // Each of the twelve titles of 10 is one day late: 0.01 interest and 0.20 fine make 10.21. So
    // 103.00 + 190.00 + 122.52 = 415.52.
    EXPECT_EQ(dialog->edtTotalAtraso->text(), QStringLiteral("415,52"));
    // The grid fetches ten rows at a time, fewer than the 14 overdue titles, so the totals above
    // cannot come from its first page alone.
    EXPECT_EQ(dialog->grdTitulosAtraso->DataModel()->BatchSize, 10);

    EXPECT_EQ(dialog->edtLimite->text(), QStringLiteral("1.000,00"));
    // Limit less balance: 1,000 - 250 = 750.
    EXPECT_EQ(dialog->edtSaldoDisponivel->text(), QStringLiteral("750,00"));
    // The label comes from the first situation text in the parameters, stored in capitals and
    // shown with initial capitals.
    EXPECT_EQ(dialog->lblSituacao[5]->text(), QStringLiteral("Em Cobranca"));
    // The procedure counts by the server's own date: only that it filled the row.
    EXPECT_FALSE(dialog->edtSituacao[1]->text().isEmpty());

    EXPECT_EQ(dialog->Campos[QStringLiteral("ACPF")]->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(dialog->cboCrt->currentText(), QStringLiteral("1 - Simples Nacional"));
    EXPECT_EQ(dialog->edtCredito->text(), QStringLiteral("150,00"));
    // Counterpart of the test for user 2, who must not see this field.
    EXPECT_TRUE(dialog->Campos[QStringLiteral("AFONE")]->isVisibleTo(dialog.get()));
}

TEST_F(SituacaoClienteTest, UmTituloEstaVencidoOuAVencerPelaMesmaData)
{
    // Today is 15/03: the real due date decides, so no title is in both lists.
    TIBScript(Connection().GetDatabase()).ExecuteScript(QStringLiteral(R"(
        insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC)
          values (901, 'PRORROGADO', 1, 2, '2026-03-14', '2026-03-16', 30, 'A', 'B');
        insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC)
          values (902, 'VENCE HOJE', 1, 2, '2026-03-14', '2026-03-15', 40, 'A', 'B');
        insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC)
          values (903, 'SEM REAL', 1, 2, '2026-03-14', null, 20, 'A', 'B');
        insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC)
          values (904, 'ATRASADO', 1, 2, '2026-03-10', '2026-03-12', 100, 'A', 'B');
        commit;
    )"));
    // The readings are copied out so that the dialog and its queries are gone before the rows are
    // deleted, and the rows are deleted before anything is compared.
    QString aVencer, vrAVencer, qtdeAtraso;
    QStringList vencidos;
    // Stays at -1 if the title is not found, which then fails the check for 5 days.
    int diasAtraso = -1;
    {
        // Client 2 has no titles in the seed, so the four rows above are all that it shows.
        auto dialog = Aberto(2);
        aVencer = dialog->edtQtdAVencer->text();
        vrAVencer = dialog->edtVrAVencer->text();
        qtdeAtraso = dialog->edtQtdeAtraso->text();
        TIBQuery& titulos = dialog->Dados().qryTitulosAtraso;
        for (titulos.First(); !titulos.Eof(); titulos.Next())
            vencidos << titulos.FieldByName(QStringLiteral("DOCUMENTO")).AsString();
        // Interest of a title overdue by its real date runs from its due date.
        if (titulos.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("ATRASADO")))
            diasAtraso = titulos.FieldByName(QStringLiteral("DIASATRASO")).AsInteger();
    }
    // The shop's other tests share the database.
    TIBScript(Connection().GetDatabase())
        .ExecuteScript(QStringLiteral("delete from CONTASRECEBER where ID between 901 and 904; commit;"));
    EXPECT_EQ(aVencer, QStringLiteral("2"));
    // Titles 901 and 902 have real due dates of 16/03 and 15/03, so they are not overdue: 30 + 40
    // = 70.
    EXPECT_EQ(vrAVencer, QStringLiteral("70,00"));
    // Title 904 is late by its real date, 12/03. Title 903 has no real date, so its due date of
    // 14/03 decides.
    EXPECT_EQ(vencidos, (QStringList{"ATRASADO", "SEM REAL"}));
    EXPECT_EQ(qtdeAtraso, QStringLiteral("2"));
    // Counted from the due date, 10/03, and not from the real one, which would give 3.
    EXPECT_EQ(diasAtraso, 5);
}

TEST_F(SituacaoClienteTest, ClienteSemCpfNemCnpjNaoTemCredito)
{
    auto dialog = Aberto(2);
    // Credits are looked up by CPF or CNPJ. Client 2 has neither, so none of the seeded credits
    // may be shown as its own.
    EXPECT_EQ(dialog->edtCredito->text(), QStringLiteral("0,00"));
    // Without an account the limit is left blank, not shown as zero.
    EXPECT_EQ(dialog->edtLimite->text(), QString());
    EXPECT_EQ(dialog->edtQtdeAtraso->text(), QStringLiteral("0"));
}

TEST_F(SituacaoClienteTest, SemDireitosAbreEmProdutosEEscondeFones)
{
    LogOn(2);
    auto dialog = Aberto(1);
    // The financial page is closed to user 2, so the dialog opens on the products page instead.
    EXPECT_EQ(dialog->pgcPaginas->currentIndex(), TfrmDlgConsultaSituacaoCliente::pgProdutos);
    // Triggering the action of a forbidden page leaves the current page as it was; the orders
    // action further down shows that an allowed page still opens.
    dialog->actPaginas[TfrmDlgConsultaSituacaoCliente::pgFinanceiro]->trigger();
    EXPECT_EQ(dialog->pgcPaginas->currentIndex(), TfrmDlgConsultaSituacaoCliente::pgProdutos);
    EXPECT_FALSE(dialog->pgcPaginas->isTabVisible(TfrmDlgConsultaSituacaoCliente::pgFinanceiro));
    EXPECT_FALSE(dialog->pgcPaginas->isTabVisible(TfrmDlgConsultaSituacaoCliente::pgComprasPgto));
    dialog->actPaginas[TfrmDlgConsultaSituacaoCliente::pgPedidos]->trigger();
    EXPECT_EQ(dialog->pgcPaginas->currentIndex(), TfrmDlgConsultaSituacaoCliente::pgPedidos);
    // The label is hidden together with its field, so no empty caption is left behind.
    for (const char* campo : {"AFONE", "AFAX", "ACELULAR"}) {
        EXPECT_FALSE(dialog->Campos[QString::fromLatin1(campo)]->isVisibleTo(dialog.get())) << campo;
        EXPECT_FALSE(dialog->Rotulos[QString::fromLatin1(campo)]->isVisibleTo(dialog.get())) << campo;
    }
    // The data is loaded whatever the rights.
    EXPECT_EQ(dialog->edtQtdeAtraso->text(), QStringLiteral("14"));
}

TEST_F(SituacaoClienteTest, ResumoDasComprasEHistoricoComOLimiteDaEstacao)
{
    auto dialog = Aberto(1);
    const char* const meses[] = {"dez/25", "jan/26", "fev/26", "mar/26"};
    // One value for each month and then the average in the fifth box. The cancelled, returned and
    // purchase documents of March are not in its 400.
    const char* const valores[] = {"100,00", "200,00", "300,00", "400,00", "250,00"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog->lblMeses[i]->text(), QString::fromLatin1(meses[i]));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->edtMeses[i]->text(), QString::fromLatin1(valores[i]));
    // The largest value is document 1006 of November and the smallest is document 1005, so these
    // two look beyond the documents that the four months add up.
    EXPECT_EQ(dialog->edtMaior->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(dialog->edtMenor->text(), QStringLiteral("50,00"));
    // Neither cancelled ("C") nor purchases: six sale documents, newest first.
    ASSERT_EQ(dialog->grdHistorico->rowCount(), 6);
    // The returned document 1008 is listed here, while the printed report leaves it out.
    EXPECT_EQ(dialog->grdHistorico->item(0, 0)->text(), QStringLiteral("1008"));
    // Row 1 is document 1004, whose model '00' is shown as a letter and a name.
    EXPECT_EQ(dialog->grdHistorico->item(1, 2)->text(), QStringLiteral("R - Romaneio"));
    EXPECT_EQ(dialog->grdHistorico->item(1, 1)->text(), QStringLiteral("10/03/2026 10:00:00"));
    EXPECT_EQ(dialog->grdHistorico->item(1, 3)->text(), QStringLiteral("400,00"));

    SetLimiteHistorico(3);
    // The limit is applied while loading, so a new dialog is needed to see the change.
    auto limitado = Aberto(1);
    EXPECT_EQ(limitado->grdHistorico->rowCount(), 3);
}

TEST_F(SituacaoClienteTest, PedidosPendentesComTiposStatusEItens)
{
    auto dialog = Aberto(1);
    TIBQuery& pedidos = dialog->Dados().qryPedidos;
    struct {
        int numero;
        const char* tipo;
        const char* status;
    } const esperados[] = {{504, "OS Service", "Aguardando análise"},
                           {503, "DAV", "Aguardando pagamento"},
                           {502, "Orçamento Pedido", "---"}};
    pedidos.First();
    for (const auto& esperado : esperados) {
        // Fatal, so that no fields are read past the last row when an order is missing.
        ASSERT_FALSE(pedidos.Eof());
        EXPECT_EQ(pedidos.FieldByName(QStringLiteral("NUMERO")).AsInteger(), esperado.numero);
        // The number is shown with zeros up to 11 digits, while its value stays a plain integer.
        EXPECT_EQ(pedidos.FieldByName(QStringLiteral("NUMERO")).DisplayText(),
                  QStringLiteral("%1").arg(esperado.numero, 11, 10, QLatin1Char('0')));
        EXPECT_EQ(pedidos.FieldByName(QStringLiteral("DESC_TIPO")).AsString(), QString::fromUtf8(esperado.tipo));
        EXPECT_EQ(pedidos.FieldByName(QStringLiteral("DESC_STATUS")).AsString(), QString::fromUtf8(esperado.status));
        pedidos.Next();
    }
    EXPECT_TRUE(pedidos.Eof());
    // The items query follows the current order, so moving to 502 is what brings in the two items
    // read below.
    ASSERT_TRUE(pedidos.Locate(QStringLiteral("NUMERO"), 502));
    TIBQuery& itens = dialog->Dados().qryItensPedido;
    itens.First();
    EXPECT_NEAR(itens.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 18.0, 1e-9);  // 2 x 10 less 10 %
    itens.Next();
    EXPECT_NEAR(itens.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 11.0, 1e-9);  // 1 x 10 plus 10 %
    EXPECT_EQ(itens.FieldByName(QStringLiteral("AUNIDADE")).AsString().trimmed(), QStringLiteral("JG"));
}

TEST_F(SituacaoClienteTest, ComprasPorPagamentoSemAForma80)
{
    auto dialog = Aberto(1);
    // Form 80 is left out, and so is form 03, whose only payment has the value zero.
    EXPECT_EQ(dialog->ComprasPgtoRotulos, (QStringList{QStringLiteral("CARTAO"), QStringLiteral("DINHEIRO")}));
    // Fatal, because the pointer is used on the next lines.
    ASSERT_NE(dialog->serComprasPgto, nullptr);
    ASSERT_EQ(dialog->serComprasPgto->count(), 2);
    // A document counts with its full value under each form it was paid with: 300 + 400 by card
    // and 100 + 300 in cash. Document 1003 was paid in both forms and is in both sums.
    EXPECT_DOUBLE_EQ(dialog->serComprasPgto->at(0), 700.0);
    EXPECT_DOUBLE_EQ(dialog->serComprasPgto->at(1), 400.0);
    EXPECT_EQ(dialog->serComprasPgto->color(), QColor(Qt::red));
}

TEST_F(SituacaoClienteTest, ProdutosCompradosEDocumentosDoProduto)
{
    auto dialog = Aberto(1);
    TIBQuery& produtos = dialog->Dados().qryProdutos;
    produtos.First();
    EXPECT_EQ(produtos.FieldByName(QStringLiteral("ACODPRODUTO")).AsString().trimmed(), QStringLiteral("P1"));
    // 2 on document 1003 and 3 on document 1004.
    EXPECT_DOUBLE_EQ(produtos.FieldByName(QStringLiteral("QTDE")).AsFloat(), 5.0);
    EXPECT_EQ(produtos.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed(), QStringLiteral("FILTRO DE OLEO"));
    // This query follows the current product. It is not reopened after the move to P2 below, only
    // put back on its first row.
    TIBQuery& docs = dialog->Dados().qryDocsProduto;
    docs.First();
    // Newest document first: 1004, then 1003 with model '37'.
    EXPECT_EQ(docs.FieldByName(QStringLiteral("DOCUMENTO")).AsInteger(), 1004);
    EXPECT_EQ(docs.FieldByName(QStringLiteral("DESC_MODELO")).AsString(), QStringLiteral("Romaneio"));
    // Both documents of P1 point to the order with id 10, whose number is 501.
    EXPECT_EQ(docs.FieldByName(QStringLiteral("PEDIDO_NUMERO")).DisplayText(), QStringLiteral("00000000501"));
    docs.Next();
    EXPECT_EQ(docs.FieldByName(QStringLiteral("DESC_MODELO")).AsString(), QStringLiteral("Cupom Fiscal"));
    docs.Next();
    EXPECT_TRUE(docs.Eof());
    produtos.Next();
    EXPECT_EQ(produtos.FieldByName(QStringLiteral("ACODPRODUTO")).AsString().trimmed(), QStringLiteral("P2"));
    docs.First();
    EXPECT_TRUE(docs.Eof());  // came from no order
}

// A service sold with a text of its own is a line of its own, summed by that text; the same text as
// the product's description sums with the product's plain items.
TEST_F(SituacaoClienteTest, ProdutosCompradosSomamPeloTextoMostrado)
{
    TIBScript(Connection().GetDatabase()).ExecuteScript(QStringLiteral(R"(
        insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECO, DESCR_SERVICO) values (4, 3, 'P1', 1, 50, 'TROCA DE OLEO');
        insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECO, DESCR_SERVICO) values (5, 4, 'P1', 6, 50, 'TROCA DE OLEO');
        insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECO, DESCR_SERVICO) values (6, 1, 'P1', 4, 50, 'FILTRO DE OLEO');
        insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECO, DESCR_SERVICO) values (7, 1, 'P2', 2, 100, '');
        commit;
    )"));
    // Opened after the new items are committed, since the products are read while the dialog
    // loads.
    auto dialog = Aberto(1);
    TIBQuery& produtos = dialog->Dados().qryProdutos;
    // Product, shown text and quantity are compared together, so a quantity added to the wrong
    // line is noticed.
    std::vector<std::tuple<QString, QString, double>> linhas;
    for (produtos.First(); !produtos.Eof(); produtos.Next())
        linhas.emplace_back(produtos.FieldByName(QStringLiteral("ACODPRODUTO")).AsString().trimmed(),
                            produtos.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed(),
                            produtos.FieldByName(QStringLiteral("QTDE")).AsFloat());
    // The plain items of P1 (2 + 3) join the item whose text equals the product's description (4),
    // which makes 9. The service with a text of its own is summed apart: 1 + 6 = 7.
    const std::vector<std::tuple<QString, QString, double>> esperadas = {
        {QStringLiteral("P1"), QStringLiteral("FILTRO DE OLEO"), 9.0},
        {QStringLiteral("P1"), QStringLiteral("TROCA DE OLEO"), 7.0},
        {QStringLiteral("P2"), QString(), 2.0},
        {QStringLiteral("P2"), QStringLiteral("PASTILHA DE FREIO"), 1.0},
    };
    EXPECT_EQ(linhas, esperadas);
}

TEST_F(SituacaoClienteTest, DetalhesColoremPeloVencimento)
{
    TModalSeamScope seam;
    TfrmDlgSituacaoCliente situacao;
    // The details window is opened for this client; the caption is only the reason shown to the
    // user.
    situacao.ClienteId = 1;
    situacao.lblCaption->setText(QStringLiteral("Limite de crédito excedido"));
    // Starts at -1 so that a reply that never ran cannot pass for an empty list.
    int linhas = -1;
    QString qtde;
    std::map<QString, QColor> cores;
    // Runs while the details window is open, inside the click below. Everything the checks need is
    // copied out here, because the window is not available afterwards.
    seam->ReplyDialog([&](QDialog& shown) {
        // Casting to a reference throws if some other dialog was opened.
        auto& detalhes = dynamic_cast<TfrmDlgDetalhesCliente&>(shown);
        linhas = detalhes.qryDados.RecordCount();
        qtde = detalhes.lblQtde->text();
        for (int row = 0; row < linhas; ++row) {
            // Record numbers start at 1, grid rows at 0.
            detalhes.qryDados.SetRecNo(row + 1);
            cores[detalhes.qryDados.FieldByName(QStringLiteral("DOCUMENTO")).AsString().trimmed()] = detalhes.CorDaLinha(row);
        }
        detalhes.btnFechar->Click();
    });
    situacao.btnDetalhes->Click();
    ASSERT_EQ(seam->Dialogs().size(), 1u);
    EXPECT_EQ(seam->Dialogs()[0].Title, QStringLiteral("Detalhes do Cliente"));
    ASSERT_EQ(linhas, 2);
    EXPECT_EQ(qtde, QStringLiteral("Qtde: 2"));
    // Client 1 issued the cheque of client 3's title (due tomorrow); client 3 issued one of
    // client 1's titles (due yesterday).
    EXPECT_EQ(cores[QStringLiteral("CHQ-700")], QColor(Qt::darkGreen));
    EXPECT_EQ(cores[QStringLiteral("CHQ-100")], QColor(Qt::red));
}

TEST_F(SituacaoClienteTest, PesquisaDeClientesAbreASituacao)
{
    // Connects the client search to the situation dialog; the search only calls a static hook.
    RegisterSituacaoCliente();
    TModalSeamScope seam;
    QString cliente;
    int impresso = 0;
    // Replaces printing with a note of the client's code. The lambda refers to a local variable,
    // so the hook must be cleared before this test returns.
    TfrmDlgConsultaSituacaoCliente::ImprimirSituacao = [&impresso](int codigo) { impresso = codigo; };
    seam->ReplyDialog([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmDlgConsultaSituacaoCliente&>(shown);
        cliente = dialog.Campos[QStringLiteral("ANOME")]->text();
        // Printing comes first, since the next click closes the dialog and ends the modal call.
        dialog.btnImprimir->Click();
        dialog.btnFechar->Click();
    });
    TfrmDlgPesquisaCliente::ShowSituacaoCliente(1);
    TfrmDlgPesquisaCliente::ShowSituacaoCliente = nullptr;
    TfrmDlgConsultaSituacaoCliente::ImprimirSituacao = nullptr;
    ASSERT_EQ(seam->Dialogs().size(), 1u);
    EXPECT_EQ(seam->Dialogs()[0].Title, QStringLiteral("Consulta Situação do Cliente"));
    EXPECT_EQ(cliente, QStringLiteral("JOAO <b>DA SILVA"));
    // The print button passed on the client that the dialog was opened for.
    EXPECT_EQ(impresso, 1);
}

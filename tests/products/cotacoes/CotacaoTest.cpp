/*
 * Drives the purchase quotation from end to end: automatic items, checks on items and suppliers,
 * status changes, deletions and numbering between stations. The tests put rows in place with the
 * fixture's helpers, work through TCotacao, and then compare three traces: the tables, the outbox
 * messages and the logs. A TCotacao made without arguments is saved and then committed on the
 * shared connection, or works through AddItemAuto, while one given a session's database and
 * transaction writes nothing lasting until that session commits.
 */
#include <QDate>
#include <QRegularExpression>

#include <atomic>
#include <thread>

#include "core/errors/Errors.h"
#include "core/numbering/Sequencias.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "products/cotacoes/uRegistroCotacao.h"
#include "products/solicitacoes/uGravacaoSolicitacao.h"
#include "tests/products/cotacoes/CotacaoFixture.h"

namespace {

class CotacaoTest : public CotacaoFixture {
protected:
    // A unit of work the test commits or drops.
    IConnectionSessionPtr Sessao()
    {
        // Gives a session whose transaction is already running. Declare it before the TCotacao
        // that borrows its database and transaction, so that it is destroyed after it, and end it
        // with Commit or Rollback; the fixture's queries see the work only once it is committed.
        IConnectionSessionPtr session = Connection().NewSession();
        session->StartTransaction();
        return session;
    }
};

// The line break that ends a status change in a request's history.
const QString kCrLf = QStringLiteral("\r\n");

TEST_F(CotacaoTest, WithNoOpenQuotationANewOneIsStartedNumberedAndFilledInASessionOfItsOwn)
{
    // Each company counts on its own: company 1 goes from 41 to 42, and company 2 must still stand
    // at 7 afterwards.
    Exec(QStringLiteral("insert into TBL_SEQUENCIAS (NOME, ACODEMPRESA, VALOR) values ('ult_cotacao', '1', 41);"
                        "insert into TBL_SEQUENCIAS (NOME, ACODEMPRESA, VALOR) values ('ult_cotacao', '2', 7); commit;"));
    Solicitacao(1, 7, "000010", "A", "A", 3);
    Solicitacao(2, 8, "000010", "A", "A", 4);
    Solicitacao(3, 9, "000010", "A", "P", 2);  // not approved: stays out
    // Takes request 2 out of this company, which leaves request 1 as the only approved one here.
    Exec(QStringLiteral("update SOLICITACOES_COMPRAS set ACODEMPRESA = '2' where ID = 2; commit;"));
    // An open quotation of the other company holding the product is not this store's.
    Cotacao(50, 3, "A", "2");
    // If the company were ignored, this row would make "000010" look already quoted, and no
    // quotation would be started.
    Item(60, 50, 1, "000010");
    Regra(3);
    // Work pending in the shared transaction is neither committed nor rolled back.
    TIBSQL pendente(Connection().GetDatabase(), Connection().GetTransaction());
    // The shared transaction may already be running, and it must not be started a second time.
    if (!Connection().GetTransaction()->InTransaction())
        Connection().GetTransaction()->StartTransaction();
    pendente.SetSQL(QStringLiteral("insert into MARCAS (ID, DESCRICAO) values (9, 'PENDENTE')"));
    pendente.ExecQuery();

    TCotacao cotacao;
    // Finding no open quotation, this creates one, adds the item with its suppliers, moves the
    // request on and queues the messages, all in its own session. The checks that follow read each
    // of these results.
    cotacao.AddItemAuto(QStringLiteral("000010"), QStringLiteral("FERNANDA"), QStringLiteral("urgente"), 5);
    EXPECT_EQ(cotacao.GetStatus(), QStringLiteral("A"));
    EXPECT_EQ(cotacao.GetCodigo(), 42);
    // The pending brand must not be visible: a count of 1 would mean that saving the quotation had
    // committed the shared transaction as well.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MARCAS where ID = 9")).toInt(), 0);
    Connection().GetTransaction()->RollbackRetaining();

    EXPECT_EQ(Column(QStringLiteral("select CODIGO || '|' || DESCRICAO || '|' || STATUS || '|' || GANHADORES_DEFINIDOS "
                                    "from COTACAO where ACODEMPRESA = '1'")),
              (QStringList{"42|COTAÇÃO INICIADA AUTOMATICAMENTE|A|F"}));
    // Today plus the 10 days that the fixture puts in DIAS_VALIDADE_COTACAO.
    EXPECT_EQ(Scalar(QStringLiteral("select DATA_TERMINO from COTACAO where CODIGO = 42")).toDate(),
              QDate::currentDate().addDays(10));
    EXPECT_EQ(Scalar(QStringLiteral("select VALOR from TBL_SEQUENCIAS where ACODEMPRESA = '2'")).toInt(), 7);
    // The given quantity is set after the product, which had raised it to the requested total.
    EXPECT_EQ(Column(QStringLiteral("select i.NUM_ITEM || '|' || i.ACODPRODUTO || '|' || i.ADESCRICAO || '|' || "
                                    "i.AUNIDADE || '|' || cast(i.QTDE as integer) || '|' || i.SOLICITADOR || '|' || "
                                    "i.AOBSERVACAO from COTACAO_ITENS i join COTACAO c on c.ROW_ID = i.COTACAO_ID "
                                    "where c.CODIGO = 42")),
              (QStringList{"1|000010|FILTRO DE OLEO|CX|5|FERNANDA|urgente"}));
    // Rule 3 joins the last supplier (7) with those of the product (8 and 9); 9 drops out for want
    // of an e-mail. Quotation 50 belongs to the other company and is left aside.
    EXPECT_EQ(Column(QStringLiteral("select f.COD_FORNECEDOR from COTACAO_FORN f join COTACAO_ITENS i "
                                    "on i.ROW_ID = f.COTACAO_ITEM_ID where i.COTACAO_ID <> 50 order by 1")),
              (QStringList{"7", "8"}));
    // The company's approved open request moves to "P"; the other company's and the pending one stay.
    EXPECT_EQ(Column(QStringLiteral("select ID || STATUS from SOLICITACOES_COMPRAS order by ID")),
              (QStringList{"1P", "2A", "3A"}));
    EXPECT_EQ(Historico(1),
              (QStringList{"Solicitação de compra em processo: Motivo: Inclusão na cotação No.: 000000042|P"}));
    // Four messages in order: the quotation, its item and the two suppliers.
    const QStringList saida = Saida();
    ASSERT_EQ(saida.size(), 4);
    EXPECT_TRUE(saida[0].startsWith(QStringLiteral("COTACAO|I|{\"cotacao_id\":"))) << saida[0].toStdString();
    EXPECT_TRUE(saida[0].contains(QStringLiteral(",\"status\":\"A\",\"num_cotacao\":42,"
                                                 "\"descricao\":\"COTAÇÃO INICIADA AUTOMATICAMENTE\",\"datahora\":\"")));
    // The end date goes out as midnight with the zone of the machine, "Z" or an offset, so the
    // pattern accepts either.
    const QRegularExpression dataTermino(QStringLiteral(
        "\"data_termino\":\"\\d{4}-\\d\\d-\\d\\dT00:00:00\\.000(Z|[+-]\\d\\d:\\d\\d)\"\\}$"));
    EXPECT_TRUE(dataTermino.match(saida[0]).hasMatch()) << saida[0].toStdString();
    // These keys come from the database, so they are read back for building the expected messages.
    const int itemId = Scalar(QStringLiteral("select ROW_ID from COTACAO_ITENS where COTACAO_ID <> 50")).toInt();
    const int cotacaoId = Scalar(QStringLiteral("select ROW_ID from COTACAO where CODIGO = 42")).toInt();
    // The complete text is compared because types matter to a JSON reader: the item number goes as
    // text, the quantity and the keys as numbers.
    EXPECT_EQ(saida[1], QStringLiteral("COTACAO_ITENS|I|{\"cotacao_item_id\":%1,\"cotacao_id\":%2,\"num_cotacao\":42,"
                                       "\"num_item\":\"1\",\"acodproduto\":\"000010\",\"qtde\":5,\"aunidade\":\"CX\","
                                       "\"aobservacao\":\"urgente\"}")
                            .arg(itemId)
                            .arg(cotacaoId));
    EXPECT_TRUE(saida[2].startsWith(QStringLiteral("COTACAO_FORN|I|{\"cotacao_forn_id\":")));
    // The CNPJ is that of supplier 7, so the last supplier is sent before the one found by
    // product.
    EXPECT_TRUE(saida[2].endsWith(QStringLiteral(",\"cotacao_id\":%1,\"cotacao_item_id\":%2,\"num_cotacao\":42,"
                                                 "\"num_item\":\"1\",\"acgc\":\"11222333000181\"}")
                                      .arg(cotacaoId)
                                      .arg(itemId)))
        << saida[2].toStdString();
}

TEST_F(CotacaoTest, AProductAlreadyInAnOpenQuotationChangesNothingAndAnotherJoinsTheOpenOne)
{
    // A quotation in status "E" still counts as open: it both blocks a repeated product and
    // receives a new one.
    Cotacao(1, 12, "E");
    Item(1, 1, 1, "000010", 2);
    {
        TCotacao cotacao;
        cotacao.AddItemAuto(QStringLiteral("000010"), QStringLiteral("FERNANDA"), QString(), 9);
    }
    // The stored 2 stays: the 9 asked for neither replaces it nor is added to it, and the call
    // raises no error.
    EXPECT_EQ(Column(QStringLiteral("select cast(QTDE as integer) from COTACAO_ITENS")), (QStringList{"2"}));
    EXPECT_TRUE(Saida().isEmpty());

    // "ABC" needs a purchase unit before it can be quoted; the test of refused products below
    // shows the message it gets without one.
    Exec(QStringLiteral("insert into PRODUTOS_UNIDADES (ACODPRODUTO, UNIDADE) values ('ABC', 'PC'); commit;"));
    TCotacao cotacao;
    cotacao.AddItemAuto(QStringLiteral("ABC"), QStringLiteral("FERNANDA"), QString(), 1);
    EXPECT_EQ(cotacao.GetCodigo(), 12);
    EXPECT_EQ(Column(QStringLiteral("select COTACAO_ID || '|' || NUM_ITEM || '|' || ACODPRODUTO || '|' || AUNIDADE "
                                    "from COTACAO_ITENS order by NUM_ITEM")),
              (QStringList{"1|1|000010|CX", "1|2|ABC|PC"}));
    // Only the new item is sent. The quotation itself did not change, and the fixture's rule 0
    // brings no suppliers.
    const QStringList saida = Saida();
    ASSERT_EQ(saida.size(), 1);
    EXPECT_TRUE(saida[0].contains(QStringLiteral("\"cotacao_id\":1,\"num_cotacao\":12,\"num_item\":\"2\"")));
    // "aobservacao" was given (empty): it is sent.
    EXPECT_TRUE(saida[0].endsWith(QStringLiteral("\"qtde\":1,\"aunidade\":\"PC\",\"aobservacao\":\"\"}")))
        << saida[0].toStdString();
}

TEST_F(CotacaoTest, AutomaticItemsOnlyForRegisteredGoodsAndAFailureLeavesTheDatabaseAsItWas)
{
    const struct {
        const char* produto;
        QString erro;
    } casos[] = {
        {"SRV1", "O item informado não pode ser adicionado à cotação, pois não é uma mercadoria. Código do produto: SRV1"},
        {"XYZ", "Não é possível incluir item para na cotação. Produto não cadastrado: XYZ"},
        // No purchase unit: the unit the product look-up sets is refused.
        {"ABC", "Unidade de medida () inválida ou não cadastrada. Produto: ABC"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        TCotacao cotacao;
        try {
            cotacao.AddItemAuto(QString::fromLatin1(c.produto), QStringLiteral("FERNANDA"), QString(), 1);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.erro);
        }
        // With no quotation open, adding an item has to start one. Finding none here means that
        // the refusal of the item took the new quotation away with it.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from COTACAO")).toInt(), 0);
        EXPECT_TRUE(Saida().isEmpty());
    }
}

TEST_F(CotacaoTest, AutomaticSuppliersFollowTheRuleOnceEachAndOnlyWithCnpjAndEmail)
{
    // Worked from the fixture: the product has 8 and 9, the class 7 and 11, the brand 10 and 12.
    // Supplier 9 has no e-mail and 10 no CNPJ, so neither appears. Under rule 4 supplier 7 is both
    // the last supplier and one of the class, yet is listed once.
    const struct {
        int regra;
        QStringList fornecedores;
    } casos[] = {{0, {}},           {1, {"7"}},       {2, {"8"}},        {3, {"7", "8"}},
                 {4, {"7", "11"}},  {5, {"7", "11"}}, {6, {"12"}},       {7, {"7", "12"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        Regra(c.regra);
        // A session for each rule, rolled back at the end, so the next rule again finds no open
        // quotation and has to build one.
        IConnectionSessionPtr session = Sessao();
        TCotacao cotacao(nullptr, session->GetDatabase(), session->GetTransaction());
        cotacao.AddItemAuto(QStringLiteral("000010"), QStringLiteral("FERNANDA"), QString(), 1);
        // The query must come from the same session, since the supplier rows are not committed.
        IConsultaPtr consulta = session->NewConsulta();
        consulta->SetSQL({QStringLiteral("select cod_fornecedor from cotacao_forn order by cod_fornecedor")});
        consulta->Open();
        QStringList fornecedores;
        for (; !consulta->Eof(); consulta->Next())
            fornecedores << consulta->FieldByName(QStringLiteral("cod_fornecedor")).AsString();
        EXPECT_EQ(fornecedores, c.fornecedores);
        // Closed before the rollback ends the transaction the query reads in.
        consulta->Close();
        session->Rollback();
    }
}

TEST_F(CotacaoTest, QuotationDatesAndItemChecks)
{
    Cotacao(1, 12, "A");
    Item(1, 1, 1, "000010", 2);
    Solicitacao(1, 7, "000010", "A", "A", 3);
    Solicitacao(2, 8, "000010", "A", "A", 4);
    TCotacao cotacao;
    ASSERT_TRUE(cotacao.OpenByCodigo(12));
    cotacao.Edit();
    // One day before the start of 1 December that the helper wrote. The field accepts the date; it
    // is the posting that compares both and refuses.
    cotacao.FieldByName(QStringLiteral("data_termino")).SetAsDateTime(QDateTime(QDate(2026, 11, 30), QTime(0, 0)));
    try {
        cotacao.cdsDados.Post();
        ADD_FAILURE() << "accepted";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("A data do término não pode ser menor que a data de início. Verifique e tente novamente"));
    }
    // Drops the refused date, so the item checks start from a quotation without changes.
    cotacao.Cancel();

    TClientDataSet& itens = cotacao.cdsItens;
    itens.Append();
    // Both continue from the stored item, which has number 1 and key 1. The key is 2 although the
    // fixture set the items' generator to 100, so it does not come from there while the row is
    // only in the dataset.
    EXPECT_EQ(itens.FieldByName(QStringLiteral("num_item")).AsInteger(), 2);
    EXPECT_EQ(itens.FieldByName(QStringLiteral("row_id")).AsInteger(), 2);
    try {
        itens.FieldByName(QStringLiteral("acodproduto")).SetAsString(QStringLiteral("NADA"));
        ADD_FAILURE() << "accepted";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Produto não cadastrado"));
    }
    // More than zero is not enough: a quantity this small is refused as soon as it is set, before
    // any posting.
    EXPECT_THROW(itens.FieldByName(QStringLiteral("qtde")).SetAsFloat(0.00005), EValidationError);
    // By barcode: the product fills the item.
    itens.FieldByName(QStringLiteral("acodbarras")).SetAsString(QStringLiteral("7891000100103"));
    EXPECT_EQ(itens.FieldByName(QStringLiteral("acodproduto")).AsString(), QStringLiteral("000010"));
    EXPECT_EQ(itens.FieldByName(QStringLiteral("aunidade")).AsString(), QStringLiteral("CX"));
    // The stock of the product in sector 1, as the fixture wrote it.
    EXPECT_EQ(itens.FieldByName(QStringLiteral("nestoqatual_disp_vendas")).AsFloat(), 4);
    // The approved open requests of the product raise the quantity.
    EXPECT_EQ(itens.FieldByName(QStringLiteral("qtde")).AsFloat(), 7);
    EXPECT_EQ(itens.FieldByName(QStringLiteral("nome_ult_forn")).AsString(), QStringLiteral("AUTOPECAS BRASIL LTDA"));
    // The same product again: the existing item becomes current, in edit mode.
    try {
        // The repeated product is noticed only on posting. The appended row is thrown away, which
        // is why one record remains and the current key goes back to 1.
        itens.Post();
        ADD_FAILURE() << "accepted";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Produto: 000010 (REF-1) - FILTRO DE OLEO\nDetalhes: Já consta na cotação."));
    }
    EXPECT_EQ(itens.State(), TDataSetState::dsEdit);
    EXPECT_EQ(itens.RecordCount(), 1);
    EXPECT_EQ(itens.FieldByName(QStringLiteral("row_id")).AsInteger(), 1);
    itens.Cancel();
    EXPECT_FALSE(cotacao.HasPendingChanges());
}

// The checks of an item as it is posted: the purchase unit (six characters at most) and a quantity
// above zero, typed or as stored by another program.
TEST_F(CotacaoTest, ItemsNeedAUnitOfSixCharactersAtMostAndAQuantity)
{
    Cotacao(1, 12, "A");
    // The brackets are empty because the helper stores no reference with the item; in the test
    // above, the look-up by barcode had filled in REF-1.
    const QString produto = QStringLiteral("Produto: 000010 () - FILTRO DE OLEO\n");
    // Two cases edit only "solicitador", a field that has nothing to do with the fault, to show
    // that posting checks the stored unit and quantity too. A zero that is typed is stopped by the
    // field with a shorter message, one already stored by the posting with a message that names
    // the product.
    const struct {
        const char* nome;
        const char* gravado;  // the stored item, changed by another program
        const char* campo;
        QVariant valor;
        QString erro;  // empty: posted
    } casos[] = {
        {"unidade de seis", "", "aunidade", QStringLiteral("PACOTE"), ""},
        {"unidade de sete", "", "aunidade", QStringLiteral("PACOTES"),
         produto + "A unidade de compra não pode ter mais que 06(seis) caracteres."},
        {"unidade gravada em branco", "AUNIDADE = null", "solicitador", QStringLiteral("ANA"),
         produto + "Detalhes: A unidade de compra no cadastro do produto deve ser informada."},
        {"quantidade gravada zero", "QTDE = 0", "solicitador", QStringLiteral("ANA"),
         produto + "Detalhes: A quantidade informada do produto é inválida."},
        {"quantidade digitada zero", "", "qtde", 0, "Quantidade inválida"},
        {"quantidade digitada negativa", "", "qtde", -2, "Quantidade inválida"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the same item, whatever the case before it saved or damaged.
        Exec(QStringLiteral("delete from COTACAO_ITENS; commit;"));
        Item(1, 1, 1, "000010", 2);
        // An empty text means that the stored row stays as the helper wrote it.
        if (*c.gravado)
            Exec(QStringLiteral("update COTACAO_ITENS set %1; commit;").arg(QLatin1String(c.gravado)));
        TCotacao cotacao;
        ASSERT_TRUE(cotacao.OpenByKey(1));
        TClientDataSet& itens = cotacao.cdsItens;
        QString erro;
        // Both the assignment and the posting stand in the block, since either may refuse the
        // value.
        try {
            itens.Edit();
            itens.FieldByName(QLatin1String(c.campo)).SetAsVariant(c.valor);
            itens.Post();
        } catch (const EValidationError& error) {
            erro = error.Message();
        }
        EXPECT_EQ(erro, c.erro);
        // A refusal leaves the row in edit, so the value can still be corrected; only an accepted
        // row goes back to browsing.
        EXPECT_EQ(itens.State(), c.erro.isEmpty() ? TDataSetState::dsBrowse : TDataSetState::dsEdit);
        if (c.erro.isEmpty())
            EXPECT_EQ(itens.FieldByName(QLatin1String(c.campo)).AsVariant(), c.valor);
        itens.Cancel();
    }
}

// The items' note column is called "Aplicação" in the editions that keep the vehicle application there.
TEST_F(CotacaoTest, TheItemsNoteIsCalledApplicationInItsEditions)
{
    Cotacao(1, 12, "A");
    Item(1, 1, 1, "000010");
    // The first five editions change the label; the other four stand for those that keep
    // "Observação".
    for (int edicao : {4, 12, 15, 16, 25, 0, 5, 20, 37}) {
        SCOPED_TRACE(edicao);
        Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = %1; commit;").arg(edicao));
        Config().Load();
        // Built after the configuration was reloaded, so the label belongs to the edition of this
        // turn.
        TCotacao cotacao;
        ASSERT_TRUE(cotacao.OpenByKey(1));
        const bool aplicacao = edicao == 4 || edicao == 12 || edicao == 15 || edicao == 16 || edicao == 25;
        EXPECT_EQ(cotacao.cdsItens.FieldByName(QStringLiteral("aobservacao")).DisplayName(),
                  aplicacao ? QStringLiteral("Aplicação") : QStringLiteral("Observação"));
    }
}

// A change to an item or to one of its suppliers is a change of the quotation: it goes into edit,
// and cancelling it cancels the row with it; the quotation itself sends nothing unless it changed.
TEST_F(CotacaoTest, EditingAnItemOrASupplierPutsTheQuotationIntoEdit)
{
    Cotacao(1, 12, "A");
    Item(1, 1, 1, "000010", 2);
    Fornecedor(1, 1, 7);
    IConnectionSessionPtr session = Sessao();
    TCotacao cotacao(nullptr, session->GetDatabase(), session->GetTransaction());
    for (TClientDataSet* lista : {&cotacao.cdsItens, &cotacao.cdsFornecedores}) {
        SCOPED_TRACE(lista->Name.toStdString());
        // Opened again on each turn, so the second list starts from a quotation that is only being
        // browsed.
        ASSERT_TRUE(cotacao.OpenByKey(1));
        ASSERT_EQ(cotacao.cdsDados.State(), TDataSetState::dsBrowse);
        lista->Edit();
        EXPECT_EQ(cotacao.cdsDados.State(), TDataSetState::dsEdit);
        // Cancelling is done on the quotation, not on the list: the list must follow without a
        // call of its own.
        cotacao.cdsDados.Cancel();
        EXPECT_EQ(lista->State(), TDataSetState::dsBrowse);
        EXPECT_FALSE(cotacao.HasPendingChanges());
    }
    cotacao.cdsItens.Edit();
    cotacao.cdsItens.FieldByName(QStringLiteral("qtde")).SetAsFloat(5);
    EXPECT_TRUE(cotacao.HasPendingChanges());
    // The item was never posted, so the 5 found in the table shows that Save posts a row still in
    // edit.
    cotacao.Save();
    session->Commit();
    EXPECT_EQ(Column(QStringLiteral("select cast(QTDE as integer) from COTACAO_ITENS")), (QStringList{"5"}));
    const QStringList saida = Saida();
    // The quotation went into edit along with the item, yet only the item is sent, because no
    // column of the quotation changed.
    ASSERT_EQ(saida.size(), 1);
    EXPECT_TRUE(saida[0].startsWith(QStringLiteral("COTACAO_ITENS|U|"))) << saida[0].toStdString();
}

// Every column of the items sorts both ways ("qtde", "qtdedesc"); the order chosen stays through a
// save and goes when another quotation is opened.
TEST_F(CotacaoTest, ItemsSortByEachColumnBothWays)
{
    Cotacao(1, 12, "A");
    Item(1, 1, 1, "000010", 2);
    Item(2, 1, 2, "ABC", 7);
    Item(3, 1, 3, "XYZ", 4);
    IConnectionSessionPtr session = Sessao();
    TCotacao cotacao(nullptr, session->GetDatabase(), session->GetTransaction());
    ASSERT_TRUE(cotacao.OpenByKey(1));
    TClientDataSet& itens = cotacao.cdsItens;
    const QStringList nomes = itens.IndexNames();
    EXPECT_TRUE(nomes.contains(QStringLiteral("desc_marca")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("desc_marcadesc")));
    // Reads by row position, in the order of the active index, instead of walking with First and
    // Next, which would move the current record.
    const auto produtos = [&itens] {
        QStringList lidos;
        for (int row = 0; row < itens.RecordCount(); ++row)
            lidos << itens.ValueAt(row, itens.FieldByName(QStringLiteral("acodproduto"))).toString();
        return lidos;
    };
    // Quantities 2, 7 and 4 in item order give 000010, XYZ, ABC when rising. By product code,
    // letters sort after digits, so the falling order ends with 000010.
    const struct {
        const char* ordem;
        QStringList produtos;
    } casos[] = {{"qtde", {"000010", "XYZ", "ABC"}},
                 {"qtdedesc", {"ABC", "XYZ", "000010"}},
                 {"acodprodutodesc", {"XYZ", "ABC", "000010"}},
                 {"num_item", {"000010", "ABC", "XYZ"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordem);
        itens.SetIndexName(QLatin1String(c.ordem));
        EXPECT_EQ(produtos(), c.produtos);
    }
    itens.SetIndexName(QStringLiteral("qtdedesc"));
    itens.Locate(QStringLiteral("acodproduto"), QStringLiteral("000010"));
    itens.Edit();
    itens.FieldByName(QStringLiteral("qtde")).SetAsFloat(9);
    itens.Post();
    // At 9 the item passes ABC's 7 and moves to the front as soon as it is posted, without setting
    // the index again.
    EXPECT_EQ(produtos(), (QStringList{"000010", "ABC", "XYZ"}));
    cotacao.Save();
    EXPECT_EQ(itens.IndexName(), QStringLiteral("qtdedesc"));
    EXPECT_EQ(produtos(), (QStringList{"000010", "ABC", "XYZ"}));
    ASSERT_TRUE(cotacao.OpenByKey(1));
    // Opening clears the order even though it is the same quotation as before.
    EXPECT_EQ(itens.IndexName(), QString());
    itens.Locate(QStringLiteral("acodproduto"), QStringLiteral("ABC"));
    itens.Edit();
    itens.FieldByName(QStringLiteral("qtde")).SetAsFloat(1);
    itens.Post();
    // With 1, ABC would lead a list rising by quantity and close a falling one. It stays in the
    // middle, so the rows are back in item order.
    EXPECT_EQ(produtos(), (QStringList{"000010", "ABC", "XYZ"}));
}

TEST_F(CotacaoTest, ItemQuantityChangesAreSentRoundedAndAUnitChangeIsNot)
{
    Cotacao(1, 12, "A");
    Item(1, 1, 1, "000010", 1);
    Item(2, 1, 2, "ABC", 1);
    // Halves go to the even neighbour: 2.5 is sent as 2 and 3.5 as 4. The cases run on one row,
    // one after the other, so the last starts from the 3.5 saved before it. The unit travels in
    // the quantity's message, but changing it alone sends nothing.
    const struct {
        const char* campo;
        QVariant valor;
        QString saida;
    } casos[] = {{"qtde", 2.5,
                  "COTACAO_ITENS|U|{\"cotacao_item_id\":1,\"cotacao_id\":1,\"num_cotacao\":12,\"num_item\":\"1\","
                  "\"acodproduto\":\"000010\",\"qtde\":2,\"aunidade\":\"CX\"}"},
                 {"qtde", 3.5,
                  "COTACAO_ITENS|U|{\"cotacao_item_id\":1,\"cotacao_id\":1,\"num_cotacao\":12,\"num_item\":\"1\","
                  "\"acodproduto\":\"000010\",\"qtde\":4,\"aunidade\":\"CX\"}"},
                 {"aunidade", QStringLiteral("UN"), ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        // Emptied for each case, so the list compared below holds the messages of one save.
        Exec(QStringLiteral("delete from TBL_LUMERAL_LOG; commit;"));
        IConnectionSessionPtr session = Sessao();
        TCotacao cotacao(nullptr, session->GetDatabase(), session->GetTransaction());
        ASSERT_TRUE(cotacao.OpenByKey(1));
        cotacao.cdsItens.First();
        cotacao.cdsItens.Edit();
        cotacao.cdsItens.FieldByName(QString::fromLatin1(c.campo)).SetAsVariant(c.valor);
        cotacao.Save();
        session->Commit();
        EXPECT_EQ(Saida(), c.saida.isEmpty() ? QStringList() : QStringList{c.saida});
    }
    // The table keeps the exact 3.500; only the message is rounded. The new unit is stored too,
    // although it was not sent.
    EXPECT_EQ(Column(QStringLiteral("select AUNIDADE || '|' || QTDE from COTACAO_ITENS where ROW_ID = 1")),
              (QStringList{"UN|3.500"}));
}

TEST_F(CotacaoTest, QuotationChangesAreSentAsStatusOrAsData)
{
    Cotacao(1, 12, "A");
    // When the status changes, only the status message goes out, even if the description changed
    // in the same save, as in the second case. The order counts: the first case leaves "E", so
    // setting "A" in the second is a real change.
    const struct {
        const char* status;
        const char* descricao;
        QString saida;
    } casos[] = {{"E", nullptr, "COTACAO_STATUS|U|{\"cotacao_id\":1,\"num_cotacao\":12,\"status\":\"E\"}"},
                 {"A", "REPOSICAO DE FILTROS", "COTACAO_STATUS|U|{\"cotacao_id\":1,\"num_cotacao\":12,\"status\":\"A\"}"},
                 {nullptr, "FILTROS",
                  "COTACAO|U|{\"cotacao_id\":1,\"num_cotacao\":12,\"descricao\":\"FILTROS\",\"datahora\":\"2026-12-01T"
                  "00:00:00.000"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.saida.toStdString());
        Exec(QStringLiteral("delete from TBL_LUMERAL_LOG; commit;"));
        IConnectionSessionPtr session = Sessao();
        TCotacao cotacao(nullptr, session->GetDatabase(), session->GetTransaction());
        ASSERT_TRUE(cotacao.OpenByKey(1));
        if (c.descricao) {
            cotacao.Edit();
            cotacao.FieldByName(QStringLiteral("descricao")).SetAsString(QString::fromLatin1(c.descricao));
        }
        if (c.status && !c.descricao) {
            // UpdateStatus writes the new status by itself, with no Edit before it and no Save
            // after it. The other branch goes through the normal edit and save.
            cotacao.UpdateStatus(QLatin1Char(*c.status));
            EXPECT_EQ(cotacao.GetStatus(), QString::fromLatin1(c.status));
        } else {
            if (c.status)
                cotacao.FieldByName(QStringLiteral("status")).SetAsString(QString::fromLatin1(c.status));
            cotacao.Save();
        }
        session->Commit();
        const QStringList saida = Saida();
        ASSERT_EQ(saida.size(), 1);
        // Only the beginning is compared, because the data message goes on with a zone offset that
        // depends on the machine.
        EXPECT_TRUE(saida[0].startsWith(c.saida)) << saida[0].toStdString();
    }
}

TEST_F(CotacaoTest, UpdateStatusThatCannotBeWrittenRaisesAndWritesNothing)
{
    Cotacao(1, 12, "A");
    // Makes the database itself refuse "X", so the failure comes from the write and not from a
    // check in the quotation class.
    Exec(QStringLiteral("alter table COTACAO add constraint CHK_TESTE_STATUS check (STATUS <> 'X'); commit;"));
    IConnectionSessionPtr session = Sessao();
    TCotacao cotacao(nullptr, session->GetDatabase(), session->GetTransaction());
    ASSERT_TRUE(cotacao.OpenByKey(1));
    try {
        cotacao.UpdateStatus(QLatin1Char('X'));
        ADD_FAILURE() << "accepted";
    } catch (const EOperacaoInvalida& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Ocorreu um erro ao tentar atualizar o status da cotação"));
    }
    // The row the database refused is told to the clerk first, in Portuguese, in the application's
    // error box (the engine's own text goes to the error log).
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("O banco de dados recusou a operação"))) << errors_[0].toStdString();
    // The quotation keeps the same text that was shown, so a caller can read it after the
    // exception, whose own message is more general.
    EXPECT_EQ(cotacao.GetUltimoErro(), errors_[0]);
    // Committing on purpose after the failure: had the refused update left a status or a message
    // behind in the transaction, it would now be in the tables.
    session->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select STATUS from COTACAO")).toString(), QStringLiteral("A"));
    EXPECT_TRUE(Saida().isEmpty());
}

TEST_F(CotacaoTest, SupplierRowsNeedARegisteredSupplierWithCnpjAndEmail)
{
    Cotacao(1, 12, "A");
    Item(1, 1, 1, "000010");
    // Catches the message boxes, so the test can read them and no window waits for a click.
    TModalSeamScope seam;
    TCotacao cotacao;
    ASSERT_TRUE(cotacao.OpenByKey(1));
    TClientDataSet& fornecedores = cotacao.cdsFornecedores;
    fornecedores.Append();
    // An unknown code raises nothing: a message is shown and the field is emptied, and the row
    // stays open for another code.
    fornecedores.FieldByName(QStringLiteral("cod_fornecedor")).SetAsInteger(99);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Fornecedor"));
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Fornecedor não cadastrado!"));
    EXPECT_TRUE(fornecedores.FieldByName(QStringLiteral("cod_fornecedor")).IsNull());
    // Supplier 9 is registered, so the field takes it; the missing e-mail only matters when the
    // row is posted.
    fornecedores.FieldByName(QStringLiteral("cod_fornecedor")).SetAsInteger(9);
    try {
        fornecedores.Post();
        ADD_FAILURE() << "accepted";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Não é possível incluir um fornecedor na cotação se este não tiver "
                                                  "CNPJ e email cadastrados"));
    }
    // A person shows the CPF mask, a company the CNPJ one.
    fornecedores.FieldByName(QStringLiteral("cod_fornecedor")).SetAsInteger(10);
    EXPECT_EQ(fornecedores.FieldByName(QStringLiteral("cpf_cnpj")).EditMask, QStringLiteral("###.###.###-##;0; "));
    fornecedores.FieldByName(QStringLiteral("cod_fornecedor")).SetAsInteger(8);
    EXPECT_EQ(fornecedores.FieldByName(QStringLiteral("cpf_cnpj")).EditMask, QStringLiteral("##.###.###/####-##;0; "));
    fornecedores.Post();
    cotacao.Save();
    Commit();
    // The item's key was never set by the test: the new row takes it from the current item.
    EXPECT_EQ(Column(QStringLiteral("select COD_FORNECEDOR || '|' || COTACAO_ITEM_ID from COTACAO_FORN")),
              (QStringList{"8|1"}));

    // A finished quotation takes no supplier.
    Exec(QStringLiteral("update COTACAO set STATUS = 'F'; commit;"));
    ASSERT_TRUE(cotacao.OpenByKey(1));
    try {
        // Refused on Append itself, before a code can be typed.
        fornecedores.Append();
        ADD_FAILURE() << "accepted";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Não é possível alterar uma cotação finalizada ou cancelada"));
    }
}

TEST_F(CotacaoTest, OnlySupervisorsDeleteAndTheLastItemGivesItsRequestBack)
{
    // Rule 1 gives the item one supplier, so there is exactly one row in each list to delete.
    Regra(1);
    Solicitacao(1, 7, "000010", "A", "A", 3);
    {
        TCotacao cotacao;
        cotacao.AddItemAuto(QStringLiteral("000010"), QStringLiteral("FERNANDA"), QString(), 3);
    }
    // The rest depends on this: a request that never left "A" could not show that deleting the
    // item gives it back.
    ASSERT_EQ(Scalar(QStringLiteral("select STATUS from SOLICITACOES_COMPRAS where ID = 1")).toString(),
              QStringLiteral("P"));
    // Clears what creating the quotation wrote, so the lists below hold only the traces of the
    // deletion.
    Exec(QStringLiteral("delete from TBL_LUMERAL_LOG; delete from SOLICITACOES_COMPRAS_HIST; commit;"));
    const int numero = Scalar(QStringLiteral("select CODIGO from COTACAO")).toInt();

    TModalSeamScope seam;
    TCotacao cotacao;
    ASSERT_TRUE(cotacao.OpenByCodigo(numero));
    // The signed-in user is no supervisor yet. The message box has already told the clerk, so the
    // deletion ends in EAbort, the exception that VCL-style code treats as silent, and the row
    // stays.
    for (TClientDataSet* lista : {&cotacao.cdsFornecedores, &cotacao.cdsItens}) {
        EXPECT_THROW(lista->Delete(), EAbort);
        EXPECT_EQ(lista->RecordCount(), 1);
    }
    ASSERT_EQ(seam->Messages().size(), 2u);
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Controle de Acesso"));
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Acesso Negado! Somente o supervisor tem acesso a essa opção."));
    EXPECT_EQ(seam->Messages()[0].Icon, QMessageBox::Warning);

    // From here on user 1 is the current one, and the same deletion is let through.
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    // Deleting the item takes its suppliers with it.
    cotacao.cdsItens.Delete();
    EXPECT_TRUE(cotacao.cdsFornecedores.IsEmpty());
    cotacao.Save();
    Commit();
    // The logs show the number padded with zeros to nine digits: 1 becomes 000000001.
    const QString n = QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'));
    // The supplier is logged before the item it belongs to, and the item leaves two entries with
    // different wording.
    EXPECT_EQ(LogSys(), (QStringList{"Fornecedor da cotação N°: " + n + ", excluído. Fornecedor: 000007-AUTOPECAS",
                                     "Item da cotação N°: " + n + ", excluído. Item: 000010-FILTRO DE OLEO",
                                     "Item da cotação excluído: 000010-FILTRO DE OLEO"}));
    EXPECT_EQ(Scalar(QStringLiteral("select STATUS from SOLICITACOES_COMPRAS where ID = 1")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(Historico(1), (QStringList{"Status alterado: De Em processo para Aberta" + kCrLf + "|A",
                                         "Item removido da cotação No.: " + n + "|A"}));
    // Deletions are sent from the bottom up, the supplier before its item, and carry the keys and
    // numbers without quantity or unit.
    const QStringList saida = Saida();
    ASSERT_EQ(saida.size(), 2);
    EXPECT_TRUE(saida[0].startsWith(QStringLiteral("COTACAO_FORN|D|")));
    EXPECT_TRUE(saida[0].endsWith(QStringLiteral(",\"num_cotacao\":%1,\"num_item\":\"1\",\"acgc\":\"11222333000181\"}")
                                      .arg(numero)));
    EXPECT_TRUE(saida[1].startsWith(QStringLiteral("COTACAO_ITENS|D|{\"cotacao_item_id\":")));
    EXPECT_TRUE(saida[1].endsWith(QStringLiteral(",\"num_cotacao\":%1,\"num_item\":\"1\"}").arg(numero)));

    // The quotation itself, once it is closed, stays.
    Exec(QStringLiteral("update COTACAO set STATUS = 'C'; commit;"));
    ASSERT_TRUE(cotacao.OpenByCodigo(numero));
    // The supervisor is still signed in, so what stops this deletion is the status "C".
    EXPECT_THROW(cotacao.Delete(), EValidationError);
    // Opens the quotation again behind the class's back and empties the log for the last deletion.
    Exec(QStringLiteral("update COTACAO set STATUS = 'A', DESCRICAO = 'FILTROS'; delete from LOG_SYS; commit;"));
    ASSERT_TRUE(cotacao.OpenByCodigo(numero));
    // Read before the deletion, since the expected message needs the key and the row will be gone.
    const int cotacaoId = Scalar(QStringLiteral("select ROW_ID from COTACAO")).toInt();
    cotacao.Delete();
    cotacao.Save();
    Commit();
    EXPECT_EQ(LogSys(), (QStringList{"Cotação excluída: N°: " + n + "-FILTROS", "Cotação excluída: " + n + "-FILTROS"}));
    EXPECT_EQ(Saida().last(), QStringLiteral("COTACAO|D|{\"cotacao_id\":%1,\"num_cotacao\":%2}").arg(cotacaoId).arg(numero));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from COTACAO")).toInt(), 0);
}

TEST_F(CotacaoTest, DuplicateRowsAreReportedAndNeverDeletedByOpening)
{
    // The helpers can store these repeats because they go around the checks that refuse them in
    // the quotation class.
    Cotacao(1, 12, "A");
    Item(1, 1, 1, "000010");
    Item(2, 1, 2, "000010");
    Fornecedor(1, 1, 7);
    Fornecedor(2, 1, 7);
    IConnectionSessionPtr session = Sessao();
    TCotacao cotacao(nullptr, session->GetDatabase(), session->GetTransaction());
    ASSERT_TRUE(cotacao.OpenByKey(1));
    // Opening only lists the repeats. A repeated supplier is named with the number of its item, as
    // the same supplier may well stand in several items.
    EXPECT_EQ(cotacao.GetDuplicados(), (QStringList{"Produto repetido na cotação: 000010",
                                                    "Fornecedor repetido no item 1: 7"}));
    EXPECT_EQ(cotacao.cdsItens.RecordCount(), 2);
    EXPECT_FALSE(cotacao.HasPendingChanges());
    // Saving another change is tried too, because a clean-up could just as well happen there as on
    // opening.
    cotacao.Edit();
    cotacao.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("FILTROS"));
    cotacao.Save();
    session->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from COTACAO_ITENS")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from COTACAO_FORN")).toInt(), 2);
    const QStringList saida = Saida();
    // One message, for the description. Any row removed on the way would have added a deletion
    // here and an entry to the log.
    ASSERT_EQ(saida.size(), 1);
    EXPECT_TRUE(saida[0].startsWith(QStringLiteral("COTACAO|U|")));
    EXPECT_TRUE(LogSys().isEmpty());
}

TEST_F(CotacaoTest, ANewRequestGoesToTheQuotationThroughTheDialogsHandOff)
{
    Regra(1);
    // Installs the hook through which a saved request reaches the quotation. It is global, so it
    // is taken out again below and does not act in later tests.
    RegisterEnviarCotacao();
    const int id = GravarSolicitacao(
        [](TSolicitacoesCompras& solicitacao) {
            solicitacao.SetCodigoProduto(QStringLiteral("000010"));
            solicitacao.SetQtde(6);
        },
        true, true);
    SetEnviarCotacaoHook(nullptr);
    // A quotation started this way ends in "E", while AddItemAuto called alone leaves a new one in
    // "A".
    EXPECT_EQ(Column(QStringLiteral("select STATUS || '|' || DESCRICAO from COTACAO")),
              (QStringList{"E|COTAÇÃO INICIADA AUTOMATICAMENTE"}));
    EXPECT_EQ(Column(QStringLiteral("select ACODPRODUTO || '|' || cast(QTDE as integer) || '|' || SOLICITADOR "
                                    "from COTACAO_ITENS")),
              (QStringList{"000010|6|FERNANDA"}));
    EXPECT_EQ(Scalar(QStringLiteral("select STATUS from SOLICITACOES_COMPRAS where ID = %1").arg(id)).toString(),
              QStringLiteral("P"));
    // The quotation, the item and the one supplier of rule 1, then the step to "E", which is sent
    // last as a status of its own.
    const QStringList saida = Saida();
    ASSERT_EQ(saida.size(), 4);
    EXPECT_TRUE(saida[3].startsWith(QStringLiteral("COTACAO_STATUS|U|")));
    EXPECT_TRUE(saida[3].endsWith(QStringLiteral("\"status\":\"E\"}")));
}

// Another station took the next number of a sequence and has not saved yet: a request saved here at
// the same moment waits for it, then gets the number after, never an error.
TEST_F(CotacaoTest, ARequestSavedWhileAnotherStationHoldsTheNumberWaitsForIt)
{
    Regra(1);
    RegisterEnviarCotacao();
    // First the quotation's number (no quotation open yet), then the request's own.
    for (const char* sequencia : {"ult_cotacao", "SOLICITACOES_COMPRAS"}) {
        SCOPED_TRACE(sequencia);
        const QString nome = QString::fromLatin1(sequencia);
        const QString path = database_->Path();
        // `segura` tells this thread that the other station holds the number, `terminou` tells the
        // other that the save here is over. The plain variables beside them are read only after
        // the join.
        std::atomic<bool> segura{false}, terminou{false};
        int numeroOutra = 0;
        QString erroOutra;
        std::thread outra([&] {
            try {
                // A connection of its own, opened inside the thread, makes it a separate station
                // to the database.
                TIBDatabase db;
                db.DatabaseName = path;
                db.Params = TestDatabase::LoginParams();
                db.Open();
                TIBTransaction transaction;
                transaction.SetDefaultDatabase(&db);
                transaction.SetParamsText(QStringLiteral("read_committed,rec_version,wait"));
                transaction.StartTransaction();
                // Taking the number changes the sequence's row, and without a commit that row
                // stays locked against others.
                numeroOutra = TSequencias(&db, &transaction).NextValorSequencia(nome, QStringLiteral("1"), 1);
                segura = true;
                // Until this station's save shows blocked on the row (or ended without waiting).
                const auto bloqueada = [&db] {
                    // A new transaction for each look: Firebird's monitoring tables keep showing
                    // the same picture for as long as a transaction lasts.
                    TIBTransaction olhar;
                    olhar.SetDefaultDatabase(&db);
                    olhar.StartTransaction();
                    TIBSQL query(&db, &olhar);
                    // Looks for a statement in state 1 (active) on another connection whose text
                    // names the sequence; "containing" ignores case.
                    query.SetSQL(QStringLiteral(
                        "select count(*) from MON$STATEMENTS s where s.MON$STATE = 1 and "
                        "s.MON$ATTACHMENT_ID <> current_connection and s.MON$SQL_TEXT containing 'sequencia'"));
                    query.ExecQuery();
                    const bool sim = query.Fields()[0].AsInteger() > 0;
                    query.Close();
                    olhar.Commit();
                    return sim;
                };
                // Holding on until the save is seen waiting makes the clash certain without a
                // fixed pause. The test of `terminou` ends the loop if the save finished without
                // ever waiting.
                while (!terminou && !bloqueada())
                    std::this_thread::yield();
                // Releases the row, and the waiting save goes on from the number just committed.
                transaction.Commit();
            } catch (const Exception& error) {
                erroOutra = error.Message();
                // Set on failure too, or the main thread would wait for the number for ever.
                segura = true;
            }
        });
        while (!segura)
            std::this_thread::yield();
        int id = 0;
        QString erro;
        try {
            id = GravarSolicitacao(
                [](TSolicitacoesCompras& solicitacao) {
                    solicitacao.SetCodigoProduto(QStringLiteral("000010"));
                    solicitacao.SetQtde(2);
                },
                true, true);
        } catch (const Exception& error) {
            erro = error.Message();
        }
        // Must come before the join: the other thread may still be looping for a blocked statement
        // and ends only on this flag. Errors are caught above so that this line is reached.
        terminou = true;
        outra.join();
        // Checked first, because without a number from the other station the comparison below has
        // no meaning.
        ASSERT_TRUE(erroOutra.isEmpty()) << erroOutra.toStdString();
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        const QString codigo = nome == QLatin1String("ult_cotacao")
            ? QStringLiteral("select max(CODIGO) from COTACAO where ACODEMPRESA = '1'")
            : QStringLiteral("select CODIGO from SOLICITACOES_COMPRAS where ID = %1").arg(id);
        // Exactly one more: the same number would be a duplicate, and a higher one would leave a
        // gap.
        EXPECT_EQ(Scalar(codigo).toInt(), numeroOutra + 1);
    }
    SetEnviarCotacaoHook(nullptr);
    // One request for each turn, so waiting neither lost a request nor saved it twice.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS")).toInt(), 2);
}

}  // namespace

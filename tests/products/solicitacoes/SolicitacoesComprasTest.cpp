/*
 * Tests the purchase request record and its static operations against the database. Some tests
 * edit a TSolicitacoesCompras through Append or OpenByKey, the setters and Save; others call
 * operations such as Aprovar, SetEmProcesso and AddEvento on a request id. Starting rows come from
 * the fixture's Solicitacao helper, which takes id, number, product, status and approval. Writes
 * stay in the shared transaction until the test calls Commit, and the outcome is then read with
 * Scalar, Column and Historico. Status and approval share letters: status A is open and P in
 * process, while approval A is approved and P is not yet approved.
 */
#include <QDateTime>

#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "tests/products/solicitacoes/SolicitacoesFixture.h"

namespace {

class SolicitacoesComprasTest : public SolicitacoesFixture {};

// Each change logged by Save ends with this line break, even the last one. Historico then adds a
// bar and the status, so an expected entry looks like text, line break, |A.
const QString kCrLf = QStringLiteral("\r\n");

TEST_F(SolicitacoesComprasTest, NewRequestTakesTheDefaultsAnIdAndTheCompanysNextNumber)
{
    // Two companies have a counter of the same name. The session belongs to company 1, so its 41
    // must lead to 42 and 43, while the 7 of company 2 stays as it is.
    Exec(QStringLiteral("insert into TBL_SEQUENCIAS (NOME, ACODEMPRESA, VALOR) values ('SOLICITACOES_COMPRAS', '1', 41);"
                        "insert into TBL_SEQUENCIAS (NOME, ACODEMPRESA, VALOR) values ('SOLICITACOES_COMPRAS', '2', 7);"
                        "commit;"));
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    int ids[2] = {};
    // Taken by reference, so that the id given to each request is stored in the array for the
    // checks below.
    for (int& id : ids) {
        TSolicitacoesCompras solicitacoes;
        solicitacoes.Append();
        solicitacoes.Save();
        id = solicitacoes.GetId();
    }
    Commit();
    EXPECT_GT(ids[0], 0);
    EXPECT_EQ(ids[1], ids[0] + 1);
    EXPECT_EQ(Column(QStringLiteral("select CODIGO from SOLICITACOES_COMPRAS order by ID")),
              (QStringList{"42", "43"}));
    EXPECT_EQ(Scalar(QStringLiteral("select VALOR from TBL_SEQUENCIAS where ACODEMPRESA = '2'")).toInt(), 7);
    // A request saved without setting a field gets type R, origin L, status A, approval P and
    // quantity 1, followed by company 1, user 2 and that user's name.
    EXPECT_EQ(Column(QStringLiteral("select TIPO || ORIGEM || STATUS || STATUS_APROV || '/' || cast(QTDE as integer) "
                                    "|| '/' || ACODEMPRESA || '/' || USUARIO_ID || '/' || NOME_SOLICITADOR "
                                    "from SOLICITACOES_COMPRAS where ID = %1").arg(ids[0])),
              (QStringList{"RLAP/1/1/2/FERNANDA"}));
    const QDateTime necessidade = Scalar(QStringLiteral("select DH_NECESSIDADE from SOLICITACOES_COMPRAS where ID = %1")
                                             .arg(ids[0])).toDateTime();
    const QDateTime limite =
        Scalar(QStringLiteral("select DH_LIMITE from SOLICITACOES_COMPRAS where ID = %1").arg(ids[0])).toDateTime();
    // On the plain record the need defaults to the current moment and the limit to one day later.
    // The confirmation dialog sets other dates of its own.
    EXPECT_GE(necessidade, antes);
    EXPECT_EQ(necessidade.addDays(1), limite);
    EXPECT_EQ(Historico(ids[0]), (QStringList{"Solicitação criada. Tipo: Rotineira" + kCrLf + "|A"}));
}

TEST_F(SolicitacoesComprasTest, ChangingTheProductToOneWithAnotherOpenRequestIsRefusedAndNothingIsSaved)
{
    // Request 2 is the one edited. Request 1 holds 000010 while open and request 3 holds SRV1
    // while in process, which gives one conflicting product and one that is free to take.
    Solicitacao(1, 7, "000010", "A", "P");
    Solicitacao(2, 8, "ABC", "A", "P");
    Solicitacao(3, 9, "SRV1", "P", "P");
    // An open request of the same product elsewhere refuses; one in process does not.
    const struct {
        const char* produto;
        QString erro;
    } casos[] = {{"000010", "Já existe uma solicitação de compra em andamento pra este produto. Código: 000000007"},
                 {"SRV1", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        TSolicitacoesCompras solicitacoes;
        ASSERT_TRUE(solicitacoes.OpenByKey(2));
        solicitacoes.Edit();
        solicitacoes.SetCodigoProduto(QString::fromLatin1(c.produto));
        if (c.erro.isEmpty()) {
            solicitacoes.Save();
            Commit();
            EXPECT_EQ(Scalar(QStringLiteral("select CODIGO_PRODUTO from SOLICITACOES_COMPRAS where ID = 2")).toString(),
                      QString::fromLatin1(c.produto));
        } else {
            EXPECT_THROW(solicitacoes.Save(), EAbort);
            // The reason is read from the record, not from the EAbort that was caught. The number
            // in it is padded to nine digits, so 7 becomes 000000007.
            EXPECT_EQ(solicitacoes.GetUltimoErro(), c.erro);
            // Drops whatever the failed save may have written but keeps the transaction usable for
            // the next case.
            Connection().IBTransaction1->RollbackRetaining();
            EXPECT_EQ(Scalar(QStringLiteral("select CODIGO_PRODUTO from SOLICITACOES_COMPRAS where ID = 2")).toString(),
                      QStringLiteral("ABC"));
            EXPECT_TRUE(Historico(2).isEmpty());
        }
    }
}

TEST_F(SolicitacoesComprasTest, QuantityChangesOnlyWhileTheRequestIsOpen)
{
    // The last case reopens a request that is in process and changes its quantity in the same
    // edit. It is accepted, so the rule looks at the status being saved and not at the one stored
    // before.
    const struct {
        const char* status;
        const char* novoStatus;  // nullptr: unchanged
        bool grava;
        QStringList historico;
    } casos[] = {
        {"A", nullptr, true, {"Quantidade do produto alterada: De 1 para 5" + kCrLf + "|A"}},
        {"P", nullptr, false, {}},
        {"F", nullptr, false, {}},
        {"C", nullptr, false, {}},
        {"P", "A", true,
         {"Status alterado: De Em processo para Aberta" + kCrLf + "Quantidade do produto alterada: De 1 para 5" +
          kCrLf + "|A"}},
    };
    int id = 10;
    for (const auto& c : casos) {
        // Status and new status are joined because P occurs twice: the trace shows P for one case
        // and PA for the other.
        SCOPED_TRACE(std::string(c.status) + (c.novoStatus ? c.novoStatus : ""));
        // Each case gets a row of its own, with the id also used as its number, so the history of
        // one case cannot mix with another.
        ++id;
        Solicitacao(id, id, nullptr, c.status, "P");
        TSolicitacoesCompras solicitacoes;
        ASSERT_TRUE(solicitacoes.OpenByKey(id));
        solicitacoes.Edit();
        if (c.novoStatus)
            solicitacoes.SetStatus(QString::fromLatin1(c.novoStatus));
        solicitacoes.SetQtde(5);
        if (c.grava) {
            solicitacoes.Save();
            Commit();
        } else {
            EXPECT_THROW(solicitacoes.Save(), EAbort);
            EXPECT_EQ(solicitacoes.GetUltimoErro(),
                      QStringLiteral("Não é possível alterar a quantidade de uma solicitação de compra que não esteja "
                                     "em aberto"));
            Connection().IBTransaction1->RollbackRetaining();
        }
        // The rows start with quantity 1, so a refused change must still read 1 after the
        // rollback.
        EXPECT_EQ(Scalar(QStringLiteral("select cast(QTDE as integer) from SOLICITACOES_COMPRAS where ID = %1").arg(id))
                      .toInt(),
                  c.grava ? 5 : 1);
        // Two changes in one save share a single history entry, with the status line ahead of the
        // quantity. The part after the bar is the new status, which is why the P to A case ends in
        // |A.
        EXPECT_EQ(Historico(id), c.historico);
    }
}

TEST_F(SolicitacoesComprasTest, TheProductCodeBringsTheProductAndItsFirstPurchaseUnit)
{
    const struct {
        const char* produto;
        QString unidade;
        QString descricao;
        QString referencia;
    } casos[] = {{"000010", "CX", "FILTRO DE OLEO", "REF-1"}, {"ABC", "", "PASTILHA DE FREIO", "REF-2"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        TSolicitacoesCompras solicitacoes;
        solicitacoes.Append();
        // A unit is set first to show that the product code replaces it. 000010 turns UN into CX,
        // and ABC, which brings no purchase unit, empties it instead of leaving UN behind.
        solicitacoes.SetUnidadeProduto(QStringLiteral("UN"));
        solicitacoes.SetCodigoProduto(QString::fromLatin1(c.produto));
        EXPECT_EQ(solicitacoes.FieldByName(QStringLiteral("unidade_produto")).AsString(), c.unidade);
        EXPECT_EQ(solicitacoes.FieldByName(QStringLiteral("descricao_produto")).AsString(), c.descricao);
        EXPECT_EQ(solicitacoes.FieldByName(QStringLiteral("referencia_produto")).AsString(), c.referencia);
        // The row was needed just for its field rules, so it is dropped without being saved.
        solicitacoes.Cancel();
    }
    TSolicitacoesCompras solicitacoes;
    solicitacoes.Append();
    solicitacoes.SetCodigoProduto(QStringLiteral("000010"));
    // Clearing the code also clears what it had brought in, so no description or unit of the
    // former product stays on the request.
    solicitacoes.FieldByName(QStringLiteral("codigo_produto")).Clear();
    EXPECT_TRUE(solicitacoes.FieldByName(QStringLiteral("descricao_produto")).IsNull());
    EXPECT_TRUE(solicitacoes.FieldByName(QStringLiteral("unidade_produto")).IsNull());
}

TEST_F(SolicitacoesComprasTest, TypedCodesArePaddedOnlyWhenTheShopKeysNumericCodes)
{
    // Both 000042 and 42 are registered. Each result is therefore a valid product, and the padding
    // alone decides which one is meant.
    Exec(QStringLiteral("insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, TIPOPRODUTO) "
                        "values (6, '000042', 'CORREIA DENTADA', 'UN', '1', '1');"
                        "insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, TIPOPRODUTO) "
                        "values (7, '42', 'CORREIA AVULSA', 'UN', '1', '1');"
                        "update TABPARAM set QTDEDIGCODPRODUTO = 6; commit;"));
    // The code length of 6 was changed in the table and has to be loaded before typed codes follow
    // it.
    Config().Load();
    const struct {
        bool usarCodBarras;
        QString esperado;
    } casos[] = {{false, "000042"}, {true, "42"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usarCodBarras);
        // With bar codes off, a typed 42 is filled up to six digits as 000042. With bar codes on,
        // it is kept as typed.
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), c.usarCodBarras);
        TSolicitacoesCompras solicitacoes;
        solicitacoes.Append();
        // The code is entered with SetText, as a typed value would be, because that is the route
        // on which padding is tested.
        solicitacoes.FieldByName(QStringLiteral("codigo_produto")).SetText(QStringLiteral("42"));
        EXPECT_EQ(solicitacoes.GetCodigoProduto(), c.esperado);
        solicitacoes.Cancel();
    }
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
    TSolicitacoesCompras solicitacoes;
    solicitacoes.Append();
    // Padding needs a number, so with bar codes off a code such as 4x fails at conversion, before
    // any product could be accepted.
    EXPECT_THROW(solicitacoes.FieldByName(QStringLiteral("codigo_produto")).SetText(QStringLiteral("4x")), EConvertError);
    // Leaves the setting on, the state in which typed codes are not padded, so that this test does
    // not pass its own mode on to others.
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
}

TEST_F(SolicitacoesComprasTest, FieldChecksRefuseWhatNamesNothingValid)
{
    // Orders 500 and 501 are of type L, and 501 is cancelled. Order 900 is of type C and
    // cancelled, and it is looked up through the purchase order field.
    Exec(QStringLiteral("insert into PEDIDOS (ID, NUMERO, TIPO, STATUS) values (1, 500, 'L', 'A');"
                        "insert into PEDIDOS (ID, NUMERO, TIPO, STATUS) values (2, 501, 'L', 'C');"
                        "insert into PEDIDOS (ID, NUMERO, TIPO, STATUS) values (3, 900, 'C', 'C'); commit;"));
    // An empty message means that the value must be accepted.
    const struct {
        const char* campo;
        QVariant valor;
        QString erro;
    } casos[] = {{"codigo_produto", "999", "Produto não cadastrado"},
                 {"usuario_id", 99, "Usuário não cadastrado e/ou inválido."},
                 {"usuario_id", 3, "Usuário inativo. Escolha outro e tente novamente."},
                 {"usuario_id", 10, "O código informado não corresponde a um usuário. Verifique e tente novamente."},
                 {"usuario_id", 1, ""},
                 {"num_ped_os", 404, "Pedido não cadastrado e/ou inválido."},
                 {"num_ped_os", 501, "Pedido cancelado. Escolha outro e tente novamente."},
                 {"num_ped_os", 500, ""},
                 {"num_pedido_compra", 404, "Pedido de compra não cadastrado e/ou inválido."},
                 {"num_pedido_compra", 900, "Pedido de compra cancelado. Escolha outro e tente novamente."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor.toString().toStdString());
        TSolicitacoesCompras solicitacoes;
        solicitacoes.Append();
        TField& field = solicitacoes.FieldByName(QString::fromLatin1(c.campo));
        // Both outcomes are checked. If nothing is thrown, the case must expect no message; if the
        // field refuses, the text must match, which also fails a case that expected acceptance.
        try {
            field.SetAsVariant(c.valor);
            EXPECT_TRUE(c.erro.isEmpty());
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), c.erro);
        }
        solicitacoes.Cancel();
    }
    // The order number of the row's kind gives its id; the user's code gives the name.
    TSolicitacoesCompras solicitacoes;
    solicitacoes.Append();
    // The type is set before the number, because the same number is looked up within the type of
    // the row. Order 500 of type L then gives id 1.
    solicitacoes.FieldByName(QStringLiteral("tipo_pedido")).SetAsString(QStringLiteral("L"));
    solicitacoes.FieldByName(QStringLiteral("num_ped_os")).SetAsInteger(500);
    EXPECT_EQ(solicitacoes.FieldByName(QStringLiteral("pedido_id")).AsInteger(), 1);
    solicitacoes.FieldByName(QStringLiteral("usuario_id")).SetAsInteger(1);
    EXPECT_EQ(solicitacoes.FieldByName(QStringLiteral("nome_usuario")).AsString(), QStringLiteral("SUPERVISOR"));
}

TEST_F(SolicitacoesComprasTest, OpenAndInProcessLookUpsSeeOnlyTheirState)
{
    // The second request has status P and approval A, the first one the reverse. A lookup that
    // read the approval column by mistake would give the opposite answer in all four checks.
    Solicitacao(1, 1, "000010", "A", "P");
    Solicitacao(2, 2, "ABC", "P", "A");
    EXPECT_TRUE(TSolicitacoesCompras::HasSolicitacaoAberta(QStringLiteral("000010")));
    EXPECT_FALSE(TSolicitacoesCompras::HasSolicitacaoAberta(QStringLiteral("ABC")));
    EXPECT_FALSE(TSolicitacoesCompras::HasSolicitacaoEmProcesso(QStringLiteral("000010")));
    EXPECT_TRUE(TSolicitacoesCompras::HasSolicitacaoEmProcesso(QStringLiteral("ABC")));
}

TEST_F(SolicitacoesComprasTest, EventsAreNumberedPerRequest)
{
    Solicitacao(1, 1, "000010", "A", "P");
    Solicitacao(2, 2, "ABC", "P", "A");
    // Three events for request 1 get the numbers 1 to 3, and the first event of request 2 starts
    // again at 1. Each event also keeps the status, approval and company of its request, as in
    // 1/3/AP/1.
    for (int i = 0; i < 3; ++i)
        TSolicitacoesCompras::AddEvento(1, QStringLiteral("000001"), QStringLiteral("Data/hora da necessidade alterada"));
    TSolicitacoesCompras::AddEvento(2, QStringLiteral("000002"), QStringLiteral("Data/Hora limite alterada"));
    Commit();
    EXPECT_EQ(Column(QStringLiteral("select SOLICITACAO_COMPRA_ID || '/' || SEQUENCIAL || '/' || STATUS || "
                                    "STATUS_APROV || '/' || ACODEMPRESA from SOLICITACOES_COMPRAS_EVENTOS order by ID")),
              (QStringList{"1/1/AP/1", "1/2/AP/1", "1/3/AP/1", "2/1/PA/1"}));
    EXPECT_EQ(TSolicitacoesCompras::DescEvento(QStringLiteral("000005")),
              QStringLiteral("000005 - Solicitação de compra aprovada"));
    // An event needs an existing request. Id 99 has none, so the call must throw and not store an
    // event without an owner.
    try {
        TSolicitacoesCompras::AddEvento(99, QStringLiteral("000001"), QString());
        ADD_FAILURE();
    } catch (const ERecNotFoundError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Solicitação de compra não encontrada"));
    }
}

TEST_F(SolicitacoesComprasTest, ApprovalOpensAndApprovesWithItsEventAndHistoryLine)
{
    // The first case is in process, so approval has to reopen it as well as approve it. The second
    // has a reason made of blanks, which counts as no reason and adds no colon to the text.
    const struct {
        const char* status;
        QString motivo;
        QString linha;
    } casos[] = {{"P", "", "Solicitação de compra aprovada|P"},
                 {"A", "   ", "Solicitação de compra aprovada|A"},
                 {"A", "Via configuração", "Solicitação de compra aprovada: Via configuração|A"}};
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo.toStdString());
        ++id;
        Solicitacao(id, id, "000010", c.status, "P");
        TSolicitacoesCompras::Aprovar(id, c.motivo);
        Commit();
        EXPECT_EQ(Scalar(QStringLiteral("select STATUS || STATUS_APROV from SOLICITACOES_COMPRAS where ID = %1").arg(id))
                      .toString(),
                  QStringLiteral("AA"));
        EXPECT_EQ(Column(QStringLiteral("select TIPO || '/' || DESCRICAO || '/' || STATUS || STATUS_APROV from "
                                        "SOLICITACOES_COMPRAS_EVENTOS where SOLICITACAO_COMPRA_ID = %1").arg(id)),
                  (QStringList{"000005/Solicitação de compra aprovada/AA"}));
        // The history line carries the status from before the approval, |P for the first case,
        // while the event checked above already carries the new state AA.
        EXPECT_EQ(Historico(id), (QStringList{c.linha}));
        // The entry is recorded under the user of the session, whose id is 2.
        EXPECT_EQ(Scalar(QStringLiteral("select USUARIO_ID from SOLICITACOES_COMPRAS_HIST where SOLICITACAO_COMPRA_ID = %1")
                             .arg(id)).toInt(),
                  2);
    }
}

TEST_F(SolicitacoesComprasTest, ApprovalRefusalsNameTheRequestAndWriteNothing)
{
    // One row for each ground of refusal: already refused, already approved, finished, cancelled,
    // a product code that is not registered, and no product at all. The rows have numbers
    // different from their ids, so a message that mixed up the two would be noticed.
    Solicitacao(1, 12, "000010", "A", "R");
    Solicitacao(2, 13, "000010", "A", "A");
    Solicitacao(3, 14, "000010", "F", "P");
    Solicitacao(4, 15, "000010", "C", "P");
    Solicitacao(5, 16, "GONE", "A", "P");
    Solicitacao(6, 17, nullptr, "A", "P");
    // Messages about the state name the request by its number, padded to nine digits. When the
    // request is not found there is no number to show, so the id appears as it was passed.
    const struct {
        int id;
        QString erro;
    } casos[] = {{1, "A solicitação de compra No.: 000000012, já foi recusada\nProduto: 000010-PRODUTO"},
                 {2, "A solicitação de compra No.: 000000013, já foi aprovada\nProduto: 000010-PRODUTO"},
                 {3, "A solicitação de compra No.: 000000014, já foi finalizada\nProduto: 000010-PRODUTO"},
                 {4, "A solicitação de compra No.: 000000015, encontra-se cancelada\nProduto: 000010-PRODUTO"},
                 {5, "Produto: GONE, não informado e/ou é inválido. Verifique e tente novamente"},
                 {6, "Produto: , não informado e/ou é inválido. Verifique e tente novamente"},
                 {99, "Solicitação de compra Id: 99, não encontrada"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        try {
            TSolicitacoesCompras::Aprovar(c.id, QString());
            ADD_FAILURE();
        } catch (const ERecNotFoundError& e) {
            EXPECT_EQ(e.Message(), c.erro);
        }
    }
    // Committed on purpose after the refusals: anything written before an exception was thrown
    // would now become permanent and show up in the counts.
    Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_EVENTOS")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_HIST")).toInt(), 0);
}

TEST_F(SolicitacoesComprasTest, InProcessTransitionAndHistoryOfAMissingRequest)
{
    Solicitacao(1, 1, "000010", "A", "A");
    TSolicitacoesCompras::SetEmProcesso(1, QStringLiteral("Cotação 000003"));
    // A missing request is passed over silently here, unlike in AddHistorico below, which throws
    // for the same id.
    EXPECT_NO_THROW(TSolicitacoesCompras::SetEmProcesso(99, QStringLiteral("x")));
    Commit();
    // Unlike approval, this step records the status it leads to: the request was open, and its
    // line already ends in |P.
    EXPECT_EQ(Historico(1), (QStringList{"Solicitação de compra em processo: Motivo: Cotação 000003|P"}));
    // The one line belongs to request 1, so the call for id 99 left nothing behind.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_HIST")).toInt(), 1);
    try {
        TSolicitacoesCompras::AddHistorico(99, QStringLiteral("x"), QString(), -1);
        ADD_FAILURE();
    } catch (const ERecNotFoundError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Solicitação de compra não encontrada"));
    }
}

TEST_F(SolicitacoesComprasTest, ChangeLogNamesEachChangedColumnInOrder)
{
    Solicitacao(1, 1, "000010", "A", "P");
    TSolicitacoesCompras solicitacoes;
    ASSERT_TRUE(solicitacoes.OpenByKey(1));
    // desc_tipo is derived from the type. It is read before and after the change to show that it
    // follows the edit at once, without waiting for the save.
    EXPECT_EQ(solicitacoes.FieldByName(QStringLiteral("desc_tipo")).AsString(), QStringLiteral("Rotineira"));
    solicitacoes.Edit();
    solicitacoes.SetDescricao(QStringLiteral("URGENTE"));
    solicitacoes.SetTipo(QStringLiteral("E"));
    solicitacoes.SetOrigem(QStringLiteral("R"));
    solicitacoes.SetUnidadeProduto(QStringLiteral("PC"));
    EXPECT_EQ(solicitacoes.FieldByName(QStringLiteral("desc_tipo")).AsString(), QStringLiteral("Emergencial"));
    solicitacoes.Save();
    // Notes alone leave no line.
    solicitacoes.Edit();
    solicitacoes.SetObservacoes(QStringLiteral("ligar antes"));
    solicitacoes.Save();
    Commit();
    // All four changes form one entry. The description line gives just the former value, while the
    // others give both. The request had no unit before, so nothing stands between the two blanks
    // in "De  para PC".
    EXPECT_EQ(Historico(1), (QStringList{"Descrição alterada: Valor anterior REPOSICAO" + kCrLf +
                                         "Tipo alterado: De Rotineira para Emergencial" + kCrLf +
                                         "Origem alterado: De Livre para Ordem de Serviço" + kCrLf +
                                         "Unidade do produto alterada: De  para PC" + kCrLf + "|A"}));
}

}  // namespace

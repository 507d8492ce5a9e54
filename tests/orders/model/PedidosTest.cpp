/*
 * Exercises the order model against a test database: the order, its items, installments and
 * payments, the journal, and the MD5 digest stored with the rows. The tests that write drive a
 * model object through Edit or Append, field changes and Save, or through a call that writes by
 * itself; they then call Commit and read the row back by SQL, so the stored value is compared and
 * not the object's buffer. The child data sets open, move and close with the order that owns them.
 * Orders 1 and 2, numbered 100 and 200, come from the fixture.
 */
#include <QRegularExpression>

#include "core/connection/Connection.h"
#include "core/email/CryptService.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "orders/model/dmPedidos.h"
#include "orders/model/dmPedidos_Cheques.h"
#include "orders/model/dmPedidos_Items.h"
#include "orders/model/dmPedidos_Pgtos.h"
#include "platform/data/IBQuery.h"
#include "platform/rtl/Exception.h"
#include "products/produtos-register/dmProdutos.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "registers/historico/dmItemsPedidoHist.h"
#include "registers/situacoes/dmSituacoes.h"
#include "tests/orders/OrdersFixture.h"

namespace {

// Expected texts for one order type. An empty text is a real expectation: "C" has no short form,
// and the unknown "Z" has neither.
struct TextoTipo {
    const char* tipo;
    const char* descr;
    // The underscore is needed because compl is a reserved word in C++, the alternative spelling
    // of the ~ operator.
    const char* compl_;
};

struct TextoStatus {
    const char* status;
    // Goes to GetDescrStatus only. GetDescrStatusAbrev takes no such flag, so the two "P" rows
    // share one abbreviation.
    bool aguardando;
    const char* descr;
    const char* abrev;
};

int Rows(TDataSet& dataSet)
{
    // Fetching to the end first makes the count cover the whole result and not just the rows read
    // so far.
    dataSet.FetchAll();
    return dataSet.RecordCount();
}

// Accepts 32 hexadecimal digits in either case. An empty string fails, so a null MD5, which reads
// as empty text, does not pass for a digest.
bool IsDigest(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex.match(text).hasMatch();
}

}  // namespace

class PedidosTest : public OrdersFixture {
protected:
    // Selects the stored column instead of asking a model object, so a digest that was computed
    // but not written would not show here.
    QString Md5Pedido(int id) const
    {
        return Scalar(QStringLiteral("select MD5 from PEDIDOS where ID = %1").arg(id)).toString();
    }
    // Finds the item by order id and its number within the order, not by the surrogate ID, which
    // the tests do not know beforehand.
    QString Md5Item(int pedido, int item) const
    {
        return Scalar(QStringLiteral("select MD5 from ITEMSPEDIDO where PEDIDO_ID = %1 and ITEM_ID = %2").arg(pedido).arg(item))
            .toString();
    }
};

// A plain TEST without the database fixture is enough, because the text functions are static and
// work from the code alone.
TEST(PedidosTextos, KindsAndStates)
{
    const TextoTipo tipos[] = {
        {"V", "DAV", "DAV (Pedido)"},       {"T", "DAT", "DAT (Pedido)"},
        {"P", "PV", "Pré-venda (Pedido)"},  {"S", "DAV-OS", "Ordem de Serviço (Pedido)"},
        {"O", "DAV-ORC", "Orçamento (Pedido)"}, {"R", "SERV-OS", "Ordem de Serviço (Service)"},
        {"X", "SERV-ORC", "Orçamento (Service)"}, {"C", "", "Pedido de Compra"},
        {"Z", "", ""},
    };
    for (const auto& t : tipos) {
        EXPECT_EQ(TBasePedidos::GetDescrTipo(QString::fromUtf8(t.tipo)), QString::fromUtf8(t.descr)) << t.tipo;
        EXPECT_EQ(TBasePedidos::GetDescrComplTipo(QString::fromUtf8(t.tipo)), QString::fromUtf8(t.compl_)) << t.tipo;
    }
    // "P" is the one state listed with both flag values: true gives "Aguardando aprovação", false
    // "Aguardando pagamento". "B" with true still gives "Baixado", so the flag must leave that
    // state alone. "Y" and "D" have a full text but no abbreviation, and the unknown "Q" and the
    // empty state give empty texts.
    const TextoStatus estados[] = {
        {"A", false, "Em aberto", "Em aberto"},
        {"P", true, "Aguardando aprovação", "Ag. pagamento"},
        {"P", false, "Aguardando pagamento", "Ag. pagamento"},
        {"C", false, "Cancelado", "Cancelado"},
        {"X", false, "Baixando no caixa", "Baixando no cx"},
        {"Y", false, "Aguardando pagamento dos serviços", ""},
        {"B", true, "Baixado", "Baixado"},
        {"G", false, "Ag. Aprovação", "Ag. aprovação"},
        {"D", false, "Aprovado", ""},
        {"S", false, "Aguardando separação", "Ag. separação"},
        {"O", false, "Em separação", "Em separação"},
        {"F", false, "Aguardando conferência", "Ag. conferência"},
        {"R", false, "Em conferência", "Em conferência"},
        {"I", false, "Aguardando análise", "Ag. análise"},
        {"E", false, "Aguardando envio p/ transportadora", "Ag. envio transp."},
        {"T", false, "Enviado p/ transportadora", "Enviado p/ transp."},
        {"N", false, "Concluído", "Concluído"},
        {"L", false, "Aguardando cancelamento", "Ag. cancelamento"},
        {"H", false, "Aguardando alteração", "Ag. alteração"},
        {"U", false, "Aguardando unificação", "Ag. unificação"},
        {"Q", true, "", ""},
        {"", false, "", ""},
    };
    for (const auto& e : estados) {
        EXPECT_EQ(TBasePedidos::GetDescrStatus(QString::fromUtf8(e.status), e.aguardando), QString::fromUtf8(e.descr))
            << e.status << e.aguardando;
        EXPECT_EQ(TBasePedidos::GetDescrStatusAbrev(QString::fromUtf8(e.status)), QString::fromUtf8(e.abrev)) << e.status;
    }
}

TEST_F(PedidosTest, JournalRows)
{
    // The first argument selects how the order is found: true takes the number as the order's id,
    // false looks up type and order number together. So the third call, with "R" and 200, is
    // journalled under id 2 and takes that order's own state, "P".
    TBasePedidos::AddHistorico(true, QString(), 1, QStringLiteral("ORÇAMENTO ALTERADO\r\n"), QString(), -1);
    TBasePedidos::AddHistorico(true, QString(), 1, QStringLiteral("DUAS LINHAS\r\n\r\n"), QStringLiteral("P"), 2);
    TBasePedidos::AddHistorico(false, QStringLiteral("R"), 200, QStringLiteral("POR NUMERO"), QString(), 5);
    Commit();

    // A null operand makes an SQL concatenation null as a whole, so a missing state, user or order
    // would spoil its line instead of passing unnoticed.
    const QStringList linhas = Column(QStringLiteral(
        "select observacoes || '|' || status || '|' || usuario_id || '|' || pedido_id from PEDIDOS_HIST order by ROW_ID"));
    ASSERT_EQ(linhas.size(), 3);
    // No state given: the order's own; -1: the logged-on user; one trailing line break removed.
    EXPECT_EQ(linhas[0], QStringLiteral("ORÇAMENTO ALTERADO|A|1|1"));
    EXPECT_EQ(linhas[1], QStringLiteral("DUAS LINHAS\r\n|P|2|1"));
    EXPECT_EQ(linhas[2], QStringLiteral("POR NUMERO|P|5|2"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from PEDIDOS_HIST where DATA_HORA is null")).toInt(), 0);

    try {
        TBasePedidos::AddHistorico(true, QString(), 999, QStringLiteral("X"), QString(), -1);
        // FAIL records the failure and returns from the test; it throws nothing, so the handler
        // below cannot swallow it.
        FAIL() << "an unknown order was journalled";
    } catch (const ERecNotFoundError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Pedido/OS não encontrado"));
    }
    // Number 200 exists under type "R". Asking for it under "X" has to fail, which shows that the
    // number alone does not identify an order.
    EXPECT_THROW(TBasePedidos::AddHistorico(false, QStringLiteral("X"), 200, QStringLiteral("X"), QString(), -1),
                 ERecNotFoundError);
}

TEST_F(PedidosTest, OpeningAndChildren)
{
    TPedidos pedidos;
    // Before any open the four children are open and empty.
    EXPECT_TRUE(pedidos.Items()->qryDados.Active());
    EXPECT_TRUE(pedidos.Items()->IsEmpty());
    EXPECT_TRUE(pedidos.Cheques()->qryDados.Active());

    // A null key is an ordinary miss: it returns false without an exception, and the order and its
    // items can still be asked whether they are empty.
    EXPECT_FALSE(pedidos.OpenByKey(VarNull()));
    EXPECT_TRUE(pedidos.IsEmpty());
    EXPECT_TRUE(pedidos.Items()->IsEmpty());

    ASSERT_TRUE(pedidos.OpenByKey(1));
    EXPECT_EQ(pedidos.GetNumero(), 100);
    // DisplayText carries formatting the values lack: 100 is padded to six digits, client 12 to
    // five, and the amount 105.5 gets a decimal comma and two places.
    EXPECT_EQ(pedidos.FieldByName(QStringLiteral("NUMERO")).DisplayText(), QStringLiteral("000100"));
    EXPECT_EQ(pedidos.FieldByName(QStringLiteral("CLIENTE_ID")).DisplayText(), QStringLiteral("00012"));
    EXPECT_EQ(pedidos.FieldByName(QStringLiteral("VALORPEDIDO")).DisplayText(), QStringLiteral("105,50"));
    EXPECT_EQ(Rows(pedidos.Items()->GetDataSet()), 2);
    EXPECT_EQ(pedidos.GetClientes()->GetNome(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(pedidos.GetSituacoes()->GetDescricao(), QStringLiteral("AGUARDANDO PECAS"));

    // Children follow the order: another order, another client; closing closes them.
    ASSERT_TRUE(pedidos.OpenByKey(2));
    EXPECT_EQ(Rows(pedidos.Items()->GetDataSet()), 1);
    // Order 2 has no situation, so this child has to become empty instead of keeping the
    // "AGUARDANDO PECAS" of order 1.
    EXPECT_TRUE(pedidos.GetSituacoes()->IsEmpty());
    pedidos.Close();
    EXPECT_FALSE(pedidos.Items()->qryDados.Active());
    EXPECT_FALSE(pedidos.GetClientes()->qryDados.Active());

    // Exists is asked here while the order is closed, so it does not depend on an open data set.
    EXPECT_TRUE(pedidos.Exists(2));
    EXPECT_FALSE(pedidos.Exists(3));
    EXPECT_TRUE(pedidos.OpenAll());
    EXPECT_EQ(Rows(pedidos.GetDataSet()), 2);
}

TEST_F(PedidosTest, StatusChangeWritesDigestAndCounter)
{
    TPedidos pedidos;
    ASSERT_TRUE(pedidos.OpenByKey(1));
    // ChangeStatus saves by itself, with no Edit or Save around it. MODIFY then stands at 1; its
    // decimals show because the concatenation turns the number into text.
    pedidos.ChangeStatus(QStringLiteral("P"));
    Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select STATUS || '|' || MODIFY from PEDIDOS where ID = 1")).toString(),
              QStringLiteral("P|1.000"));
    const QString depoisStatus = Md5Pedido(1);
    EXPECT_TRUE(IsDigest(depoisStatus)) << depoisStatus.toStdString();

    // A note alone leaves the digest; the state changes it.
    pedidos.Edit();
    pedidos.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("OUTRA NOTA"));
    pedidos.Save();
    Commit();
    EXPECT_EQ(Md5Pedido(1), depoisStatus);
    pedidos.ChangeStatus(QStringLiteral("A"));
    Commit();
    EXPECT_NE(Md5Pedido(1), depoisStatus);
}

// The change of state by id alone writes what the order module writes for the same row, and finds
// nothing to change where the state read is no longer the row's.
TEST_F(PedidosTest, StatusChangeByIdWritesWhatTheModuleWrites)
{
    // Each entry alters order 1 before the comparison: as it is, with nulls in three digest
    // columns, and with an accented name, an amount with four decimals, a set flag and a counter
    // that does not start at 0. 1234.5678 x 10000 = 12345678 calls on all four places the digest's
    // factor can keep.
    const char* const linhas[] = {
        "",
        "update PEDIDOS set NOMECLIENTE = null, DATAEMISSAO = null, VALORPEDIDO = null where ID = 1;",
        "update PEDIDOS set NOMECLIENTE = 'JOSÉ', VALORPEDIDO = 1234.5678, LIMPRESSO = 'T', MODIFY = 4 where ID = 1;",
    };
    const QString gravado = QStringLiteral("select STATUS || '|' || MODIFY || '|' || MD5 from PEDIDOS where ID = 1");
    for (const char* linha : linhas) {
        SCOPED_TRACE(linha);
        // The reset comes before the variation, so MODIFY = 4 in the last entry wins over the 0.
        // The same script runs before both ways of changing the state, which gives them the same
        // starting row.
        const QString preparo = QStringLiteral("update PEDIDOS set STATUS = 'A', MODIFY = 0, MD5 = null where ID = 1; ")
                                + QString::fromUtf8(linha) + QStringLiteral(" commit;");
        Exec(preparo);
        {
            // The inner scope destroys this object before the row is reset, so it no longer holds
            // the order while the second way works on it.
            TPedidos pedidos;
            ASSERT_TRUE(pedidos.OpenByKey(1));
            pedidos.ChangeStatus(QStringLiteral("P"), QStringLiteral("A"));
            Commit();
        }
        const QString pelaTela = Scalar(gravado).toString();
        Exec(preparo);
        // The static form needs no open order, but the caller hands in the database and
        // transaction and commits afterwards. State, counter and digest must come out as the
        // object wrote them.
        TBasePedidos::ChangeStatus(1, QStringLiteral("P"), QStringLiteral("A"), Connection().GetDatabase(),
                                   Connection().IBTransaction1);
        Commit();
        EXPECT_EQ(Scalar(gravado).toString(), pelaTela);
        // The text has the form P|1.000|digest, and section 2, counted from 0, is the digest.
        // Without this check two missing digests would agree: a null MD5 makes both texts empty.
        EXPECT_TRUE(IsDigest(pelaTela.section(u'|', 2))) << pelaTela.toStdString();

        // Read as "A" by a station that did not see the change: refused, the row as it is.
        EXPECT_THROW(TBasePedidos::ChangeStatus(1, QStringLiteral("C"), QStringLiteral("A"), Connection().GetDatabase(),
                                                Connection().IBTransaction1),
                     EOperacaoInvalida);
        EXPECT_EQ(Scalar(gravado).toString(), pelaTela);
    }
    // Order 99 does not exist and no expected state is given, so the missing row by itself has to
    // raise instead of counting as a change of nothing.
    EXPECT_THROW(TBasePedidos::ChangeStatus(99, QStringLiteral("C"), QString(), Connection().GetDatabase(),
                                            Connection().IBTransaction1),
                 EOperacaoInvalida);
}

TEST_F(PedidosTest, StatusChangeOfARowAnotherStationDeleted)
{
    TPedidos pedidos;
    ASSERT_TRUE(pedidos.OpenByKey(2));
    // The rows go by SQL while the object still holds the order in its buffer, which is how a
    // deletion by another station looks from here.
    Exec(QStringLiteral("delete from ITEMSPEDIDO where PEDIDO_ID = 2; delete from PEDIDOS where ID = 2; commit;"));
    try {
        pedidos.ChangeStatus(QStringLiteral("C"));
        FAIL() << "the status of a deleted order changed";
    } catch (const EOperacaoInvalida& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Erro: Não foi possível atualizar o status do Pedido/OS."));
    }
    // The refused change has to be dropped from the object; left pending, it could go out with a
    // later save.
    EXPECT_FALSE(pedidos.HasPendingChanges());
}

// Builds the digest's source text by hand, so a change in the choice, order or width of its
// columns fails here. After such a change the digests already stored in databases would no longer
// match their rows.
TEST_F(PedidosTest, OrderDigestFollowsItsColumns)
{
    TPedidos pedidos;
    pedidos.Append();
    pedidos.FieldByName(QStringLiteral("ID")).SetAsInteger(30);
    pedidos.FieldByName(QStringLiteral("NUMERO")).SetAsInteger(7);
    pedidos.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(QStringLiteral("ANA"));
    pedidos.FieldByName(QStringLiteral("DATAEMISSAO")).SetAsDateTime(QDateTime(QDate(2026, 3, 15), QTime(14, 30, 5)));
    pedidos.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("X"));
    pedidos.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("A"));
    pedidos.FieldByName(QStringLiteral("LFATURADO")).SetAsString(QStringLiteral("F"));
    pedidos.FieldByName(QStringLiteral("LIMPRESSO")).SetAsString(QStringLiteral("F"));
    pedidos.FieldByName(QStringLiteral("VALORPEDIDO")).SetAsFloat(12.5);
    pedidos.Save();
    Commit();
    // Integers as 18 digits, date-times as yyyymmddhhnnss, other numbers times 10000 as 18 digits.
    const QString texto = GetLocalConfig().GetPrefixoIntegridadeRegistro() + QStringLiteral("000000000000000007")
                          + QStringLiteral("ANA") + QStringLiteral("20260315143005") + QStringLiteral("XAFF")
                          + QStringLiteral("000000000000125000");
    // The parts are joined without separators: the configured prefix, NUMERO 7, the name, the
    // issue time, "XAFF" for type X, state A and the two F flags, and last 12.5 x 10000 = 125000.
    // The ID 30 has no part in the text.
    EXPECT_EQ(Md5Pedido(30), TCryptService::MD5(texto));
}

TEST_F(PedidosTest, ItemDigestBarcodeAndKeys)
{
    TPedidos_Items items;
    // A null item number opens the whole order; a number, as in OpenPedido(1, 3) further down,
    // opens that one item.
    ASSERT_TRUE(items.OpenPedido(1, VarNull()));
    EXPECT_EQ(Rows(items.GetDataSet()), 2);
    // The barcode of the item's product in its own company, though company 2 shares the code "ABC".
    EXPECT_EQ(items.FieldByName(QStringLiteral("ACODBARRAS")).AsString(), QStringLiteral("7891000100103"));

    items.Edit();
    // This first save makes sure there is a stored digest to compare with. The technician then
    // goes from 7 to null and the digest must stay the same, because MECANICO_ID is not among its
    // columns.
    items.FieldByName(QStringLiteral("MECANICO_ID")).SetAsInteger(7);
    items.Save();
    Commit();
    const QString antes = Md5Item(1, 1);
    EXPECT_TRUE(IsDigest(antes));
    items.Edit();
    items.FieldByName(QStringLiteral("MECANICO_ID")).SetAsVariant(VarNull());
    items.Save();
    Commit();
    EXPECT_EQ(Md5Item(1, 1), antes);
    items.Edit();
    // The discount, unlike the technician, is part of the digest.
    items.SetDesconto(5);
    items.Save();
    Commit();
    EXPECT_NE(Md5Item(1, 1), antes);

    // A new item shares the code of a product two companies keep: one row, written without the barcode.
    items.Append();
    items.FieldByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(1);
    items.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(3);
    items.FieldByName(QStringLiteral("ACODEMPRESA")).SetAsString(QStringLiteral("1"));
    items.FieldByName(QStringLiteral("PRODUTO_ID")).SetAsString(QStringLiteral("ABC"));
    items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(1);
    // ACODBARRAS belongs to PRODUTOS and is only shown with the item. Setting it checks that Save
    // neither fails on the foreign column nor writes "OUTRO" to the product.
    items.FieldByName(QStringLiteral("ACODBARRAS")).SetAsString(QStringLiteral("OUTRO"));
    items.Save();
    Commit();
    EXPECT_TRUE(IsDigest(Md5Item(1, 3)));
    EXPECT_EQ(Scalar(QStringLiteral("select ACODBARRAS from PRODUTOS where ID = 2")).toString(), QStringLiteral("ABC"));
    ASSERT_TRUE(items.OpenPedido(1, 3));
    // Two companies keep the code "ABC", so a join on the code alone would return this item twice.
    EXPECT_EQ(Rows(items.GetDataSet()), 1);
    EXPECT_EQ(items.FieldByName(QStringLiteral("ACODBARRAS")).AsString(), QStringLiteral("ABC"));
    // The surrogate id comes from the database.
    EXPECT_GT(Scalar(QStringLiteral("select ID from ITEMSPEDIDO where PEDIDO_ID = 1 and ITEM_ID = 3")).toInt(), 0);

    // ExistsItem leaves the data set closed even though it stood open on item 3, so a caller has
    // to open it again before reading fields.
    EXPECT_TRUE(items.ExistsItem(1, 2));
    EXPECT_FALSE(items.qryDados.Active());
    EXPECT_FALSE(items.ExistsItem(1, 9));
    // An item is addressed by order and item number together, so the methods that take a single
    // key raise instead of guessing which item is meant.
    EXPECT_THROW(items.OpenByKey(1), EAbstractError);
    EXPECT_THROW(items.Exists(1), EAbstractError);
}

// An item's digest is the same whichever data set holds its columns, and wherever they sit in it.
TEST_F(PedidosTest, ItemDigestOfAnyDataSetHoldingItsColumns)
{
    TPedidos_Items items;
    ASSERT_TRUE(items.OpenPedido(1, 1));
    items.Edit();
    // The edit is there to make Save store a digest; the test does not rely on the fixture's row
    // having one.
    items.SetDesconto(3);
    items.Save();
    Commit();
    const QString gravado = Md5Item(1, 1);
    ASSERT_TRUE(IsDigest(gravado));
    // The first list holds the nine columns, the second reverses them, and the third mixes in
    // pedido_id and md5. CalcMD5 therefore has to find its columns by name and ignore the others.
    const char* const colunas[] = {
        "produto_id, item_id, status, descr_servico, qtde, desconto, vr_desconto, valorunit, datainclusao",
        "datainclusao, valorunit, vr_desconto, desconto, qtde, descr_servico, status, item_id, produto_id",
        "pedido_id, md5, qtde, produto_id, datainclusao, item_id, desconto, status, valorunit, descr_servico, vr_desconto",
    };
    for (const char* lista : colunas) {
        TIBQuery query(Connection().Database1, Connection().IBTransaction1);
        query.SetSQL(QStringLiteral("select %1 from ITEMSPEDIDO where PEDIDO_ID = 1 and ITEM_ID = 1").arg(QLatin1String(lista)));
        query.Open();
        QString digesto;
        // CalcMD5 is static and hands its result back through the second argument, so it works on
        // a plain query without an item object.
        TPedidos_Items::CalcMD5(query, digesto);
        EXPECT_EQ(digesto, gravado) << lista;
    }
}

TEST_F(PedidosTest, ItemGettersAndProductChild)
{
    TPedidos_Items items;
    ASSERT_TRUE(items.OpenPedido(1, 2));
    EXPECT_EQ(items.GetProduto_ID(), QStringLiteral("SRV1"));
    EXPECT_EQ(items.GetStatus(), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(items.GetVr_Desconto(), 5);
    // The getter returns a variant and not a number, because an item may have no technician.
    EXPECT_EQ(items.GetMecanico_ID().toInt(), 7);
    EXPECT_FALSE(items.GetLPeca_Original());
    EXPECT_FALSE(items.GetServico_Terc());
    EXPECT_EQ(items.GetProdutos()->FieldByName(QStringLiteral("ADESCRICAO")).AsString(), QStringLiteral("MAO DE OBRA"));
    // Reopening on another item has to move the product child along, from "MAO DE OBRA" to "FILTRO
    // DE OLEO".
    ASSERT_TRUE(items.OpenPedido(1, 1));
    EXPECT_EQ(items.GetProdutos()->FieldByName(QStringLiteral("ADESCRICAO")).AsString(), QStringLiteral("FILTRO DE OLEO"));
}

TEST_F(PedidosTest, InstallmentsAndPayments)
{
    TPedidos_Cheques cheques;
    // The result is not checked because order 2 has no installments yet; the call only opens the
    // data set for Append.
    cheques.OpenPedido(2, VarNull());
    for (double valor : {20.0, 30.0}) {
        cheques.Append();
        cheques.FieldByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(2);
        cheques.FieldByName(QStringLiteral("VALOR")).SetAsFloat(valor);
        cheques.FieldByName(QStringLiteral("GERADO_CONTASRECEB")).SetAsString(QStringLiteral("F"));
        cheques.Save();
    }
    Commit();
    // No ID was set above, so ID > 0 on both rows shows that saving supplied one.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from PEDIDOS_CHEQUES where PEDIDO_ID = 2 and ID > 0")).toInt(), 2);
    const int id = Scalar(QStringLiteral("select min(ID) from PEDIDOS_CHEQUES")).toInt();
    // An installment is found by its own ID alone, where an item needs two numbers. Here too the
    // check leaves the data set closed.
    EXPECT_TRUE(cheques.ExistsItem(id));
    EXPECT_FALSE(cheques.qryDados.Active());
    ASSERT_TRUE(cheques.OpenPedido(2, id));
    EXPECT_EQ(Rows(cheques.GetDataSet()), 1);

    TPedidos_Pgtos pgtos;
    pgtos.OpenPedido(2, VarNull());
    pgtos.Append();
    pgtos.FieldByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(2);
    pgtos.FieldByName(QStringLiteral("PGTO_ID")).SetAsInteger(3);
    pgtos.FieldByName(QStringLiteral("VALOR")).SetAsFloat(50);
    pgtos.Save();
    Commit();
    EXPECT_TRUE(IsDigest(Scalar(QStringLiteral("select MD5 from PEDIDOS_PGTOS where PEDIDO_ID = 2")).toString()));
    const int pgtoId = Scalar(QStringLiteral("select ID from PEDIDOS_PGTOS")).toInt();
    // Payments do support the single-key Exists that the items refuse.
    EXPECT_TRUE(pgtos.Exists(pgtoId));
    EXPECT_TRUE(pgtos.OpenPedido(2, VarNull()));
    // OpenPedido reports whether a row was found, so a second argument that no payment of the
    // order matches gives false.
    EXPECT_FALSE(pgtos.OpenPedido(2, 9));
}

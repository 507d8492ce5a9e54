/*
 * Checks how the products similar to a given one are gathered into a list held in memory. Each
 * test writes products, relations and, where it needs them, stock and purchase orders through SQL,
 * then has TBaseProdutos walk the relations from a starting code and fill the dataset that Destino
 * builds. The rows are then looked up by child code or counted. Cycles, relation direction, cent
 * rounding, open purchases, the depth limit and the price list filter each get a case. Every
 * script ends in a commit, ahead of the load that reads it.
 */
#include "tests/products/ProductsFixture.h"

#include "core/bundle/Bundle.h"
#include "platform/data/ClientDataSet.h"
#include "products/produtos/dmBaseProdutos.h"

namespace {

// The list the product search shows the similar products in.
std::unique_ptr<TClientDataSet> Destino()
{
    auto packet = std::make_shared<TDataPacket>();
    const struct {
        const char* nome;
        TFieldType tipo;
        int tamanho;
        TStoreKind store;
    } campos[] = {{"pai", TFieldType::ftString, 14, TStoreKind::Text},
                  {"filho", TFieldType::ftString, 14, TStoreKind::Text},
                  {"areferencia", TFieldType::ftString, 100, TStoreKind::Text},
                  {"acodbarras", TFieldType::ftString, 14, TStoreKind::Text},
                  {"adescricao", TFieldType::ftString, 45, TStoreKind::Text},
                  {"nprecovenda", TFieldType::ftFloat, 0, TStoreKind::Real},
                  {"nipi_venda", TFieldType::ftFloat, 0, TStoreKind::Real},
                  {"vr_ipi", TFieldType::ftFloat, 0, TStoreKind::Real},
                  {"nprecovenda_ipi", TFieldType::ftFloat, 0, TStoreKind::Real},
                  {"nestoqatual", TFieldType::ftFloat, 0, TStoreKind::Real},
                  {"marca", TFieldType::ftString, 30, TStoreKind::Text},
                  {"fabricante", TFieldType::ftString, 60, TStoreKind::Text},
                  {"unidade", TFieldType::ftString, 6, TStoreKind::Text},
                  {"qtde_solicitada", TFieldType::ftFloat, 0, TStoreKind::Real},
                  {"e_tabela", TFieldType::ftBoolean, 0, TStoreKind::Bool},
                  {"qtde_ag_chegada", TFieldType::ftFloat, 0, TStoreKind::Real}};
    // The store kinds are gathered in the same loop as the field definitions, so position n in one
    // list describes position n in the other. Filling them apart could leave a text column over a
    // numeric store.
    std::vector<TStoreKind> kinds;
    for (const auto& c : campos) {
        TFieldDef def;
        def.Name = QLatin1String(c.nome);
        def.DataType = c.tipo;
        def.Size = c.tamanho;
        packet->Fields.push_back(def);
        kinds.push_back(c.store);
    }
    packet->Store.Reset(kinds);
    auto destino = std::make_unique<TClientDataSet>();
    destino->SetData(packet);
    return destino;
}

// Returns the child codes in row order, so comparing the result checks order and repeated rows as
// well as content. The walk leaves the cursor past the last row, so a caller has to position the
// dataset again before reading a field.
QStringList Filhos(TDataSet& destino)
{
    QStringList filhos;
    for (destino.First(); !destino.Eof(); destino.Next())
        filhos << destino.FieldByName(QStringLiteral("filho")).AsString();
    return filhos;
}

// Builds the insert for one product. Extra columns and their values come as two strings that each
// begin with a comma and must list the same number of items: ", NPRECOVENDA" goes with ", 2.125".
// Left out, both are empty and the statement keeps its five basic columns.
QString Produto(const QString& codigo, int id, const QString& extra = QString(), const QString& valores = QString())
{
    // Each arg call fills the lowest marker still present, so the order is extra, id, then code
    // and values. The last two go in one call, which keeps a percent sign inside the code from
    // being taken for a marker.
    return QStringLiteral("insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA%1) "
                          "values (%2, '%3', 'SEMELHANTE %3', 'UN', '1'%4);\n")
        .arg(extra)
        .arg(id)
        .arg(codigo, valores);
}

QString Relacao(const QString& de, const QString& para, const char* tipo)
{
    return QStringLiteral("insert into PRODUTOS_SEMELHANTES (ACODPRODUTO, ACODPRODUTO_SEMELHANTE, TIPO) "
                          "values ('%1', '%2', '%3');\n")
        .arg(de, para, QLatin1String(tipo));
}

using SemelhantesTest = ProductsFixture;

TEST_F(SemelhantesTest, ATreeWithACycleListsEachProductOnceWithItsRoundedPricesAndPurchases)
{
    // Only the first order counts for C1: 3 units of 12 make the 36 expected below. The order of
    // 50 belongs to company 2, while the load is asked for company 1.
    Exec(Produto("B1", 20, ", NPRECOVENDA, NIPI_VENDA", ", 10, 1.25") + Produto("C1", 21, ", NPRECOVENDA", ", 2.125")
         + Produto("D1", 22) + Relacao("000010", "B1", "B") + Relacao("B1", "000010", "B") + Relacao("B1", "C1", "U")
         + Relacao("C1", "B1", "B") + Relacao("D1", "C1", "B")
         + QStringLiteral(R"(
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'D1', 1, 9);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (1, 1, 'C', 'P', '1');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (1, 1, 'C1', 3, 'E', 12);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (2, 2, 'C', 'P', '2');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (2, 2, 'C1', 50, 'E', 1);
            commit;
         )"));
    TBaseProdutos produtos;
    auto destino = Destino();
    produtos.CarregarSemelhantes(*destino, QStringLiteral("000010"), nullptr, nullptr, QStringLiteral("1"));
    // D1 is C1's child through the two-way relation; with more stock it leads C1's children.
    EXPECT_EQ(Filhos(*destino), QStringList({"B1", "C1", "D1"}));
    ASSERT_TRUE(destino->Locate(QStringLiteral("filho"), QStringLiteral("B1")));
    EXPECT_EQ(destino->FieldByName(QStringLiteral("pai")).AsString(), QStringLiteral("000010"));
    EXPECT_DOUBLE_EQ(destino->FieldByName(QStringLiteral("vr_ipi")).AsFloat(), 0.12);  // 0.125, half to even
    ASSERT_TRUE(destino->Locate(QStringLiteral("filho"), QStringLiteral("C1")));
    EXPECT_DOUBLE_EQ(destino->FieldByName(QStringLiteral("nprecovenda")).AsFloat(), 2.12);
    EXPECT_DOUBLE_EQ(destino->FieldByName(QStringLiteral("qtde_ag_chegada")).AsFloat(), 36);
    EXPECT_EQ(destino->FieldByName(QStringLiteral("nprecovenda")).DisplayFormat, QStringLiteral(",0.00"));
}

// The same object and the same list serve all three loads, so a quantity remembered from an
// earlier load would show up as a wrong number in the next case.
TEST_F(SemelhantesTest, WhatIsOnTheWayFollowsThePurchaseOrdersAtEveryLoad)
{
    Exec(Produto("B1", 20) + Relacao("000010", "B1", "U") + QStringLiteral(R"(
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (1, 1, 'C', 'P', '1');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (1, 1, 'B1', 4, 'E', null);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (2, 1, 'B1', 2.5, 'E', 2);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (3, 1, 'B1', 7, 'R', 1);
            commit;
         )"));
    TBaseProdutos produtos;
    auto destino = Destino();
    const struct {
        const char* depois;  // what happened to the order before the load
        double agChegada;
    } cases[] = {
        {"", 9},  // 4 of no stated unit counts as 4, 2.5 boxes of 2; the received item is not on the way
        {"update PEDIDOS set STATUS = 'F' where ID = 1; commit;", 0},  // the order arrived
        {"update PEDIDOS set STATUS = 'P' where ID = 1; commit;", 9},
    };
    // The cases depend on their order, since each starts from the order status the one before left
    // in the database. The first has an empty script and loads the data as inserted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depois);
        if (*c.depois)
            Exec(QString::fromLatin1(c.depois));
        produtos.CarregarSemelhantes(*destino, QStringLiteral("000010"), nullptr, nullptr, QStringLiteral("1"));
        ASSERT_TRUE(destino->Locate(QStringLiteral("filho"), QStringLiteral("B1")));
        EXPECT_DOUBLE_EQ(destino->FieldByName(QStringLiteral("qtde_ag_chegada")).AsFloat(), c.agChegada);
    }
}

// Every case falls on a tie in both the tax and the total. For P2, 4.36 at 12.5% is 0.545, which
// goes to 0.54, and 4.905 goes to 4.90; for P3, 0.015 goes to 0.02. Doubles hold none of these
// ties exactly, so rounding the raw binary product could go either way.
TEST_F(SemelhantesTest, PricesWithIpiAreRoundedToTheCentAsTheShopCountsThem)
{
    const struct {
        const char* codigo;
        const char* preco;
        const char* ipi;
        double vrIpi;
        double comIpi;
    } cases[] = {
        {"P1", "10.04", "12.5", 1.26, 11.30},  // 1.255 and 11.295, halves to the even cent
        {"P2", "4.36", "12.5", 0.54, 4.90},
        {"P3", "1", "1.5", 0.02, 1.02},
        {"P4", "12.2", "17.5", 2.14, 14.34},
        {"P5", "9.96", "12.5", 1.24, 11.20},
        {"P6", "8.28", "12.5", 1.04, 9.32},
    };
    QString script;
    int id = 30;
    for (const auto& c : cases) {
        const QString codigo = QLatin1String(c.codigo);
        script += Produto(codigo, id++, QStringLiteral(", NPRECOVENDA, NIPI_VENDA"),
                          QStringLiteral(", %1, %2").arg(QLatin1String(c.preco), QLatin1String(c.ipi)))
                  + Relacao(QStringLiteral("000010"), codigo, "U");
    }
    Exec(script + QStringLiteral("commit;"));
    TBaseProdutos produtos;
    auto destino = Destino();
    produtos.CarregarSemelhantes(*destino, QStringLiteral("000010"), nullptr, nullptr, QStringLiteral("1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        ASSERT_TRUE(destino->Locate(QStringLiteral("filho"), QLatin1String(c.codigo)));
        EXPECT_DOUBLE_EQ(destino->FieldByName(QStringLiteral("vr_ipi")).AsFloat(), c.vrIpi);
        EXPECT_DOUBLE_EQ(destino->FieldByName(QStringLiteral("nprecovenda_ipi")).AsFloat(), c.comIpi);
        EXPECT_DOUBLE_EQ(destino->FieldByName(QStringLiteral("nprecovenda")).AsFloat(),
                         QString::fromLatin1(c.preco).toDouble());
    }
}

TEST_F(SemelhantesTest, AChainDeeperThanTheLimitStopsWithAWarningAndKeepsItsRows)
{
    // Builds 106 products, CH000 to CH105, and then 105 one-way relations from each to the next.
    // The chain is therefore longer than the 100 rows the load is expected to keep.
    QString script;
    for (int i = 0; i <= 105; ++i)
        script += Produto(QStringLiteral("CH%1").arg(i, 3, 10, QChar(u'0')), 100 + i);
    for (int i = 0; i < 105; ++i)
        script += Relacao(QStringLiteral("CH%1").arg(i, 3, 10, QChar(u'0')),
                          QStringLiteral("CH%1").arg(i + 1, 3, 10, QChar(u'0')), "U");
    Exec(script + QStringLiteral("commit;"));
    TBaseProdutos produtos;
    // The second round uses the same TBaseProdutos with a new list. It must again give 100 rows
    // and a single warning, so neither the depth reached nor the warning may carry over from the
    // first load.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // Takes away what was logged so far, so that the count below is about this load alone.
        TakeLog();
        auto destino = Destino();
        produtos.CarregarSemelhantes(*destino, QStringLiteral("CH000"), nullptr, nullptr, QStringLiteral("1"));
        EXPECT_EQ(destino->RecordCount(), 100);
        EXPECT_TRUE(TakeLog().filter(QStringLiteral("LerSemelhantes: Limite de recursividade atingido")).size() == 1);
    }
}

TEST_F(SemelhantesTest, ADenseClusterHiddenByThePriceListFilterIsWalkedOncePerProduct)
{
    // The twelve products are all related to each other in both directions, 66 relations in all.
    // The number of different paths through them is enormous, so following each path instead of
    // each product would make the load explode.
    constexpr int kCluster = 12;
    QString script = Relacao("000010", "K01", "B");
    for (int i = 1; i <= kCluster; ++i) {
        script += Produto(QStringLiteral("K%1").arg(i, 2, 10, QChar(u'0')), 20 + i, ", LSAINALISTADEPRECOS", ", 'F'");
        for (int j = i + 1; j <= kCluster; ++j)
            script += Relacao(QStringLiteral("K%1").arg(i, 2, 10, QChar(u'0')),
                              QStringLiteral("K%1").arg(j, 2, 10, QChar(u'0')), "B");
    }
    // VIS hangs from the last hidden product and can be reached only through the cluster.
    script += Produto("VIS", 50) + Relacao("K12", "VIS", "U");
    Exec(script + QStringLiteral("commit;"));
    auto opcoes = std::make_shared<TBundle>();
    opcoes->SetBoolean(QStringLiteral("apenas_sai_lista_precos"), true);
    TBaseProdutos produtos;
    auto destino = Destino();
    produtos.CarregarSemelhantes(*destino, QStringLiteral("000010"), nullptr, opcoes, QStringLiteral("1"));
    // Hidden products are not listed, but what they lead to is.
    EXPECT_EQ(Filhos(*destino), QStringList({"VIS"}));
    // The 14 products consulted are the starting one, the twelve hidden ones and VIS, each counted
    // once.
    EXPECT_EQ(produtos.GetSemelhantesConsultados(), kCluster + 2);

    // Without options the filter is off, and the twelve products appear beside VIS. The list is
    // the one already filled above, so the 13 rows also show that the earlier VIS row was not kept
    // as an extra.
    produtos.CarregarSemelhantes(*destino, QStringLiteral("000010"), nullptr, nullptr, QStringLiteral("1"));
    EXPECT_EQ(destino->RecordCount(), kCluster + 1);
}

}  // namespace

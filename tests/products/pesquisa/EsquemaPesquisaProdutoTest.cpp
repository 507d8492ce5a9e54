/*
 * Checks that the schema file of the product search can run again on a database that already has
 * its indexes, and on one that has the older code index and none of the others. Indices turns the
 * database's index catalogue into a map from name to table and columns, and the test compares
 * whole maps, so an index missing, added or built on other columns fails it. The map taken from
 * the new database is the reference, and it must be read before the script changes anything.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/TestDatabase.h"

namespace {

// Resolved from the source folder, so the test does not depend on the directory it is started in.
QString ArquivoEsquema()
{
    return QDir(TestDatabase::SourceDir()).filePath(QStringLiteral("db/schema/16_product_search.sql"));
}

// Every index of the user tables with its columns in order ("PRODUTOS(ACODPRODUTO,ACODEMPRESA)").
QMap<QString, QString> Indices(TIBDatabase& database)
{
    // A new transaction on each call, so that what the script committed since the last call is
    // seen.
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL query(&database, &transaction);
    // One row comes for each column of an index. Sorting by name and then by field position puts
    // the columns in key order, which matters because the same columns in another order make
    // another index. The names are trimmed of the blanks that pad them in the catalogue.
    query.SetSQL(QStringLiteral(
        "select trim(i.rdb$index_name), trim(i.rdb$relation_name), trim(s.rdb$field_name) from rdb$indices i "
        "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
        "where coalesce(i.rdb$system_flag, 0) = 0 order by 1, s.rdb$field_position"));
    // Both maps are keyed by the index name. Two rows for IDX_PRODUTOS_CODIGO append ACODPRODUTO
    // and then ACODEMPRESA, joined below as "PRODUTOS(ACODPRODUTO,ACODEMPRESA)".
    QMap<QString, QStringList> colunas;
    QMap<QString, QString> tabelas;
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        const QString nome = query.Fields()[0].AsTrimString();
        tabelas[nome] = query.Fields()[1].AsTrimString();
        colunas[nome] << query.Fields()[2].AsTrimString();
    }
    query.Close();
    transaction.Commit();
    QMap<QString, QString> indices;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        indices[it.key()] = tabelas[it.key()] + u'(' + it.value().join(u',') + u')';
    return indices;
}

}  // namespace

// A shop's database made before the search indexes existed gets them, and the code index for the
// price procedure, when the file runs again; a database that has them gets nothing twice.
TEST(EsquemaPesquisaProduto, RunsAgainOnADatabaseWithOrWithoutItsIndexes)
{
    TestDatabase banco;
    auto database = banco.Connect();
    const QMap<QString, QString> completo = Indices(*database);
    ASSERT_EQ(completo.value(QStringLiteral("IDX_PRODUTOS_CODIGO")), QStringLiteral("PRODUTOS(ACODPRODUTO,ACODEMPRESA)"));
    ASSERT_EQ(completo.value(QStringLiteral("IDX_PRODUTOS_FABRICANTE")), QStringLiteral("PRODUTOS(FABRICANTE_ID)"));

    TIBScript script(database.get());
    ASSERT_NO_THROW(script.ExecuteFile(ArquivoEsquema()));
    // Nothing may change when the indexes are already there.
    EXPECT_EQ(Indices(*database), completo);

    // The database as it was made before: the code alone, no search indexes.
    script.ExecuteScript(QStringLiteral(
        "drop index IDX_PRODUTOS_CODIGO; drop index IDX_PRODUTOS_FABRICANTE; drop index IDX_PRODUTOS_MARCA;"
        "drop index IDX_PRODUTOS_CLASSE; drop index IDX_PRODUTOS_SUBCLASSE; drop index IDX_MARCAS_DESCRICAO;"
        "drop index IDX_CLASSES_DESCRICAO; drop index IDX_SUBCLASSES_DESCRICAO; drop index IDX_PEDIDOS_TIPO_STATUS;"
        "commit; create index IDX_PRODUTOS_CODIGO on PRODUTOS (ACODPRODUTO); commit;"));
    ASSERT_NO_THROW(script.ExecuteFile(ArquivoEsquema()));
    // The old index on the code alone keeps its name and its single column, so the index on code
    // and company has to come under a second name. The other dropped indexes must be back exactly
    // as in the reference.
    QMap<QString, QString> esperado = completo;
    esperado[QStringLiteral("IDX_PRODUTOS_CODIGO")] = QStringLiteral("PRODUTOS(ACODPRODUTO)");
    esperado[QStringLiteral("IDX_PRODUTOS_CODIGO_EMPRESA")] = QStringLiteral("PRODUTOS(ACODPRODUTO,ACODEMPRESA)");
    EXPECT_EQ(Indices(*database), esperado);

    // The repaired database now has both code indexes, and one more run must leave it as it is.
    ASSERT_NO_THROW(script.ExecuteFile(ArquivoEsquema()));
    EXPECT_EQ(Indices(*database), esperado);
}

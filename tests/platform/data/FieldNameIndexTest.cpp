#include "DataFixture.h"

#include "platform/data/IBQuery.h"

namespace {

using FieldNameIndexTest = DataFixture;

// A field is found by its name in either case, the first of a repeated name, through every
// definition of the fields (other columns, calculated fields added, many fields).
TEST_F(FieldNameIndexTest, FieldsAreFoundByNameInEitherCaseThroughEveryDefinition)
{
    TIBQuery query(db.get(), tr.get());
    const struct {
        const char* sql;
        std::vector<const char*> found;  // looked up as written; each must be the field of that name
        std::vector<const char*> missing;
    } steps[] = {
        {"select ID, NOME, VALOR from ITEM", {"id", "Nome", "VALOR", "preço", "c7"}, {"QTDE", "NOM", "NOMES", ""}},
        {"select QTDE, ID from ITEM", {"qtde", "Id", "PREÇO", "C0", "c19"}, {"NOME", "VALOR", "c20"}},
        {"select ID, ID, NOME from ITEM", {"ID", "id_1", "nome", "Preço"}, {"id_2", "QTDE"}},
    };
    query.AddField(QStringLiteral("Preço"), TFieldType::ftFloat);
    for (int i = 0; i < 20; ++i)
        query.AddField(QStringLiteral("C%1").arg(i), TFieldType::ftInteger);
    query.AddField(QStringLiteral("c3"), TFieldType::ftInteger);  // a second field of a name: never found
    for (const auto& step : steps) {
        SCOPED_TRACE(step.sql);
        query.Close();
        query.SetSQL(QLatin1String(step.sql));
        query.Open();
        for (const char* name : step.found) {
            const QString wanted = QString::fromUtf8(name);
            TField* field = query.FindField(wanted);
            ASSERT_NE(field, nullptr) << name;
            EXPECT_EQ(field->FieldName.compare(wanted, Qt::CaseInsensitive), 0) << name;
            EXPECT_EQ(&query.Field(field->Index()), field) << name;
        }
        for (const char* name : step.missing)
            EXPECT_EQ(query.FindField(QString::fromUtf8(name)), nullptr) << name;
        EXPECT_EQ(query.FindField(QStringLiteral("C3"))->Index() + 1, query.FindField(QStringLiteral("C4"))->Index());
    }
}

}  // namespace

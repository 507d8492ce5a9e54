#include "tests/shell/users/ShellFixture.h"

#include <QDateTime>

#include "platform/data/IBQuery.h"
#include "platform/rtl/Variants.h"
#include "products/utilidades/uUtilidades.h"

namespace {

using UtilidadesTest = ShellFixture;

TEST_F(UtilidadesTest, FieldValueAsTextForTheRowDigests)
{
    TIBQuery query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral(
        "select cast(42 as integer) i, cast(-7 as smallint) s, cast(12.5 as double precision) d,"
        " cast(3.125 as numeric(18,3)) n, cast(null as timestamp) t, cast('2026-03-04 05:06:07' as timestamp) t2,"
        " cast('2026-03-04' as date) dt, cast('05:06:07' as time) tm, cast(-2.5 as double precision) dn,"
        " cast('ABC ' as varchar(10)) v, cast(null as varchar(10)) vn, cast(true as boolean) b from rdb$database"));
    query.Open();
    const struct {
        const char* campo;
        bool temTexto;
        QString texto;
    } cases[] = {{"I", true, "000000000000000042"}, {"S", true, "-000000000000000007"},
                 {"D", true, "000000000000125000"}, {"N", true, "000000000000031250"},
                 {"T", true, "18991230000000"},     {"T2", true, "20260304050607"},
                 {"DT", true, "20260304000000"},    {"TM", true, "18991230050607"},
                 {"DN", true, "-000000000000025000"},
                 {"V", true, "ABC "},               {"VN", true, ""},
                 {"B", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campo);
        QString texto = QStringLiteral("?");
        EXPECT_EQ(TUtilidades::FieldValueAsText(query.FieldByName(QLatin1String(c.campo)), texto), c.temTexto);
        EXPECT_EQ(texto, c.texto);
    }
}

// While a changed row is written the texts come from where the row keeps its values: the new
// value of each changed column, the value as read of the others, Null as nothing or zero.
TEST_F(UtilidadesTest, FieldValueAsTextWhileAChangedRowIsWritten)
{
    TIBQuery query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral(
        "select cast(42 as integer) i, cast(12.5 as double precision) d, cast(3.125 as numeric(18,3)) n,"
        " cast('2026-03-04 05:06:07' as timestamp) t2, cast('2026-03-04' as date) dt,"
        " cast('ABC ' as varchar(10)) v, cast(null as varchar(10)) vn, cast('Peça' as varchar(10)) va,"
        " cast(7 as integer) ni, cast(true as boolean) b from rdb$database"));
    query.CachedUpdates = true;
    query.Open();
    query.Edit();
    query.FieldByName(QStringLiteral("I")).SetAsInteger(-3);
    query.FieldByName(QStringLiteral("N")).SetAsFloat(1.5);
    query.FieldByName(QStringLiteral("T2")).SetAsDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    query.FieldByName(QStringLiteral("V")).SetAsString(QStringLiteral("Peça nº 2"));
    query.FieldByName(QStringLiteral("NI")).SetAsVariant(VarNull());
    query.Post();
    const struct {
        const char* campo;
        bool temTexto;
        QString texto;
    } cases[] = {{"I", true, "-000000000000000003"}, {"D", true, "000000000000125000"},
                 {"N", true, "000000000000015000"},  {"T2", true, "20261201093000"},
                 {"DT", true, "20260304000000"},     {"V", true, QStringLiteral("Peça nº 2")},
                 {"VN", true, ""},                   {"VA", true, QStringLiteral("Peça")},
                 {"NI", true, "000000000000000000"}, {"B", false, ""}};
    int escritos = 0;
    query.OnUpdateRecord = [&](TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action) {
        EXPECT_EQ(kind, TUpdateKind::ukModify);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.campo);
            QString texto = QStringLiteral("?");
            EXPECT_EQ(TUtilidades::FieldValueAsText(dataSet.FieldByName(QLatin1String(c.campo)), texto), c.temTexto);
            EXPECT_EQ(texto, c.texto);
            texto = QStringLiteral(">");
            TUtilidades::AppendFieldValueAsText(dataSet.FieldByName(QLatin1String(c.campo)), texto);
            EXPECT_EQ(texto, QStringLiteral(">") + c.texto);
        }
        ++escritos;
        action = TUpdateAction::uaApplied;
    };
    query.ApplyUpdates();
    EXPECT_EQ(escritos, 1);
}

}  // namespace

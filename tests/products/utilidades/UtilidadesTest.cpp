#include "tests/shell/users/ShellFixture.h"

#include "platform/data/IBQuery.h"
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

}  // namespace

#include "tests/shell/users/ShellFixture.h"

#include <QDateTime>

#include <ctime>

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

// The zone setting of the process, put back when the test ends.
class ZonaDoProcesso {
public:
    ZonaDoProcesso() : tinha_(qEnvironmentVariableIsSet("TZ")), antes_(qgetenv("TZ")) {}
    ~ZonaDoProcesso()
    {
        if (tinha_)
            qputenv("TZ", antes_);
        else
            qunsetenv("TZ");
        tzset();
    }
    void Usar(const char* zona)
    {
        qputenv("TZ", zona);
        tzset();
    }

private:
    bool tinha_;
    QByteArray antes_;
};

// A time stamp kept by a row being written reads as the local zone places it: a wall time that a
// clock change skips reads as it does outside a write, the other times of that day and of other days
// stay as kept, and a change of the zone setting is followed.
TEST_F(UtilidadesTest, FieldValueAsTextOfTimeStampsAroundAClockChange)
{
    ZonaDoProcesso zona;
    // Clocks go from 00:00 to 01:00 on the first Sunday of November (2026-11-01).
    zona.Usar("<-03>3<-02>,M11.1.0/0,M2.3.0/0");
    ASSERT_FALSE(QDateTime(QDate(2026, 11, 1), QTime(0, 30)).isValid()) << "the zone skips no hour";

    TIBQuery query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral(
        "select cast('2026-11-01 00:30:00' as timestamp) pulada, cast('2026-11-01 09:15:20' as timestamp) mesmo_dia,"
        " cast('2026-10-31 23:59:59' as timestamp) vespera, cast('2026-12-01 09:30:00' as timestamp) outro_dia,"
        " cast(1 as integer) i from rdb$database"));
    query.CachedUpdates = true;
    query.Open();
    QString pulada;
    TUtilidades::FieldValueAsText(query.FieldByName(QStringLiteral("PULADA")), pulada);
    query.Edit();
    query.FieldByName(QStringLiteral("I")).SetAsInteger(2);
    query.Post();
    const struct {
        const char* campo;
        QString texto;
    } cases[] = {{"PULADA", pulada},
                 {"MESMO_DIA", "20261101091520"},
                 {"VESPERA", "20261031235959"},
                 {"OUTRO_DIA", "20261201093000"}};
    int escritos = 0;
    query.OnUpdateRecord = [&](TDataSet& dataSet, TUpdateKind, TUpdateAction& action) {
        // In a zone without clock changes every time reads as kept.
        zona.Usar("UTC0");
        QString texto;
        TUtilidades::FieldValueAsText(dataSet.FieldByName(QStringLiteral("PULADA")), texto);
        EXPECT_EQ(texto, QStringLiteral("20261101003000"));
        zona.Usar("<-03>3<-02>,M11.1.0/0,M2.3.0/0");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.campo);
            TUtilidades::FieldValueAsText(dataSet.FieldByName(QLatin1String(c.campo)), texto);
            EXPECT_EQ(texto, c.texto);
        }
        ++escritos;
        action = TUpdateAction::uaApplied;
    };
    query.ApplyUpdates();
    EXPECT_EQ(escritos, 1);
}

}  // namespace

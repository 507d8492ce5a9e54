/*
 * Sends values through TIBSQL parameters into a table holding the SQL column types under test,
 * then reads them back through result fields. The fixture creates the table tipos before each test
 * and drops it afterwards, so a test starts with no rows and may choose its ids freely. A test
 * prepares a statement, binds by parameter name, executes, and reads in the same transaction, so
 * the rows need no commit. The cases cover exact round trips, column descriptions, conversion
 * between types, and the refusal of values a column cannot hold.
 */
#include "IBFixture.h"

#include "platform/ib/IBError.h"
#include "platform/rtl/Variants.h"

#include <QDateTime>

#include <limits>
#include <string>

namespace {

class IBTypesTest : public IBFixture {
protected:
    void SetUp() override
    {
        IBFixture::SetUp();
        Ddl(QStringLiteral(
            "create table tipos (id integer not null primary key, c_small smallint, c_int integer, "
            "c_big bigint, c_num4 numeric(15,4), c_num2 numeric(18,2), c_dec decimal(9,3), "
            "c_float float, c_double double precision, c_char char(5), c_varchar varchar(60), "
            "c_date date, c_time time, c_stamp timestamp, c_text blob sub_type 1, c_bin blob sub_type 0, "
            "c_bool boolean)"));
    }
    void TearDown() override
    {
        // The rollback discards the test's rows and ends the transaction that used tipos. A new
        // one is started before the drop, and the base fixture is torn down last because the drop
        // still needs the connection.
        tr->Rollback();
        tr->StartTransaction();
        Ddl(QStringLiteral("drop table tipos"));
        IBFixture::TearDown();
    }
};

// The content is fixed, so the insert and the later comparison can each build their own copy. A
// zero byte recurs every 256 positions, so a blob path that stopped at a terminator would return a
// much shorter value.
QByteArray BinaryBlob()
{
    // Larger than one segment, with every byte value.
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes.append(static_cast<char>(i % 256));
    return bytes;
}

TEST_F(IBTypesTest, EveryColumnTypeRoundTrips)
{
    // A leap day late in the evening, with milliseconds, so a wrong day count or a dropped
    // fraction of a second shows in the comparison.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // Every character here exists in Latin-1, which the AsBytes check below depends on. The text
    // has 35 characters, so it fits varchar(60); 2000 copies make 70,000 characters, more than a
    // 16-bit length can count.
    const QString latin1 = QStringLiteral("Ação, pão, coração: ÀÉÎÕÜ ç ñ ¿ ß ÿ");
    const QString longText = latin1.repeated(2000);

    TIBSQL insert(db.get(), tr.get());
    // No columns are listed, so the placeholders must follow the order of the create table
    // statement. A column added to tipos needs a placeholder here too.
    insert.SetSQL(QStringLiteral(
        "insert into tipos values (:id, :c_small, :c_int, :c_big, :c_num4, :c_num2, :c_dec, :c_float, "
        ":c_double, :c_char, :c_varchar, :c_date, :c_time, :c_stamp, :c_text, :c_bin, :c_bool)"));
    insert.ParamByName(QStringLiteral("id")).SetAsInteger(1);
    // The lowest smallint and, on the next line, the highest integer, so a step through a narrower
    // type or a wrong sign would show.
    insert.ParamByName(QStringLiteral("c_small")).SetAsInteger(-32768);
    insert.ParamByName(QStringLiteral("c_int")).SetAsInteger(2147483647);
    // One above the lowest 64-bit value. The lowest itself cannot be written as a negated literal,
    // because its positive counterpart does not fit a qint64.
    insert.ParamByName(QStringLiteral("c_big")).SetAsInt64(Q_INT64_C(-9223372036854775807));
    // Uses all 15 digits of numeric(15,4), as many as a double is sure to carry. With scale -4 the
    // value corresponds to the integer 123456789012345.
    insert.ParamByName(QStringLiteral("c_num4")).SetAsDouble(12345678901.2345);
    // Eighteen digits are more than a double can hold exactly, so this value goes in and comes out
    // as text. The input uses a decimal point, while AsString answers with a comma.
    insert.ParamByName(QStringLiteral("c_num2")).SetAsString(QStringLiteral("9999999999999999.99"));
    insert.ParamByName(QStringLiteral("c_dec")).SetAsString(QStringLiteral("-123456.789"));
    // 1.5 is exact in binary, so the single-precision column loses nothing. A value such as 0.1
    // would come back slightly different and fail the double comparison.
    insert.ParamByName(QStringLiteral("c_float")).SetAsDouble(1.5);
    insert.ParamByName(QStringLiteral("c_double")).SetAsDouble(-2.25e-10);
    insert.ParamByName(QStringLiteral("c_char")).SetAsString(QStringLiteral("Ação"));
    insert.ParamByName(QStringLiteral("c_varchar")).SetAsString(latin1);
    insert.ParamByName(QStringLiteral("c_date")).SetAsDate(QDate(1900, 1, 1));
    insert.ParamByName(QStringLiteral("c_time")).SetAsTime(QTime(7, 8, 9, 456));
    insert.ParamByName(QStringLiteral("c_stamp")).SetAsDateTime(stamp);
    insert.ParamByName(QStringLiteral("c_text")).SetAsString(longText);
    insert.ParamByName(QStringLiteral("c_bin")).SetAsBytes(BinaryBlob());
    insert.ParamByName(QStringLiteral("c_bool")).SetAsBoolean(true);
    insert.ExecQuery();
    EXPECT_EQ(insert.RowsAffected(), 1);

    // The second execution of the same prepared statement: every value NULL.
    for (const QString& name : insert.Params().Names())
        insert.ParamByName(name).Clear();
    // Clearing the parameters took the id as well. It is the not null primary key, so it must be
    // set again, and to a value other than the first row's.
    insert.ParamByName(QStringLiteral("id")).SetAsInteger(2);
    insert.ExecQuery();

    TIBSQL select(db.get(), tr.get());
    // The order matters: the checks below expect the filled row first and the NULL row second.
    select.SetSQL(QStringLiteral("select * from tipos order by id"));
    select.ExecQuery();
    // Fatal on purpose, since the reads below need a current row.
    ASSERT_FALSE(select.Eof());
    // Finds the column by name at each call and hands back a reference into select, so it always
    // reads the row select stands on. The explicit return type keeps the lambda from returning a
    // copy.
    auto f = [&](const char* name) -> TIBXSQLVAR& { return select.FieldByName(QLatin1String(name)); };

    EXPECT_EQ(f("c_small").AsInteger(), -32768);
    EXPECT_EQ(f("c_int").AsInteger(), 2147483647);
    EXPECT_EQ(f("c_big").AsInt64(), Q_INT64_C(-9223372036854775807));
    EXPECT_EQ(f("c_big").AsVariant(), QVariant(Q_INT64_C(-9223372036854775807)));
    EXPECT_EQ(f("c_num4").AsString(), QStringLiteral("12345678901,2345"));
    EXPECT_DOUBLE_EQ(f("c_num4").AsDouble(), 12345678901.2345);
    EXPECT_EQ(f("c_num4").Scale(), -4);
    EXPECT_EQ(f("c_num2").AsString(), QStringLiteral("9999999999999999,99"));
    EXPECT_EQ(f("c_dec").AsString(), QStringLiteral("-123456,789"));
    EXPECT_DOUBLE_EQ(f("c_dec").AsVariant().toDouble(), -123456.789);
    EXPECT_DOUBLE_EQ(f("c_float").AsDouble(), 1.5);
    EXPECT_DOUBLE_EQ(f("c_double").AsDouble(), -2.25e-10);
    // The engine pads char(5) with blanks, so the four letters come back with one blank at the
    // end. AsTrimString drops it.
    EXPECT_EQ(f("c_char").AsString(), QStringLiteral("Ação "));
    EXPECT_EQ(f("c_char").AsTrimString(), QStringLiteral("Ação"));
    EXPECT_EQ(f("c_varchar").AsString(), latin1);
    // One byte per character, so 35 bytes here; a UTF-8 form would be longer.
    EXPECT_EQ(f("c_varchar").AsBytes(), latin1.toLatin1());
    EXPECT_EQ(f("c_date").AsDate(), QDate(1900, 1, 1));
    EXPECT_EQ(f("c_date").AsString(), QStringLiteral("01/01/1900"));
    EXPECT_EQ(f("c_time").AsTime(), QTime(7, 8, 9, 456));
    EXPECT_EQ(f("c_stamp").AsDateTime(), stamp);
    EXPECT_EQ(f("c_stamp").AsVariant(), QVariant(stamp));
    EXPECT_EQ(f("c_text").AsString(), longText);
    EXPECT_EQ(f("c_text").AsVariant(), QVariant(longText));
    EXPECT_EQ(f("c_bin").AsBytes(), BinaryBlob());
    EXPECT_EQ(f("c_bin").SubType(), 0);
    EXPECT_TRUE(f("c_bool").AsBoolean());
    EXPECT_EQ(f("c_bool").SQLType(), TIBFieldType::Boolean);

    ASSERT_TRUE(select.Next());
    // Starts at 1 because column 0 is the id, the one value in the second row that is not NULL. A
    // NULL field reads as a null variant and as empty text instead of raising.
    for (int i = 1; i < select.Fields().Count(); ++i) {
        const TIBXSQLVAR& field = select.Fields()[i];
        SCOPED_TRACE(field.Name().toStdString());
        EXPECT_TRUE(field.IsNull());
        EXPECT_TRUE(VarIsNull(field.AsVariant()));
        EXPECT_EQ(field.AsString(), QString());
    }
    EXPECT_FALSE(select.Next());
    EXPECT_TRUE(select.Eof());
}

TEST_F(IBTypesTest, ReportsColumnDescriptions)
{
    TIBSQL select(db.get(), tr.get());
    select.SetSQL(QStringLiteral("select c_num2 as valor, c_varchar, c_int + 1 from tipos"));
    // Preparing is enough to describe the columns. The statement is never run, and the table is
    // empty.
    select.Prepare();
    ASSERT_EQ(select.Fields().Count(), 3);
    // Name gives the alias and FieldName the column behind it. Both come back in upper case
    // because the engine folds unquoted identifiers, yet the FieldIndex call below finds the alias
    // in lower case.
    EXPECT_EQ(select.Fields()[0].Name(), QStringLiteral("VALOR"));
    EXPECT_EQ(select.Fields()[0].FieldName(), QStringLiteral("C_NUM2"));
    EXPECT_EQ(select.Fields()[0].RelationName(), QStringLiteral("TIPOS"));
    // numeric(18,2) is held as a 64-bit integer with a scale, so 10.01 is the integer 1001 with
    // scale -2. Code that reads the type alone would take it for a whole number.
    EXPECT_EQ(select.Fields()[0].SQLType(), TIBFieldType::BigInt);
    EXPECT_EQ(select.Fields()[0].Scale(), -2);
    EXPECT_EQ(select.Fields()[1].SQLType(), TIBFieldType::VarChar);
    EXPECT_EQ(select.Fields()[1].Size(), 60);
    // An expression belongs to no table, so its relation name is empty.
    EXPECT_EQ(select.Fields()[2].RelationName(), QString());
    EXPECT_EQ(select.FieldIndex(QStringLiteral("valor")), 0);
    // An unknown name gives -1 from FieldIndex but raises from FieldByName, so only a caller of
    // the first has to test the result.
    EXPECT_EQ(select.FieldIndex(QStringLiteral("nada")), -1);
    EXPECT_THROW(select.FieldByName(QStringLiteral("nada")), EIBClientError);
    EXPECT_EQ(select.SQLStatementType(), TIBSQL::StatementType::Select);
}

TEST_F(IBTypesTest, ValuesOfOtherTypesAreConvertedByTheEngine)
{
    TIBSQL insert(db.get(), tr.get());
    insert.SetSQL(QStringLiteral("insert into tipos (id, c_int, c_num2, c_varchar, c_date) values (:id, :i, :n, :v, :d)"));
    insert.ParamByName(QStringLiteral("id")).SetAsVariant(QVariant(7));
    insert.ParamByName(QStringLiteral("i")).SetAsString(QStringLiteral("42"));
    // The column keeps two decimals, so the third must be rounded: 10.005 becomes 10.01, read back
    // below as 10,01. Cutting the digit off would give 10,00.
    insert.ParamByName(QStringLiteral("n")).SetAsVariant(QVariant(10.005));
    insert.ParamByName(QStringLiteral("v")).SetAsInteger(123);
    insert.ParamByName(QStringLiteral("d")).SetAsVariant(QVariant(QDate(2023, 12, 31)));
    insert.ExecQuery();

    TIBSQL select(db.get(), tr.get());
    select.SetSQL(QStringLiteral("select c_int, c_num2, c_varchar, c_date from tipos where id = 7"));
    select.ExecQuery();
    EXPECT_EQ(select.Fields()[0].AsInteger(), 42);
    EXPECT_EQ(select.Fields()[1].AsString(), QStringLiteral("10,01"));
    EXPECT_EQ(select.Fields()[2].AsString(), QStringLiteral("123"));
    EXPECT_EQ(select.Fields()[3].AsDate(), QDate(2023, 12, 31));
}

// A NaN or an infinity would reach a NUMERIC column as a huge negative number: refused at the parameter.
TEST_F(IBTypesTest, NonFiniteNumbersAreRefusedAndNothingIsStored)
{
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    TIBSQL insert(db.get(), tr.get());
    insert.SetSQL(QStringLiteral("insert into tipos (id, c_num2, c_double) values (:id, :n, :d)"));
    for (const double value : values) {
        // Both columns are tried. A double precision column could represent these values, but the
        // parameter refuses them there as well.
        for (const char* param : {"n", "d"}) {
            SCOPED_TRACE(std::string(param) + " " + std::to_string(value));
            // Parameters keep their values between executions, so each round first restores good
            // ones. The only bad value is then the one under test.
            insert.ParamByName(QStringLiteral("id")).SetAsInteger(1);
            insert.ParamByName(QStringLiteral("n")).SetAsDouble(1.5);
            insert.ParamByName(QStringLiteral("d")).SetAsDouble(1.5);
            try {
                // The try block spans binding and execution, so either may raise the refusal. The
                // check after it is stricter: SetAsDouble must raise by itself.
                insert.ParamByName(QLatin1String(param)).SetAsVariant(QVariant(value));
                insert.ExecQuery();
                ADD_FAILURE() << "accepted";
            } catch (const EIBClientError& error) {
                EXPECT_TRUE(error.Message().contains(QStringLiteral("não é finito"))) << error.Message().toStdString();
            }
            EXPECT_THROW(insert.ParamByName(QLatin1String(param)).SetAsDouble(value), EIBClientError);
        }
    }
    TIBSQL count(db.get(), tr.get());
    count.SetSQL(QStringLiteral("select count(*) from tipos"));
    count.ExecQuery();
    // Three values times two parameters make six attempts, and none may leave a row.
    EXPECT_EQ(count.Fields()[0].AsInteger(), 0);
}

// A value that does not fit its column is refused before the statement runs, in Portuguese and
// naming the parameter; blanks past the end are dropped as the engine drops them.
TEST_F(IBTypesTest, ValuesBeyondTheirColumnAreRefusedBeforeTheStatementRuns)
{
    struct Case {
        const char* param;
        QVariant value;
        const char* message;  // empty: stored
    };
    // The cases sit close to each limit. A smallint ends at 32767, so 32768 is refused while
    // -32768 is stored. numeric(18,2) is kept as a 64-bit integer of hundredths, at most about
    // 9.22e18: 9.2e16 becomes 9.2e18 and fits, whereas 1e17 would become 1e19. That integer sets
    // the limit, not the declared 18 digits. The double precision column takes 1e300.
    const Case cases[] = {
        {"v", QString(61, u'x'), "O valor informado para V é longo demais: cabem no máximo 60 caracteres."},
        {"v", QString(60, u'x') + QStringLiteral("   "), ""},
        {"c", QStringLiteral("ABCDEF"), "O valor informado para C é longo demais: cabem no máximo 5 caracteres."},
        {"s", 32768, "O valor informado para S é grande demais para ser gravado."},
        {"s", -32768, ""},
        {"i", qint64(2147483648LL), "O valor informado para I é grande demais para ser gravado."},
        {"n", 1e17, "O valor informado para N é grande demais para ser gravado."},
        {"n", -92233720368547758.0 * 1.01, "O valor informado para N é grande demais para ser gravado."},
        {"n", 9.2e16, ""},
        {"d", 1e300, ""},
    };
    TIBSQL insert(db.get(), tr.get());
    insert.SetSQL(QStringLiteral(
        "insert into tipos (id, c_varchar, c_char, c_small, c_int, c_num2, c_double) values (:id, :v, :c, :s, :i, :n, :d)"));
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " " + c.value.toString().toStdString());
        // Everything is cleared so that a value left by an earlier case cannot cause this one's
        // refusal. The unused columns accept NULL.
        for (const char* param : {"v", "c", "s", "i", "n", "d"})
            insert.ParamByName(QLatin1String(param)).Clear();
        // The id advances for refused cases too, so a stored row never meets a duplicate key.
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(++id);
        insert.ParamByName(QLatin1String(c.param)).SetAsVariant(c.value);
        try {
            insert.ExecQuery();
            // Reached only when the row was stored, which is right only for a case with an empty
            // message. A refusal of such a case fails in the handler, where the real message is
            // compared with the empty one.
            EXPECT_STREQ(c.message, "");
        } catch (const EIBValueOutOfRange& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.message));
        }
    }
    TIBSQL count(db.get(), tr.get());
    count.SetSQL(QStringLiteral("select count(*) from tipos"));
    count.ExecQuery();
    // Four cases carry an empty message, so four rows must exist. Adding a case that is stored
    // means raising this number.
    EXPECT_EQ(count.Fields()[0].AsInteger(), 4);
}

}  // namespace

/*
 * Checks how JSON values turn into variants and how two helpers treat Null. One document is
 * parsed, and each listed key is converted and compared by type and by value. Null, absent and
 * malformed values are checked apart from that table, since they give Null or an exception.
 */
#include "core/json/JSONUtils.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// One JSON document holding every case, so numbers arrive as the parser gives them.
const char* kDocument = R"({
  "dateTime": "2024-03-05T14:30:15.123Z",
  "date": "2024-03-05",
  "noMillis": "2024-03-05T14:30:15Z",
  "time": "T14:30:15.123Z",
  "text": "abc",
  "integer": 3,
  "double": 3.5,
  "null": null,
  "true": true,
  "object": {"a": 1},
  "array": [1, "x"]
})";

TEST(JSONToVariant, ConvertsByKind)
{
    // A document that fails to parse gives an empty object, so the assertion stops the test before
    // the lookups all come back as absent.
    const QJsonObject json = QJsonDocument::fromJson(kDocument).object();
    ASSERT_FALSE(json.isEmpty());
    struct Case {
        const char* key;
        QVariant expected;
    };
    // The clock digits of dateTime are expected unchanged as local time, and a time alone falls on
    // 1899-12-30, day zero of Delphi dates.
    const Case cases[] = {
        {"dateTime", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 123))},
        {"date", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"noMillis", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"time", QDateTime(QDate(1899, 12, 30), QTime(14, 30, 15, 123))},
        {"text", QStringLiteral("abc")},
        {"integer", qlonglong(3)},
        {"double", 3.5},
        {"true", true},
        {"object", QStringLiteral(R"({"a":1})")},
        {"array", QStringLiteral(R"([1,"x"])")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QVariant value = JSONToVariant(json.value(QLatin1String(c.key)));
        // QVariant equality can convert between number types, so a double 3 would pass for
        // qlonglong 3 without this check.
        EXPECT_EQ(value.metaType(), c.expected.metaType());
        EXPECT_EQ(value, c.expected);
    }
    EXPECT_TRUE(VarIsNull(JSONToVariant(json.value("null"))));
    EXPECT_TRUE(VarIsNull(JSONToVariant(json.value("absent"))));
    EXPECT_THROW(JSONToVariant(QJsonValue(QStringLiteral("2024-13-45"))), EConvertError);
}

TEST(JSONToVariant, NullIfAndIfNull)
{
    EXPECT_TRUE(VarIsNull(NullIf(0, 0)));
    EXPECT_TRUE(VarIsNull(NullIf(0, 0.0)));
    EXPECT_TRUE(VarIsNull(NullIf(QStringLiteral("x"), QStringLiteral("x"))));
    EXPECT_EQ(NullIf(5, 0), QVariant(5));
    // Null does not count as equal to 0, so the result must not be Null.
    EXPECT_FALSE(VarIsNull(NullIf(0, VarNull())));
    EXPECT_EQ(IfNull(VarNull(), QStringLiteral("x")), QVariant(QStringLiteral("x")));
    EXPECT_EQ(IfNull(7, QStringLiteral("x")), QVariant(7));
}

}  // namespace

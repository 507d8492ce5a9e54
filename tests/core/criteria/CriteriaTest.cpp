#include "core/criteria/CriterionFactory.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using T = TCritDataType;

struct RenderCase {
    const char* name;
    std::function<ICriterionPtr()> make;
    QString sql;
};

class CriterionRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(CriterionRender, WritesValuesAsLiterals)
{
    EXPECT_EQ(GetParam().make()->ToSQL(), GetParam().sql);
}

IRestricoesFactory& R() { return Restricoes(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CriterionRender,
    ::testing::Values(
        RenderCase{"Apostrophe", [] { return R().Eq("o.anome", QStringLiteral("D'Avila"), T::ftString); },
                   "(o.anome = 'D''Avila')"},
        RenderCase{"EqNull", [] { return R().Eq("p", VarNull()); }, "(p is NULL)"},
        RenderCase{"NeNull", [] { return R().Ne("p", VarNull()); }, "(p is not NULL)"},
        RenderCase{"GtNull", [] { return R().Gt("p", VarNull()); }, "(p > NULL)"},
        RenderCase{"LikeKeepsPercent", [] { return R().Like("p", QStringLiteral("25%")); }, "(p like '25%')"},
        RenderCase{"LikeAddsPercent", [] { return R().Like("p", QStringLiteral("25")); }, "(p like '25%')"},
        RenderCase{"LikeNumberStays", [] { return R().Like("p", 25); }, "(p like 25)"},
        RenderCase{"BooleanTrue", [] { return R().Eq("p.ativo", true); }, "(p.ativo = 'T')"},
        RenderCase{"BooleanFalse", [] { return R().Ne("p.ativo", false, T::ftBoolean); }, "(p.ativo <> 'F')"},
        RenderCase{"Double", [] { return R().Ge("p.valor", 1.5); }, "(p.valor >= 1.5)"},
        RenderCase{"NegativeFloatType", [] { return R().Le("p.valor", -1234.25, T::ftFloat); }, "(p.valor <= -1234.25)"},
        RenderCase{"Integer", [] { return R().Lt("p.numero", 42); }, "(p.numero < 42)"},
        RenderCase{"TextAsInteger", [] { return R().Eq("p.numero", QStringLiteral("42"), T::ftInteger); },
                   "(p.numero = 42)"},
        RenderCase{"Int64FallsToText", [] { return R().Eq("p.id", qlonglong(5)); }, "(p.id = '5')"},
        RenderCase{"DateTimeUnderVariant", [] { return R().Eq("p.data", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))); },
                   "(p.data = '2024-03-05 14:30:15')"},
        RenderCase{"DateAsDate", [] { return R().Eq("p.data", QDate(2024, 3, 5), T::ftDate); }, "(p.data = '2024-03-05')"},
        RenderCase{"Time", [] { return R().Eq("p.hora", QTime(7, 5, 9), T::ftTime); }, "(p.hora = '07:05:09')"},
        RenderCase{"BetweenDatesUnderVariant",
                   [] { return R().Between("p.data", QDateTime(QDate(2024, 1, 1), QTime(10, 0)), QDate(2024, 1, 31)); },
                   "(p.data between '2024-01-01' and '2024-01-31')"},
        RenderCase{"BetweenNumbers", [] { return R().Between("p.valor", 1, 2.5); }, "(p.valor between 1 and 2.5)"},
        RenderCase{"InList", [] { return R().In("p.tipo", QStringList{"X", "R'"}); }, "(p.tipo in ('X','R'''))"},
        RenderCase{"InSingle", [] { return R().In("p.numero", 7); }, "(p.numero in (7))"},
        RenderCase{"NullTests",
                   [] { return R().And(R().IsNull("a"), R().IsNotNull("b")); }, "((a is null) and (b is not null))"},
        RenderCase{"NotOr", [] { return R().Not(R().Or(R().Eq("a", 1), R().EqProperty("b", "c"))); },
                   "not ((a = 1) or (b = c))"},
        RenderCase{"Properties", [] { return R().OpProperty("a.x", "<=", "b.y"); }, "(a.x <= b.y)"},
        RenderCase{"SqlKeepsTextOnly", [] { return R().Sql("exists (select 1 from t where t.id = p.id)", 1); },
                   "exists (select 1 from t where t.id = p.id)"},
        RenderCase{"EmptyConjunction", [] { return R().Conjunction(); }, ""},
        RenderCase{"Conjunction", [] { return R().Conjunction()->Add(R().Eq("a", 1))->Add(R().Eq("b", "x")); },
                   "((a = 1) and (b = 'x'))"}),
    [](const auto& info) { return std::string(info.param.name); });

// The form with placeholders: the same condition, each value apart as the parameter takes it.
struct ParamCase {
    const char* name;
    std::function<ICriterionPtr()> make;
    QString sql;
    QVariantList values;
};

class CriterionParams : public ::testing::TestWithParam<ParamCase> {};

TEST_P(CriterionParams, WritesPlaceholdersAndKeepsTheValues)
{
    TCritParams params(QStringLiteral("v"));
    EXPECT_EQ(GetParam().make()->ToParamSQL(params), GetParam().sql);
    QVariantList values;
    for (int i = 0; i < params.Count(); ++i) {
        EXPECT_EQ(params.Name(i), QStringLiteral("v%1").arg(i + 1));
        values << params.Value(i);
    }
    EXPECT_EQ(values, GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CriterionParams,
    ::testing::Values(
        // The text goes as it is: no doubled quote, nothing of it in the statement.
        ParamCase{"Apostrophe", [] { return R().Eq("o.anome", QStringLiteral("D'Avila"), T::ftString); },
                  "(o.anome = :v1)", {QStringLiteral("D'Avila")}},
        ParamCase{"LikeAddsPercent", [] { return R().Like("p", QStringLiteral("PAR")); }, "(p starting with :v1)",
                  {QStringLiteral("PAR")}},
        ParamCase{"LikePrefixTyped", [] { return R().Like("p", QStringLiteral("D'AGUA%")); }, "(p starting with :v1)",
                  {QStringLiteral("D'AGUA")}},
        ParamCase{"LikeTwoPercentsAtTheEnd", [] { return R().Like("p", QStringLiteral("AB%%")); },
                  "(p starting with :v1 and p like :v2)", {QStringLiteral("AB"), QStringLiteral("AB%%")}},
        ParamCase{"LikeKeepsPercentInside", [] { return R().Like("p", QStringLiteral("D'AGUA 100% A_B")); },
                  "(p starting with :v1 and p like :v2)", {QStringLiteral("D'AGUA 100"), QStringLiteral("D'AGUA 100% A_B")}},
        ParamCase{"LikeUnderscoreEndsThePrefix", [] { return R().Like("p", QStringLiteral("A_B")); },
                  "(p starting with :v1 and p like :v2)", {QStringLiteral("A"), QStringLiteral("A_B%")}},
        ParamCase{"LikeAnywhereHasNoPrefix", [] { return R().Like("p", QStringLiteral("%D'AGUA%")); },
                  "(p like :v1)", {QStringLiteral("%D'AGUA%")}},
        ParamCase{"LikeLeadingUnderscore", [] { return R().Like("p", QStringLiteral("_X")); }, "(p like :v1)",
                  {QStringLiteral("_X%")}},
        ParamCase{"InjectionIsAValue", [] { return R().Like("p", QStringLiteral("X' or '1'='1")); },
                  "(p starting with :v1)", {QStringLiteral("X' or '1'='1")}},
        ParamCase{"LikeNumberStays", [] { return R().Like("p", 25); }, "(p like :v1)", {25}},
        ParamCase{"EqNull", [] { return R().Eq("p", VarNull()); }, "(p is NULL)", {}},
        ParamCase{"GtNull", [] { return R().Gt("p", VarNull()); }, "(p > NULL)", {}},
        ParamCase{"Boolean", [] { return R().Eq("p.ativo", false); }, "(p.ativo = :v1)", {QStringLiteral("F")}},
        ParamCase{"TextAsInteger", [] { return R().Eq("p.numero", QStringLiteral("42"), T::ftInteger); },
                  "(p.numero = :v1)", {42}},
        ParamCase{"Double", [] { return R().Gt("p.valor", 0.0001); }, "(p.valor > :v1)", {0.0001}},
        ParamCase{"BetweenDatesUnderVariant",
                  [] { return R().Between("p.data", QDateTime(QDate(2024, 1, 1), QTime(10, 0)), QDate(2024, 1, 31)); },
                  "(p.data between :v1 and :v2)", {QDate(2024, 1, 1), QDate(2024, 1, 31)}},
        ParamCase{"DateTime", [] { return R().Le("p.data", QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59, 999))); },
                  "(p.data <= :v1)", {QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59, 999))}},
        ParamCase{"InListWithNull", [] { return R().In("p.tipo", QVariantList{"X", VarNull(), "R'"}); },
                  "(p.tipo in (:v1,NULL,:v2))", {QStringLiteral("X"), QStringLiteral("R'")}},
        ParamCase{"NestedInOrder",
                  [] {
                      return R().Not(R().Conjunction()
                                         ->Add(R().Or(R().Eq("a", 1), R().IsNull("b")))
                                         ->Add(R().EqProperty("c", "d"))
                                         ->Add(R().Ne("e", QStringLiteral("y"))));
                  },
                  "not (((a = :v1) or (b is null)) and (c = d) and (e <> :v2))", {1, QStringLiteral("y")}},
        ParamCase{"SqlKeepsTextOnly", [] { return R().Sql("exists (select 1 from t where t.id = p.id)", 1); },
                  "exists (select 1 from t where t.id = p.id)", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both forms of the worked example's criteria say the same: each placeholder's value is the literal.
TEST(Criteria, ParamWhereCarriesTheLiteralsValues)
{
    ICriteriaPtr criteria = CriteriaFactory().Create();
    criteria->Add(R().Eq("p.tipo", QStringLiteral("X")))
        ->Add(R().Like("p.placa", QStringLiteral("AB'C_")))
        ->Add(R().Between("p.dataemissao", QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                          QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)), T::ftDateTime));
    TCritParams params;
    const QString where = criteria->GetParamWhere(params);
    EXPECT_EQ(where, QStringLiteral("(p.tipo = :crit1) and (p.placa starting with :crit2 and p.placa like :crit3) and "
                                    "(p.dataemissao between :crit4 and :crit5)"));
    ASSERT_EQ(params.Count(), 5);
    EXPECT_EQ(params.Value(2), QVariant(QStringLiteral("AB'C_%")));
    QString literal = where;
    for (int i = params.Count() - 1; i >= 0; --i)
        literal.replace(u':' + params.Name(i), NewCritValue(T::ftVariant, params.Value(i))->ToSQL());
    EXPECT_EQ(literal, QStringLiteral("(p.tipo = 'X') and (p.placa starting with 'AB''C' and p.placa like 'AB''C_%') and "
                                      "(p.dataemissao between '2024-01-01 00:00:00' and '2024-01-31 23:59:59')"));
}

// The search of service orders: the worked example.
ICriteriaPtr ExampleCriteria()
{
    ICriteriaPtr criteria = CriteriaFactory().Create();
    criteria->Add(R().Eq("p.tipo", QStringLiteral("X")))
        ->Add(R().Disjunction()
                  ->Add(R().Like("p.placa", QStringLiteral("ABC")))
                  ->Add(R().Like("p.nomecliente", QStringLiteral("ABC"))))
        ->Add(R().Between("p.dataemissao", QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                          QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)), T::ftDateTime));
    criteria->AddOrder(Ordens().Desc("p.numero"));
    return criteria;
}

const QString kExampleWhere = QStringLiteral(
    "(p.tipo = 'X') and ((p.placa like 'ABC%') or (p.nomecliente like 'ABC%')) and "
    "(p.dataemissao between '2024-01-01 00:00:00' and '2024-01-31 23:59:59')");

TEST(Criteria, WorkedExample)
{
    const ICriteriaPtr criteria = ExampleCriteria();
    EXPECT_EQ(criteria->GetWhere(), kExampleWhere);
    EXPECT_EQ(criteria->GetOrderBy(), QStringLiteral("p.numero desc"));
}

TEST(Criteria, WhereJoinsAndSkipsEmptyTexts)
{
    ICriteriaPtr criteria = CriteriaFactory().Create();
    EXPECT_TRUE(criteria->GetWhere().isEmpty());
    criteria->Add(R().Conjunction())->Add(R().Eq("a", 1));
    criteria->AddOrder(Ordens().Asc("a"));
    criteria->AddOrder(Ordens().Asc("b")->Desc());
    EXPECT_EQ(criteria->GetWhere(), QStringLiteral(" and (a = 1)"));
    EXPECT_EQ(criteria->GetWhereSkipEmpty(), QStringLiteral("(a = 1)"));
    EXPECT_EQ(criteria->GetOrderBy(), QStringLiteral("a asc, b desc"));

    criteria->SetMaxResults(10);
    criteria->Clear();
    EXPECT_TRUE(criteria->GetWhere().isEmpty());
    EXPECT_TRUE(criteria->GetOrderBy().isEmpty());
    EXPECT_EQ(criteria->GetMaxResults(), 10);
}

TEST(Criteria, RefusalsCarryTheirTexts)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        QString message;
    };
    const Case cases[] = {
        {"Op", [] { R().Op("p", "like", 1); }, QStringLiteral("Operador não suportado: like")},
        {"OpProperty", [] { R().OpProperty("p", "!=", "q"); }, QStringLiteral("Operador não suportado: !=")},
        {"MissingCriterion", [] { CriteriaFactory().Create()->Add(nullptr); }, QStringLiteral("Criterion é requerido")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "nothing raised";
        } catch (const EArgumentoInvalido& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    for (const char* oper : {"=", ">", "<", "<=", ">=", "<>"})
        EXPECT_EQ(R().Op("p", oper, 1)->ToSQL(), QStringLiteral("(p %1 1)").arg(oper));
    EXPECT_THROW(R().Eq("p", QStringLiteral("abc"), T::ftInteger)->ToSQL(), EConvertError);
}

TEST(Criteria, JsonRoundTripRendersTheSame)
{
    ICriteriaPtr criteria = ExampleCriteria();
    criteria->Add(R().Not(R().And(R().IsNull("a"), R().IsNotNull("b"))))
        ->Add(R().Conjunction()->Add(R().In("c", QVariantList{1, QStringLiteral("D'Avila"), VarNull()}))
                  ->Add(R().GtProperty("d", "e")))
        ->Add(R().Eq("f", true))
        ->Add(R().Le("g", 1.5))
        ->Add(R().Eq("h", QDate(2024, 2, 29), T::ftDate))
        ->Add(R().Sql("i = ?", QVariantList{3}));
    criteria->AddOrder(Ordens().Asc("p.numero"));
    criteria->SetMaxResults(50);
    criteria->SetSkipCount(100);
    criteria->SetCustomParams(QStringLiteral("empresa=01"));

    QJsonObject json;
    criteria->ToJSON(json);
    const QByteArray text = QJsonDocument(json).toJson();
    const ICriteriaPtr copy = CriteriaFactory().CreateFromJSON(QJsonDocument::fromJson(text).object());

    EXPECT_EQ(copy->GetWhere(), criteria->GetWhere());
    EXPECT_TRUE(copy->GetWhere().startsWith(kExampleWhere));
    EXPECT_EQ(copy->GetOrderBy(), QStringLiteral("p.numero desc, p.numero asc"));
    EXPECT_EQ(copy->GetMaxResults(), 50);
    EXPECT_EQ(copy->GetSkipCount(), 100);
    EXPECT_EQ(copy->GetCustomParams(), QStringLiteral("empresa=01"));
    QJsonObject again;
    copy->ToJSON(again);
    EXPECT_EQ(again, json);
}

TEST(Criteria, ValueJsonHoldsTypeAndBinaryForm)
{
    QJsonObject json;
    TCritValue(T::ftInteger, 7).ToJSON(json);
    EXPECT_EQ(json.value("DataType").toInt(), 3);
    EXPECT_EQ(json.value("Value").toString(), QStringLiteral("AwAHAAAA"));  // 03 00 07 00 00 00

    const QJsonObject nullJson{{"DataType", 32}, {"Value", ""}};
    EXPECT_EQ(TJSONSerializable::CreateFromJSON<TCritValue>(nullJson)->ToSQL(), QStringLiteral("NULL"));
}

TEST(Criteria, UnknownClassNamesAreRefused)
{
    for (const char* name : {"TFoo", "TCritValue", "TCriteria", "TOrder", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(TCriterionFactory::CreateFromJSON(QJsonObject{{"ClassName", name}}), EClassNotFound);
    }
    const ICriterionPtr made =
        TCriterionFactory::CreateFromJSON(QJsonObject{{"ClassName", "TNullExpression"}, {"PropName", "x"}});
    EXPECT_EQ(made->ToSQL(), QStringLiteral("(x is null)"));
}

}  // namespace

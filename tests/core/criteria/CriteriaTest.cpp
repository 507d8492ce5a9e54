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

/*
 * Checks the search statement built from a product filter, the order text chosen for it, and the
 * colours picked for a result row. No database is opened: MontarPesquisaProdutoSQL returns its
 * text and parameters, and the tests compare strings. Two tables of cases drive the parameterized
 * tests, each case naming its input and the parts that must or must not appear. Conditions are
 * compared after the parameter values have been put back into the WHERE, so the expected text
 * reads like plain SQL. The colour rules take the current time as an argument, which keeps their
 * results the same on any day.
 */
#include <gtest/gtest.h>

#include "core/criteria/CritValue.h"
#include "products/pesquisa/uCoresPesquisaProduto.h"
#include "products/pesquisa/uPesquisaProdutoSQL.h"

namespace {

// Fields other than these three keep the defaults of TFiltroPesquisaProduto; a case that needs
// another one set wraps the result in Com.
TFiltroPesquisaProduto Filtro(int opcoes, int campo, const QString& texto)
{
    TFiltroPesquisaProduto filtro;
    filtro.Opcoes = opcoes;
    filtro.Campo = campo;
    filtro.Texto = texto;
    return filtro;
}

// The WHERE with each placeholder replaced by the literal of its value (the last ones first, so that
// ":crit1" does not eat the start of ":crit10").
QString WhereComLiterais(const TPesquisaProdutoSQL& sql)
{
    QString where = sql.Where;
    // The literal comes from the criteria classes' own ToSQL, which doubles quotes: D'AGUA reads
    // 'D''AGUA' in the expected text. Later passes scan the values already put in, so a case's
    // text must not contain a colon followed by a parameter's name.
    for (int i = sql.Params.Count() - 1; i >= 0; --i)
        where.replace(u':' + sql.Params.Name(i), NewCritValue(TCritDataType::ftVariant, sql.Params.Value(i))->ToSQL());
    return where;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only. whereHas and whereLacks are looked up in the WHERE with literals, tableHas in the join
// text; an empty list checks nothing.
struct SqlCase {
    const char* name;
    TFiltroPesquisaProduto filtro;
    QStringList whereHas;
    QStringList whereLacks;
    QStringList tableHas;
};

class PesquisaProdutoSQLTable : public ::testing::TestWithParam<SqlCase> {};

TEST_P(PesquisaProdutoSQLTable, BuildsJoinsAndConditions)
{
    const SqlCase& c = GetParam();
    // The pair '' is removed before the search for a quote because the statement may hold it as
    // its own text, as in p.acodempresa || '' = '2'. Even a fixed value such as the 'F' of the
    // inactive flag has to travel as a parameter to pass.
    const TPesquisaProdutoSQL sql = MontarPesquisaProdutoSQL(c.filtro);
    // Nothing of a value is written into the statement: each one is a parameter.
    EXPECT_FALSE(QString(sql.Where).remove(QStringLiteral("''")).contains(u'\'')) << sql.Where.toStdString();
    const QString where = WhereComLiterais(sql);
    for (const QString& part : c.whereHas)
        EXPECT_TRUE(where.contains(part)) << where.toStdString() << "\n  lacks " << part.toStdString();
    for (const QString& part : c.whereLacks)
        EXPECT_FALSE(where.contains(part)) << where.toStdString() << "\n  has " << part.toStdString();
    for (const QString& part : c.tableHas)
        EXPECT_TRUE(sql.Table.contains(part)) << sql.Table.toStdString() << "\n  lacks " << part.toStdString();
}

// Works on a copy and returns it, so that a case can be written as one expression inside the
// table. The adjustment is a plain function pointer, so the lambdas passed here cannot capture
// anything.
TFiltroPesquisaProduto Com(TFiltroPesquisaProduto filtro, void (*ajuste)(TFiltroPesquisaProduto&))
{
    ajuste(filtro);
    return filtro;
}

// Lets through only products not marked inactive. The builder leaves it out when opInativos is
// set, which InactiveIncluded checks by the absence of the column's name.
const QString kInativo = QStringLiteral("(p.linativo = 'F')");
const QString kVendaveis = QStringLiteral("(p.tipoproduto in ('1','2','3','7','8','A'))");
const QString kListaPrecos = QStringLiteral("(p.lsainalistadeprecos = 'T')");
// A left join gives null keys where no stock or parameter row matches. Asking for both keys to be
// non-null drops those products again, so the rows are those an inner join would give.
const QString kGuardas = QStringLiteral("(e.acodproduto is not null) and (tp.acodempresa is not null)");
// The price procedure returns no key that could be tested for null, so a row counts as present
// when at least one of its seven outputs has a value. A row with all seven null is dropped as
// well.
const QString kGuardaPrecos = QStringLiteral(
    "((pr.nprecovenda is not null) or (pr.nprecovendaliq is not null) or (pr.npreco_a is not null) or "
    "(pr.npreco_b is not null) or (pr.nprecoatacado_ap is not null) or (pr.nprecoatacado_av is not null) or "
    "(pr.e_tabela is not null))");

// Plain text gives "starting with", while a typed percent sign gives "like" with the text as it
// stands: PAR against %PAR. Blank text adds no condition at all. A search by brand, manufacturer,
// group or subgroup turns the join of that table into an inner one and leaves the others as left
// joins. The application text is wrapped in percent signs, so GOL becomes %GOL%, and one made of
// percent signs alone adds no condition. Separate sectors move the stock join from sector 1 to
// 1001.
INSTANTIATE_TEST_SUITE_P(
    Casos, PesquisaProdutoSQLTable,
    ::testing::Values(
        SqlCase{"BlankListsActiveOnly", Filtro(0, cpDescricao, "  "), {kInativo, kGuardas}, {"like"},
                {" left join fornecedor fb", " left join marcas m", " left join classes c", " left join subclasses s",
                 "e.setor_id = 1)"}},
        // Stock, parameters and prices as left joins keep the products the first stream (the ORDER BY's
        // index gives the first page); the guards keep the rows of the inner joins.
        SqlCase{"GuardsStandForInnerJoins", Filtro(0, cpDescricao, "PAR"),
                {kGuardas, kGuardaPrecos, "(p.adescricao starting with 'PAR')"}, {},
                {" left join tabparam tp on (p.acodempresa = tp.acodempresa)",
                 " left join sp_get_precos_produto(p.acodproduto, p.acodempresa) pr on (1=1) ",
                 " left join produtos_estoque e on (p.acodempresa = e.acodempresa and p.acodproduto = e.acodproduto"
                 " and e.setor_id = 1)"}},
        // The same code may exist in several companies: the current one's product, price and stock.
        SqlCase{"WithinTheCompany", Com(Filtro(0, cpCodigo, "ABC"), [](TFiltroPesquisaProduto& f) { f.Empresa = "2"; }),
                {"(p.acodempresa || '' = '2')"}, {}, {}},
        SqlCase{"InactiveIncluded", Filtro(opInativos, cpDescricao, ""), {}, {"linativo"}, {}},
        SqlCase{"Code", Filtro(0, cpCodigo, "0001"), {"(p.acodproduto starting with '0001')"}, {}, {}},
        SqlCase{"DescriptionAsTyped", Filtro(0, cpDescricao, "%PAR"), {"(p.adescricao like '%PAR')"}, {"starting"}, {}},
        SqlCase{"Barcode", Filtro(0, cpCodBarras, "789"), {"(p.acodbarras starting with '789')"}, {}, {}},
        SqlCase{"Reference", Filtro(0, cpReferencia, "ABC"), {"(p.areferencia starting with 'ABC')"}, {"referencias_adicionais"}, {}},
        SqlCase{"ReferenceAndAdditional",
                Com(Filtro(0, cpReferencia, "ABC"), [](TFiltroPesquisaProduto& f) { f.ReferenciasAdicionais = true; }),
                {"((p.areferencia starting with 'ABC') or (p.referencias_adicionais like '%ABC%'))"}, {}, {}},
        // The observation of any length: trimmed where its ends count, stored where they cannot.
        SqlCase{"Observation", Filtro(0, cpObservacao, "FREIO"),
                {"((trim(p.aobservacao) collate PT_BR) starting with 'FREIO')"}, {"varchar", "coalesce"}, {}},
        SqlCase{"ObservationAnywhere", Filtro(0, cpObservacao, "%FREIO%"),
                {"((p.aobservacao collate PT_BR) like '%FREIO%')"}, {"varchar", "trim"}, {}},
        SqlCase{"BrandCodeInnerJoin", Filtro(0, cpCodMarca, "12"), {"(cast(p.marca_id as varchar(11)) starting with '12')"}, {},
                {" inner join marcas m on (p.marca_id = m.id) "}},
        // The product's brand text as long as the register's names, so that a longer text is no error.
        SqlCase{"BrandNameInnerJoin", Filtro(0, cpDescricaoMarca, "BOS"),
                {"(((trim(cast(p.marca as varchar(60) character set ISO8859_1)) collate PT_BR) starting with 'BOS') or "
                 "((trim(m.descricao) collate PT_BR) starting with 'BOS'))"},
                {"coalesce"}, {" inner join marcas m"}},
        SqlCase{"BrandNameAnywhere", Filtro(0, cpDescricaoMarca, "%BOS%"),
                {"(((cast(p.marca as varchar(60) character set ISO8859_1) collate PT_BR) like '%BOS%') or "
                 "((m.descricao collate PT_BR) like '%BOS%'))"},
                {"trim"}, {}},
        SqlCase{"ManufacturerInnerJoin", Filtro(0, cpFabricante, "AUTO"), {"(fb.arazaosocial starting with 'AUTO')"}, {},
                {" inner join fornecedor fb on (p.fabricante_id = fb.acodfornecedor) ", " left join marcas m"}},
        SqlCase{"GroupInnerJoin", Filtro(0, cpGrupo, "FILT"), {"(c.adescricao starting with 'FILT')"}, {}, {" inner join classes c"}},
        SqlCase{"SubgroupInnerJoin", Filtro(0, cpSubgrupo, "X"), {"(s.adescricao starting with 'X')"}, {}, {" inner join subclasses s"}},
        SqlCase{"SeparateSectors", Com(Filtro(0, cpDescricao, ""), [](TFiltroPesquisaProduto& f) { f.SetoresSeparados = true; }),
                {}, {}, {"e.setor_id = 1001)"}},
        SqlCase{"HideWithoutStock", Com(Filtro(0, cpDescricao, ""), [](TFiltroPesquisaProduto& f) { f.OcultarSemEstoque = true; }),
                {"(e.nestoqatual > 0)"}, {}, {}},
        SqlCase{"SellableOnPriceList", Filtro(opApenasVendaveis, cpDescricao, ""), {kVendaveis, kListaPrecos}, {}, {}},
        SqlCase{"SellableEditionFour", Com(Filtro(opApenasVendaveis, cpDescricao, ""), [](TFiltroPesquisaProduto& f) { f.CodCliente = 4; }),
                {kVendaveis}, {"lsainalistadeprecos"}, {}},
        SqlCase{"ServicesOnly", Filtro(opApenasServicos, cpDescricao, ""), {"(p.tipoproduto in ('2','3'))"}, {}, {}},
        // The stored observation, of any length; trimmed only where a blank at its ends could count.
        SqlCase{"ApplicationAnywhere", Com(Filtro(0, cpDescricao, ""), [](TFiltroPesquisaProduto& f) { f.Aplicacao = "GOL"; }),
                {"((p.aobservacao collate PT_BR) like '%GOL%')"}, {"varchar", "trim"}, {}},
        SqlCase{"ApplicationEndingInAWildcardCharacter",
                Com(Filtro(0, cpDescricao, ""), [](TFiltroPesquisaProduto& f) { f.Aplicacao = "% GOL_"; }),
                {"((trim(p.aobservacao) collate PT_BR) like '%% GOL_%')"}, {"varchar"}, {}},
        SqlCase{"ApplicationOfPercentOnly", Com(Filtro(0, cpDescricao, ""), [](TFiltroPesquisaProduto& f) { f.Aplicacao = "%%"; }),
                {}, {"aobservacao"}, {}},
        SqlCase{"QuotesAreDoubled", Filtro(0, cpDescricao, "D'AGUA'; drop table produtos --"),
                {"(p.adescricao starting with 'D''AGUA''; drop table produtos --')"}, {}, {}}),
    [](const ::testing::TestParamInfo<SqlCase>& info) { return std::string(info.param.name); });

// A barcode search keeps the description order the clerk sees, written so that the engine reads the
// barcode's index and sorts; any other search or order goes as it is.
TEST(PesquisaProdutoSQL, OrderOfABarcodeSearchSortsTheRowsFound)
{
    // The filter's field and text and the order asked for go in; usada is the order that must come
    // out.
    struct Caso {
        int campo;
        const char* texto;
        const char* ordem;
        const char* usada;
    };
    // Appending || '' turns the column into an expression, which the engine cannot read from the
    // column's index, and DESC has to stay behind it. The bare ADESCRICAO is accepted too and
    // gains its p. prefix. p.adescricao_fiscal must pass unchanged, so a mere match on the
    // beginning of the name would fail here. A blank barcode is no barcode search and keeps its
    // order.
    const Caso casos[] = {
        {cpCodBarras, "789", "p.adescricao", "p.adescricao || ''"},
        {cpCodBarras, "789", "p.adescricao DESC", "p.adescricao || '' DESC"},
        {cpCodBarras, "789", "ADESCRICAO", "p.adescricao || ''"},
        {cpCodBarras, "789", "ADESCRICAO DESC", "p.adescricao || '' DESC"},
        {cpCodBarras, "789", "p.acodproduto", "p.acodproduto"},
        {cpCodBarras, "789", "p.adescricao_fiscal", "p.adescricao_fiscal"},
        {cpCodBarras, "  ", "p.adescricao", "p.adescricao"},
        {cpDescricao, "PAR", "p.adescricao", "p.adescricao"},
        {cpReferencia, "ABC", "p.adescricao", "p.adescricao"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(OrdemPesquisaProdutoSQL(Filtro(0, c.campo, QString::fromLatin1(c.texto)), QString::fromLatin1(c.ordem)),
                  QString::fromLatin1(c.usada))
            << c.campo << " " << c.texto << " " << c.ordem;
}

TEST(PesquisaProdutoSQL, InnerJoinsPrecedeLeftJoinsAndPriceOption)
{
    // Each integer from cpCodigo to cpSubgrupo is tried, so a search field numbered outside that
    // range would escape this check.
    for (int campo = cpCodigo; campo <= cpSubgrupo; ++campo) {
        const TPesquisaProdutoSQL sql = MontarPesquisaProdutoSQL(Filtro(0, campo, "X"));
        ASSERT_TRUE(sql.Table.startsWith("produtos p \r\n"));
        const QStringList linhas = sql.Table.mid(14).split("\r\n", Qt::SkipEmptyParts);
        // The count is the same for each field: searching by another one may change the kind and
        // place of a join, but must not add or drop one.
        ASSERT_EQ(linhas.size(), 8) << campo;
        // Set by the first left join found and not cleared until the next field, so an inner join
        // on a later line fails.
        bool left = false;
        for (const QString& linha : linhas) {
            if (linha.startsWith(" left"))
                left = true;
            else
                EXPECT_FALSE(left) << "inner join after a left join for field " << campo;
        }
    }
    // The price option decides the last selected column. With opPrecoA the column npreco_a takes
    // the alias nprecovenda, so whoever reads the result finds the price under the same name
    // either way.
    EXPECT_TRUE(MontarPesquisaProdutoSQL(Filtro(0, 0, "")).SelectFields.endsWith(", pr.nprecovenda"));
    EXPECT_TRUE(MontarPesquisaProdutoSQL(Filtro(opPrecoA, 0, "")).SelectFields.endsWith(", pr.npreco_a as nprecovenda"));
    TFiltroPesquisaProduto industria = Filtro(0, 0, "");
    industria.PrecosComIpi = true;
    const QString comIpi = MontarPesquisaProdutoSQL(industria).SelectFields;
    // Six of the selected expressions carry the tax factor, while the last column stays the plain
    // price. Without PrecosComIpi the factor must not appear at all, as the final check shows.
    EXPECT_EQ(comIpi.count(QStringLiteral("(1 + nipi_venda/100)")), 6);
    EXPECT_TRUE(comIpi.endsWith(", pr.nprecovenda"));
    EXPECT_FALSE(MontarPesquisaProdutoSQL(Filtro(0, 0, "")).SelectFields.contains(QStringLiteral("nipi_venda/100")));
}

// ---------------------------------------------------------------- colours

struct CorCase {
    const char* name;
    TLinhaProdutoCores linha;
    int codCliente;
    // An empty colour means that the rule sets none, which is not the same as setting black or
    // white; the comparison tells the two apart.
    std::optional<QColor> fundo;
    std::optional<QColor> fonte;
    bool negrito;
};

// Stands in for the clock in each colour case. Noon leaves room on both sides of midnight, so that
// 18 hours earlier is already the day before but not yet a full day ago.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(12, 0));

// Takes the three values that the age and stock rules depend on; the rest stays at its defaults
// until Ajustada changes it.
TLinhaProdutoCores Linha(std::optional<QDateTime> atualizacao, std::optional<int> limite, double dispVendas)
{
    TLinhaProdutoCores linha;
    linha.UltAtlzPreco = atualizacao;
    linha.DiasLimite = limite;
    linha.EstoqueDispVendas = dispVendas;
    return linha;
}

TLinhaProdutoCores Ajustada(TLinhaProdutoCores linha, void (*ajuste)(TLinhaProdutoCores&))
{
    ajuste(linha);
    return linha;
}

class CoresResultadoTable : public ::testing::TestWithParam<CorCase> {};

TEST_P(CoresResultadoTable, Rule)
{
    const CorCase& c = GetParam();
    // Background, font and bold are compared separately because different rules set them: age and
    // origin act on the background, stock, arrivals and table price on the font.
    const TCoresCelula cores = CoresResultado(c.linha, kAgora, c.codCliente);
    EXPECT_EQ(cores.Fundo, c.fundo);
    EXPECT_EQ(cores.Fonte, c.fonte);
    EXPECT_EQ(cores.Negrito, c.negrito);
}

// Two days old, well inside the limit of 30 days used by most cases, so the age rule stays quiet.
// With an empty limit, read as zero days, the same date is already out of date.
const auto kRecente = std::optional<QDateTime>(kAgora.addDays(-2));
const QColor kAzul(Qt::blue);
const QColor kVermelho(Qt::red);
const QColor kMarinho(0, 0, 128);

// A price is out of date once its age in whole days reaches the limit: 30 days against 30 counts,
// 18 hours against 1 day does not, and a missing date always does. The origin is told by the first
// digit of the tax code, so 260 is coloured and 060 is not. An arriving quantity as small as
// 0.00005 counts as none and leaves the font red.
INSTANTIATE_TEST_SUITE_P(
    Casos, CoresResultadoTable,
    ::testing::Values(
        CorCase{"Plain", Linha(kRecente, 30, 5), 0, std::nullopt, std::nullopt, false},
        CorCase{"PriceOutOfDate", Linha(kAgora.addDays(-30), 30, 5), 0, kFundoPrecoDesatualizado, std::nullopt, false},
        // Whole days of 24 hours: yesterday evening is not a day ago at noon.
        CorCase{"UpdatedYesterdayEveningIsNotADayOld", Linha(kAgora.addSecs(-18 * 3600), 1, 5), 0, std::nullopt,
                std::nullopt, false},
        CorCase{"UpdatedADayAgoIsADayOld", Linha(kAgora.addDays(-1), 1, 5), 0, kFundoPrecoDesatualizado, std::nullopt,
                false},
        CorCase{"PriceNeverUpdated", Linha(std::nullopt, 30, 5), 0, kFundoPrecoDesatualizado, std::nullopt, false},
        CorCase{"EmptyLimitIsZeroDays", Linha(kRecente, std::nullopt, 5), 0, kFundoPrecoDesatualizado, std::nullopt, false},
        CorCase{"NoStockRed", Linha(kRecente, 30, 0), 0, std::nullopt, kVermelho, false},
        CorCase{"Imported", Ajustada(Linha(kRecente, 30, 5), [](TLinhaProdutoCores& l) { l.SituacaoTrib = "260"; }), 0,
                kFundoImportado, std::nullopt, false},
        CorCase{"ImportedButBlockedColumn", Ajustada(Linha(kRecente, 30, 5), [](TLinhaProdutoCores& l) {
                    // The blocked stock column wins over the origin, so no background is set
                    // although the row has an origin digit other than zero.
                    l.SituacaoTrib = "160";
                    l.ColunaEstoqueBloqueado = true;
                }), 0, std::nullopt, std::nullopt, false},
        CorCase{"NationalOrigin", Ajustada(Linha(kRecente, 30, 5), [](TLinhaProdutoCores& l) { l.SituacaoTrib = "060"; }), 0,
                std::nullopt, std::nullopt, false},
        CorCase{"AwaitingArrivalBlueNotRed", Ajustada(Linha(kRecente, 30, 0), [](TLinhaProdutoCores& l) { l.QtdeAgChegada = 3; }),
                0, std::nullopt, kAzul, false},
        CorCase{"TinyArrivalIgnored", Ajustada(Linha(kRecente, 30, 0), [](TLinhaProdutoCores& l) { l.QtdeAgChegada = 0.00005; }),
                0, std::nullopt, kVermelho, false},
        CorCase{"IndustrialBoldInEditionFour", Ajustada(Linha(kRecente, 30, 5), [](TLinhaProdutoCores& l) { l.TipoProduto = "P"; }),
                4, std::nullopt, std::nullopt, true},
        CorCase{"IndustrialPlainElsewhere", Ajustada(Linha(kRecente, 30, 5), [](TLinhaProdutoCores& l) { l.TipoProduto = "A"; }),
                0, std::nullopt, std::nullopt, false},
        CorCase{"PromotionalTableWins", Ajustada(Linha(kRecente, 30, 0), [](TLinhaProdutoCores& l) {
                    // Three font rules meet on this row: no stock asks for red, the arrival for
                    // blue and the table price for navy. Navy must win, and it also brings the
                    // bold, although the edition here is 0.
                    l.PrecoDeTabela = true;
                    l.QtdeAgChegada = 2;
                }), 0, std::nullopt, kMarinho, true}),
    [](const ::testing::TestParamInfo<CorCase>& info) { return std::string(info.param.name); });

// One row is changed step by step, so each check depends on the assignments before it: stock 2
// gives black, stock 0 red, and an arrival of 1 on top of that blue. Unlike CoresResultado, the
// normal case sets black explicitly, and the stock is set in EstoqueAtual. Bold for type S depends
// on the edition: 4 has it, 1 does not.
TEST(CoresSemelhante, StockArrivalAndEdition)
{
    TLinhaProdutoCores linha;
    linha.EstoqueAtual = 2;
    EXPECT_EQ(CoresSemelhante(linha, 0).Fonte, QColor(Qt::black));
    linha.EstoqueAtual = 0;
    EXPECT_EQ(CoresSemelhante(linha, 0).Fonte, kVermelho);
    linha.QtdeAgChegada = 1;
    EXPECT_EQ(CoresSemelhante(linha, 0).Fonte, kAzul);
    linha.TipoProduto = "S";
    EXPECT_TRUE(CoresSemelhante(linha, 4).Negrito);
    EXPECT_FALSE(CoresSemelhante(linha, 1).Negrito);
}

}  // namespace

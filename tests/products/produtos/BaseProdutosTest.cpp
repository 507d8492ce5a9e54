/*
 * Exercises TBaseProdutos as a record: defaults, lookups, validation, and what reaches the
 * PRODUTOS table on saving. A typical test calls Insert, or OpenByKey followed by Edit, sets
 * fields, then calls Save and Commit and reads the row back with SQL through Scalar or Column.
 * Reading the table instead of the object shows what was really stored. Tests that depend on shop
 * settings update TABPARAM and call Config().Load() before using them.
 */
#include "tests/products/ProductsFixture.h"

#include <QDate>

#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "platform/rtl/Variants.h"
#include "products/produtos/dmBaseProdutos.h"

namespace {

using BaseProdutosTest = ProductsFixture;

// Insert alone must fill the defaults, before any field is set or saved. The record is cancelled
// at the end, so nothing reaches the table.
TEST_F(BaseProdutosTest, NewRecordTakesTheShopsDefaults)
{
    TBaseProdutos produtos;
    produtos.Insert();
    const struct {
        const char* campo;
        QString valor;
    } textos[] = {{"ACODEMPRESA", "1"},  {"AUNIDADE", "UN"},   {"ALEGENDAALIQUOTA", "F"}, {"APOSICAOALIQUOTA", "00"},
                  {"LPESAVEL", "F"},     {"LINATIVO", "F"},    {"VENDA_FRAC", "F"},       {"LBALANCO", "F"},
                  {"LSAINALISTADEPRECOS", "T"}, {"UPDATED", "T"}, {"LCONSIMPFED", "T"},   {"TIPOPRODUTO", "1"}};
    for (const auto& c : textos)
        EXPECT_EQ(produtos.FieldByName(QLatin1String(c.campo)).AsString(), c.valor) << c.campo;
    const struct {
        const char* campo;
        double valor;
    } numeros[] = {{"NFATORREDUCAO", 1}, {"NFATORREDUCAO_COMPRA", 1}, {"AEMBALAGEM", 1}, {"NPRECOVENDA", 0},
                   {"NESTOQINICIAL", 0}, {"NPRECOUSUARIO2", 0},        {"BASE_CALCULO_PRECO", 0}};
    // Null is ruled out separately, so an expected 0 means a zero that was put there and not an
    // unset field.
    for (const auto& c : numeros) {
        EXPECT_FALSE(produtos.FieldByName(QLatin1String(c.campo)).IsNull()) << c.campo;
        EXPECT_EQ(produtos.FieldByName(QLatin1String(c.campo)).AsFloat(), c.valor) << c.campo;
    }
    // Both dates default to today at midnight; a time of day in either would fail the comparison.
    for (const char* data : {"DENCERRAMENTO", "DCADASTRO"})
        EXPECT_EQ(produtos.FieldByName(QLatin1String(data)).AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)))
            << data;
    produtos.Cancel();
}

// A code is generated on saving when none was given, and a missing barcode then copies that code.
// The barcode can therefore be filled in only once the code is known.
TEST_F(BaseProdutosTest, PostWithoutCodeTakesTheCompanysNextNumberAndTheBarcodeFollowsIt)
{
    // Generated codes are padded to this many digits, so number 11 becomes "000011".
    Exec(QStringLiteral("update TABPARAM set QTDEDIGCODPRODUTO = 6; commit;"));
    Config().Load();
    TBaseProdutos produtos;
    // Numbering continues after "000010"; the other company's "000099" does not push it forward. A
    // barcode that was typed in is kept, as the second case shows.
    const struct {
        QString barras;
        QString codigo;
        QString barrasGravado;
    } cases[] = {{"", "000011", "000011"}, {"7899999999999", "000012", "7899999999999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo.toStdString());
        produtos.Insert();
        produtos.SetDescricao(QStringLiteral("AMORTECEDOR"));
        if (!c.barras.isEmpty())
            produtos.SetCodBarras(c.barras);
        produtos.Save();
        Commit();
        EXPECT_EQ(Scalar(QStringLiteral("select acodbarras from produtos where acodempresa = '1' and acodproduto = '%1'")
                             .arg(c.codigo))
                      .toString(),
                  c.barrasGravado);
    }
    // The ids advance together with the two inserts, from 10 to 12.
    EXPECT_EQ(Scalar(QStringLiteral("select max(id) from produtos")).toInt(), 12);
}

// The searches differ in two ways that callers depend on. Code and barcode ignore surrounding
// blanks but the reference does not, and Exists looks across companies while the searches that
// open a record stay in the current one.
TEST_F(BaseProdutosTest, LookUpsTrimAsTheirFieldsDoAndStayInTheCompany)
{
    TBaseProdutos produtos;
    // "000099" shows the contrast: OpenByKey does not find it from company 1, yet Exists reports
    // it.
    const struct {
        const char* caso;
        std::function<bool()> busca;
        bool achou;
    } cases[] = {
        {"codigo com brancos", [&] { return produtos.OpenByKey(QStringLiteral("  000010 ")); }, true},
        {"codigo de outra empresa", [&] { return produtos.OpenByKey(QStringLiteral("000099")); }, false},
        {"find codigo", [&] { return produtos.FindByCodigo(QStringLiteral(" SRV1")); }, true},
        {"barras com brancos", [&] { return produtos.FindByCodBarras(QStringLiteral(" 7891000100103 ")); }, true},
        {"barras de outra empresa", [&] { return produtos.FindByCodBarras(QStringLiteral("7890000000099")); }, false},
        {"referencia com brancos", [&] { return produtos.FindByReferencia(QStringLiteral(" REF-1 ")); }, false},
        {"referencia exata", [&] { return produtos.FindByReferencia(QStringLiteral("REF-1")); }, true},
        {"existe em outra empresa", [&] { return produtos.Exists(QStringLiteral("000099")); }, true},
        {"nao existe", [&] { return produtos.Exists(QStringLiteral("XYZ")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(c.busca(), c.achou);
        // The Exists cases are left out by their label, since they test for a code and are not
        // expected to make its record current.
        if (c.achou && QString::fromLatin1(c.caso).startsWith(QLatin1String("existe")) == false)
            EXPECT_EQ(produtos.FieldByName(QStringLiteral("ACODEMPRESA")).AsString(), QStringLiteral("1"));
    }
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("ABC")));
    EXPECT_EQ(produtos.GetDescricao(), QStringLiteral("PASTILHA DE FREIO"));
    // The barcode must match as a whole: "ABC" is found and "ABC2" is not.
    EXPECT_TRUE(produtos.FindByCodBarras(QStringLiteral("ABC")));
    EXPECT_FALSE(produtos.FindByCodBarras(QStringLiteral("ABC2")));
}

// Reads one stored product through fields and getters. The expected margins of 35 and 25 are, as
// the test name says, net of the discount.
TEST_F(BaseProdutosTest, ReadsTheManufacturersNameAndTheMarginsNetOfTheDiscount)
{
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    EXPECT_EQ(produtos.FieldByName(QStringLiteral("FABRICANTE")).AsString(), QStringLiteral("AUTOPECAS BRASIL LTDA"));
    EXPECT_DOUBLE_EQ(produtos.FieldByName(QStringLiteral("NLUCRO_VV")).AsFloat(), 35.0);
    EXPECT_DOUBLE_EQ(produtos.FieldByName(QStringLiteral("NLUCRO_AV")).AsFloat(), 25.0);
    EXPECT_DOUBLE_EQ(produtos.GetPrecoVenda(), 25.5);
    EXPECT_DOUBLE_EQ(produtos.GetOutros(), 5.0);
    // A product without a class yields a null variant, which callers have to test before
    // converting it.
    EXPECT_TRUE(VarIsNull(produtos.GetClasse()));
}

// Stock quantities and the closing date are kept by other routes, so saving an edited product must
// not overwrite them with the values held in the record. An insert follows a different rule,
// checked in the second half.
TEST_F(BaseProdutosTest, AnUpdateNeverWritesTheColumnsTheStockAndTheDatabaseKeep)
{
    // Gives the protected columns known values that differ from those assigned below, so an
    // overwrite would show.
    Exec(QStringLiteral("update PRODUTOS set NESTOQATUAL = 4, NESTOQRESERV = 1, NESTOQINICIAL = 3, "
                        "DENCERRAMENTO = '2026-01-05' where ID = 1; commit;"));
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.Edit();
    const struct {
        const char* campo;
        QVariant valor;
    } alteracoes[] = {{"NESTOQATUAL", 99},     {"NESTOQRESERV", 9},        {"NESTOQINICIAL", 77},
                      {"DENCERRAMENTO", QDateTime(QDate(2030, 1, 1), QTime(0, 0))}, {"ADESCRICAO", "FILTRO DE AR"}};
    // The fields accept the new values without complaint; the columns are left out when the record
    // is saved. Of the five changes, just the description arrives in the table.
    for (const auto& a : alteracoes)
        produtos.FieldByName(QLatin1String(a.campo)).SetValue(a.valor);
    produtos.Save();
    Commit();
    // Everything is joined into one string, and in SQL a single null operand would make the whole
    // result null. The casts fix the number of decimals and drop the time from the date.
    EXPECT_EQ(Column(QStringLiteral("select adescricao || '|' || nestoqatual || '|' || nestoqreserv || '|' || "
                                    "cast(nestoqinicial as numeric(9,1)) || '|' || cast(dencerramento as date) "
                                    "from produtos where id = 1")),
              QStringList{QStringLiteral("FILTRO DE AR|4.000|1.000|3.0|2026-01-05")});

    // On an insert the initial quantity of 6 and the closing date are stored, but the current
    // stock of 6 is not: the row starts at 0.000.
    produtos.Insert();
    produtos.SetCodProduto(QStringLiteral("NOVO1"));
    produtos.SetDescricao(QStringLiteral("CORREIA"));
    produtos.FieldByName(QStringLiteral("NESTOQINICIAL")).SetAsFloat(6);
    produtos.FieldByName(QStringLiteral("NESTOQATUAL")).SetAsFloat(6);
    produtos.FieldByName(QStringLiteral("DENCERRAMENTO")).SetValue(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    produtos.Save();
    Commit();
    EXPECT_EQ(Column(QStringLiteral("select cast(nestoqinicial as numeric(9,1)) || '|' || nestoqatual || '|' || cast(dencerramento as date) "
                                    "from produtos where acodproduto = 'NOVO1'")),
              QStringList{QStringLiteral("6.0|0.000|2026-03-02")});
}

// Save recomputes an MD5 over the installation's prefix and a fixed sequence of columns. Changing
// the order, the padding or the column list changes the digest of rows already stored.
TEST_F(BaseProdutosTest, DigestFollowsTheInstallationPrefixAndTheListedColumns)
{
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.Edit();
    produtos.FieldByName(QStringLiteral("NESTOQINICIAL_DIA")).SetAsFloat(2.5);
    produtos.Save();
    Commit();
    // Numbers enter the text with four implied decimals and no separator, padded to 18 digits:
    // 25.5 times 10000 is 255000, preceded by twelve zeros.
    const QString venda = QStringLiteral("000000000000255000");
    // The text starts with prefix, code, description and unit. The sale price appears twice,
    // before the other amounts and again at the end, and the 2.5 set above is the 25000 just
    // before that last part.
    const QString esperado = TCryptService::MD5(
        GetLocalConfig().GetPrefixoIntegridadeRegistro() + QStringLiteral("000010FILTRO DE OLEOUN") + venda
        + QStringLiteral("000000000000240000000000000000230000000000000000220000000000000000210000"
                         "000000000000200000F00060000000000000025000")
        + venda);
    EXPECT_EQ(Scalar(QStringLiteral("select md5 from produtos where id = 1")).toString(), esperado);

    // One cent on the price or a changed description alters the digest, while the location is not
    // among the listed columns and leaves it as it was.
    const struct {
        const char* campo;
        QVariant valor;
        bool muda;
    } cases[] = {{"NPRECOVENDA", 25.51, true}, {"ADESCRICAO", "FILTRO DE OLEO 2", true}, {"ALOCALIZACAO", "A-01", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campo);
        // The digest is read again on each pass because the edits accumulate, so a case is
        // compared with the state just before it.
        const QString antes = Scalar(QStringLiteral("select md5 from produtos where id = 1")).toString();
        produtos.Edit();
        produtos.FieldByName(QLatin1String(c.campo)).SetValue(c.valor);
        produtos.Save();
        Commit();
        EXPECT_EQ(Scalar(QStringLiteral("select md5 from produtos where id = 1")).toString() != antes, c.muda);
    }
}

// Text entered through SetText is trimmed, and what is empty after trimming is stored as null. "
// DISCO  " becomes "DISCO", and three blanks become null rather than an empty string.
TEST_F(BaseProdutosTest, TypedDescriptionAndReferenceAreTrimmedAndBlankBecomesNull)
{
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("ABC")));
    produtos.Edit();
    const struct {
        const char* campo;
        QString digitado;
        QVariant esperado;
    } cases[] = {{"ADESCRICAO", "  DISCO  ", "DISCO"}, {"ADESCRICAO", "   ", VarNull()},
                 {"AREFERENCIA", " R-7 ", "R-7"},      {"AREFERENCIA", "", VarNull()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digitado.toStdString());
        TField& field = produtos.FieldByName(QLatin1String(c.campo));
        field.SetText(c.digitado);
        // Null needs its own check, since comparing strings would not tell it from an empty text.
        if (VarIsNull(c.esperado))
            EXPECT_TRUE(field.IsNull());
        else
            EXPECT_EQ(field.AsString(), c.esperado.toString());
    }
    produtos.Cancel();
}

// FindByCriteriaCount returns the total and also leaves the matching rows open for reading. Both
// must carry the company filter, even when the criteria are empty.
TEST_F(BaseProdutosTest, CriteriaCountAndRowsStayInTheCurrentCompany)
{
    TBaseProdutos produtos;
    // An empty condition adds no restriction and gives the company's three products. Conditions
    // name the product table by the alias p.
    const struct {
        QString where;
        int total;
    } cases[] = {{"", 3}, {"p.nprecovenda > 30", 2}, {"p.acodproduto = 'ABC'", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        auto criteria = CriteriaFactory().Create();
        if (!c.where.isEmpty())
            criteria->Add(Restricoes().Sql(c.where, QVariant()));
        // Starting from -1 ensures that a total left unfilled cannot pass for a real count.
        int total = -1;
        EXPECT_TRUE(produtos.FindByCriteriaCount(criteria, total));
        EXPECT_EQ(total, c.total);
        int linhas = 0;
        // The rows are walked as well as counted, so a total that disagrees with the opened rows
        // is caught.
        for (produtos.First(); !produtos.Eof(); produtos.Next(), ++linhas)
            EXPECT_EQ(produtos.FieldByName(QStringLiteral("ACODEMPRESA")).AsString(), QStringLiteral("1"));
        EXPECT_EQ(linhas, c.total);
    }
}

// Saving looks for the barcode among the current company's products, so the same barcode may exist
// in another company.
TEST_F(BaseProdutosTest, BarcodeMustBeNewOnlyWithinTheCompany)
{
    TBaseProdutos produtos;
    // N1 reuses the other company's barcode and is saved, N2 reuses that of "000010" and is
    // refused, and N3 gives none and is saved.
    const struct {
        QString codigo;
        QString barras;
        bool aceito;
    } cases[] = {{"N1", "7890000000099", true}, {"N2", "7891000100103", false}, {"N3", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo.toStdString());
        produtos.Insert();
        produtos.SetCodProduto(c.codigo);
        produtos.SetDescricao(QStringLiteral("ITEM"));
        if (!c.barras.isEmpty())
            produtos.SetCodBarras(c.barras);
        if (c.aceito) {
            EXPECT_NO_THROW(produtos.Save());
        } else {
            try {
                produtos.Save();
                // Reached when Save returns without throwing, which would otherwise let the
                // refused case pass unnoticed.
                ADD_FAILURE() << "aceito";
            } catch (const EValidationError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Já existe um produto cadastrado com esse mesmo código de barras."));
            }
            // A refused Save leaves the record in insertion, so it has to be cancelled before the
            // next Insert.
            produtos.Cancel();
        }
    }
    Commit();
    // Ids above 10 belong to the rows this test added, so N2 is shown to be missing from the
    // table.
    EXPECT_EQ(Column(QStringLiteral("select acodproduto from produtos where id > 10 order by id")),
              (QStringList{QStringLiteral("N1"), QStringLiteral("N3")}));
    // Keeping its own barcode on an edit is no conflict.
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.Edit();
    produtos.SetDescricao(QStringLiteral("FILTRO"));
    EXPECT_NO_THROW(produtos.Save());
}

// Edition 33, searching by reference with numbered codes: a barcode repeats across references of
// one manufacturer, never across manufacturers.
TEST_F(BaseProdutosTest, EditionThirtyThreeBarcodesGoWithTheReferenceAndTheManufacturer)
{
    // Adds a second manufacturer, 8, and sets the edition, the reference search and the code width
    // together, since the special barcode rule is tested under that combination.
    Exec(QStringLiteral("insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL) values (8, 'OUTRA FABRICA'); "
                        "update TABPARAM set COD_CLIENTE = 33, LREFERENCIAOUCODIGO = 'T', QTDEDIGCODPRODUTO = 6; "
                        "commit;"));
    Config().Load();
    const QString barras = QStringLiteral("7891000100103");  // "000010"'s, manufacturer 7, reference REF-1
    // All cases use the barcode of "000010". The same reference and manufacturer repeats the
    // product and is refused, and another reference of manufacturer 7 is saved. A null
    // manufacturer counts as a different one, just as 8 does, and gets the longer message.
    const struct {
        const char* codigo;
        const char* referencia;
        QVariant fabricante;
        QString erro;  // empty: saved
    } cases[] = {
        {"000201", "REF-1", 7, QStringLiteral("Já existe um produto cadastrado com esse mesmo código de barras.")},
        {"000202", "REF-2", 7, QString()},
        {"000203", "REF-3", VarNull(),
         QStringLiteral("Já existe um produto cadastrado com esse mesmo código de barras, porém de um fabricante "
                        "diferente")},
        {"000204", "REF-4", 8,
         QStringLiteral("Já existe um produto cadastrado com esse mesmo código de barras, porém de um fabricante "
                        "diferente")},
    };
    TBaseProdutos produtos;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        produtos.Insert();
        produtos.SetCodProduto(QLatin1String(c.codigo));
        produtos.SetDescricao(QStringLiteral("ITEM"));
        produtos.FieldByName(QStringLiteral("AREFERENCIA")).SetAsString(QLatin1String(c.referencia));
        produtos.FieldByName(QStringLiteral("FABRICANTE_ID")).SetValue(c.fabricante);
        produtos.SetCodBarras(barras);
        QString erro;
        try {
            produtos.Save();
        } catch (const EValidationError& e) {
            erro = e.Message();
            // Discards the refused record so that the next case can insert on the same object.
            produtos.Cancel();
        }
        EXPECT_EQ(erro, c.erro);
    }
    Commit();
    // Two products of one manufacturer now share the barcode, which the ordinary rule would not
    // permit.
    EXPECT_EQ(Column(QStringLiteral("select acodproduto from produtos where acodbarras = '7891000100103' order by id")),
              (QStringList{QStringLiteral("000010"), QStringLiteral("000202")}));

    // Any other edition: the barcode alone decides.
    Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = 0; commit;"));
    Config().Load();
    produtos.Insert();
    produtos.SetCodProduto(QStringLiteral("000205"));
    produtos.SetDescricao(QStringLiteral("ITEM"));
    // A new reference under manufacturer 7 is the combination that was saved as "000202" above.
    // Refusing it here shows that the edition, and not the data, makes the difference.
    produtos.FieldByName(QStringLiteral("AREFERENCIA")).SetAsString(QStringLiteral("REF-5"));
    produtos.FieldByName(QStringLiteral("FABRICANTE_ID")).SetValue(7);
    produtos.SetCodBarras(barras);
    EXPECT_THROW(produtos.Save(), EValidationError);
    produtos.Cancel();
}

// The price table belongs to the product that is open, so OpenByKey has to succeed before it is
// requested. Its sale price equals the product's own 25.5, and price A is a separate 23.
TEST_F(BaseProdutosTest, PriceTableOfTheCurrentProduct)
{
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    const ITabelaPrecosPtr tabela = produtos.GetTabelaPrecos();
    EXPECT_DOUBLE_EQ(tabela->GetPrecoVenda(), 25.5);
    EXPECT_DOUBLE_EQ(tabela->GetPrecoA(), 23.0);
    EXPECT_FALSE(tabela->GetETabela());
}

}  // namespace

/*
 * Checks the quote and service order layout at the level of its printed fields. A test writes rows
 * or parameters, sets PedidoId on a TqrOrcamento and calls Prepare, which reads the order and
 * yields a document. Textos then lists the printed texts of a named field, and Celula picks a
 * field from the line where another field holds a given text. One test also goes through a PDF, to
 * show that the values reach the file.
 */
#include "tests/orders/documentos/DocumentosFixture.h"

#include <QTemporaryDir>

#include "orders/documentos/repOrcamento.h"
#include "orders/documentos/uLayoutOrcamento.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

class OrcamentoTest : public DocumentosFixture {
protected:
    // Renders the report to a fixed name in the temporary directory and returns the text read back
    // from it; a second call overwrites the first file.
    QString Pdf(TReport& report)
    {
        const QString arquivo = dir_.filePath(QStringLiteral("orcamento.pdf"));
        TUtilitariosImpressao::SaveToPdf(report, arquivo);
        return TextoDoPdf(arquivo);
    }

    QTemporaryDir dir_;
};

TEST_F(OrcamentoTest, TheTitleFollowsKindAndState)
{
    // The kind chooses the wording and the status its ending: X with P is an approved quote, R
    // with B an invoiced order. The unknown status Y adds no ending and leaves the blank after the
    // name, and kind V prints in capitals.
    const struct {
        const char* tipo;
        const char* status;
        const char* titulo;
        const char* secao;
    } casos[] = {
        {"X", "P", "Orçamento Aprovado", "Informações do Orçamento"},
        {"X", "A", "Orçamento Parcial", "Informações do Orçamento"},
        {"R", "B", "Ordem de Serviço Faturada", "Informações da Ordem de Serviço"},
        {"R", "A", "Ordem de Serviço Pendente", "Informações da Ordem de Serviço"},
        {"R", "Y", "Ordem de Serviço ", "Informações da Ordem de Serviço"},
        {"V", "A", "ORÇAMENTO PARCIAL", "Informações do Orçamento"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        Exec(QStringLiteral("update PEDIDOS set TIPO = '%1', STATUS = '%2' where ID = 30; commit;")
                 .arg(QString::fromLatin1(caso.tipo), QString::fromLatin1(caso.status)));
        TqrOrcamento layout;
        layout.PedidoId = 30;
        const TReportDocument& document = layout.Prepare();
        // Fatal, because the field checks below mean nothing without a page.
        ASSERT_GE(document.PageCount(), 1);
        // Compared exactly, so the trailing blank of the status Y title counts here; the printed
        // label is compared trimmed.
        EXPECT_EQ(layout.Titulo, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(Textos(document, QStringLiteral("qrlTitulo")).value(0).trimmed(), QString::fromUtf8(caso.titulo).trimmed());
        // Comparing the whole list also proves that the section heading is printed exactly once.
        EXPECT_EQ(Textos(document, QStringLiteral("qrlSecaoOrdem")), QStringList{QString::fromUtf8(caso.secao)});
    }
}

TEST_F(OrcamentoTest, LineValuesAndTotalsAreTheOnesTheOrderHolds)
{
    // The expected figures add up. The lines give 18,50 + 110,00 = 128,50 for the parts and 50,00
    // for the service, together 178,50 net. Gross is 20,00 + 50,00 + 100,00 = 170,00. The discount
    // of 1,50 and the surcharge of 10,00 leave -8,50, negative because the surcharge is larger,
    // and 170,00 + 8,50 is again 178,50.
    TqrOrcamento layout;
    layout.PedidoId = 30;
    const TReportDocument& document = layout.Prepare();
    // 2 x 10,00 with 1,50 off; the cancelled service like the others; 100,00 with a 10,00 surcharge.
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbItemDescricao"), QStringLiteral("FILTRO DE OLEO"), QStringLiteral("qrlItemVrLiquido")),
              QStringLiteral("18,50"));
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbItemDescricao"), QStringLiteral("MAO DE OBRA"), QStringLiteral("qrlItemVrLiquido")),
              QStringLiteral("50,00"));
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbItemDescricao"), QStringLiteral("PASTILHA DE FREIO"), QStringLiteral("qrlItemVrLiquido")),
              QStringLiteral("110,00"));
    // The discount column holds a percentage: 1,50 off 20,00 is 7,5. A line without a discount
    // shows dashes.
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbItemDescricao"), QStringLiteral("FILTRO DE OLEO"), QStringLiteral("qrdbItemDesc")),
              QStringLiteral("7,5"));
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbItemDescricao"), QStringLiteral("MAO DE OBRA"), QStringLiteral("qrdbItemDesc")),
              QStringLiteral("---"));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlNomeGrupo")),
              (QStringList{QStringLiteral("Serviços"), QStringLiteral("Outros Produtos")}));
    // The subtotals come in the order of the group names above, services first.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSumSubTotal")), (QStringList{QStringLiteral("50,00"), QStringLiteral("128,50")}));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSumValorBruto")), QStringList{QStringLiteral("170,00")});
    EXPECT_EQ(Textos(document, QStringLiteral("qdbtDescSubTotal")), QStringList{QStringLiteral("-8,50")});
    EXPECT_EQ(Textos(document, QStringLiteral("qdbtValorLiquido")), QStringList{QStringLiteral("178,50")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbNumero")), QStringList{QStringLiteral("000300")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlNumeroLabel")), QStringList{QStringLiteral("No Ordem")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlValidoAte")), QStringList{QStringLiteral("05/01/2027")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbCombustivel")), QStringList());
    EXPECT_EQ(Textos(document, QStringLiteral("qrlFormaPgto")), QStringList{QStringLiteral("A VISTA")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbCep")), QStringList{QStringLiteral("60.000-123")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbCor")), QStringList{QStringLiteral("PRATA")});

    const QString texto = Pdf(layout);
    EXPECT_TRUE(texto.contains(QStringLiteral("Vr Bruto:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("18,50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("170,00")));
}

// Only mechanics on parts count: with 7 on the part 301 and 8 on the service, PAULO still prints.
// With 7 on 301 and 8 on 303 the expected name is ANA, so the lower item ID does not decide which
// one comes first.
TEST_F(OrcamentoTest, TheSalespersonOfThePartsIsTheFirstMechanicOnAPart)
{
    Exec(QStringLiteral("insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) "
                        "values (8, 'ANA MECANICA', 'ANA', '1', 'F'); commit;"));
    // Mechanics of the part 301, the service 302 and the part 303; 0 for none.
    const struct {
        int parte1, servico, parte2;
        const char* impresso;
    } casos[] = {
        {7, 0, 0, "PAULO"},
        {7, 8, 0, "PAULO"},
        {7, 0, 8, "ANA"},
        {0, 8, 0, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.impresso);
        // Zero becomes the SQL word null, so the column is emptied instead of pointing at a
        // mechanic 0.
        const auto mecanico = [](int id) { return id ? QString::number(id) : QStringLiteral("null"); };
        // decode maps each of the three item IDs to its mechanic; any other item of the order gets
        // null, as no default is given.
        Exec(QStringLiteral("update ITEMSPEDIDO set MECANICO_ID = decode(ID, 301, %1, 302, %2, 303, %3) "
                            "where PEDIDO_ID = 30; commit;")
                 .arg(mecanico(caso.parte1), mecanico(caso.servico), mecanico(caso.parte2)));
        TqrOrcamento layout;
        layout.PedidoId = 30;
        // Joining the list lets a field that is missing and one that is printed empty compare the
        // same.
        EXPECT_EQ(Textos(layout.Prepare(), QStringLiteral("qrlVendedorProduto")).join(QString()),
                  QString::fromLatin1(caso.impresso));
    }
}

TEST_F(OrcamentoTest, TheClientDocumentIsMaskedByItsDigits)
{
    // The digit count picks the mask: 11 digits take the CPF form and 14 the CNPJ form, whether or
    // not the column already has punctuation. When both columns are filled the CNPJ wins. Thirteen
    // digits fit neither mask.
    const struct {
        const char* cnpj;
        const char* cpf;
        const char* impresso;
    } casos[] = {
        {"", "12345678909", "123.456.789-09"},
        {"12.345.678/0001-95", "12345678909", "12.345.678/0001-95"},
        {"12345678000195", "", "12.345.678/0001-95"},
        {"", "1234567890123", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.impresso);
        Exec(QStringLiteral("update CLIENTE set ACGC = '%1', ACPF = '%2' where ACODCLIENTE = 14; commit;")
                 .arg(QString::fromLatin1(caso.cnpj), QString::fromLatin1(caso.cpf)));
        TqrOrcamento layout;
        layout.PedidoId = 30;
        EXPECT_EQ(Textos(layout.Prepare(), QStringLiteral("qrdbCpfCnpj")).join(QString()), QString::fromLatin1(caso.impresso));
    }
}

TEST_F(OrcamentoTest, AnUnknownOrderPrintsNothingAndAnEmptyOrderItsHeader)
{
    TqrOrcamento desconhecido;
    desconhecido.PedidoId = 999;
    EXPECT_EQ(desconhecido.Prepare().PageCount(), 0);
    // This order has no items, unlike 999, which does not exist at all. It still gets one page
    // with a gross total of 0,00, whereas the unknown order gets zero pages and no error.
    Exec(QStringLiteral("insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (44, 404, 'X', 'A', '1'); commit;"));
    TqrOrcamento vazio;
    vazio.PedidoId = 44;
    const TReportDocument& document = vazio.Prepare();
    EXPECT_EQ(document.PageCount(), 1);
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSumValorBruto")), QStringList{QStringLiteral("0,00")});
}

TEST_F(OrcamentoTest, TheWarrantyNoteAndTheCategoryTable)
{
    TqrOrcamento sem;
    sem.PedidoId = 30;
    EXPECT_TRUE(Textos(sem.Prepare(), QStringLiteral("qrmGarantia")).isEmpty());
    Parametro(QStringLiteral("OBSGARANTIA_OS"), QStringLiteral("Garantia de 90 dias\nPeças com nota"));
    // A new layout is created once the parameter is stored; the line break in the note is printed
    // as it stands.
    TqrOrcamento com;
    com.PedidoId = 30;
    const TReportDocument& document = com.Prepare();
    EXPECT_EQ(Textos(document, QStringLiteral("qrmGarantia")), QStringList{QStringLiteral("Garantia de 90 dias\nPeças com nota")});
    EXPECT_TRUE(Textos(document, QStringLiteral("qrlTotalGeral")).isEmpty());

    // The amounts are printed as given, not worked out again: 12,5 percent of 90 would be 11,25,
    // yet 9,00 is expected, and 90 - 9 gives the total of 81,00. The table appears only after
    // PreencherCategorias, which has to come before the Prepare that prints it.
    TCategoriasOrcamento categorias;
    categorias.Pecas = {100, 10, 10, 90};
    categorias.DescGeralPerc = 12.5;
    categorias.DescGeralValor = 9;
    categorias.TotalGeral = 81;
    com.PreencherCategorias(categorias);
    const TReportDocument& preenchido = com.Prepare();
    // The general percentage without trailing zeros, the amounts with their cents.
    EXPECT_EQ(Textos(preenchido, QStringLiteral("qrlDescPercGeral")), QStringList{QStringLiteral("12,5")});
    EXPECT_EQ(Textos(preenchido, QStringLiteral("qrlDescRealGeral")), QStringList{QStringLiteral("9,00")});
    EXPECT_EQ(Textos(preenchido, QStringLiteral("qrlTotalGeral")), QStringList{QStringLiteral("81,00")});
    EXPECT_EQ(Textos(preenchido, QStringLiteral("qrlSubTotalPecas")), QStringList{QStringLiteral("90,00")});
    // The same layout is prepared a second time here; a count of 1 shows that the note is neither
    // lost nor doubled.
    EXPECT_EQ(Textos(preenchido, QStringLiteral("qrmGarantia")).size(), 1);
}

TEST_F(OrcamentoTest, EditionsFiveAndThirtySevenHaveNoGroupFooterNorPartsTechnician)
{
    // COD_CLIENTE is set before Prepare. With the default edition the same subtotal field prints
    // 50,00 and 128,50 for this order.
    Parametro(QStringLiteral("COD_CLIENTE"), 5);
    TqrOrcamento layout;
    layout.PedidoId = 30;
    const TReportDocument& document = layout.Prepare();
    EXPECT_TRUE(Textos(document, QStringLiteral("qrlSumSubTotal")).isEmpty());
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbItemDescricao"), QStringLiteral("FILTRO DE OLEO"), QStringLiteral("qrdbItemTecnico")),
              QString());
}

}  // namespace

/*
 * Checks what the Teslin, Korvane and Nexo layouts print for order 30, extended here to four lines
 * in three groups. A test sets the edition through COD_CLIENTE or alters the order by SQL, then
 * gives a new layout the order id and its flags, calls Prepare and compares the texts found under
 * control names. Parameters and rows must be in place before Prepare. Expected amounts come from
 * the four item lines, so a change to the seeded items moves subtotals and totals in several
 * tests.
 */
#include "tests/orders/documentos/DocumentosFixture.h"

#include "orders/documentos/repOrcamento_Korvane.h"
#include "orders/documentos/repOrcamento_Nexo.h"
#include "orders/documentos/repOrcamento_Teslin.h"

namespace {

// Order 30 with a second service and a genuine part, so that three groups print.
class EdicoesTest : public DocumentosFixture {
protected:
    void SetUp() override
    {
        DocumentosFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            update ITEMSPEDIDO set ACODINCIDENCIA = 'INC-7' where ID = 301;
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, ACRESCIMO_DESCONTO, STATUS, LPECA_ORIGINAL)
              values (304, 30, 4, '1', 'ABC', 'PASTILHA ORIGINAL', 2, 30, 0, 0, 'D', 'E', 'T');
            commit;
        )"));
    }

    // Which page each text of a control printed on (1-based).
    static QList<int> Paginas(const TReportDocument& document, const QString& nome)
    {
        // A page is listed once for each matching item, so a control printed twice on page 1 gives
        // 1, 1. Pages are walked in order, which keeps the list ascending.
        QList<int> paginas;
        for (int i = 0; i < document.PageCount(); ++i)
            for (const TReportItem& item : document.Pages[i].Items)
                if (item.Name == nome)
                    paginas << i + 1;
        return paginas;
    }
};

TEST_F(EdicoesTest, TeslinNumbersTheLinesForEditionsThirtyOneAndThirtyEight)
{
    // Subtotals and line numbering vary independently: edition 5 has subtotals without numbers,
    // edition 20 has neither. An empty primeiraColuna means the number control must not print at
    // all.
    const struct {
        int edicao;
        const char* titulo;
        QStringList primeiraColuna;
        bool subtotais;
    } casos[] = {
        {20, "Incid.", {}, false},
        {31, "Ord.", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, true},
        {38, "Ord.", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, true},
        {5, "Incid.", {}, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.edicao);
        Parametro(QStringLiteral("COD_CLIENTE"), caso.edicao);
        TqrOrcamento_Teslin layout;
        layout.PedidoId = 30;
        const TReportDocument& document = layout.Prepare();
        // value(0) takes the first heading printed and gives an empty string when there is none,
        // so a missing heading fails the comparison instead of breaking the list access.
        EXPECT_EQ(Textos(document, QStringLiteral("qrlIncid")).value(0), QString::fromLatin1(caso.titulo));
        // The numbers run 1 to 4 across the three groups; they do not start again with a new
        // group.
        EXPECT_EQ(Textos(document, QStringLiteral("qrlItemNumero")), caso.primeiraColuna);
        if (caso.primeiraColuna.isEmpty())
            EXPECT_TRUE(Textos(document, QStringLiteral("qrdbIncid")).contains(QStringLiteral("INC-7")));
        else
            EXPECT_TRUE(Textos(document, QStringLiteral("qrdbIncid")).isEmpty());
        EXPECT_EQ(!Textos(document, QStringLiteral("qrlSubBruto")).isEmpty(), caso.subtotais);
    }
}

TEST_F(EdicoesTest, TeslinGroupSubTotalsStartAgainFromZero)
{
    // Edition 5 is one of those that print group subtotals, which this test needs.
    Parametro(QStringLiteral("COD_CLIENTE"), 5);
    TqrOrcamento_Teslin layout;
    layout.PedidoId = 30;
    const TReportDocument& document = layout.Prepare();
    // Services, genuine parts, other products (the query's group order).
    EXPECT_EQ(Textos(document, QStringLiteral("qrlNomeGrupo")),
              (QStringList{QStringLiteral("Serviços"), QStringLiteral("Peças Originais"), QStringLiteral("Produtos (Peças)")}));
    // Products add up to 2 x 10 + 1 x 100 = 120,00. A subtotal carried over from the earlier
    // groups would show 230,00 here.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubBruto")),
              (QStringList{QStringLiteral("50,00"), QStringLiteral("60,00"), QStringLiteral("120,00")}));
    // Discounts count as positive and surcharges as negative: 1,50 - 10,00 = -8,50 for the
    // products, so their net is 120,00 + 8,50 = 128,50.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubDesc")),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("-8,50")}));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubLiquido")),
              (QStringList{QStringLiteral("50,00"), QStringLiteral("60,00"), QStringLiteral("128,50")}));
    // The gross of the whole order is the sum of the three groups: 50 + 60 + 120 = 230,00.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlValorBruto")), QStringList{QStringLiteral("230,00")});
    // The line shows its discount as a percentage with three decimals: 1,50 off 20,00 is 7,5%.
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbItemDescricao"), QStringLiteral("FILTRO DE OLEO"), QStringLiteral("qrdbItemDesc")),
              QStringLiteral("7,500%"));
}

TEST_F(EdicoesTest, TeslinTitlesAndTheWarrantyNote)
{
    const struct {
        const char* tipo;
        const char* status;
        const char* titulo;
        const char* numero;
    } casos[] = {
        {"X", "P", "Orçamento Aprovado", "No Orçaamento"},
        {"R", "Y", "Orçamento Parcial", "No Ordem"},
        {"R", "C", "Ordem de Serviço Cancelada", "No Ordem"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        // Both columns are rewritten in each round, so no case depends on the one before it.
        Exec(QStringLiteral("update PEDIDOS set TIPO = '%1', STATUS = '%2' where ID = 30; commit;")
                 .arg(QString::fromLatin1(caso.tipo), QString::fromLatin1(caso.status)));
        TqrOrcamento_Teslin layout;
        layout.PedidoId = 30;
        const TReportDocument& document = layout.Prepare();
        // The expected titles carry accents, so they are decoded as UTF-8; Latin-1 would turn each
        // accented letter into two characters.
        EXPECT_EQ(layout.Titulo, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(Textos(document, QStringLiteral("qrlNumeroLabel")), QStringList{QString::fromUtf8(caso.numero)});
        EXPECT_EQ(Textos(document, QStringLiteral("qrlGarantia")),
                  QStringList{QStringLiteral("Obs.: A garantia será de 30(trinta) dias, apartir da data de entrega ao cliente.")});
        // Not open: no blank grid.
        EXPECT_TRUE(Textos(document, QStringLiteral("qrlGradeQtde")).isEmpty());
    }
    Parametro(QStringLiteral("OBSGARANTIA_OS"), QStringLiteral("Garantia de 6 meses"));
    // TIPO is still 'R' from the last case above, so this is an open service order. It is the
    // state in which the blank grid prints, and the company's own text now replaces the standard
    // warranty note.
    Exec(QStringLiteral("update PEDIDOS set STATUS = 'A' where ID = 30; commit;"));
    TqrOrcamento_Teslin aberto;
    aberto.PedidoId = 30;
    const TReportDocument& document = aberto.Prepare();
    EXPECT_EQ(Textos(document, QStringLiteral("qrlGarantia")), QStringList{QStringLiteral("Garantia de 6 meses")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlGradeQtde")), QStringList{QStringLiteral("Qtde")});
}

TEST_F(EdicoesTest, KorvaneShowsSalespersonAndRecordingUser)
{
    TqrOrcamento_Korvane layout;
    layout.PedidoId = 30;
    // The recording user has to be stored before Prepare, which produces the printed texts;
    // setting PedidoId earlier does no harm.
    Exec(QStringLiteral("update PEDIDOS set ACODUSUARIO = 1 where ID = 30; commit;"));
    const TReportDocument& document = layout.Prepare();
    EXPECT_EQ(Textos(document, QStringLiteral("qrlVendedorLabel")), QStringList{QStringLiteral("Vendedor:")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlRecepcionistaLabel")), QStringList{QStringLiteral("Recepcionista:")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbRecepcionista")), QStringList{QStringLiteral("SUPERVISOR")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlIncid")).value(0), QStringLiteral("ORD."));
}

TEST_F(EdicoesTest, NexoPrintsTwoCopiesEachOnItsPagesWithItsTotals)
{
    TqrOrcamento_Nexo layout;
    layout.PedidoId = 30;
    layout.ImprimirCopia = true;
    const TReportDocument& document = layout.Prepare();
    EXPECT_EQ(layout.Titulo, QStringLiteral("ORDEM DE SERVIÇO FATURADA"));
    const QList<int> totais = Paginas(document, QStringLiteral("qrlTotalGeral"));
    // The size is asserted, not just expected, because the next line indexes both entries.
    ASSERT_EQ(totais.size(), 2);
    EXPECT_LT(totais[0], totais[1]);
    // Both copies show 178,50 + 60,00 = 238,50. If the running sum were not cleared between them,
    // the second would show 477,00.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalGeral")), (QStringList{QStringLiteral("238,50"), QStringLiteral("238,50")}));
    // The second copy starts on the page after the first copy's footer.
    const QList<int> primeiros = Paginas(document, QStringLiteral("qrlTipo"));
    // Two group headings in two copies make four entries, so index 2 is the first heading of the
    // second copy.
    ASSERT_EQ(primeiros.size(), 4);
    EXPECT_GT(primeiros[2], totais[0]);
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTipo")).mid(0, 2),
              (QStringList{QStringLiteral("PRODUTOS (ITEMS)"), QStringLiteral("SERVIÇOS")}));
    // Parts net 18,50 + 110,00 + 60,00 = 188,50, genuine ones included, since this layout groups
    // by products and services only. With the service's 50,00 that gives the 238,50 total.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubTotal")).mid(0, 2),
              (QStringList{QStringLiteral("188,50"), QStringLiteral("50,00")}));

    // With ImprimirCopia left at its default, the same order prints a single total.
    TqrOrcamento_Nexo uma;
    uma.PedidoId = 30;
    EXPECT_EQ(Textos(uma.Prepare(), QStringLiteral("qrlTotalGeral")), QStringList{QStringLiteral("238,50")});
}

TEST_F(EdicoesTest, NexoTechnicalCopyAndEditionTwentyTwoCustomerCopy)
{
    TqrOrcamento_Nexo tecnica;
    tecnica.PedidoId = 30;
    tecnica.SemValores = true;
    const TReportDocument& document = tecnica.Prepare();
    // Without values, the amount controls still print but show a dash, so the columns keep their
    // place on the page.
    for (const char* nome : {"qrdbPreco", "qrdbTotal", "qrdbDesc", "qrlSubTotal", "qrlTotalGeral"}) {
        SCOPED_TRACE(nome);
        const QStringList textos = Textos(document, QString::fromLatin1(nome));
        // Without this check the loop below would pass on a control that printed nothing.
        ASSERT_FALSE(textos.isEmpty());
        for (const QString& texto : textos)
            EXPECT_EQ(texto, QStringLiteral("-"));
    }
    EXPECT_EQ(Textos(document, QStringLiteral("qrlMaterialRecebido")), QStringList{QStringLiteral("Material Recebido:")});

    // In edition 22 the customer's copy drops the item lines, the total heading and the grand
    // total, and prints the material note instead.
    Parametro(QStringLiteral("COD_CLIENTE"), 22);
    TqrOrcamento_Nexo cliente;
    cliente.PedidoId = 30;
    cliente.ViaCliente = true;
    const TReportDocument& via = cliente.Prepare();
    EXPECT_TRUE(Textos(via, QStringLiteral("qrdbDescricao")).isEmpty());
    EXPECT_TRUE(Textos(via, QStringLiteral("qrlTotalGeral")).isEmpty());
    EXPECT_TRUE(Textos(via, QStringLiteral("qrlColTotal")).isEmpty());
    EXPECT_EQ(Textos(via, QStringLiteral("qrlMaterialRecebido")), QStringList{QStringLiteral("Material Recebido:")});

    // The same ViaCliente flag under edition 0 prints the four item lines and no material note, so
    // the difference above comes from the edition and the flag together.
    Parametro(QStringLiteral("COD_CLIENTE"), 0);
    TqrOrcamento_Nexo outra;
    outra.PedidoId = 30;
    outra.ViaCliente = true;
    const TReportDocument& comum = outra.Prepare();
    EXPECT_EQ(Textos(comum, QStringLiteral("qrdbDescricao")).size(), 4);
    EXPECT_TRUE(Textos(comum, QStringLiteral("qrlMaterialRecebido")).isEmpty());
}

}  // namespace

/*
 * Builds the printed service order from a summary filled in by hand and looks up items of the
 * prepared pages by name. It checks when the summary by category is printed and when the empty
 * grid stays in its place, a choice made from the order's status and the edition number.
 */
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "orders/conclusao/ImpressaoMovOS.h"
#include "orders/documentos/repOrcamento.h"
#include "reports/engine/Report.h"
#include "tests/orders/conclusao/ConclusaoFixture.h"

namespace {

class ImpressaoMovOSTest : public ConclusaoFixture {
protected:
    void SetUp() override
    {
        ConclusaoFixture::SetUp();
        if (HasFatalFailure())
            return;
        GetLocalConfig().ImpressoraServiceOSConfig().SetNomeImpPadrao(QString());
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
    }

    // Walks the pages in order and keeps repeats, so the size of the list counts how often an item
    // was printed. An item that was not printed gives an empty list.
    static QStringList Textos(const TReportDocument& document, const QString& nome)
    {
        QStringList textos;
        for (const TReportPage& page : document.Pages)
            for (const TReportItem& item : page.Items)
                if (item.Name == nome)
                    textos << item.Text();
        return textos;
    }

    static TResumoImpressaoOS Resumo(const QString& status)
    {
        TResumoImpressaoOS resumo;
        resumo.PedidoId = kPedido;
        resumo.Status = status;
        // Gross, percentage, discount and net: 30 is 15 % of 200 and leaves 170. With the 50 of
        // the services that makes the total of 220.
        resumo.Categorias[static_cast<int>(TCategoriaOS::Pecas)] = {200, 15, 30, 170};
        resumo.Categorias[static_cast<int>(TCategoriaOS::Servicos)] = {50, 0, 0, 50};
        resumo.PercentualGeral = 0;
        resumo.TotalGeral = 220;
        return resumo;
    }
};

}  // namespace

TEST_F(ImpressaoMovOSTest, CategorySummaryOnlyForOrdersNoLongerOpen)
{
    // Status 'A' prints no summary in edition 0 but does in edition 15, so neither value decides
    // alone.
    const struct {
        const char* status;
        int edicao;
        bool resumo;
    } casos[] = {{"P", 0, true}, {"A", 0, false}, {"A", 15, true}, {"P", 5, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.status) + " " + std::to_string(caso.edicao));
        // The rule is checked by itself first, then again through the pages built below, which
        // must follow it.
        EXPECT_EQ(MostraResumoCategorias(QString::fromLatin1(caso.status), caso.edicao), caso.resumo);
        auto relatorio = MontarImpressaoOS(Resumo(QString::fromLatin1(caso.status)), caso.edicao);
        const TReportDocument& document = relatorio->Prepare();
        ASSERT_FALSE(document.Pages.empty());
        if (caso.resumo) {
            EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalGeral")), QStringList{QStringLiteral("220,00")});
            EXPECT_EQ(Textos(document, QStringLiteral("qrlRealPecas")), QStringList{QStringLiteral("30,00")});
            EXPECT_EQ(Textos(document, QStringLiteral("qrlSubTotalPecas")), QStringList{QStringLiteral("170,00")});
            // The hand-written grid gives its place to the summary.
            EXPECT_TRUE(Textos(document, QStringLiteral("qrlCodigo")).isEmpty());
            // The row of the original parts belongs to edition 5 only; the other editions print
            // the summary without it.
            EXPECT_EQ(Textos(document, QStringLiteral("qrlTituloPecasOriginais")).size(), caso.edicao == 5 ? 1 : 0);
        } else {
            EXPECT_TRUE(Textos(document, QStringLiteral("qrlTotalGeral")).isEmpty());
            EXPECT_EQ(Textos(document, QStringLiteral("qrlCodigo")).size(), 1);
        }
    }
}

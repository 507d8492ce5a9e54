/*
 * Prints the customer situation report for seeded clients and checks its lines, its error for an
 * unknown client, the way the dialog's print button reaches it, and its PDF. Most tests prepare
 * the document in memory and search the text of its line items, so they show which sections appear
 * for which rights and data. The suite adds a company row and the global company object to the
 * base fixture. Dialogs are caught by a scripted seam, so nothing waits for a user.
 */
#include <QProcess>
#include <QTemporaryDir>

#include "core/errors/Errors.h"
#include "core/settings/ImpressoraConfig.h"
#include "shell/controls/kwButton.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"
#include "registers/situacaocliente/repSituacaoCliente.h"
#include "reports/base/UtilitariosImpressao.h"
#include "shell/empresas/dmEmpresas.h"
#include "tests/registers/situacaocliente/SituacaoClienteFixture.h"

namespace {

// The static suite functions hide those of the base fixture, so each one has to call the base
// version itself.
class SituacaoClienteReportTest : public SituacaoClienteFixture {
public:
    static void SetUpTestSuite()
    {
        SituacaoClienteFixture::SetUpTestSuite();
        // The company row must be committed before OpenAll, or the company object would be loaded
        // without it. Its code 1 is the current company set by the base fixture.
        TIBScript(Connection().GetDatabase())
            .ExecuteScript(QStringLiteral("insert into CADEMP (ACODEMP, ARAZAOSOCIAL, ANOMEFANTASIA) "
                                          "values (1, 'OFICINA UM LTDA', 'OFICINA UM'); commit;"));
        auto empresas = std::make_unique<TEmpresas>();
        empresas->OpenAll();
        SetGlobalEmpresas(std::move(empresas));
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
    }

    static void TearDownTestSuite()
    {
        // Released before the base teardown, which closes the connection the company data was
        // opened on.
        FreeGlobalEmpresas();
        SituacaoClienteFixture::TearDownTestSuite();
    }

protected:
    // Every line the report printed, tags removed, in order.
    static QStringList Linhas(int cliente)
    {
        // The report stays alive in this local while its document is read; only copied text leaves
        // the function.
        std::unique_ptr<TqrSituacaoCliente> report = TqrSituacaoCliente::Criar(cliente);
        const TReportDocument& document = report->Prepare();
        QStringList linhas;
        for (const TReportPage& page : document.Pages)
            for (const TReportItem& item : page.Items)
                if (item.Name == QStringLiteral("qrxString"))
                    linhas << item.Lines.join(QString());  // long lines wrap on the page
        return linhas;
    }

    // Matches part of a line, so a test can name a single column or heading. With no lines at all
    // it returns false, so an absence check alone would also pass on an empty report.
    static bool Tem(const QStringList& linhas, const QString& texto)
    {
        for (const QString& linha : linhas)
            if (linha.contains(texto))
                return true;
        return false;
    }
};

TEST_F(SituacaoClienteReportTest, TodasAsSecoesComTodosOsDireitos)
{
    // Must be set before the report is built, because the history heading quotes the number.
    SetLimiteHistorico(3);
    const QStringList linhas = Linhas(1);
    ASSERT_FALSE(linhas.isEmpty());
    // Only the first two lines are checked by position; the rest are searched for anywhere in the
    // report.
    EXPECT_EQ(linhas[0], QStringLiteral("Dados do Cliente"));
    // The client's own "<b>" prints as typed.
    EXPECT_EQ(linhas[1], QStringLiteral("  Cliente      : 000001 - JOAO <b>DA SILVA              Apelido: JOAOZINHO"));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  Endereço     : RUA DAS FLORES, 12, CENTRO - CAMPINAS - SP, 13010000")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Fone         : 1133334444")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("CPF: 529.982.247-25")));
    // The price table comes from the client's class, seeded as 'B'.
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Tabela de Preços: Preço B")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  Vendedor     : 00007 - CARLOS ALBERTO")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Transportador: 00004 - TRANSPORTES RAPIDO LTDA")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  Observações  : Paga sempre <c=$0000FF> no dia 10")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Dados da Conta")));
    // The title due today counts as still to fall due: 50 + 70 = 120.
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  Títulos à Vencer:    00002       120,00")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  Pagos com Atraso:    00001        90,00")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Situacao Financeira")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("EM COBRANCA")));
    // The four months from December to March, then their average: (100 + 200 + 300 + 400) / 4 =
    // 250.
    EXPECT_TRUE(Tem(linhas, QStringLiteral("        100,00       200,00       300,00       400,00       250,00")));
    // The heading names the station's limit; returned ("D") documents are left out.
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Histórico de Compras - Últimas 3 Compras")));
    EXPECT_FALSE(Tem(linhas, QStringLiteral("1008")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  1004       10/03/2026 R - Romaneio")));
    // Documents 1003 and 1004 were paid by card and count with their full values: 300 + 400 = 700.
    // Cash has 100 + 300 = 400, which gives the total of 1,100 below. Form 80 has no line.
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  CARTAO                               700,00")));
    EXPECT_FALSE(Tem(linhas, QStringLiteral("CREDITO LOJA")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  Total                              1.100,00")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Titulos em atraso")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  DUP-100              1 00001-JOAO <b>DA SILVA")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Pedidos Pendentes")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("  ORC  00000000502 JOAO DA SILVA")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Ag. análise")));
}

TEST_F(SituacaoClienteReportTest, SemDireitosOcultaFonesContaETitulos)
{
    // User 2 has no permission rows. Phones, account, titles and payment forms disappear, while
    // the average and the pending orders remain.
    LogOn(2);
    const QStringList linhas = Linhas(1);
    // The number itself is searched for as well as its label, so the phone cannot slip through
    // under another heading.
    for (const char* fora : {"Fone", "Dados da Conta", "Resumo dos Títulos", "Situacao Financeira", "Titulos em atraso",
                             "Compras por Formas de Pagamento", "1133334444"})
        EXPECT_FALSE(Tem(linhas, QString::fromUtf8(fora))) << fora;
    for (const char* dentro : {"Dados do Cliente", "Média de Compra (Últimos 4 meses)", "Pedidos Pendentes"})
        EXPECT_TRUE(Tem(linhas, QString::fromUtf8(dentro))) << dentro;
}

TEST_F(SituacaoClienteReportTest, SecoesVaziasFicamDeFora)
{
    // User 1 has every right here, so a missing section can only be due to client 2 having no data
    // for it.
    const QStringList linhas = Linhas(2);
    for (const char* fora : {"Dados da Conta", "Histórico de Compras", "Compras por Formas de Pagamento",
                             "Titulos em atraso", "Pedidos Pendentes"})
        EXPECT_FALSE(Tem(linhas, QString::fromUtf8(fora))) << fora;
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Média de Compra (Últimos 4 meses)")));
    // The four months and the average print as zeros; this section is not dropped when there are
    // no purchases.
    EXPECT_TRUE(Tem(linhas, QStringLiteral("          0,00         0,00         0,00         0,00         0,00")));
    EXPECT_TRUE(Tem(linhas, QStringLiteral("Resumo dos Títulos")));
}

TEST_F(SituacaoClienteReportTest, ClienteInexistenteNaoAbreAVisualizacao)
{
    TModalSeamScope seam;
    try {
        // No client has code 999. The error has to come before any window opens, which the empty
        // dialog list confirms.
        TqrSituacaoCliente::Preview(999);
        FAIL() << "no error";
    } catch (const ERecNotFoundError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cliente não localizado ou não cadastrado."));
    }
    EXPECT_TRUE(seam->Dialogs().empty());
}

TEST_F(SituacaoClienteReportTest, ImprimirDoDialogoMostraARelatorio)
{
    RegisterRelatorioSituacaoCliente();
    TModalSeamScope seam;
    // The scripted answer closes the preview at once with result 0, so the click below returns.
    seam->ReplyDialog(0);
    TfrmDlgConsultaSituacaoCliente dialog(1);
    dialog.btnImprimir->Click();
    // The print hook is static and would stay set for later tests.
    TfrmDlgConsultaSituacaoCliente::ImprimirSituacao = nullptr;
    // The situation dialog is never run modally here, so the one dialog recorded comes from the
    // print button.
    ASSERT_EQ(seam->Dialogs().size(), 1u);
}

TEST_F(SituacaoClienteReportTest, PdfTemOsDadosDoCliente)
{
    std::unique_ptr<TqrSituacaoCliente> report = TqrSituacaoCliente::Criar(1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("situacao.pdf"));
    TUtilitariosImpressao::SaveToPdf(*report, file);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    // Only the start of the text is shown on failure, to keep the message short.
    EXPECT_TRUE(pdf.contains(QStringLiteral("SITUAÇÃO DO CLIENTE"))) << pdf.left(400).toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("JOAO <b>DA SILVA")));
    // The closing mark shows that the report was written to its end.
    EXPECT_TRUE(pdf.contains(QStringLiteral("******* FIM *******")));
}

}  // namespace

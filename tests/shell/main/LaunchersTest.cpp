/*
 * Checks the launcher functions that stand between their callers and the dialogs. Some tests put a
 * lambda into the shared DialogLaunchers hook and see what the launcher passes on and returns;
 * others let the real dialog open and have the modal seam reject it. Start comes before any
 * launcher call and sets the edition.
 */
#include "MainWindowFixture.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/main/uVD_Dialogs.h"

class LaunchersTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // Lambdas installed by the tests can capture their locals by reference, so the hook must
        // not outlive the test body.
        DialogLaunchers().FindProduto = nullptr;
        MainWindowFixture::TearDown();
    }
};

TEST_F(LaunchersTest, ProductSearchAlwaysShowsStockInEditionEight)
{
    // Edition 8 adds option 2: 4 is passed on as 6, while 2 already holds it and stays 2. Edition
    // 0 passes 4 and 6 on unchanged.
    const struct {
        int codCliente;
        int opcoes;
        int esperadas;
    } cases[] = {{8, 4, 6}, {8, 2, 2}, {0, 4, 4}, {0, 6, 6}};
    for (const auto& c : cases) {
        Start(c.codCliente, {});
        int recebidas = -1;
        DialogLaunchers().FindProduto = [&](int opcoes, QString& codigo, QString&, QString&, QString& descricao,
                                            double& estoque, double&) {
            recebidas = opcoes;
            codigo = QStringLiteral("000123");
            descricao = QStringLiteral("FILTRO DE ÓLEO");
            estoque = 4;
            return true;
        };
        QString codigo, barras, referencia, descricao;
        double estoque = 0, preco = 0;
        EXPECT_TRUE(FindProduto(c.opcoes, codigo, barras, referencia, descricao, estoque, preco));
        EXPECT_EQ(recebidas, c.esperadas) << c.codCliente << " " << c.opcoes;
        EXPECT_EQ(descricao, QStringLiteral("FILTRO DE ÓLEO"));
        EXPECT_EQ(estoque, 4);
        // Pairs with the Start of this round. The framework calls TearDown once more after the
        // body, so it has to tolerate repeated calls.
        TearDown();
    }
}

TEST_F(LaunchersTest, CancelLeavesTheOutputsAsTheCallerSetThem)
{
    Start(0, {});
    DialogLaunchers().FindProduto = [](int, QString& codigo, QString&, QString&, QString&, double& estoque, double&) {
        codigo = QStringLiteral("meio caminho");  // what a dialog may hold when the user cancels
        estoque = 99;
        return false;
    };
    QString codigo = QStringLiteral("anterior"), barras, referencia, descricao;
    double estoque = 1, preco = 2;
    EXPECT_FALSE(FindProduto(0, codigo, barras, referencia, descricao, estoque, preco));
    EXPECT_EQ(codigo, QStringLiteral("anterior"));
    EXPECT_EQ(estoque, 1);

    // The mechanic search exists now: cancelling its real dialog changes nothing either.
    TModalSeamScope seam;
    seam->ReplyDialog(QDialog::Rejected);
    int mecanico = 7;
    QString nome = QStringLiteral("JOÃO");
    EXPECT_FALSE(FindMecanico(mecanico, nome));
    EXPECT_EQ(mecanico, 7);
    EXPECT_EQ(nome, QStringLiteral("JOÃO"));
    // Without this check a launcher that returned false at once, opening nothing, would pass too.
    ASSERT_EQ(seam->Dialogs().size(), 1u);
}

// Both quote searches open their own dialogs; cancelled, they leave the caller's values alone.
TEST_F(LaunchersTest, QuoteSearchesOfEveryEditionOpen)
{
    Start(10, {});
    using Find = bool (*)(bool, int, int&, int&);
    const std::pair<Find, QString> cases[] = {{&FindOrcamento, QStringLiteral("frmDlgPesquisaOrcamento")},
                                              {&FindOrcamentoNexo, QStringLiteral("frmDlgPesquisaOrcamento_Nexo")}};
    for (const auto& [find, name] : cases) {
        TModalSeamScope seam;
        seam->ReplyDialog(QDialog::Rejected);
        int id = 5, numero = 6;
        EXPECT_FALSE(find(false, -1, id, numero));
        EXPECT_EQ(id, 5);
        EXPECT_EQ(numero, 6);
        ASSERT_EQ(seam->Dialogs().size(), 1u) << name.toStdString();
        // The name tells the two searches apart, which their equal results cannot.
        EXPECT_EQ(seam->Dialogs().front().Name, name);
    }
}

TEST_F(LaunchersTest, LauncherWithoutItsDialogRaises)
{
    Start(0, {});
    QString descricao, unidade;
    int tipo = 0;
    // The launcher throws instead of returning, so a caller cannot take the absent dialog for a
    // cancel.
    EXPECT_THROW(InputNovoProduto(descricao, unidade, tipo), EInvalidOperation);
}

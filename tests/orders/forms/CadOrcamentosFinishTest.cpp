/*
 * Checks what follows a successful save: whether the separation slip is printed, asked about or
 * skipped, and what the window shows afterwards. The slip test replaces the print callback with
 * one that sets a flag and queues its answers in the modal seam before saving. The second test
 * saves through the controller of a real window and looks at its widgets.
 */
#include <QLineEdit>

#include "core/settings/LocalConfig.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCustomCadOrcamentos.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

class CadOrcamentosFinishTest : public CadOrcamentosFixture {
protected:
    void TearDown() override
    {
        // Puts back -1, since the value written by the last case would otherwise stay set after
        // the test.
        GetLocalConfig().WriteInteger(QStringLiteral("Separacao.ImprimirRomaneioAoFinalizarOS"), -1);
        CadOrcamentosFixture::TearDown();
    }
};

TEST_F(CadOrcamentosFinishTest, TheSeparationSlipAfterSavingAServiceOrder)
{
    struct Caso {
        const char* nome;
        int ajuste;
        const char* ultimoRomaneio;  // DH_ULT_IMP_ROM
        std::vector<QMessageBox::StandardButton> respostas;
        bool perguntou;
        bool imprimiu;
    };
    // Setting 0 asks, 1 prints without asking and 2 does neither. Under 0 the time of the last
    // slip matters too: 08:02:30 still leads to the question, 09:00:00 does not.
    const Caso casos[] = {
        {"asked, yes", 0, nullptr, {QMessageBox::Yes}, true, true},
        {"asked, no", 0, "2026-12-10 08:02:30", {QMessageBox::No}, true, false},
        {"printed without asking", 1, nullptr, {}, false, true},
        {"never printed", 2, nullptr, {}, false, false},
        {"no item since the last slip", 0, "2026-12-10 09:00:00", {}, false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Exec(caso.ultimoRomaneio ? QStringLiteral("update PEDIDOS set DH_ULT_IMP_ROM = '%1' where ID = 5; commit;")
                                       .arg(QLatin1String(caso.ultimoRomaneio))
                                 : QStringLiteral("update PEDIDOS set DH_ULT_IMP_ROM = null where ID = 5; commit;"));
        GetLocalConfig().WriteInteger(QStringLiteral("Separacao.ImprimirRomaneioAoFinalizarOS"), caso.ajuste);
        TModalSeamScope seam;
        for (QMessageBox::StandardButton resposta : caso.respostas)
            seam->ReplyMessage(resposta);
        TOrdemServicoTeste form;
        bool imprimiu = false;
        form.Tela.ImprimirRomaneioParcial = [&] { imprimiu = true; };
        form.Abrir();
        ASSERT_TRUE(form.CarregarPedido(300));
        form.ModoOrcamento = false;
        form.Pedido.Edit();
        // The note gives the save a change to write.
        form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QString::fromUtf8(caso.nome).toUpper());
        ASSERT_TRUE(form.Salvar());
        EXPECT_EQ(imprimiu, caso.imprimiu);
        EXPECT_EQ(!seam->Messages().empty(), caso.perguntou);
        if (caso.perguntou) {
            EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Impressão de Pedido"));
            EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Deseja Imprimir o Romaneio de Separação?"));
        }
    }
}

TEST_F(CadOrcamentosFinishTest, TheWindowShowsTheSavedNumber)
{
    // The window takes over the controller, so the reference below is valid only while janela
    // lives.
    TfrmCustomCadOrcamentos janela(std::make_unique<TCustomCadOrcamentosController>());
    janela.show();
    TCustomCadOrcamentosController& form = janela.Controller();
    form.Novo();
    // Both widgets are set opposite to the expected end state, so the checks prove that the save
    // changed them. isVisible also needs the window itself shown, or the last check would pass
    // without the save hiding the panel.
    janela.edtOrcamento->setEnabled(false);
    janela.Panel2->show();
    PreencherCabecalho(form);
    AddItem(form, QStringLiteral("SRV1"), 1, 59.5, QStringLiteral("3"));
    ASSERT_TRUE(form.Salvar());
    EXPECT_EQ(janela.edtOrcamento->text(), QStringLiteral("000042"));
    EXPECT_TRUE(janela.edtOrcamento->isEnabled());
    EXPECT_FALSE(janela.Panel2->isVisible());
}

}  // namespace

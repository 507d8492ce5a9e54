/*
 * Runs the printing, approval, e-mail and open-titles actions of the order controller and checks
 * both what the clerk sees and what is stored. Message boxes and dialogs go through the fixture's
 * seam, which records them and plays back queued replies, while the printer list and the slip
 * output are swapped for lists held by the test class. Tests change tables by SQL, and after a
 * change to TABPARAM they call Config().Load() before the next action. Messages and dialogs pile
 * up through a test, so the counts asserted include the earlier steps.
 */
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "core/permissions/Permissoes.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "orders/aprovacao/fmMovOrcamento.h"
#include "orders/conclusao/fmMovOS.h"
#include "orders/documentos/fmDlgEnviarEmail.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "reports/posprinter/PosText.h"
#include "shell/controls/CustomEdit.h"
#include "shell/users/dmUsuarios.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

class CadOrcamentosAcoesTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base setup only returns from that function, so it is checked
        // before any SQL runs.
        CadOrcamentosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Both orders start unmarked, so a later 'T' can only come from the action tested. The
        // tests load them by number: 100 is ID 1 and 300 is ID 5.
        Exec(QStringLiteral("update PEDIDOS set LIMPRESSO = 'F', REIMPRESSAO = 'N' where ID in (1, 5); commit;"));
        // Each setter returns the hook it replaces, kept for TearDown. The lambda reads
        // impressoras_ when called, so a test can fill the list after setup.
        catalogo_ = SetCatalogoImpressoras([this] { return impressoras_; });
        envio_ = SetEnvioBobina([this](const IConfigurationPtr&, const TPosText& texto) { bobinas_ << texto.Joined(); });
    }
    void TearDown() override
    {
        // The installed lambdas capture this, so the former hooks go back before the object dies.
        SetCatalogoImpressoras(catalogo_);
        SetEnvioBobina(envio_);
        CadOrcamentosFixture::TearDown();
    }
    // Joins every message of the test so far; equality with a single text therefore also proves
    // that nothing else was shown.
    QString Avisos()
    {
        QStringList textos;
        for (const TMessageRequest& m : seam_->Messages())
            textos << m.Text;
        return textos.join(u'|');
    }

    QStringList impressoras_;
    QStringList bobinas_;
    TCatalogoImpressoras catalogo_;
    TEnvioBobina envio_;
};

TEST_F(CadOrcamentosAcoesTest, PrintingWaitsForTheSaveAndMarksOnlyAPrintThatWorked)
{
    // Reads the stored row rather than the form's dataset, so it shows what was really written.
    const auto impresso = [this] { return Scalar(QStringLiteral("select LIMPRESSO from PEDIDOS where ID = 1")).toString(); };
    TCustomCadOrcamentosController vazio;
    vazio.Abrir();
    vazio.ImprimirOS();
    EXPECT_EQ(Avisos(), QStringLiteral("Não é possível imprimir no momento, abra o registro e tente novamente."));

    TCustomCadOrcamentosController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(100));
    // Leaves an unsaved change, which is what both print actions must refuse.
    form.Pedido.Edit();
    form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("MUDOU"));
    form.ImprimirOS();
    form.ImprimirOSTecnica(false);
    EXPECT_EQ(seam_->Messages().back().Text,
              QStringLiteral("Não é possível imprimir no momento, salve as alterações e tente novamente."));
    // One message from the empty controller and one from each of the two refused prints.
    EXPECT_EQ(seam_->Messages().size(), 3u);
    EXPECT_EQ(impresso(), QStringLiteral("F"));

    // A print that fails (a model the factory does not know): the order is not marked.
    Exec(QStringLiteral("update TABPARAM set MODELO_SERVICE_ORCAMENTO = 9; commit;"));
    Config().Load();
    // Loading again replaces the edited record, which would otherwise stop the print at the save
    // warning before the model is looked at.
    ASSERT_TRUE(form.CarregarPedido(100));
    try {
        form.ImprimirOS();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Modelo de Orçamento não suportado"));
    }
    EXPECT_EQ(impresso(), QStringLiteral("F"));
    Exec(QStringLiteral("update TABPARAM set MODELO_SERVICE_ORCAMENTO = 0; commit;"));
    Config().Load();

    // No printer installed and the clerk gives up: nothing printed, nothing marked, no further word.
    seam_->ReplyMessage(QMessageBox::No);
    // impressoras_ is still empty here, so the catalogue reports no printer and the print ends in
    // an EAbort.
    EXPECT_THROW(form.ImprimirOS(), EAbort);
    EXPECT_THROW(form.ImprimirOSTecnica(false), EAbort);
    EXPECT_EQ(impresso(), QStringLiteral("F"));
    EXPECT_EQ(Scalar(QStringLiteral("select REIMPRESSAO from PEDIDOS where ID = 1")).toString(), QStringLiteral("N"));

    // A printer and the preview: the print returns normally and the order is marked.
    impressoras_ = {QStringLiteral("Laser")};
    GetLocalConfig().ImpressoraServiceOrcamentosConfig().SetPreVisualizar(true);
    // Counted beforehand so that the check below sees just the dialog opened by this print.
    const size_t dialogos = seam_->Dialogs().size();
    form.ImprimirOS();
    ASSERT_EQ(seam_->Dialogs().size(), dialogos + 1);
    EXPECT_EQ(seam_->Dialogs().back().Name, QStringLiteral("frmReportPreview"));
    EXPECT_EQ(impresso(), QStringLiteral("T"));
}

TEST_F(CadOrcamentosAcoesTest, ApprovingAQuote)
{
    Usuarios().Permissoes().Add(std::make_shared<TPermissao>(QStringLiteral("S_APROV_ORCA"), QString(), 32));
    TCustomCadOrcamentosController form;
    form.Abrir();
    // No order is loaded in the controller, so the call is refused although the number itself
    // exists.
    form.Aprovar(QStringLiteral("100"));
    EXPECT_EQ(Avisos(), QStringLiteral("Não é possível concluir o orçamento no momento!"));

    ASSERT_TRUE(form.CarregarPedido(100));
    // The number passed is what gets looked up: 999 fails even with order 100 loaded.
    form.Aprovar(QStringLiteral("999"));
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Orçamento não cadastrado!"));
    EXPECT_TRUE(seam_->Dialogs().empty());

    // The approval dialog opens with the quote loaded.
    QString numero;
    QString titulo;
    // The boxes are read while the dialog is open and copied to locals for the checks after
    // Aprovar returns. The static_cast is unchecked, so the dialog opened must be of this type.
    seam_->ReplyDialog([&](QDialog& dialog) {
        auto& aprovacao = static_cast<TfrmMovOrcamento&>(dialog);
        numero = aprovacao.edtPedido->text();
        titulo = aprovacao.windowTitle();
    });
    form.Aprovar(QStringLiteral("100"));
    ASSERT_EQ(seam_->Dialogs().size(), 1u);
    EXPECT_EQ(titulo, QStringLiteral("Aprovar Orçamento"));
    EXPECT_EQ(numero.toInt(), 100);

    // Edition 15 concludes instead, with the dialog empty: the quote's number names another order.
    Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = 15; commit;"));
    Config().Load();
    QString nomeDialogo;
    numero = QStringLiteral("?");
    seam_->ReplyDialog([&](QDialog& dialog) {
        nomeDialogo = dialog.objectName();
        numero = static_cast<TfrmMovOS&>(dialog).edtPedido->text();
    });
    form.Aprovar(QStringLiteral("100"));
    EXPECT_EQ(nomeDialogo, QStringLiteral("frmMovOS"));
    // toInt gives 0 for an empty text too; the object name checked above is what proves that the
    // callback ran.
    EXPECT_EQ(numero.trimmed().toInt(), 0) << numero.toStdString();

    // Without the right nothing opens.
    TPermissoes nenhum;
    // Replaces the whole permission set, including the right added at the start.
    Usuarios().Permissoes() = nenhum;
    form.Aprovar(QStringLiteral("100"));
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Acesso Negado!"));
    // The approval and the conclusion dialogs; the denied call added none.
    EXPECT_EQ(seam_->Dialogs().size(), 2u);
}

TEST_F(CadOrcamentosAcoesTest, TheSlipAndTheEmailOfTheOrderShown)
{
    impressoras_ = {QStringLiteral("Laser")};
    TOrdemServicoTeste form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    // Edit mode alone is enough to refuse the slip, with no field changed. Unlike ImprimirOS, the
    // refusal is an exception and not a message.
    form.Pedido.Edit();
    try {
        form.ImprimirRomaneioSeparacao(true);
        ADD_FAILURE();
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Salve as alterações e tente novamente"));
    }
    // Leaves edit mode, so the same call now goes through.
    form.Pedido.Cancel();
    EXPECT_TRUE(bobinas_.isEmpty());
    form.ImprimirRomaneioSeparacao(true);
    ASSERT_EQ(bobinas_.size(), 1);
    EXPECT_TRUE(bobinas_.first().contains(QStringLiteral("300"))) << bobinas_.first().toStdString();
    EXPECT_TRUE(bobinas_.first().contains(QStringLiteral("FILTRO DE OLEO")));
    EXPECT_FALSE(Scalar(QStringLiteral("select DH_ULT_IMP_ROM from PEDIDOS where ID = 5")).isNull());

    // The e-mail of the stored order: its PDF attached and the client's address.
    Exec(QStringLiteral("update CLIENTE set AEMAIL = 'jose@cliente.com.br' where ACODCLIENTE = 12; commit;"));
    QString para;
    QString anexo;
    seam_->ReplyDialog([&](QDialog& dialog) {
        auto& email = static_cast<TfrmDlgEnviarEmailSimplificado&>(dialog);
        para = email.edtDestinatario->text();
        anexo = email.edtAnexo->text();
    });
    form.EnviarEmail();
    // The earlier refusal was thrown, not shown, so the list is still empty.
    EXPECT_EQ(Avisos(), QString());
    EXPECT_EQ(para, QStringLiteral("jose@cliente.com.br"));
    EXPECT_TRUE(anexo.endsWith(QStringLiteral(".pdf"))) << anexo.toStdString();
    QFile pdf(anexo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these four bytes, so the attachment is a real document and not just a
    // name with the right ending.
    EXPECT_TRUE(pdf.read(4) == "%PDF");
}

TEST_F(CadOrcamentosAcoesTest, OpenTitlesOfTheClient)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(100));
    // With nothing outstanding the clerk gets a message and no dialog opens.
    form.ChecarFinanceiro();
    EXPECT_EQ(Avisos(), QStringLiteral("Não há titulos em aberto para este cliente"));
    EXPECT_TRUE(seam_->Dialogs().empty());
}

}  // namespace

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "orders/edicoes/fmCadOrcamentos_Marvesa.h"
#include "orders/edicoes/fmCadOrcamentos_Nexo.h"
#include "orders/edicoes/fmCadOrcamentos_Quental.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "registers/cadsimplificado/fmDlgCadClienteSimplificado.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

// The quick client registration of the program behind the question of an empty client box.
class SaidaClienteTest : public CadOrcamentosJanelaFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosJanelaFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral("insert into OPERACOES (ACODNATOPE, ADESCRICAO) values ('6102', 'VENDA FORA DO ESTADO'); "
                            "set generator CLIENTES_IDGEN to 500; commit;"));
        RegisterCadClienteSimplificado();
    }

    void TearDown() override
    {
        DialogLaunchers().CreateClienteSimplificado = nullptr;
        CadOrcamentosJanelaFixture::TearDown();
    }

    // The messages shown since the `desde`-th, then the errors the application's error box showed.
    QStringList Textos(size_t desde)
    {
        QStringList textos;
        for (size_t i = desde; i < seam_->Messages().size(); ++i)
            textos << seam_->Messages()[i].Text;
        textos << errors_;
        errors_.clear();
        return textos;
    }
};

// Leaving the client box of a new order: a known client's name and phone, then the standard client
// rules (the fiscal operation of another state, 6102, in place of the new order's 5102); an
// unknown code keeps the clerk in the box; no client offers the quick registration, whose client
// becomes the order's. Marvesa takes a code of zero for no client, Quental refuses it; Nexo asks
// when the box holds only blanks.
TEST_F(SaidaClienteTest, LeavingTheClientBoxOfTheMarvesaNexoAndQuentalEditions)
{
    const QString pergunta = QStringLiteral("Deseja Cadastrar um Novo Cliente?");
    const QString naoCadastrado = QStringLiteral("Cliente não cadastrado");
    // The client just registered has no address: the standard rules, run on it, stop at its state.
    const QString semUF = QStringLiteral("UF do cliente não informada, verifique o cadastro!");
    struct TCaso {
        const char* Nome;
        char Edicao;  // 'M'arvesa, 'N'exo, 'Q'uental
        QString Digitado;
        QMessageBox::StandardButton Resposta;  // NoButton: no question expected
        QStringList Mensagens;
        QVariant Cliente;  // the order's client afterwards
        QString NomeCliente;
        bool FicaNoCliente;
        QString Cfop;
    };
    const std::vector<TCaso> casos = {
        {"Marvesa, known", 'M', QStringLiteral("12"), QMessageBox::NoButton, {}, 12, QStringLiteral("JOSE DA SILVA"), false,
         QStringLiteral("6102")},
        {"Marvesa, unknown", 'M', QStringLiteral("999"), QMessageBox::NoButton, {naoCadastrado}, 999, QString(), true,
         QStringLiteral("5102")},
        {"Marvesa, zero asks", 'M', QStringLiteral("0"), QMessageBox::No, {pergunta, naoCadastrado}, 0, QString(), true,
         QStringLiteral("5102")},
        {"Marvesa, empty, No", 'M', QString(), QMessageBox::No, {pergunta}, QVariant(), QString(), false,
         QStringLiteral("5102")},
        {"Marvesa, empty, Yes", 'M', QString(), QMessageBox::Yes, {pergunta, semUF}, 501, QStringLiteral("MARIA NOVA"),
         false, QStringLiteral("5102")},
        {"Quental, known", 'Q', QStringLiteral("12"), QMessageBox::NoButton, {}, 12, QStringLiteral("JOSE DA SILVA"), false,
         QStringLiteral("6102")},
        {"Quental, zero is unknown", 'Q', QStringLiteral("0"), QMessageBox::NoButton, {naoCadastrado}, 0, QString(), true,
         QStringLiteral("5102")},
        {"Quental, empty, No", 'Q', QString(), QMessageBox::No, {pergunta}, QVariant(), QString(), true,
         QStringLiteral("5102")},
        {"Quental, empty, Yes", 'Q', QString(), QMessageBox::Yes, {pergunta, semUF}, 501, QStringLiteral("MARIA NOVA"),
         false, QStringLiteral("5102")},
        {"Nexo, known", 'N', QStringLiteral("12"), QMessageBox::NoButton, {}, 12, QStringLiteral("JOSE DA SILVA"), false,
         QStringLiteral("6102")},
        {"Nexo, empty, No", 'N', QString(), QMessageBox::No, {pergunta}, QVariant(), QString(), false,
         QStringLiteral("5102")},
        {"Nexo, blanks, Yes", 'N', QStringLiteral("  "), QMessageBox::Yes, {pergunta, semUF}, 501,
         QStringLiteral("MARIA NOVA"), false, QStringLiteral("5102")},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Exec(QStringLiteral("delete from CLIENTE where ACODCLIENTE > 500; set generator CLIENTES_IDGEN to 500; commit;"));
        std::unique_ptr<TfrmCadOrcamentos> form;
        if (caso.Edicao == 'Q')
            form = std::make_unique<TfrmCadOrcamentos_Quental>();
        else if (caso.Edicao == 'N')
            form = std::make_unique<TfrmCadOrcamentos_Nexo>();
        else
            form = std::make_unique<TfrmCadOrcamentos_Marvesa>();
        Mostrar(*form);
        QTest::keyClick(form.get(), Qt::Key_F10);
        const size_t antes = seam_->Messages().size();
        errors_.clear();
        if (caso.Resposta != QMessageBox::NoButton)
            seam_->ReplyMessage(caso.Resposta);
        if (caso.Resposta == QMessageBox::Yes) {
            seam_->ReplyDialog([](QDialog& janela) {
                auto& dialogo = dynamic_cast<TfrmDlgCadClienteSimplificado&>(janela);
                Digitar(dialogo.edtCpfCnpj, QStringLiteral("52998224725"));
                Digitar(dialogo.edtNomeCliente, QStringLiteral("maria nova"));
                Digitar(dialogo.edtTel, QStringLiteral("3222-7788"));
                dialogo.btnOk->Click();
            });
        }
        Digitar(form->dbeCliente, caso.Digitado);
        TDataSet& pedido = form->Controller().Pedido;
        EXPECT_EQ(Textos(antes), caso.Mensagens);
        EXPECT_TRUE(seam_->AllRepliesUsed());
        seam_->DropReplies();
        if (caso.Mensagens.contains(pergunta))
            EXPECT_EQ(seam_->Messages()[antes].Title, QStringLiteral("Confirmação"));
        const QVariant cliente = pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
        if (caso.Cliente.isValid())
            EXPECT_EQ(cliente.toInt(), caso.Cliente.toInt());
        else
            EXPECT_TRUE(VarIsNull(cliente) || VarIsClear(cliente));
        EXPECT_EQ(pedido.FieldByName(QStringLiteral("NOMECLIENTE")).AsString().trimmed(), caso.NomeCliente);
        EXPECT_EQ(QApplication::focusWidget() == form->dbeCliente, caso.FicaNoCliente);
        EXPECT_EQ(pedido.FieldByName(QStringLiteral("ACODNATOPE")).AsString().trimmed(), caso.Cfop);
        if (caso.Cliente == 12)
            EXPECT_EQ(pedido.FieldByName(QStringLiteral("AFONE")).AsString(), QStringLiteral("(85) 3333-4444"));
        pedido.Cancel();
        form->dbeCliente->blockSignals(true);
    }
}

}  // namespace

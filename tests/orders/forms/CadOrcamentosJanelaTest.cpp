#include <QAction>
#include <QComboBox>
#include <QLabel>

#include "core/config/Config.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

// The quote window over the orders' shop with two parts of 10,00 and 20,00, no maximum discount
// unless a case sets one, and codes typed as codes (no bar-code reader).
class CadOrcamentosJanelaTest : public CadOrcamentosJanelaFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosJanelaFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (7, 'P10', 'PECA DE DEZ', 'UN', '1', 'P10', 10, '1');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (8, 'P20', 'PECA DE VINTE', 'UN', '1', 'P20', 20, '1');
            update PRODUTOS set NOUTROS = 0;
            update TABPARAM set COD_CLIENTE = 0, METODO_ARRED = 'T', NMAIORDESCGLOBAL = 0, NMAIORDESCUNIT = 0;
            commit;
        )"));
        Config().Load();
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
    }

    void TearDown() override
    {
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
        CadOrcamentosJanelaFixture::TearDown();
    }

    // A new quote with its header filled, shown.
    void Abrir(TfrmCadOrcamentos& form)
    {
        Mostrar(form);
        QTest::keyClick(&form, Qt::Key_F10);
        PreencherCabecalho(form.Controller());
    }

    // A line typed on the entry line and launched with Enter on the price.
    static void Lancar(TfrmCadOrcamentos& form, const QString& codigo, const QString& qtde,
                       const QString& desconto = QString())
    {
        Digitar(form.edtCodProduto, codigo);
        Digitar(form.edtQtde, qtde);
        if (!desconto.isEmpty())
            Digitar(form.edtDesconto, desconto);
        form.edtValorUnit->setFocus();
        QTest::keyClick(form.edtValorUnit, Qt::Key_Return);
    }

    // "product:discount %" of every row.
    static QStringList Linhas(TfrmCadOrcamentos& form)
    {
        QStringList linhas;
        TDataSet& items = form.Controller().Items;
        items.CheckBrowseMode();
        for (items.First(); !items.Eof(); items.Next())
            linhas << QStringLiteral("%1:%2")
                          .arg(items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed())
                          .arg(items.FieldByName(QStringLiteral("DESCONTO")).AsFloat(), 0, 'f', 2);
        return linhas;
    }

    // The "Input" dialog answered with a number typed and Ok clicked.
    void ResponderNumero(const QString& valor)
    {
        seam_->ReplyDialog([valor](QDialog& dialog) {
            auto* edit = dialog.findChild<TkwEdit*>(QStringLiteral("edtValor"));
            ASSERT_TRUE(edit);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, valor);
            QTest::mouseClick(dialog.findChild<TkwButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
    }
};

}  // namespace

TEST_F(CadOrcamentosJanelaTest, TheOrderDiscountTypedInTheFootIsSpreadOverTheItems)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    Lancar(form, QStringLiteral("P20"), QStringLiteral("1"));
    Lancar(form, QStringLiteral("P10"), QStringLiteral("1"));
    EXPECT_EQ(form.lblQtdeItens->text(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(form.edtValorPedido->GetAsFloat(), 30);
    EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), 30);
    // Closed until the clerk opens it.
    EXPECT_FALSE(form.edtDescontoSubtotal->isEnabled());
    EXPECT_FALSE(form.cboTipoDesconto->isEnabled());

    // Ctrl+D opens the kind list on percent and the box for typing.
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(form.edtDescontoSubtotal->isEnabled());
    EXPECT_EQ(form.cboTipoDesconto->currentText(), QStringLiteral("Desconto(%)"));
    ASSERT_EQ(QApplication::focusWidget(), form.edtDescontoSubtotal);
    QTest::keyClicks(form.edtDescontoSubtotal, QStringLiteral("10"));
    QTest::keyClick(form.edtDescontoSubtotal, Qt::Key_Tab);
    EXPECT_EQ(Linhas(form), (QStringList{"P20:10.00", "P10:10.00"}));
    EXPECT_DOUBLE_EQ(form.edtDescontoItems->GetAsFloat(), 3);
    EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), 27);
    EXPECT_FALSE(form.edtDescontoSubtotal->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodProduto);

    // Opened and left with nothing typed: closed again, the items as they were.
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(form.edtDescontoSubtotal->isEnabled());
    QTest::keyClick(form.edtDescontoSubtotal, Qt::Key_Tab);
    EXPECT_FALSE(form.cboTipoDesconto->isEnabled());
    EXPECT_FALSE(form.edtDescontoSubtotal->isEnabled());
    EXPECT_EQ(Linhas(form), (QStringList{"P20:10.00", "P10:10.00"}));
    form.Controller().Pedido.Cancel();
}

TEST_F(CadOrcamentosJanelaTest, TheDiscountKeysAskForAPercentageOrAnAmount)
{
    // Ctrl+Shift+D asks a percentage, Ctrl+Shift+V an amount.
    const struct {
        const char* nome;
        bool valor;
        const char* digitado;
        double liquido;
        const char* aviso;
    } casos[] = {
        {"percentual", false, "10", 27, ""},
        {"percentual acima de 100", false, "150", 30, "Desconto Inválido"},
        {"valor", true, "6", 24, ""},
        {"valor acima do liquido", true, "40", 30, "Desconto Inválido"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const bool valor = caso.valor;
        TfrmCadOrcamentos form;
        Abrir(form);
        Lancar(form, QStringLiteral("P20"), QStringLiteral("1"));
        Lancar(form, QStringLiteral("P10"), QStringLiteral("1"));
        const size_t mensagens = seam_->Messages().size();
        ResponderNumero(QLatin1String(caso.digitado));
        QTest::keyClick(&form, valor ? Qt::Key_V : Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(seam_->AllRepliesUsed());
        ASSERT_FALSE(seam_->Dialogs().empty());
        EXPECT_EQ(seam_->Dialogs().back().Title, QStringLiteral("Desconto"));
        EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), caso.liquido);
        if (*caso.aviso) {
            ASSERT_GT(seam_->Messages().size(), mensagens);
            EXPECT_EQ(seam_->Messages().back().Text, QString::fromUtf8(caso.aviso));
        } else {
            EXPECT_EQ(form.cboTipoDesconto->currentIndex(), valor ? 1 : 0);
            EXPECT_DOUBLE_EQ(form.Controller().GetValorLiquidoBox(), caso.liquido);
        }
        form.Controller().Pedido.Cancel();
    }
}

TEST_F(CadOrcamentosJanelaTest, ChoosingAnotherPaymentFormRescalesTheItemDiscounts)
{
    Exec(QStringLiteral("update PRODUTOS set NOUTROS = 10 where ACODPRODUTO = 'P20'; "
                        "update FORMAS_PGTO set NDESCONTO_MAX = 5 where CODIGO = '05'; commit;"));
    TfrmCadOrcamentos form;
    Abrir(form);
    ASSERT_EQ(form.cboFormasPgto->count(), 2);
    ASSERT_EQ(form.cboFormasPgto->currentIndex(), 0);
    Lancar(form, QStringLiteral("P20"), QStringLiteral("1"), QStringLiteral("8"));  // 80 % of its maximum
    Lancar(form, QStringLiteral("P10"), QStringLiteral("1"), QStringLiteral("3"));  // no limit: kept
    ASSERT_EQ(Linhas(form), (QStringList{"P20:8.00", "P10:3.00"}));
    form.cboFormasPgto->setFocus();
    QTest::keyClick(form.cboFormasPgto, Qt::Key_Down);
    EXPECT_EQ(form.Controller().GetCodFormaPgto(), QStringLiteral("05"));
    EXPECT_EQ(Linhas(form), (QStringList{"P20:4.00", "P10:3.00"}));
    // The foot follows: 20,00 - 0,80 and 10,00 - 0,30.
    EXPECT_DOUBLE_EQ(form.edtDescontoItems->GetAsFloat(), 1.1);
    EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), 28.9);
    QTest::keyClick(form.cboFormasPgto, Qt::Key_Up);
    EXPECT_EQ(form.Controller().GetCodFormaPgto(), QStringLiteral("00"));
    EXPECT_EQ(Linhas(form), (QStringList{"P20:8.00", "P10:3.00"}));
    EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), 28.1);
    form.Controller().Pedido.Cancel();
}

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "core/config/Config.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/FrozenColumn.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

// The entry line and the item grid of the quote window, driven by keys as the clerk drives them.
// The station reads bar codes; the shop's goods: "000010" (25,50) and "ABC" (80,00); its service
// "SRV1" (50,00); its technician 7 "PAULO".
class CadOrcamentosEntradaTest : public CadOrcamentosJanelaFixture {
protected:
    void TearDown() override
    {
        Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = 0, LREFERENCIAOUCODIGO = 'F', QTDEDIGCODPRODUTO = 0; commit;"));
        Config().Load();
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
        CadOrcamentosJanelaFixture::TearDown();
    }

    void Parametros(const QString& valores)
    {
        Exec(QStringLiteral("update TABPARAM set %1; commit;").arg(valores));
        Config().Load();
    }

    // A new quote shown with its header typed.
    static void Abrir(TfrmCadOrcamentos& form)
    {
        Mostrar(form);
        QTest::keyClick(&form, Qt::Key_F10);
        Digitar(form.dbeSituacao, QStringLiteral("01"));
        Digitar(form.dbeVendedor, QStringLiteral("1"));
        Digitar(form.dbeCliente, QStringLiteral("12"));
        Digitar(form.edtPlaca, QStringLiteral("ABC1234"));
        Digitar(form.dbeCodMecanico, QStringLiteral("7"));
    }

    // Keys typed into the focused control, then Tab.
    static void Teclar(const QString& texto)
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        if (auto* edit = qobject_cast<QLineEdit*>(foco))
            edit->selectAll();
        QTest::keyClicks(foco, texto);
        QTest::keyClick(foco, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // A line typed and launched with Enter on the price.
    static void Lancar(TfrmCadOrcamentos& form, const QString& codigo, const QString& qtde)
    {
        Digitar(form.edtCodProduto, codigo);
        Digitar(form.edtQtde, qtde);
        form.edtValorUnit->setFocus();
        QTest::keyClick(form.edtValorUnit, Qt::Key_Return);
    }

    static QStringList Titulos(TkwDBGrid& grade)
    {
        QStringList titulos;
        for (int coluna = 0; coluna < grade.model()->columnCount(); ++coluna)
            if (!grade.isColumnHidden(coluna))
                titulos << grade.model()->headerData(coluna, Qt::Horizontal).toString();
        return titulos;
    }

    static int Coluna(TkwDBGrid& grade, const QString& titulo)
    {
        for (int coluna = 0; coluna < grade.model()->columnCount(); ++coluna)
            if (grade.model()->headerData(coluna, Qt::Horizontal).toString() == titulo)
                return coluna;
        return -1;
    }

    // A cell of the grid typed over as the clerk does: the first key opens it in place of its value,
    // the rest follow and Enter closes it.
    static void DigitarCelula(TkwDBGrid& grade, int linha, const QString& titulo, const QString& texto)
    {
        grade.setFocus();
        grade.setCurrentIndex(grade.model()->index(linha, Coluna(grade, titulo)));
        QTest::keyClicks(&grade, texto.left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << titulo.toStdString();
        QTest::keyClicks(editor, texto.mid(1));
        EXPECT_EQ(editor->text(), texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// The clerk launches a service only with the keyboard: code, quantity, discount, price, technician
// (his short name shows), "Serv. Terc." with the space bar (the discount drops to 0) and Enter on
// "Lançar". The saved item keeps the technician and the outsourced mark.
TEST_F(CadOrcamentosEntradaTest, AKeyboardLaunchStoresTheTechnicianAndTheOutsourcedService)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    // Nothing on the line yet: the outsourced box is closed.
    EXPECT_FALSE(form.ckbServTerceiros->isEnabled());
    EXPECT_FALSE(form.ckbServTerceiros->isChecked());
    Digitar(form.edtCodProduto, QStringLiteral("SRV1"));
    EXPECT_EQ(form.edtDescricao->text(), QStringLiteral("MAO DE OBRA"));
    EXPECT_TRUE(form.ckbServTerceiros->isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), form.edtQtde);
    Teclar(QStringLiteral("2"));
    ASSERT_EQ(QApplication::focusWidget(), form.edtDesconto);
    Teclar(QStringLiteral("5"));
    ASSERT_EQ(QApplication::focusWidget(), form.edtValorUnit);
    Teclar(QStringLiteral("60"));
    ASSERT_EQ(QApplication::focusWidget(), form.edtTecServico);
    Teclar(QStringLiteral("7"));
    EXPECT_EQ(form.lblTecServico->text(), QStringLiteral("PAULO"));
    ASSERT_EQ(QApplication::focusWidget(), form.ckbServTerceiros);
    QTest::keyClick(form.ckbServTerceiros, Qt::Key_Space);
    EXPECT_TRUE(form.ckbServTerceiros->isChecked());
    EXPECT_DOUBLE_EQ(form.edtDesconto->GetAsFloat(), 0);
    QTest::keyClick(form.ckbServTerceiros, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.btnLancar);
    QTest::keyClick(form.btnLancar, Qt::Key_Return);

    TDataSet& items = form.Controller().Items;
    ASSERT_EQ(items.RecordCount(), 1);
    EXPECT_EQ(items.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger(), 7);
    EXPECT_EQ(items.FieldByName(QStringLiteral("AAPELIDO")).AsString(), QStringLiteral("PAULO"));
    // The line is clear for the next item, its boxes unchecked.
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodProduto);
    EXPECT_TRUE(form.edtTecServico->text().isEmpty());
    EXPECT_TRUE(form.lblTecServico->text().isEmpty());
    EXPECT_FALSE(form.ckbServTerceiros->isChecked());

    // The same service typed again brings back its row's technician.
    Digitar(form.edtCodProduto, QStringLiteral("SRV1"));
    EXPECT_EQ(form.edtTecServico->text(), QStringLiteral("7"));
    EXPECT_EQ(form.lblTecServico->text(), QStringLiteral("PAULO"));

    QTest::keyClick(&form, Qt::Key_F2);
    ASSERT_EQ(form.edtOrcamento->text(), QStringLiteral("000042"));
    EXPECT_EQ(Column(QStringLiteral("select i.PRODUTO_ID || ':' || cast(i.QTDE as integer) || ':' || cast(i.VALORUNIT as "
                                    "integer) || ':' || cast(i.DESCONTO as integer) || ':' || i.MECANICO_ID || ':' || "
                                    "i.SERVICO_TERC from ITEMSPEDIDO i join PEDIDOS p on p.ID = i.PEDIDO_ID "
                                    "where p.TIPO = 'X' and p.NUMERO = 42")),
              QStringList{QStringLiteral("SRV1:2:60:0:7:1")});
}

// A line whose total the shop's money cannot hold (a billion at a billion each) is refused in
// Portuguese: nothing joins the order and nothing is saved.
TEST_F(CadOrcamentosEntradaTest, ALineTooBigForMoneyIsRefused)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    Digitar(form.edtCodProduto, QStringLiteral("SRV1"));
    Teclar(QStringLiteral("1000000000"));
    Teclar(QString());
    errors_.clear();
    ASSERT_EQ(QApplication::focusWidget(), form.edtValorUnit);
    Teclar(QStringLiteral("1000000000"));
    // The service's technician, then "Lançar".
    Teclar(QStringLiteral("7"));
    QTest::keyClick(form.ckbServTerceiros, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.btnLancar);
    QTest::keyClick(form.btnLancar, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_FALSE(errors_.isEmpty());
    EXPECT_TRUE(errors_.last().startsWith(QStringLiteral("Valor grande demais"))) << errors_.join(u'\n').toStdString();
    EXPECT_EQ(form.Controller().Items.RecordCount(), 0);
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEMSPEDIDO i join PEDIDOS p on p.ID = i.PEDIDO_ID "
                                    "where p.VALORPEDIDO < 0 or i.QTDE >= 1000000000")).toInt(), 0);
}

// A technician typed on the line must exist in the company; a service launched without one is
// asked for him.
TEST_F(CadOrcamentosEntradaTest, TheItemTechnicianBoxChecksTheTechnician)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    Digitar(form.edtCodProduto, QStringLiteral("SRV1"));
    errors_.clear();
    Digitar(form.edtTecServico, QStringLiteral("99"));
    ASSERT_FALSE(errors_.isEmpty());
    EXPECT_EQ(errors_.last(), QStringLiteral("Técnico não cadastrado, ou inativo. Em caso de Ordem de serviço é "
                                             "necessário informar o técnico"));
    EXPECT_TRUE(form.edtTecServico->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form.edtTecServico);
    // Left empty for a service: the clerk is asked and kept there.
    QTest::keyClick(form.edtTecServico, Qt::Key_Tab);
    ASSERT_FALSE(seam_->Messages().empty());
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("No caso de serviço é necessário informar o técnico"));
    EXPECT_EQ(QApplication::focusWidget(), form.edtTecServico);
    form.Controller().Pedido.Cancel();
}

// "Peça Orig.?" belongs to editions 5 and 37 (where the grid also leaves out the technician's name
// in edition 5); it opens for goods under stock control and "Serv. Terc." for services.
TEST_F(CadOrcamentosEntradaTest, TheGenuinePartBoxOnlyInItsEditions)
{
    const struct {
        int edicao;
        bool pecaOriginal;
        bool nomeTecnico;
    } casos[] = {{0, false, true}, {5, true, false}, {37, true, true}, {10, false, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.edicao);
        Parametros(QStringLiteral("COD_CLIENTE = %1").arg(caso.edicao));
        TfrmCadOrcamentos form;
        Mostrar(form);
        QTest::keyClick(&form, Qt::Key_F10);
        EXPECT_EQ(form.chkPecaOrig->isVisibleTo(&form), caso.pecaOriginal);
        EXPECT_EQ(form.chkPecaOrig->text(), QStringLiteral("Peça Orig.?"));
        EXPECT_EQ(Titulos(*form.dbgItems).contains(QStringLiteral("Nome Técnico")), caso.nomeTecnico);
        Digitar(form.edtCodProduto, QStringLiteral("7891000100103"));
        EXPECT_TRUE(form.chkPecaOrig->isEnabled());
        EXPECT_FALSE(form.ckbServTerceiros->isEnabled());
        Digitar(form.edtCodProduto, QStringLiteral("SRV1"));
        EXPECT_FALSE(form.chkPecaOrig->isEnabled());
        EXPECT_TRUE(form.ckbServTerceiros->isEnabled());
        form.Controller().Pedido.Cancel();
    }
}

// The grid's titles in order, the product's column as the shop keys its products, the code box's
// label with them; the first column stays in sight over the scrolled grid and chooses rows.
TEST_F(CadOrcamentosEntradaTest, TheGridShowsItsColumnsInOrderWithTheFirstOneFixed)
{
    const QStringList antes{QStringLiteral("Nº Item"), QStringLiteral("Incid.")};
    const QStringList depois{QStringLiteral("Descrição"), QStringLiteral("Qtde"),     QStringLiteral("Preco Unit."),
                             QStringLiteral("Desc. %"),   QStringLiteral("Vr_Desc."), QStringLiteral("Total"),
                             QStringLiteral("NCM"),       QStringLiteral("Técnico"),  QStringLiteral("Nome Técnico"),
                             QStringLiteral("Status")};
    const struct {
        const char* parametros;
        bool codBarras;
        const char* rotulo;
        QStringList produto;
    } casos[] = {
        {"LREFERENCIAOUCODIGO = 'F', QTDEDIGCODPRODUTO = 0", true, "&Codigo(F7):",
         {QStringLiteral("Código"), QStringLiteral("Referência")}},
        {"LREFERENCIAOUCODIGO = 'T', QTDEDIGCODPRODUTO = 0", true, "&Referência(F7)", {QStringLiteral("Referência")}},
        {"LREFERENCIAOUCODIGO = 'F', QTDEDIGCODPRODUTO = 6", false, "&Codigo(F7):", {QStringLiteral("Código")}},
        {"LREFERENCIAOUCODIGO = 'F', QTDEDIGCODPRODUTO = 6", true, "&Codigo(F7):",
         {QStringLiteral("Código"), QStringLiteral("Referência")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.parametros);
        Parametros(QLatin1String(caso.parametros));
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), caso.codBarras);
        TfrmCadOrcamentos form;
        Mostrar(form);
        EXPECT_EQ(form.lblCodigoProduto->text(), QString::fromUtf8(caso.rotulo));
        EXPECT_EQ(form.lblCodigoProduto->buddy(), form.edtCodProduto);
        EXPECT_EQ(Titulos(*form.dbgItems), antes + caso.produto + depois);
    }

    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
    Parametros(QStringLiteral("LREFERENCIAOUCODIGO = 'F', QTDEDIGCODPRODUTO = 0"));
    TfrmCadOrcamentos form;
    Abrir(form);
    Lancar(form, QStringLiteral("7891000100103"), QStringLiteral("1"));
    Lancar(form, QStringLiteral("ABC"), QStringLiteral("1"));
    ASSERT_EQ(form.Controller().Items.RecordCount(), 2);
    TkwDBGrid& grade = *form.dbgItems;
    auto* fixa = grade.findChild<TFrozenColumn*>();
    ASSERT_TRUE(fixa);
    grade.horizontalScrollBar()->setValue(grade.horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_GT(grade.horizontalScrollBar()->maximum(), 0) << "the grid needs no sideways scrolling";
    EXPECT_TRUE(fixa->isVisible());
    EXPECT_EQ(fixa->model(), grade.model());
    EXPECT_EQ(fixa->columnWidth(0), grade.columnWidth(0));
    EXPECT_EQ(fixa->geometry().left(), grade.viewport()->geometry().left());
    for (int coluna = 1; coluna < grade.model()->columnCount(); ++coluna)
        EXPECT_TRUE(fixa->isColumnHidden(coluna)) << coluna;
    // The item numbers stay readable over the scrolled grid, and a click there takes that row.
    EXPECT_EQ(fixa->model()->data(fixa->model()->index(1, 0)).toString().trimmed(), QStringLiteral("2"));
    const QRect celula = fixa->visualRect(fixa->model()->index(0, 0));
    ASSERT_TRUE(fixa->viewport()->rect().contains(celula.center()));
    QTest::mouseClick(fixa->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
    EXPECT_EQ(form.Controller().Items.FieldByName(QStringLiteral("ITEM_ID")).AsInteger(), 1);
    form.Controller().Pedido.Cancel();
}

// The quantity and the technician are typed in the grid: the row's discount amount, its total and
// the foot follow the quantity once the row is left; a technician brings his name, an unknown one
// is refused and cleared. The other cells are shown only.
TEST_F(CadOrcamentosEntradaTest, TheQuantityAndTheTechnicianAreEditedInTheGrid)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    Lancar(form, QStringLiteral("7891000100103"), QStringLiteral("1"));
    Lancar(form, QStringLiteral("ABC"), QStringLiteral("1"));
    TDataSet& items = form.Controller().Items;
    ASSERT_EQ(items.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(form.edtValorPedido->GetAsFloat(), 105.5);
    TkwDBGrid& grade = *form.dbgItems;

    DigitarCelula(grade, 0, QStringLiteral("Qtde"), QStringLiteral("3"));
    QTest::keyClick(&grade, Qt::Key_Down);  // leaving the row posts it
    EXPECT_EQ(items.State(), TDataSetState::dsBrowse);
    ASSERT_TRUE(items.Locate(QStringLiteral("ITEM_ID"), 1));
    EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("QTDE")).AsFloat(), 3);
    EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 76.5);
    EXPECT_DOUBLE_EQ(form.edtValorPedido->GetAsFloat(), 156.5);
    // Down on the last row adds no row.
    EXPECT_EQ(items.RecordCount(), 2);

    const struct {
        const char* digitado;
        QString nome;
        bool aceito;
    } casos[] = {{"7", QStringLiteral("PAULO"), true}, {"99", QString(), false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        const qsizetype mensagens = seam_->Messages().size();
        DigitarCelula(grade, 1, QStringLiteral("Técnico"), QLatin1String(caso.digitado));
        QTest::keyClick(&grade, Qt::Key_Up);
        ASSERT_TRUE(items.Locate(QStringLiteral("ITEM_ID"), 2));
        EXPECT_EQ(items.FieldByName(QStringLiteral("AAPELIDO")).AsString(), caso.nome);
        EXPECT_EQ(items.FieldByName(QStringLiteral("MECANICO_ID")).IsNull(), !caso.aceito);
        if (!caso.aceito) {
            ASSERT_GT(seam_->Messages().size(), mensagens);
            EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Técnico não cadastrado"));
        }
    }

    // A shown-only cell opens no editor.
    grade.setFocus();
    grade.setCurrentIndex(grade.model()->index(0, Coluna(grade, QStringLiteral("Preco Unit."))));
    QTest::keyClick(&grade, Qt::Key_5);
    EXPECT_EQ(QApplication::focusWidget(), &grade);
    EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("VALORUNIT")).AsFloat(), 25.5);
    form.Controller().Pedido.Cancel();
}

// Alt+D opens the complementary description of a service, typed in capitals and launched after
// the description; for a good it stays closed, and a launch closes it again.
TEST_F(CadOrcamentosEntradaTest, TheComplementaryDescriptionOfAService)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    Digitar(form.edtCodProduto, QStringLiteral("7891000100103"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(form.pnlDescricaoComplementar->isVisible());

    Digitar(form.edtCodProduto, QStringLiteral("SRV1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(form.pnlDescricaoComplementar->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), form.edtDescricaoComplementar);
    EXPECT_EQ(form.pnlDescricaoComplementar->width(), form.edtDescricao->width());
    QTest::keyClicks(form.edtDescricaoComplementar, QStringLiteral("troca de oleo"));
    EXPECT_EQ(form.edtDescricaoComplementar->text(), QStringLiteral("TROCA DE OLEO"));
    Digitar(form.edtTecServico, QStringLiteral("7"));
    form.edtValorUnit->setFocus();
    QTest::keyClick(form.edtValorUnit, Qt::Key_Return);
    TDataSet& items = form.Controller().Items;
    items.CheckBrowseMode();
    ASSERT_EQ(items.RecordCount(), 1);
    EXPECT_EQ(items.FieldByName(QStringLiteral("DESCR_SERVICO")).AsString(), QStringLiteral("MAO DE OBRA TROCA DE OLEO"));
    EXPECT_FALSE(form.pnlDescricaoComplementar->isVisible());
    EXPECT_TRUE(form.edtDescricaoComplementar->text().isEmpty());
    form.Controller().Pedido.Cancel();
}

// The template buttons of the entry line: "Salvar Como..." keeps the order's items under the name
// asked, F4 in the code box launches a kept template's products; "Cancelar Item" is offered only
// while the order has items.
TEST_F(CadOrcamentosEntradaTest, TemplatesAreKeptAndLaunchedFromTheEntryLine)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    EXPECT_FALSE(form.actCancelarItem->isEnabled());
    Exec(QStringLiteral("insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (61, 'REVISAO'); "
                        "insert into ORCAMENTOS_MODELOS_ITEMS (ORCAMENTO_MODELO_ID, ACODPRODUTO, ACODEMPRESA, NQTDE) "
                        "values (61, '000010', '1', 3); commit;"));
    TDialogLaunchers anteriores = DialogLaunchers();
    DialogLaunchers().OpenModeloOrcamento = [](QStringList& codigos, int& modelo) {
        codigos = QStringList{QStringLiteral("000010")};
        modelo = 61;
        return true;
    };
    form.edtCodProduto->setFocus();
    QTest::keyClick(form.edtCodProduto, Qt::Key_F4);
    DialogLaunchers() = anteriores;
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    TDataSet& itens = form.Controller().Items;
    ASSERT_EQ(itens.RecordCount(), 1);
    EXPECT_EQ(itens.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed(), QStringLiteral("000010"));
    EXPECT_EQ(itens.FieldByName(QStringLiteral("QTDE")).AsFloat(), 3.0);
    EXPECT_EQ(itens.FieldByName(QStringLiteral("ACODINCIDENCIA")).AsString(), QStringLiteral("61"));
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodProduto);
    EXPECT_TRUE(form.actCancelarItem->isEnabled());

    form.Itens().PedirTexto = [](const QString&, const QString&, QString& valor) {
        valor = QStringLiteral("TROCA DE OLEO");
        return true;
    };
    form.btnSalvarComo->click();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ORCAMENTOS_MODELOS_ITEMS i join ORCAMENTOS_MODELOS m on "
                                    "m.ID = i.ORCAMENTO_MODELO_ID where m.ADESCRICAO = 'TROCA DE OLEO' and "
                                    "i.ACODPRODUTO = '000010' and i.NQTDE = 3")).toInt(),
              1);
    itens.Cancel();
    form.Controller().Pedido.Cancel();
}

}  // namespace

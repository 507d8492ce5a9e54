#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QMessageBox>

#include "core/config/Config.h"
#include "orders/edicoes/CadOrcamentosNexo.h"
#include "orders/edicoes/OcultarComRotulo.h"
#include "orders/edicoes/fmCadOrcamentos_Nexo.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/engine/fmReportPreview.h"
#include "shell/controls/CustomEdit.h"
#include "shell/ordersearch/fmDlgPesquisaOrcamento_Nexo.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

// The Nexo shop's windows offscreen: a second client with a phone, a receptionist, a second
// situation and stock of the stored order's goods beside the orders' shop.
class NexoJanelaTest : public CadOrcamentosJanelaFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosJanelaFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AUF, AFONE) values (13, 'MARIA SOUZA', '1', 'CE', '(85) 9999-0000');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO, NCOMISSAO) values (23, '1', 'ANA PAULA', 'ANA', 0);
            insert into SITUACOES (ID, DESCRICAO) values ('02', 'EM SERVICO');
            update or insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              values ('1', '000010', 1, 8) matching (ACODEMPRESA, ACODPRODUTO, SETOR_ID);
            update or insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              values ('1', 'ABC', 1, 8) matching (ACODEMPRESA, ACODPRODUTO, SETOR_ID);
            update TABPARAM set COD_CLIENTE = 10, COD_SITUACAO_INICIAL = '01';
            commit;
        )"));
        Config().Load();
    }

    // Service order 300 loaded by its number, as the clerk does.
    static void Carregar(TfrmCadOrcamentos& form, int numero)
    {
        Mostrar(form);
        form.edtOrcamento->setFocus();
        form.edtOrcamento->setText(QString::number(numero));
        QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
    }

    std::vector<TMessageRequest> Erros()
    {
        std::vector<TMessageRequest> erros;
        for (const TMessageRequest& mensagem : seam_->Messages())
            if (mensagem.Title == QLatin1String("Erro"))
                erros.push_back(mensagem);
        return erros;
    }
};

QString Texto(TDataSet& pedido, const char* campo)
{
    return pedido.FieldByName(QLatin1String(campo)).AsString().trimmed();
}

// A situation, client or receptionist code typed names what it stands for; a code no row has
// shows its error box and the order keeps the code and names it had.
TEST_F(NexoJanelaTest, TheHeaderCodesNameWhatTheyStandForAndAnUnknownOneIsRefused)
{
    struct TCaso {
        TkwEdit* TfrmCadOrcamentos::*Caixa;
        const char* Digitado;
        const char* Campo;
        const char* Esperado;  // the code kept; nullptr: the code it had
        std::vector<std::pair<const char*, const char*>> Nomes;  // nullptr: the name it had
        const char* Erro;
    };
    const std::vector<TCaso> casos = {
        {&TfrmCadOrcamentos::dbeSituacao, "2", "SITUACAO", "02", {{"DESC_SITUACAO", "EM SERVICO"}}, nullptr},
        {&TfrmCadOrcamentos::dbeSituacao, "77", "SITUACAO", nullptr, {{"DESC_SITUACAO", nullptr}}, "Situação não cadastrada"},
        {&TfrmCadOrcamentos::dbeCliente, "13", "CLIENTE_ID", "13",
         {{"NOMECLIENTE", "MARIA SOUZA"}, {"AFONE", "(85) 9999-0000"}}, nullptr},
        {&TfrmCadOrcamentos::dbeCliente, "0", "CLIENTE_ID", nullptr, {{"NOMECLIENTE", nullptr}, {"AFONE", nullptr}},
         "Cliente não cadastrado"},
        {&TfrmCadOrcamentos::dbeVendedor, "23", "VENDEDOR_ID", "23", {{"NOME_VEND", "ANA PAULA"}}, nullptr},
        {&TfrmCadOrcamentos::dbeVendedor, "55", "VENDEDOR_ID", nullptr, {{"NOME_VEND", nullptr}},
         "Recepcionista não cadastrado"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Digitado);
        TfrmCadOS_Nexo form;
        Carregar(form, 300);
        TDataSet& pedido = form.Controller().Pedido;
        ASSERT_EQ(pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 300);
        const QString antes = Texto(pedido, caso.Campo);
        std::vector<QString> nomesAntes;
        for (const auto& [campo, nome] : caso.Nomes)
            nomesAntes.push_back(Texto(pedido, campo));
        const size_t errosAntes = Erros().size();

        Digitar(form.*caso.Caixa, QLatin1String(caso.Digitado));

        EXPECT_EQ(Texto(pedido, caso.Campo), caso.Esperado ? QLatin1String(caso.Esperado) : antes);
        for (size_t i = 0; i < caso.Nomes.size(); ++i)
            EXPECT_EQ(Texto(pedido, caso.Nomes[i].first),
                      caso.Nomes[i].second ? QString::fromUtf8(caso.Nomes[i].second) : nomesAntes[i])
                << caso.Nomes[i].first;
        const std::vector<TMessageRequest> erros = Erros();
        if (caso.Erro) {
            ASSERT_EQ(erros.size(), errosAntes + 1);
            EXPECT_EQ(erros.back().Text, QString::fromUtf8(caso.Erro));
            EXPECT_EQ(erros.back().Icon, QMessageBox::Critical);
            // The clerk corrects the code where it was typed.
            EXPECT_EQ(QApplication::focusWidget(), form.*caso.Caixa);
        } else {
            EXPECT_EQ(erros.size(), errosAntes);
        }
    }
}

// A new order takes the shop's first situation with its name; a first situation that is not
// registered leaves the name empty for the clerk, without refusing the new order.
TEST_F(NexoJanelaTest, ANewOrderNamesTheShopsFirstSituationOrLeavesItForTheClerk)
{
    struct TCaso {
        const char* Inicial;
        const char* Descricao;
    };
    for (const TCaso& caso : {TCaso{"02", "EM SERVICO"}, TCaso{"88", ""}}) {
        SCOPED_TRACE(caso.Inicial);
        Exec(QStringLiteral("update TABPARAM set COD_SITUACAO_INICIAL = '%1'; commit;").arg(QLatin1String(caso.Inicial)));
        Config().Load();
        TfrmCadOrcamentos_Nexo form;
        Mostrar(form);
        QTest::keyClick(&form, Qt::Key_F10);
        TDataSet& pedido = form.Controller().Pedido;
        ASSERT_EQ(pedido.State(), TDataSetState::dsInsert);
        EXPECT_EQ(Texto(pedido, "SITUACAO"), QLatin1String(caso.Inicial));
        EXPECT_EQ(Texto(pedido, "DESC_SITUACAO"), QLatin1String(caso.Descricao));
        EXPECT_EQ(Texto(pedido, "PLACA"), QStringLiteral("QKX4821"));
        EXPECT_TRUE(Erros().empty());
    }
}

// F3 in the number box opens the edition's own search, listing only the window's kind of order;
// the order chosen with OK has its number put in the box, and Enter loads it.
TEST_F(NexoJanelaTest, F3InTheNumberBoxOpensTheEditionsSearch)
{
    struct TCaso {
        bool Os;
        int Numero;
        const char* Tipo;
    };
    for (const TCaso& caso : {TCaso{false, 100, "X"}, TCaso{true, 300, "R"}}) {
        SCOPED_TRACE(caso.Os);
        std::unique_ptr<TfrmCadOrcamentos> form =
            caso.Os ? std::unique_ptr<TfrmCadOrcamentos>(std::make_unique<TfrmCadOS_Nexo>())
                    : std::make_unique<TfrmCadOrcamentos_Nexo>();
        Mostrar(*form);
        QString nome;
        QStringList tipos;
        seam_->ReplyDialog([&](QDialog& dialog) {
            nome = dialog.objectName();
            auto& pesquisa = dynamic_cast<TfrmDlgPesquisaOrcamento_Nexo&>(dialog);
            pesquisa.SetStatusIndex(TfrmDlgPesquisaOrcamento::soTodos);
            pesquisa.SetItemIndex(2);  // "F5 - Nº Controle"
            pesquisa.edtWhat->clear();
            pesquisa.Search();
            for (pesquisa.Query1->First(); !pesquisa.Query1->Eof(); pesquisa.Query1->Next())
                tipos << pesquisa.Query1->FieldByName(QStringLiteral("tipo")).AsString().trimmed();
            pesquisa.edtWhat->setText(QString::number(caso.Numero));
            pesquisa.Search();
            pesquisa.Confirm();
        });
        form->edtOrcamento->setFocus();
        QTest::keyClick(form->edtOrcamento, Qt::Key_F3);
        EXPECT_TRUE(seam_->AllRepliesUsed());
        EXPECT_EQ(nome, QStringLiteral("frmDlgPesquisaOrcamento_Nexo"));
        EXPECT_FALSE(tipos.isEmpty());
        EXPECT_EQ(tipos.filter(QLatin1String(caso.Tipo)).size(), tipos.size()) << tipos.join(u',').toStdString();
        EXPECT_EQ(form->edtOrcamento->text().toInt(), caso.Numero);
        QTest::keyClick(form->edtOrcamento, Qt::Key_Return);
        ASSERT_TRUE(form->Panel2->isVisible());
        EXPECT_EQ(form->Controller().Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger(), caso.Numero);
    }
}

// The print menu hands its copy to the edition's layout: "Imprimir OS Técnica" the technical copy
// (no prices), "Imprimir OS Cliente" the client's copy (no material received), and "Imprimir OS",
// also the tool button, prints with both flags as they are, cleared after every print. Each print
// flips the reprint mark.
TEST_F(NexoJanelaTest, ThePrintMenuHandsItsCopyToTheLayout)
{
    Exec(QStringLiteral("update PEDIDOS set REIMPRESSAO = 'N', MAT_RECEBIDO = 'MOTOR DE PARTIDA' where ID = 5; commit;"));
    TfrmCadOS_Nexo form;
    Carregar(form, 300);
    ASSERT_TRUE(form.Panel2->isVisible());
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    struct TCaso {
        const char* Item;  // nullptr: the tool button
        bool Precos;
        bool Material;
        const char* Reimpressao;
    };
    // Both flags are clear in a new window.
    const TCaso casos[] = {{"Imprimir OS", true, true, "S"},
                           {"Imprimir OS Técnica", false, true, "N"},
                           {nullptr, true, true, "S"},
                           {"Imprimir OS Cliente", true, false, "N"},
                           {"Imprimir OS", true, true, "S"}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Item ? caso.Item : "tbImprimir");
        QString texto;
        seam_->ReplyMessage(QMessageBox::No);  // "Deseja imprimir a cópia?"
        seam_->ReplyDialog([&texto, &pasta](QDialog& dialog) {
            const QString arquivo = pasta.filePath(QStringLiteral("os.txt"));
            dynamic_cast<TfrmReportPreview&>(dialog).SaveAs(arquivo);
            QFile lido(arquivo);
            if (lido.open(QIODevice::ReadOnly))
                texto = QString::fromUtf8(lido.readAll());
        });
        if (caso.Item) {
            QAction* item = nullptr;
            for (QAction* action : form.tbImprimir->menu()->actions())
                if (action->text() == QString::fromUtf8(caso.Item))
                    item = action;
            ASSERT_NE(item, nullptr);
            item->trigger();
        } else {
            form.tbImprimir->click();
        }
        EXPECT_TRUE(seam_->AllRepliesUsed());
        ASSERT_FALSE(texto.isEmpty());
        EXPECT_EQ(texto.contains(QStringLiteral("25,50")), caso.Precos) << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("MOTOR DE PARTIDA")), caso.Material) << texto.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("select REIMPRESSAO from PEDIDOS where ID = 5")).toString(),
                  QLatin1String(caso.Reimpressao));
    }
}

// Only the Nexo service order lets the clerk type the order's value and the services' value;
// the gross value typed is what its save stores.
TEST_F(NexoJanelaTest, TheNexoServiceOrderTakesATypedGrossValue)
{
    struct TCaso {
        const char* Janela;
        bool Editavel;
    };
    for (const TCaso& caso : {TCaso{"TfrmCadOS", false}, TCaso{"TfrmCadOrcamentos_Nexo", false}, TCaso{"TfrmCadOS_Nexo", true}}) {
        SCOPED_TRACE(caso.Janela);
        std::unique_ptr<TfrmCadOrcamentos> form;
        if (caso.Janela == std::string("TfrmCadOS"))
            form = std::make_unique<TfrmCadOS>();
        else if (caso.Janela == std::string("TfrmCadOrcamentos_Nexo"))
            form = std::make_unique<TfrmCadOrcamentos_Nexo>();
        else
            form = std::make_unique<TfrmCadOS_Nexo>();
        for (TkwEdit* valor : {form->edtValorPedido, form->edtVrServicos}) {
            EXPECT_EQ(!valor->isReadOnly(), caso.Editavel) << valor->objectName().toStdString();
            EXPECT_EQ(valor->focusPolicy() != Qt::NoFocus, caso.Editavel) << valor->objectName().toStdString();
        }
    }

    TfrmCadOS_Nexo form;
    Carregar(form, 300);
    ASSERT_TRUE(form.Panel2->isVisible());
    const double liquido = form.Controller().GetValorLiquidoBox();
    Digitar(form.edtValorPedido, QStringLiteral("350,00"));
    EXPECT_DOUBLE_EQ(form.Controller().GetValorBruto(), 350);
    EXPECT_TRUE(form.actSalvar->isEnabled());
    form.actSalvar->trigger();
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select NVALORBRUTO from PEDIDOS where ID = 5")).toDouble(), 350);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select VALORPEDIDO from PEDIDOS where ID = 5")).toDouble(), liquido);
}

// "Material Recebido:" takes several lines; the save stores them and loading shows them again.
TEST_F(NexoJanelaTest, TheMaterialReceivedIsAMemoOfSeveralLines)
{
    TfrmCadOS_Nexo form;
    Carregar(form, 300);
    ASSERT_TRUE(form.Panel2->isVisible());
    const QString material = QStringLiteral("MOTOR DE PARTIDA\nALTERNADOR\nCABOS");
    form.memMatRecebido->setFocus();
    QTest::keyClicks(form.memMatRecebido, QStringLiteral("MOTOR DE PARTIDA"));
    QTest::keyClick(form.memMatRecebido, Qt::Key_Return);
    QTest::keyClicks(form.memMatRecebido, QStringLiteral("ALTERNADOR"));
    QTest::keyClick(form.memMatRecebido, Qt::Key_Return);
    QTest::keyClicks(form.memMatRecebido, QStringLiteral("CABOS"));
    // Tab leaves the memo for the next box instead of typing a tab.
    QTest::keyClick(form.memMatRecebido, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), form.memMatRecebido);
    EXPECT_EQ(form.memMatRecebido->toPlainText(), material);
    form.actSalvar->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("select MAT_RECEBIDO from PEDIDOS where ID = 5")).toString(), material);

    Carregar(form, 300);
    EXPECT_EQ(form.memMatRecebido->toPlainText(), material);
}

// The Nexo windows' own captions, each read on the label of its box, the stock boxes' title and the
// check-list button shown as "Etiqueta"; the vehicle's odometer, tank and place are hidden with their
// captions. Only the service order names the line's discount "Desc".
TEST_F(NexoJanelaTest, TheNexoWindowsCaptionTheirBoxes)
{
    struct TLegenda {
        const char* Caixa;
        const char* Quote;
        const char* Os;
    };
    const TLegenda legendas[] = {
        {"dbeCodMecanico", "Técnico:", "Técnico:"},
        {"dbeObservacao", "&Obs. Gerais:", "&Obs. Gerais:"},
        {"memObsMecanico", "Obs. / Defeito Relatado:", "Obs. / Defeito Relatado:"},
        {"edtEstDisponivel", "Setor:", "Setor:"},
        {"edtValorLiquido", "Total:", "Total:"},
        {"edtDesconto", "Desc. %:", "Desc"},
    };
    for (const bool os : {false, true}) {
        SCOPED_TRACE(os ? "TfrmCadOS_Nexo" : "TfrmCadOrcamentos_Nexo");
        std::unique_ptr<TfrmCadOrcamentos_Nexo> form =
            os ? std::make_unique<TfrmCadOS_Nexo>() : std::make_unique<TfrmCadOrcamentos_Nexo>();
        Mostrar(*form);
        QTest::keyClick(form.get(), Qt::Key_F10);
        ASSERT_TRUE(form->Panel2->isVisible());
        for (const TLegenda& legenda : legendas) {
            SCOPED_TRACE(legenda.Caixa);
            auto* campo = form->findChild<QWidget*>(QLatin1String(legenda.Caixa));
            ASSERT_TRUE(campo);
            QLabel* rotulo = RotuloDe(campo);
            ASSERT_TRUE(rotulo);
            EXPECT_EQ(rotulo->text(), QString::fromUtf8(os ? legenda.Os : legenda.Quote));
            EXPECT_TRUE(rotulo->isVisible());
        }
        ASSERT_TRUE(form->gbEstoque);
        EXPECT_EQ(form->gbEstoque->title(), QStringLiteral("    E S T O Q U E    "));
        for (TkwEdit* estoque : {form->edtEstDisponivel, form->edtEstReservado, form->edtEstAtual, form->edtEstReservadoTotal})
            EXPECT_TRUE(form->gbEstoque->isAncestorOf(estoque)) << estoque->objectName().toStdString();
        EXPECT_EQ(form->tbCheckList->text(), QStringLiteral("Etiqueta"));
        EXPECT_TRUE(form->tbCheckList->isVisible());
        for (TkwEdit* oculto : {form->dbeOdometro, form->dbeQtdeTanque, form->dbeLocal}) {
            EXPECT_FALSE(oculto->isVisible()) << oculto->objectName().toStdString();
            EXPECT_FALSE(RotuloDe(oculto)->isVisible()) << oculto->objectName().toStdString();
        }
        form->Controller().Pedido.Cancel();
    }
}

// The material received and the delivery date follow the header's last box in the Tab order, before
// the item line.
TEST_F(NexoJanelaTest, TabGoesFromTheHeaderToTheMaterialReceivedAndTheDeliveryDate)
{
    TfrmCadOrcamentos_Nexo form;
    Mostrar(form);
    QTest::keyClick(&form, Qt::Key_F10);
    ASSERT_TRUE(form.Panel2->isVisible());
    form.memObsMecanico->setFocus();
    QStringList visitados;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        visitados << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(visitados, (QStringList{QStringLiteral("memMatRecebido"), QStringLiteral("dbeDataEntrega"),
                                      QStringLiteral("edtCodProduto")}));
    form.Controller().Pedido.Cancel();
}

}  // namespace

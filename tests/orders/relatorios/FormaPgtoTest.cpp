/*
 * Follows the report of services by payment form from its filters to the printed page, and then
 * the dialog that collects those filters. The first tests run the selection alone, then prepare
 * the report and compare named items, their positions and the text of the PDF. The later ones
 * capture the filters the dialog hands over, or replace its search launchers. They share the
 * orders of the base fixture, to which SetUp adds payment forms and a second part.
 */
#include "tests/orders/relatorios/RelatoriosFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <iterator>
#include <utility>

#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "orders/relatorios/fmDlgParamRelServicosExecNoPeriodoPorFormaDePgto.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "reports/engine/TextMeasure.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

using TFiltrosForma = TqrServicosExecNoPeriodoPorFormaDePgto::TFiltros;

// Order 301 and the cancelled 304 paid "00", order 302 paid "01" with a part of type "2" besides its
// part of type "1" and its service; form "02" is restricted.
class FormaPgtoTest : public RelatoriosFixture {
protected:
    void SetUp() override
    {
        RelatoriosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Order IDs 20, 21 and 23 are the printed numbers 301, 302 and 304. The new part has 7 in
        // VR_DESCONTO but 0 in DESCONTO, so a total shows which of the two columns counts. FLAGS 2
        // is what keeps form "02" out of the dialog's list.
        Exec(QStringLiteral(R"(
            insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('01', 'CARTAO');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS) values ('02', 'PIX', 2);
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (6, 'P2', 'OLEO 5W30', 'LT', '1', 'P2', 30, '2');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO,
                VR_DESCONTO) values (21, 3, '1', 'P2', 'OLEO 5W30', 4, 30, 0, 7);
            update PEDIDOS set FORMAPGTO = '00' where ID in (20, 23);
            update PEDIDOS set FORMAPGTO = '01' where ID = 21;
            commit;
        )"));
    }

    // The kind is 0 for services, 1 for parts and 2 for both, as the selection cases show. The
    // client filter keeps its default, and a test that needs one sets it afterwards.
    static TFiltrosForma Filtros(const QStringList& formas, int tipo = 2)
    {
        TFiltrosForma filtros;
        filtros.Inicio = QDate(2026, 12, 1);
        filtros.Fim = QDate(2026, 12, 7);
        filtros.Formas = formas;
        filtros.Tipo = tipo;
        return filtros;
    }
};

TEST_F(FormaPgtoTest, OnlyTickedFormsAndServiceOrders)
{
    struct Caso {
        const char* nome;
        TFiltrosForma filtros;
        QStringList numeros;
    };
    // Rows are ordered by payment form before order number, which is why 304 comes ahead of 302 in
    // the services case. Kind 1 gives one row for order 302 although it has two parts. An empty
    // list of forms selects nothing rather than everything.
    std::vector<Caso> casos = {
        {"a vista, cancelada inclusive", Filtros({QStringLiteral("00")}), {"301", "304"}},
        {"cartao", Filtros({QStringLiteral("01")}), {"302", "302", "302"}},
        {"servicos", Filtros({QStringLiteral("00"), QStringLiteral("01")}, 0), {"301", "304", "302"}},
        {"pecas", Filtros({QStringLiteral("00"), QStringLiteral("01")}, 1), {"302"}},
        {"nenhuma", Filtros({}), {}},
    };
    // Order 302 belongs to client 13, so filtering form "01" by client 12 must leave no rows.
    Caso cliente{"cliente", Filtros({QStringLiteral("01")}), {}};
    cliente.filtros.Cliente = 12;
    casos.push_back(cliente);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        // Calling the selection directly checks which rows are chosen without laying out a report.
        TqrServicosExecNoPeriodoPorFormaDePgto::MontarSelecao(query, caso.filtros);
        EXPECT_EQ(Coluna(query, QStringLiteral("NUMERO")), caso.numeros);
    }
}

TEST_F(FormaPgtoTest, TwoProductBlocksInOneOrder)
{
    TqrServicosExecNoPeriodoPorFormaDePgto report;
    report.Montar(Filtros({QStringLiteral("01")}));
    const TReportDocument& document = report.Prepare();
    // Parts of type "1" and type "2" form separate blocks, yet both are titled "Produtos".
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbTipo")),
              QStringList({QStringLiteral("Produtos"), QStringLiteral("Produtos"), QStringLiteral("Serviços")}));
    // The discount in VR_DESCONTO alone does not lower the value.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalTipo")),
              QStringList({QStringLiteral("25,50"), QStringLiteral("120,00"), QStringLiteral("40,00")}));
    // 25,50 + 120,00 + 40,00 = 185,50. The form has this one order in the period, so the order
    // total and the form total agree.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalOS")), QStringList{QStringLiteral("185,50")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalForma")), QStringList{QStringLiteral("185,50")});
    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QStringLiteral("FORMA PGTO: 01 CARTAO"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO POR FORMA DE PGTO"))) << pdf.toStdString();
}

TEST_F(FormaPgtoTest, OrderLinePrintsUnderItsTitles)
{
    // The client name is far longer than its column, so the test also shows that the printed value
    // is cut to fit.
    Exec(QStringLiteral("update PEDIDOS set PLACA = 'XYZ9876', VEICULO_DESCR = 'GOL', ANO = '2015', MODELO = 'G5', "
                        "MECANICO_ID = 7, NOMECLIENTE = 'MARIA SOUZA DE ALBUQUERQUE XAVIER PEREIRA DOS SANTOS FILHA' "
                        "where ID = 21; commit;"));
    TqrServicosExecNoPeriodoPorFormaDePgto report;
    report.Montar(Filtros({QStringLiteral("01")}));
    const TReportDocument& document = report.Prepare();
    // The helper below looks at the first page alone, so the report has to fit on it.
    ASSERT_EQ(document.PageCount(), 1);
    // Gives the first item of that name on the page, or null when there is none. The pointer
    // refers to an item inside the document, not to a copy.
    const auto primeiro = [&document](const QString& nome) -> const TReportItem* {
        for (const TReportItem& item : document.Pages[0].Items)
            if (item.Name == nome)
                return &item;
        return nullptr;
    };
    // The order of this table matters: the title is found from the row's position, so row 0
    // belongs to qrlColForma1 and row 7 to qrlColForma8. Texts are compared by their beginning
    // because a long value may be cut.
    const struct {
        const char* valor;
        const char* texto;
    } colunas[] = {{"qrlPedidoNumero", "00302"},   {"qrlPedidoEmissao", "01/12/2026"},
                   {"qrlPedidoCliente", "00013 MARIA SOUZA DE"}, {"qrlPedidoPlaca", "XYZ9876"},
                   {"qrlPedidoVeiculo", "GOL"},    {"qrlPedidoAno", "2015"},
                   {"qrlPedidoModelo", "G5"},      {"qrlPedidoMecanico", "00007 PAULO"}};
    for (int i = 0; i < static_cast<int>(std::size(colunas)); ++i) {
        SCOPED_TRACE(colunas[i].valor);
        const TReportItem* titulo = primeiro(QStringLiteral("qrlColForma%1").arg(i + 1));
        const TReportItem* valor = primeiro(QLatin1String(colunas[i].valor));
        ASSERT_TRUE(titulo && valor);
        EXPECT_TRUE(valor->Text().startsWith(QString::fromUtf8(colunas[i].texto))) << valor->Text().toStdString();
        EXPECT_DOUBLE_EQ(valor->Rect.left(), titulo->Rect.left());
        // A long value stops before the next column.
        EXPECT_LE(valor->Rect.left() + TextMeasure::Width(valor->Font, valor->Text()), valor->Rect.right() + 0.01);
    }
    // In the PDF each value starts where its title does.
    const QStringList linhas = TextoPdf(report).split(u'\n');
    // Returns the first line holding the text, or an empty string, which the check on the titles
    // catches before any position is compared.
    const auto linhaCom = [&linhas](const QString& texto) {
        for (const QString& linha : linhas)
            if (linha.contains(texto))
                return linha;
        return QString();
    };
    const QString titulos = linhaCom(QStringLiteral("DT.EMISSAO"));
    const QString pedido = linhaCom(QStringLiteral("MARIA SOUZA"));
    ASSERT_FALSE(titulos.isEmpty());
    // Positions here are character indexes in the extracted text, so a difference of up to two
    // characters is accepted.
    for (const auto& [titulo, valor] : {std::pair{"CLIENTE", "00013"}, std::pair{"VEÍCULO", "GOL"},
                                        std::pair{"MODELO", "G5"}, std::pair{"MECÂNICO", "00007"}})
        EXPECT_NEAR(pedido.indexOf(QString::fromUtf8(valor)), titulos.indexOf(QString::fromUtf8(titulo)), 2)
            << titulos.toStdString() << '\n' << pedido.toStdString();
}

TEST_F(FormaPgtoTest, DialogNeedsAFormAndAPeriod)
{
    TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto dialog;
    std::vector<TFiltrosForma> impressos;
    // Replacing ReportProc records the filters instead of printing, so an empty vector means that
    // the dialog refused to go on.
    dialog.ReportProc = [&impressos](const TFiltrosForma& filtros) { impressos.push_back(filtros); };
    // Three forms exist, but the restricted "02" is not offered. The first form starts ticked and
    // the second does not.
    ASSERT_EQ(dialog.ckbFormasPgto->count(), 2);
    EXPECT_EQ(dialog.ckbFormasPgto->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.ckbFormasPgto->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(dialog.ckbFormasPgto->item(1)->text().startsWith(QStringLiteral("01 - CARTAO")));
    dialog.ckbFormasPgto->item(0)->setCheckState(Qt::Unchecked);
    // With no form ticked GetFiltros throws, while the OK click below must end without the report
    // being called.
    EXPECT_THROW(dialog.GetFiltros(), EValidationError);
    TModalSeamScope seam;
    dialog.btnOk->click();
    EXPECT_TRUE(impressos.empty());
    dialog.ckbFormasPgto->item(1)->setCheckState(Qt::Checked);
    // A form is ticked now, so the reversed period, day 7 to day 1, is the one thing left to
    // refuse.
    dialog.fmePeriodo1->SetDataIni(QDateTime(Dia(7), QTime()));
    dialog.fmePeriodo1->SetDataFin(QDateTime(Dia(1), QTime()));
    // The earlier click may have left messages in the seam, so the test counts from here instead
    // of from zero.
    const size_t antes = seam->Messages().size();
    dialog.btnOk->click();
    ASSERT_EQ(seam->Messages().size(), antes + 1);
    EXPECT_EQ(seam->Messages().back().Text, QStringLiteral("A data inicial não pode ser maior do que a final!"));
    EXPECT_TRUE(impressos.empty());
    dialog.fmePeriodo1->SetDataIni(QDateTime(Dia(1), QTime()));
    dialog.fmePeriodo1->SetDataFin(QDateTime(Dia(7), QTime()));
    // With a form and a valid period the same button runs the report once, and the filters carry
    // just the ticked form.
    dialog.btnOk->click();
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].Formas, QStringList{QStringLiteral("01")});
}

}  // namespace

namespace {

TEST_F(FormaPgtoTest, ClientLookUpAndSearches)
{
    const TDialogLaunchers salvos = DialogLaunchers();
    bool aceitar = true;
    // The unnamed string parameters are left untouched, so the dialog has to manage with the code
    // and the name alone.
    DialogLaunchers().FindCliente = [&aceitar](int& codigo, QString&, QString& nome, QString&) {
        if (aceitar) {
            codigo = 13;
            nome = QStringLiteral("MARIA SOUZA");
        }
        return aceitar;
    };
    DialogLaunchers().FindProduto = [](int opcoes, QString& codigo, QString&, QString&, QString& descricao, double&,
                                       double&) {
        // Checks the option value the dialog passes to the product search.
        EXPECT_EQ(opcoes, 6);
        codigo = QStringLiteral("SRV1");
        descricao = QStringLiteral("MAO DE OBRA");
        return true;
    };
    TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto dialog;
    QTest::keyClick(dialog.edtCliente, Qt::Key_F3);
    // The search returns the number 13 and the box pads it to six digits.
    EXPECT_EQ(dialog.edtCliente->text(), QStringLiteral("000013"));
    EXPECT_EQ(dialog.edtNomeCliente->text(), QStringLiteral("MARIA SOUZA"));
    QTest::keyClick(dialog.edtCodProduto, Qt::Key_F3);
    EXPECT_EQ(dialog.edtCodProduto->text(), QStringLiteral("SRV1"));
    EXPECT_EQ(dialog.edtDescricaoProduto->text(), QStringLiteral("MAO DE OBRA"));
    aceitar = false;
    // A cancelled search does not keep the previous client: the code returns to 000000 and the
    // name is emptied.
    dialog.spdFindCliente->click();
    EXPECT_EQ(dialog.edtCliente->text(), QStringLiteral("000000"));
    EXPECT_EQ(dialog.edtNomeCliente->text(), QString());
    // The launchers are restored before the last part, which contains an ASSERT that could leave
    // the test early.
    DialogLaunchers() = salvos;

    dialog.edtCliente->setText(QStringLiteral("13"));
    // From here the name comes from the client lookup on leaving the box, not from a search; the
    // code may be typed without leading zeros.
    dialog.edtClienteExit();
    EXPECT_EQ(dialog.edtNomeCliente->text(), QStringLiteral("MARIA SOUZA"));
    TModalSeamScope seam;
    dialog.edtCliente->setText(QStringLiteral("999"));
    dialog.edtClienteExit();
    EXPECT_EQ(dialog.edtNomeCliente->text(), QString());
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages().at(0).Text, QString::fromUtf8("Cliente não cadastrado"));
}

}  // namespace

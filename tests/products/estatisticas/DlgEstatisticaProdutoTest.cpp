/*
 * Drives the product statistics dialog much as a user would and checks what it shows: pages,
 * boxes, charts, grids, gauge and error messages. A typical test writes its extra rows, makes a
 * user (and in one case a company) current, and only then opens the dialog, which loads its
 * figures through background tasks. Those figures can be judged only once loading has ended, so
 * most tests open it through a helper that keeps events running until then. The expected numbers
 * come mainly from the rows of the shared fixture, and errors raised on the way collect in
 * errors_.
 */
#include <QBarSet>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <algorithm>

#include "core/bundle/Bundle.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "products/estatisticas/fmDlgEstatisticaProduto.h"
#include "products/estatisticas/uRegistroEstatisticaProduto.h"
#include "shell/controls/kwButton.h"
#include "shell/main/FormRegistry.h"
#include "tests/products/estatisticas/EstatisticaFixture.h"

namespace {

// Adds the steps the dialog tests repeat: opening the dialog, granting rights, and reading bars
// and box colours. The data itself comes from the inherited SetUp.
class DlgEstatisticaProduto : public EstatisticaFixture {
protected:
    // Shows the dialog for the product and waits until the gauge is done.
    std::unique_ptr<TfrmDlgEstatisticaProduto> Abrir(const QString& produto = QStringLiteral("000010"))
    {
        // The clock is pinned to the fixture's day, because month labels, means and charts are
        // counted back from it. The product code goes in before show(), so that it is there when
        // loading begins. A timeout is recorded as a failure but does not stop the test: the
        // dialog is returned even if it is still loading.
        auto dialog = std::make_unique<TfrmDlgEstatisticaProduto>(nullptr, Relogio());
        dialog->SetCodigoProduto(produto);
        dialog->show();
        EXPECT_TRUE(EsperarAte([&] { return !dialog->Carregando(); }));
        return dialog;
    }

    // Grants rights by writing one TABPERM row per name with LACESSAR set to 'T'. Call it before
    // opening the dialog, whose tasks and pages depend on the rights found. An empty list writes
    // no row and only commits.
    void Permitir(int usuario, const QStringList& direitos)
    {
        QString script;
        for (const QString& direito : direitos)
            script += QStringLiteral("insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR) values (%1, '%2', 'T');\n")
                          .arg(usuario)
                          .arg(direito);
        Exec(script + QStringLiteral("commit;"));
    }

    // Copies the bars into a vector so that a whole year can be compared with a single ==. Order
    // is kept, so in the consumption chart index 0 is January.
    static std::vector<double> Valores(const QBarSet* set)
    {
        std::vector<double> valores;
        for (int i = 0; i < set->count(); ++i)
            valores.push_back(set->at(i));
        return valores;
    }

    // Any base colour other than pure white counts as grey, so the tests do not depend on the
    // exact shade used for figures that are loading or failed.
    static bool Cinza(QWidget* caixa) { return caixa->palette().color(QPalette::Base) != QColor(Qt::white); }
};

TEST(MediaMovel, ThreeMonthsFromLastQuarterOn)
{
    // Index 0 is January and 11 is December in both years. Only the last quarter of the past year
    // is filled, since no earlier month enters an average.
    std::vector<double> passado(12, 0.0);
    passado[9] = 3;
    passado[10] = 6;
    passado[11] = 9;
    std::vector<double> corrente(12, 0.0);
    corrente[0] = 12;
    corrente[11] = 30;
    // There are 13 averages: one for the past year's last quarter, then one ending at each of the
    // twelve months of this year. The first is (3 + 6 + 9) / 3 = 6, the next (6 + 9 + 12) / 3 = 9,
    // and the last (0 + 0 + 30) / 3 = 10. Months without a value still count in the divisor.
    const std::vector<double> media = MediaMovelTresMeses(passado, corrente);
    ASSERT_EQ(media.size(), 13u);
    EXPECT_DOUBLE_EQ(media[0], 6);   // Oct, Nov, Dec
    EXPECT_DOUBLE_EQ(media[1], 9);   // Nov, Dec, Jan
    EXPECT_DOUBLE_EQ(media[2], 7);   // Dec, Jan, Feb
    EXPECT_DOUBLE_EQ(media[3], 4);   // Jan, Feb, Mar
    EXPECT_DOUBLE_EQ(media[4], 0);
    EXPECT_DOUBLE_EQ(media[12], 10);  // Oct, Nov, Dec of this year
}

// Without either history right: seven tasks and ten steps; pages follow the rights; no cost.
TEST_F(DlgEstatisticaProduto, RightsDecideTasksStepsAndPages)
{
    // Two page rights and nothing else: the price history page, the last purchases and sales page,
    // and the cost figures must all stay closed to this user.
    Permitir(2, {"VER_CV_PRD", "VER_CONSUMO_PRD"});
    ASSERT_TRUE(Usuarios().FindByNome("FERNANDA"));
    auto dialog = Abrir();
    // The counts are two tasks and two steps below those of FillsTheFigures, one of each for the
    // purchase history and for the sales history.
    EXPECT_EQ(dialog->TarefasIniciadas(), 7);
    EXPECT_EQ(dialog->PassosTotal(), 10);
    EXPECT_EQ(dialog->PassosFeitos(), 10);
    EXPECT_FALSE(dialog->lblCarregando->isVisible());
    EXPECT_FALSE(dialog->pbCarregando->isVisible());
    EXPECT_TRUE(dialog->lblCarregando->text().isEmpty());
    QTabWidget* paginas = dialog->pgcPaginas;
    EXPECT_TRUE(paginas->isTabEnabled(paginas->indexOf(dialog->tabComprasVendas)));
    EXPECT_TRUE(paginas->isTabEnabled(paginas->indexOf(dialog->tabConsumo)));
    EXPECT_FALSE(paginas->isTabEnabled(paginas->indexOf(dialog->tabHistPrecos)));
    EXPECT_FALSE(paginas->isTabEnabled(paginas->indexOf(dialog->tabUltimas)));
    // The sale price needs no extra right, while cost and accounting prices stay blank. A blank
    // box, rather than an error, is how a withheld figure shows.
    EXPECT_EQ(dialog->edtProduto.at("nprecovenda")->text(), "25,50");
    EXPECT_TRUE(dialog->edtProduto.at("nprecocusto")->text().isEmpty());
    EXPECT_TRUE(dialog->edtProduto.at("nprecocontabil")->text().isEmpty());
    // The last purchase invoice and the history rows are withheld together. With every right the
    // same box shows a date and the data set holds three rows.
    EXPECT_TRUE(dialog->edtDataNFEntrada->text().isEmpty());
    EXPECT_EQ(dialog->cdsHistCompras.RecordCount(), 0);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// Without the purchases-and-sales right the dialog opens on the first page the user may see; with
// it, the quantity axis spans the tallest bar of the chart.
TEST_F(DlgEstatisticaProduto, OpensOnAnAllowedPageAndTheChartShowsItsBars)
{
    Permitir(2, {"VER_CONSUMO_PRD"});
    // The braces end this dialog's life before another user becomes current, so no dialog lives
    // through the change of rights.
    ASSERT_TRUE(Usuarios().FindByNome("FERNANDA"));
    {
        auto dialog = Abrir();
        QTabWidget* paginas = dialog->pgcPaginas;
        EXPECT_FALSE(paginas->isTabEnabled(paginas->indexOf(dialog->tabComprasVendas)));
        EXPECT_TRUE(paginas->isTabEnabled(paginas->currentIndex()));
        EXPECT_EQ(paginas->currentWidget(), dialog->tabConsumo);
    }
    ASSERT_TRUE(Usuarios().FindByNome("ADMIN"));
    auto dialog = Abrir();
    EXPECT_EQ(dialog->pgcPaginas->currentWidget(), dialog->tabComprasVendas);
    // The tallest bar is sought over both sets, as they share one axis. Requiring it to be above
    // zero keeps an empty chart from passing the axis check below.
    double maior = 0;
    for (const QBarSet* set : {dialog->serCompras, dialog->serVendas})
        for (double valor : Valores(set))
            maior = std::max(maior, valor);
    ASSERT_GT(maior, 0);
    // value(0) gives null when the chart has no vertical axis, and the cast gives null for an axis
    // of another type. The assertion after it catches both before the axis is used.
    auto* eixo = qobject_cast<QValueAxis*>(dialog->chtComprasVendas->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(eixo);
    EXPECT_EQ(eixo->min(), 0);
    EXPECT_GE(eixo->max(), maior);
}

// With every right: nine tasks, twelve steps, and the figures of the product in their boxes.
TEST_F(DlgEstatisticaProduto, FillsTheFigures)
{
    ASSERT_TRUE(Usuarios().FindByNome("ADMIN"));
    auto dialog = Abrir();
    EXPECT_EQ(dialog->TarefasIniciadas(), 9);
    EXPECT_EQ(dialog->PassosTotal(), 12);
    EXPECT_EQ(dialog->PassosFeitos(), 12);
    EXPECT_EQ(dialog->pgcPaginas->currentWidget(), dialog->tabComprasVendas);
    EXPECT_EQ(dialog->edtProduto.at("adescricao")->text(), "FILTRO DE OLEO");
    // The newest purchase order holds the product on two lines, 3 and 2, which are summed to 5.
    // The older order of 7 pieces must not show.
    EXPECT_EQ(dialog->edtDataPedCompra->text(), "02/05/2026");
    EXPECT_EQ(dialog->edtQtdePedCompra->text(), "5");
    EXPECT_EQ(dialog->edtDataPedVenda->text(), "01/06/2026");
    EXPECT_EQ(dialog->edtDataNFEntrada->text(), "02/06/2026");
    EXPECT_EQ(dialog->edtQtdeNFEntrada->text(), "10");
    EXPECT_EQ(dialog->edtDataNFSaida->text(), "05/06/2026");
    // Sales of 8, 4, 0 and 5 from February to May give 17 / 4 = 4.25. June is not over on the
    // fixture's day and is left out.
    EXPECT_EQ(dialog->edtMediaVendas->text(), "4,25");
    EXPECT_EQ(dialog->lblMesVendas[0]->text(), "fev/26");
    EXPECT_EQ(dialog->lblMesVendas[3]->text(), "mai/26");
    // The purchase months run one later than the sales months because they include the current
    // month, so the last box holds June's 10 pieces.
    EXPECT_EQ(dialog->lblMesCompras[0]->text(), "mar/26");
    EXPECT_EQ(dialog->lblMesCompras[3]->text(), "jun/26");
    EXPECT_EQ(dialog->edtMesCompras[3]->text(), "10");
    // Five months have bars: January, February, March, May and June. The three price points are
    // the three days with a change, as two changes on one day count once.
    EXPECT_EQ(dialog->serCompras->count(), 5);
    EXPECT_EQ(dialog->serPrecoVenda->count(), 3);
    EXPECT_EQ(dialog->cdsHistCompras.RecordCount(), 3);
    EXPECT_EQ(dialog->cdsHistVendas.RecordCount(), 6);
    for (QWidget* caixa : std::initializer_list<QWidget*>{dialog->edtDataPedCompra, dialog->edtMediaCompras,
                                                          dialog->edtDataNFSaida})
        EXPECT_FALSE(Cinza(caixa));
    // Stock by sector, the reservation and the purchase order awaiting arrival.
    EXPECT_EQ(dialog->qryEstoqueSetor->DataSet().RecordCount(), 2);
    // 8 pieces in one sector and 5 in the other make 13. The 2 reserved pieces are not taken off
    // this figure.
    EXPECT_TRUE(dialog->lblTotalEstoque->text().contains("Disponível: 13"));
    EXPECT_EQ(dialog->qryReservas->DataSet().RecordCount(), 1);
    // Order number 77 is shown with a DAV prefix and zeros up to eleven digits.
    EXPECT_EQ(dialog->qryReservas->FieldByName("NUMERO").AsString(), "DAV00000000077");
    EXPECT_EQ(dialog->qryAguardando->DataSet().RecordCount(), 1);
    EXPECT_EQ(dialog->qryAguardando->FieldByName("DESCR_TIPO_FRETE").AsString().trimmed(), "1. Destinatário (FOB)");
    // The term is counted in days from issue to delivery: 2 May to 12 May gives 10.
    EXPECT_EQ(dialog->qryAguardando->FieldByName("PRAZO_ENTREGA").AsInteger(), 10);
    EXPECT_EQ(dialog->lblTotalAguardando->text(), "Qtde: 5");
    // The grids show their labelled columns only, never the statements' raw column names.
    const auto titulos = [](QTableView* grade) {
        QStringList lista;
        for (int i = 0; i < grade->model()->columnCount(); ++i)
            lista << grade->model()->headerData(i, Qt::Horizontal).toString();
        return lista;
    };
    EXPECT_EQ(titulos(dialog->grdEstoqueSetor),
              QStringList({"Estoque", "Disponível", "Reservado", "Ag. Marc. Preço"}));
    EXPECT_FALSE(titulos(dialog->grdReservas).contains("ACODPRODUTO"));
    EXPECT_FALSE(titulos(dialog->grdAguardando).contains("ID_PED"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// Exits only in March of last year and May of this year; the moving average follows them.
TEST_F(DlgEstatisticaProduto, ConsumptionChartAndMovingAverage)
{
    // "ABC" has no movements in the fixture, so these two rows alone decide the chart. Exits are
    // stored as negative quantities and are expected as positive bars.
    Exec(QStringLiteral(R"(
        insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
          values ('2025-03-10 10:00', '1', 'ABC', 1, 'S', -6);
        insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
          values ('2026-05-10 10:00', '1', 'ABC', 1, 'S', -9);
        commit;
    )"));
    ASSERT_TRUE(Usuarios().FindByNome("ADMIN"));
    auto dialog = Abrir(QStringLiteral("ABC"));
    // Index 2 is March and index 4 is May.
    std::vector<double> passado(12, 0.0);
    passado[2] = 6;
    std::vector<double> corrente(12, 0.0);
    corrente[4] = 9;
    EXPECT_EQ(Valores(dialog->serAnoPassado), passado);
    EXPECT_EQ(Valores(dialog->serAnoCorrente), corrente);
    // The count is asserted first because the loop reads the points by index.
    ASSERT_EQ(dialog->serMediaConsumo->count(), 13);
    const std::vector<double> esperado = MediaMovelTresMeses(passado, corrente);
    for (int k = 0; k < 13; ++k)
        EXPECT_DOUBLE_EQ(dialog->serMediaConsumo->at(k).y(), esperado[k]) << k;
    // This point averages January to March of this year. The 6 pieces of last March lie before the
    // first average, which starts in October, and so appear in none.
    EXPECT_DOUBLE_EQ(dialog->serMediaConsumo->at(3).y(), 0);
    EXPECT_DOUBLE_EQ(dialog->serMediaConsumo->at(5).y(), 3);  // Mar, Apr, May of this year
    // No reservations and no purchase orders: empty grids and a zero total.
    EXPECT_EQ(dialog->qryReservas->DataSet().RecordCount(), 0);
    EXPECT_EQ(dialog->qryAguardando->DataSet().RecordCount(), 0);
    EXPECT_EQ(dialog->lblTotalAguardando->text(), "Qtde: 0");
}

// "ABC" is registered in both companies, with a reservation and a purchase order awaiting arrival in
// each: the dialog shows the current company's product, prices, reservations and orders only.
TEST_F(DlgEstatisticaProduto, ACodeSharedByTwoCompaniesShowsTheCurrentCompanysFigures)
{
    // Gives "ABC" a cost, a reservation and a purchase order line in each company. The first
    // company reuses the fixture's orders 1 and 3, while the second gets orders 4 and 5 of its
    // own. Order 1 also holds 5 pieces of "000010", so a total of 4 proves that the lines are
    // picked by product as well as by company.
    Exec(QStringLiteral(R"(
        update PRODUTOS set NPRECOCUSTO = 40 where ID = 2;
        update PRODUTOS set NPRECOCUSTO = 55 where ID = 5;
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VENDEDOR_ID, NOMECLIENTE)
          values (4, 78, 'V', 'P', '2', '2026-06-02 08:00', 5, 'CLIENTE DA OUTRA LOJA');
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, ACODFORNECEDOR, DATA_ENTREGA)
          values (5, 32, 'C', 'P', '2', '2026-05-03 08:00', 7, '2026-05-20 08:00');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, ACODEMPRESA) values (5, 1, 'ABC', 4, 'E', '1');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, ACODEMPRESA) values (6, 5, 'ABC', 9, 'E', '2');
        insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, PEDIDO_ID, QUANT) values ('1', 'ABC', 3, 1);
        insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, PEDIDO_ID, QUANT) values ('2', 'ABC', 4, 6);
        commit;
    )"));
    ASSERT_TRUE(Usuarios().FindByNome("ADMIN"));
    // Each column differs between the two rows, so a figure taken from the wrong company fails.
    // Figures added across companies fail too: the awaiting total would be 13 instead of 4 or 9.
    const struct {
        int empresa;
        QString descricao;
        double venda, custo;
        QString reserva;
        double reservado;
        int pedidoCompra;
        QString aguardando;
    } cases[] = {{1, "PASTILHA DE FREIO", 80, 40, "DAV00000000077", 1, 31, "Qtde: 4"},
                 {2, "PASTILHA DA OUTRA LOJA", 81, 55, "DAV00000000078", 6, 32, "Qtde: 9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empresa);
        // The company is changed before the dialog is built, and each round builds a new dialog,
        // so nothing loaded for the first company can satisfy the second.
        ASSERT_TRUE(Empresas().OpenByKey(c.empresa));
        auto dialog = Abrir(QStringLiteral("ABC"));
        // Exactly one product row is required. Both companies use the code "ABC", so a lookup by
        // code alone would find two.
        ASSERT_EQ(dialog->qryProduto->DataSet().RecordCount(), 1);
        EXPECT_EQ(dialog->qryProduto->FieldByName("ADESCRICAO").AsString().trimmed(), c.descricao);
        EXPECT_DOUBLE_EQ(dialog->qryProduto->FieldByName("NPRECOVENDA").AsFloat(), c.venda);
        EXPECT_DOUBLE_EQ(dialog->qryProduto->FieldByName("NPRECOCUSTO").AsFloat(), c.custo);
        ASSERT_EQ(dialog->qryReservas->DataSet().RecordCount(), 1);
        EXPECT_EQ(dialog->qryReservas->FieldByName("NUMERO").AsString(), c.reserva);
        EXPECT_DOUBLE_EQ(dialog->qryReservas->FieldByName("QUANT").AsFloat(), c.reservado);
        ASSERT_EQ(dialog->qryAguardando->DataSet().RecordCount(), 1);
        EXPECT_EQ(dialog->qryAguardando->FieldByName("NUM_PED").AsInteger(), c.pedidoCompra);
        EXPECT_EQ(dialog->lblTotalAguardando->text(), c.aguardando);
    }
    Empresas().OpenAll();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// "&Atualizar" greys the figures and restarts the gauge; a second refresh at once drops what the
// first one still had running, so the steps end exactly at the total.
TEST_F(DlgEstatisticaProduto, RefreshRestartsAndIgnoresTheEarlierOne)
{
    ASSERT_TRUE(Usuarios().FindByNome("ADMIN"));
    auto dialog = Abrir();
    ASSERT_EQ(dialog->edtMediaVendas->text(), "4,25");
    // The test runs no events between this click and the checks below, so they see the dialog just
    // as the refresh has restarted it.
    dialog->btnAjuda->click();
    EXPECT_TRUE(dialog->Carregando());
    EXPECT_TRUE(Cinza(dialog->edtMediaVendas));
    EXPECT_TRUE(dialog->pbCarregando->isVisible());
    EXPECT_EQ(dialog->lblCarregando->text(), "Carregando informações...");
    dialog->btnAjuda->click();
    ASSERT_TRUE(EsperarAte([&] { return !dialog->Carregando(); }));
    // Let any completion of the first refresh arrive: none may count.
    dialog->done(0);
    // If late steps of the first refresh were counted, the number done would run past the total.
    EXPECT_EQ(dialog->PassosFeitos(), dialog->PassosTotal());
    EXPECT_FALSE(Cinza(dialog->edtMediaVendas));
    EXPECT_EQ(dialog->edtMediaVendas->text(), "4,25");
}

// A failing task shows its error, keeps its boxes grey and still counts its step.
TEST_F(DlgEstatisticaProduto, FailedTaskStillEndsTheGauge)
{
    // Dropping this one table makes the price history task fail and leaves the other tasks their
    // data.
    Exec(QStringLiteral("drop table PRODUTOS_HIST_PRECOS; commit;"));
    ASSERT_TRUE(Usuarios().FindByNome("ADMIN"));
    auto dialog = Abrir();
    // All 12 steps count, the failed one included. Otherwise the gauge would never finish and
    // Abrir would run into its time limit.
    EXPECT_EQ(dialog->PassosFeitos(), 12);
    EXPECT_FALSE(dialog->pbCarregando->isVisible());
    // One error only is expected, and its presence is asserted before first() is called on the
    // list.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.first(), QStringLiteral("O banco de dados recusou a operação, que não foi concluída. Os detalhes foram registrados no log de erros do sistema."));  // the engine's text in the error log
    EXPECT_TRUE(Cinza(dialog->chtHistPrecos));
    EXPECT_FALSE(Cinza(dialog->chtConsumo));
}

// Closing while tasks run waits for them; nothing reaches the freed dialog.
TEST_F(DlgEstatisticaProduto, ClosingWhileLoading)
{
    ASSERT_TRUE(Usuarios().FindByNome("ADMIN"));
    // Built by hand because Abrir returns only after loading has ended, and this test must close
    // the dialog before that.
    auto dialog = std::make_unique<TfrmDlgEstatisticaProduto>(nullptr, Relogio());
    dialog->SetCodigoProduto(QStringLiteral("000010"));
    dialog->show();
    dialog->done(0);
    dialog.reset();
    // Delivers whatever is still queued after the dialog is gone, so a late completion would
    // surface here and not in a later test.
    QCoreApplication::processEvents();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// The product search reaches the dialog through the form registry.
TEST_F(DlgEstatisticaProduto, RegisteredForTheProductSearch)
{
    // Starting from an empty registry proves that the command comes from the registration call
    // below. The registry is shared, so it is emptied again at the end to leave later tests
    // unaffected.
    FormRegistry().Clear();
    RegisterEstatisticaProduto();
    ASSERT_TRUE(FormRegistry().HasCommand("TfrmDlgEstatisticaProduto.Execute"));
    TModalSeamScope seam;
    QString descricao;
    // The reply is set before the command runs, because the dialog opens and closes inside
    // RunCommand. It reads the box while the dialog exists and then accepts it so that the command
    // can return. The reference cast throws if another kind of dialog is shown.
    seam->ReplyDialog([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmDlgEstatisticaProduto&>(shown);
        descricao = dialog.edtProduto.at("adescricao")->text();
        shown.accept();
    });
    // The command receives just the product code and no fixed clock, so the test compares the
    // description and none of the figures that depend on the date.
    IBundlePtr args = TBundle::Create();
    args->SetString("codigo", "000010");
    FormRegistry().RunCommand("TfrmDlgEstatisticaProduto.Execute", args);
    EXPECT_EQ(descricao, "FILTRO DE OLEO");
    EXPECT_EQ(seam->Dialogs().size(), 1u);
    FormRegistry().Clear();
}

}  // namespace

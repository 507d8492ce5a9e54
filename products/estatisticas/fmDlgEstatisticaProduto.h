/*
 * Holds the state and controls of a dialog whose figures come from two sides: queries it owns
 * itself and background tasks that report back through the On handlers. Each handler takes the
 * common task base class, so one completion signature serves the nine kinds of result. The product
 * code has to be set before a load, and a pair of step counters tells whether that load is still
 * running.
 */
#pragma once

#include <QJsonObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "core/connection/Consulta.h"
#include "platform/data/ClientDataSet.h"
#include "products/estatisticas/uTasksEstatistica.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QBarSet;
class QBarSeries;
class QBarCategoryAxis;
class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QTableView;
class TBackgroundTaskRunner;
class TDataSource;

// The three-month moving average of the consumption chart: from last year's October, November
// and December and this year's twelve months, point k is the mean of values k, k + 1 and k + 2.
std::vector<double> MediaMovelTresMeses(const std::vector<double>& passado, const std::vector<double>& corrente);

// "Estatísticas do Produto": the product's data, prices, purchases and sales, price history,
// consumption, stock and latest invoices. The slow figures come from background tasks of their
// own; only the completions of the latest refresh fill the boxes.
class TfrmDlgEstatisticaProduto : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgEstatisticaProduto(QWidget* parent = nullptr, TRelogioEstatistica relogio = {});
    // Defined out of line because unique_ptr can only delete a complete type, and
    // TBackgroundTaskRunner and TDataSource are merely declared in this header.
    ~TfrmDlgEstatisticaProduto() override;

    static void Execute(const QString& codigoProduto);

    // Only stores the code; the boxes keep the figures of the earlier product until a load runs.
    void SetCodigoProduto(const QString& codigo) { codigoProduto_ = codigo; }

    virtual void Atualizar();
    // Virtual, so a derived dialog can supply the code from elsewhere. Code that reads
    // codigoProduto_ directly would bypass such an override.
    virtual QString GetCodigoProduto() const { return codigoProduto_; }
    virtual void MarkLoading();
    virtual void RunTasks();
    virtual void ResetLoad();
    virtual void LoadProduto();

    // Completion handlers (main thread).
    void OnHistCompras(TCustomTaskEstatistica& task);
    void OnHistVendas(TCustomTaskEstatistica& task);
    void OnUltPedCompra(TCustomTaskEstatistica& task);
    void OnUltPedVenda(TCustomTaskEstatistica& task);
    void OnMediaVendas(TCustomTaskEstatistica& task);
    void OnMediaCompras(TCustomTaskEstatistica& task);
    void OnGraficoComprasVendas(TCustomTaskEstatistica& task);
    void OnGraficoMovEstoque(TCustomTaskEstatistica& task);
    void OnGraficoHistPrecos(TCustomTaskEstatistica& task);

    int PassosTotal() const { return passosTotal_; }
    int PassosFeitos() const { return passosFeitos_; }
    int TarefasIniciadas() const { return tarefasIniciadas_; }
    // With 9 steps in total, 8 done means still loading and 9 means finished. Before the first
    // load both counters are 0, which counts as not loading.
    bool Carregando() const { return passosFeitos_ < passosTotal_; }

    // Controls, public for the screen checks and the tests.
    QTabWidget* pgcPaginas;
    QWidget* tabComprasVendas;
    QWidget* tabHistPrecos;
    QWidget* tabConsumo;
    QWidget* tabEstoque;
    QWidget* tabCaracteristicas;
    QWidget* tabUltimas;
    // Look columns up with find or at: operator[] on an unknown column would insert a null
    // pointer.
    std::map<QString, QLineEdit*> edtProduto;  // by column of the product query
    QPlainTextEdit* memCaracteristicas;
    QLineEdit* edtDataPedCompra;
    QLineEdit* edtQtdePedCompra;
    QLineEdit* edtDataNFEntrada;
    QLineEdit* edtQtdeNFEntrada;
    QLineEdit* edtDataPedVenda;
    QLineEdit* edtQtdePedVenda;
    QLineEdit* edtDataNFSaida;
    QLineEdit* edtQtdeNFSaida;
    // Four labels and four boxes, as many as the values m_01 to m_04 that the averages tasks
    // return; a change in the number of months touches both sides.
    QLabel* lblMesCompras[4];
    QLineEdit* edtMesCompras[4];
    QLineEdit* edtMediaCompras;
    QLabel* lblMesVendas[4];
    QLineEdit* edtMesVendas[4];
    QLineEdit* edtMediaVendas;
    QChartView* chtComprasVendas;
    QBarSet* serCompras;
    QBarSet* serVendas;
    QBarCategoryAxis* axComprasVendas;
    QChartView* chtHistPrecos;
    QLineSeries* serPrecoCompra;
    QLineSeries* serPrecoVenda;
    QChartView* chtConsumo;
    QBarSet* serAnoPassado;
    QBarSet* serAnoCorrente;
    QLineSeries* serMediaConsumo;
    QTableView* grdReservas;
    QTableView* grdEstoqueSetor;
    QLabel* lblTotalEstoque;
    QTableView* grdAguardando;
    QLabel* lblTotalAguardando;
    QTableView* grdHistCompras;
    QTableView* grdHistVendas;
    QLabel* lblCarregando;
    QProgressBar* pbCarregando;

    // The two histories arrive as packets already cut off from their query, so these hold rows
    // without a live query, unlike the qry members below.
    TClientDataSet cdsHistCompras;
    TClientDataSet cdsHistVendas;
    IConsultaPtr qryProduto;
    IConsultaPtr qryEstoqueSetor;
    IConsultaPtr qryReservas;
    IConsultaPtr qryAguardando;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public slots:
    void done(int result) override;

private:
    void CriarControles();
    void AplicarDireitos();
    void ExibirProduto();
    void AbrirGrades();
    void Avancar();
    void MostrarProgresso();
    void Branco(const std::vector<QWidget*>& caixas);
    // The body is not in the header, so only the source file that defines this template can
    // instantiate it. The task class is not deducible from the arguments and must be named in the
    // call.
    template <class T>
    TCustomTask* Criar(void (TfrmDlgEstatisticaProduto::*handler)(TCustomTaskEstatistica&),
                       std::vector<QWidget*> caixas);
    QDateTime Agora() const;

    QWidget* pnlConteudo;
    QString codigoProduto_;
    TRelogioEstatistica relogio_;
    std::unique_ptr<TBackgroundTaskRunner> runner_;
    int geracao_ = 0;
    int passosTotal_ = 0;
    int passosFeitos_ = 0;
    int tarefasIniciadas_ = 0;
    bool mostrado_ = false;
    bool podeHistCompras_ = false;
    bool podeHistVendas_ = false;
    // Members are destroyed in reverse order of declaration, so the data sources go before the
    // datasets and queries declared above them.
    std::vector<std::unique_ptr<TDataSource>> fontes_;
};

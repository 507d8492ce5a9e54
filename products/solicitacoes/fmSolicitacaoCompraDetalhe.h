#pragma once

#include <memory>

#include "core/connection/ConnectionSession.h"
#include "platform/data/DataLink.h"
#include "products/solicitacoes/uSolicitacaoCompraDetalhe.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TkwEdit;

// "Solicitação de Compra": one request with its history, attachments and events. New history
// lines and attachments wait in the lists until "Gravar" writes them in a short session of its
// own; "Cancela" drops them.
class TfrmSolicitacaoCompraDetalhe : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmSolicitacaoCompraDetalhe(QWidget* parent = nullptr);
    ~TfrmSolicitacaoCompraDetalhe() override;

    // Shows the request; false when it does not exist.
    static bool Execute(int id);
    bool Abrir(int id);
    TSolicitacaoCompraDetalhe& Detalhe() { return *detalhe_; }

    // Writes the pending rows and reads the lists again; a refusal is raised.
    void Gravar();
    void IncluirHistorico();
    void IncluirAnexo();
    void ExcluirAnexo();

    QLabel* lblSolicitacao;
    QLabel* lblProduto;
    QLabel* lblSituacao;
    QTabWidget* pgcListas;
    QTableView* grdHistorico;
    QTableView* grdAnexos;
    QTableView* grdEventos;
    QPlainTextEdit* memObservacoes;
    QPushButton* btnIncluirHistorico;
    TkwEdit* edtAssunto;
    TkwEdit* edtArquivo;
    QPushButton* btnProcurarArquivo;
    QPushButton* btnIncluirAnexo;
    QPushButton* btnExcluirAnexo;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MostrarCabecalho();
    void ProcurarArquivo();

    IConnectionSessionPtr leitura_;
    std::unique_ptr<TSolicitacaoCompraDetalhe> detalhe_;
    TDataSource dsHist_, dsAnexos_, dsEventos_;
    QWidget* pnlConteudo;
};

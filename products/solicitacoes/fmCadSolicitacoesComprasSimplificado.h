#pragma once

#include <memory>

#include "core/bundle/IBundle.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class TBaseProdutos;
class TkwEdit;

// "Solicitação de Compra": a small entry form for one purchase request: a registered product
// (routine or emergency) or a new one described in free text.
class TfrmCadSolicitacoesComprasSimplificado : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmCadSolicitacoesComprasSimplificado(QWidget* parent = nullptr);
    ~TfrmCadSolicitacoesComprasSimplificado() override;

    // Keys "produto_codigo", "produto_qtde", "msg", "nome_solicitador", "alerta_vermelho",
    // "produto_descricao", "produto_referencia", "produto_cod_barras", "produto_unidade".
    static void Execute(IBundle& params);
    // Fills the form from the keys as Execute does, without showing it.
    void Preparar(IBundle& params);

    // The rules of the chosen kind: a registered product or a new one.
    void AplicarTipo();
    // The product of the typed code, or the product fields cleared.
    void BuscarProduto();
    void PesquisarProduto();
    bool TemProduto() const { return temProduto_; }

    QLabel* lblInfo;
    QGroupBox* grpSolicitacao;
    TkwEdit* edtDescricao;
    TkwEdit* edtDhNecessidade;
    TkwEdit* edtDhLimite;
    QComboBox* cboTipo;
    TkwEdit* edtNomeSolicitador;
    QGroupBox* grpProduto;
    TkwEdit* edtCodProduto;
    QToolButton* spdFindProduto;
    TkwEdit* edtReferencia;
    TkwEdit* edtCodBarras;
    TkwEdit* edtDescricaoProduto;
    QPlainTextEdit* memDetalhesProduto;
    QComboBox* cboUnidade;
    TkwEdit* edtQtde;
    QGroupBox* grpObservacoes;
    QPlainTextEdit* memObservacoes;
    QTimer* tmrAlerta;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnOkClick();
    void PreencherUnidades(const QStringList& unidades);
    void EstiloCodigo();
    void SetTipos(bool comNova);

    QWidget* pnlConteudo;
    std::unique_ptr<TBaseProdutos> produtos_;
    bool temProduto_ = false;
    bool alertaVermelho_ = false;
};

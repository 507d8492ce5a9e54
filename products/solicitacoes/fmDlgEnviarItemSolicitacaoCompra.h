#pragma once

#include "core/bundle/IBundle.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLabel;
class TkwEdit;

// "Lançamento de item na solicitação de compras": asks whether a product that ran short goes to the
// purchase requests; "Sim" writes a routine request for it.
class TfrmDlgEnviarItemSolicitacaoCompra : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgEnviarItemSolicitacaoCompra(QWidget* parent = nullptr);

    // Keys "produto_codigo", "nome_solicitador", "msg", "produto_qtde" (1 when absent).
    static bool Execute(IBundle& params);
    // True when the user said "Sim" and the request was written.
    static bool ExecuteProduto(const QString& codigoProduto, const QString& nomeSolicitador, const QString& msg,
                               double qtde);

    QLabel* lblInfo;
    QLabel* lblCodigo;
    TkwEdit* edtCodigo;
    QLabel* lblReferencia;
    TkwEdit* edtReferencia;
    QLabel* lblDescricao;
    TkwEdit* edtDescricao;
    TkwEdit* edtQtde;
    QLabel* lblNomeSolicitador;
    TkwEdit* edtNomeSolicitador;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();

    QWidget* pnlConteudo;
    QString descricaoProduto_;
};

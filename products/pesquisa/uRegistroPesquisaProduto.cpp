/*
 * Connects the product search dialog and the stock audit to the program's launchers and command
 * registry, so that callers reach them through a function or a command name.
 * RegisterPesquisaProduto only stores the handlers; a dialog is created when one of them is
 * called, and each call gets its own.
 */
#include "products/pesquisa/uRegistroPesquisaProduto.h"

#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "platform/ui/ModalResult.h"
#include "products/auditoria/repAuditoria.h"
#include "products/pesquisa/fmDlgPesquisaProduto.h"
#include "products/solicitacoes/uGravacaoSolicitacao.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

void RegisterPesquisaProduto()
{
    // The output arguments are written only after mrOk, so a cancelled search returns false and
    // leaves the caller's values as they were.
    DialogLaunchers().FindProduto = [](int opcoes, QString& codigo, QString& codBarras, QString& referencia,
                                       QString& descricao, double& estoqueAtual, double& precoVenda) {
        TfrmDlgPesquisaProduto dialog;
        dialog.SetFlag(1);
        // Customer edition 8 always shows the stock fields.
        dialog.SetOpcoes(Config().GetCodCliente() == 8 ? opcoes | opExibirEstoque : opcoes);
        if (dialog.ShowModal() != mrOk)
            return false;
        codigo = dialog.GetCodProduto();
        codBarras = dialog.GetCodBarras();
        referencia = dialog.GetReferencia();
        descricao = dialog.GetDescricao();
        estoqueAtual = dialog.GetEstoqAtual();
        precoVenda = dialog.GetPrecoVenda();
        return true;
    };
    // Purchase requests pick their product with the search's own options and checks.
    SetPesquisaProdutoLauncher([](int opcoes) {
        IBundlePtr produto;
        // An empty code tells the caller that nothing was chosen; the bundle is read only when
        // Execute returned true.
        return TfrmDlgPesquisaProduto::Execute(produto, opcoes) ? produto->GetString(QStringLiteral("codigo")) : QString();
    });
    // The stock audit of the product found, from the search's "Auditoria" action.
    FormRegistry().RegisterCommand(QStringLiteral("TqrAuditoria.VisualizarAuditoria"), [](const IBundlePtr& args) {
        // Whoever runs the command has to pass both "codigo" and "empresa" in the bundle.
        TqrAuditoria::VisualizarAuditoria(args->GetString(QStringLiteral("codigo")),
                                          args->GetString(QStringLiteral("empresa")));
    });
}

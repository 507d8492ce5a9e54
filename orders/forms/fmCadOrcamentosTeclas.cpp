#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>

#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "platform/data/DataSet.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwDialogs.h"

QAction* TfrmCadOrcamentos::AcaoDaTecla(const QKeyEvent& event) const
{
    if (!ToolBar1 || event.key() == Qt::Key_unknown)
        return nullptr;
    const QKeySequence tecla(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    const QList<QAction*> ferramentas = ToolBar1->actions();
    QAction* achada = nullptr;
    for (QAction* acao : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (!acao->isVisible())
            continue;
        const bool atalho = acao->shortcutContext() == Qt::WindowShortcut && acao->shortcuts().contains(tecla);
        // The underlined letter of a tool button, with Alt.
        const bool letra = ferramentas.contains(acao) && QKeySequence::mnemonic(acao->iconText()) == tecla;
        if (!atalho && !letra)
            continue;
        if (acao->isEnabled())
            return acao;
        if (!achada)
            achada = acao;
    }
    return achada;
}

bool TfrmCadOrcamentos::event(QEvent* event)
{
    // The window's keys stay in the window, also those the main menu has (F10 "Orçamentos"): the
    // key comes to the window's own rules instead of the shortcuts.
    if (event->type() == QEvent::ShortcutOverride && AcaoDaTecla(static_cast<QKeyEvent&>(*event))) {
        event->accept();
        return true;
    }
    return TfrmCustomCadOrcamentos::event(event);
}

void TfrmCadOrcamentos::keyPressEvent(QKeyEvent* event)
{
    // A key sent to the window itself rather than to one of its boxes.
    if (QAction* acao = AcaoDaTecla(*event)) {
        if (acao->isEnabled())
            acao->trigger();
        event->accept();
        return;
    }
    TfrmCustomCadOrcamentos::keyPressEvent(event);
}

bool TfrmCadOrcamentos::FormKeyDown(QKeyEvent& event)
{
    if (QAction* acao = AcaoDaTecla(event)) {
        if (acao->isEnabled())
            acao->trigger();
        return true;
    }
    QWidget* campo = focusWidget();
    const bool semModificador = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event.key() == Qt::Key_F3 && semModificador && PesquisarNoCampo(campo))
        return true;
    // Enter and Tab leave the number box: the order typed is shown (read again when it is the one
    // shown and unchanged), or the clerk stays in the box.
    if (campo == edtOrcamento && semModificador && (IsEnterKey(event) || event.key() == Qt::Key_Tab)
        && NumeroPorCarregar(true)) {
        GuardedCall([this] { edtOrcamentoExit(); });
        return true;
    }
    if (IsEnterKey(event) && EnterNaLinha(campo))
        return true;
    return TfrmCustomCadOrcamentos::FormKeyDown(event);
}

bool TfrmCadOrcamentos::PesquisarNoCampo(QWidget* campo)
{
    if (!campo)
        return false;
    void (TfrmCadOrcamentos::*pesquisa)() = nullptr;
    if (campo == edtOrcamento)
        pesquisa = &TfrmCadOrcamentos::BuscarNumero;
    else if (campo == edtCodProduto)
        pesquisa = &TfrmCadOrcamentos::spdFindProdutoClick;
    else if (campo == dbeCliente)
        pesquisa = &TfrmCadOrcamentos::spdFindClienteClick;
    else if (campo == dbeSituacao)
        pesquisa = &TfrmCadOrcamentos::spdFindSituacoesClick;
    else if (campo == edtPlaca)
        pesquisa = &TfrmCadOrcamentos::spdFindPlacaClick;
    else if (campo == dbeVendedor)
        pesquisa = &TfrmCadOrcamentos::spdFindVendedorClick;
    else if (campo == dbeCodMecanico || campo == dlcbMecanico)
        pesquisa = &TfrmCadOrcamentos::spdFindMecanicoClick;
    else if (campo == edtTecServico)
        pesquisa = &TfrmCadOrcamentos::spdFindTecnicoClick;
    else if (campo == edtQtde || campo == edtDesconto)
        pesquisa = &TfrmCadOrcamentos::MostrarDescontoMaximo;
    if (!pesquisa)
        return false;
    GuardedCall([this, pesquisa] { (this->*pesquisa)(); });
    return true;
}

bool TfrmCadOrcamentos::EnterNaLinha(QWidget* campo)
{
    if (campo == btnLancar) {
        actLancarItem->trigger();
        return true;
    }
    if (campo == edtValorUnit) {
        // A service is launched once its technician is typed (leaving the price runs its rule).
        if (itens_->TipoItemServico && edtTecServico->text().trimmed().isEmpty()) {
            edtTecServico->setFocus(Qt::TabFocusReason);
            return true;
        }
        GuardedCall([this] { NaLinha([this] { itens_->PrecoUnitSaida(); }); });
        actLancarItem->trigger();
        return true;
    }
    if (campo == edtTecServico) {
        bool aceito = false;
        GuardedCall([this, &aceito] {
            NaLinha([this] { itens_->TecServicoSaida(); });
            aceito = true;
        });
        // An unknown technician, or a service without one, keeps the clerk in the box (already told).
        if (aceito && !(itens_->TipoItemServico && edtTecServico->text().trimmed().isEmpty()))
            actLancarItem->trigger();
        return true;
    }
    return false;
}

void TfrmCadOrcamentos::spdFindProdutoClick()
{
    if (!Panel2->isVisible())
        return;
    bool escolheu = false;
    NaLinha([this, &escolheu] { escolheu = itens_->PesquisarProduto(); });
    if (!escolheu)
        return;
    AtualizarFotos();
    // The product chosen is on the line: the clerk goes on with its quantity.
    edtQtde->setFocus(Qt::TabFocusReason);
}

void TfrmCadOrcamentos::showEvent(QShowEvent* event)
{
    TfrmCustomCadOrcamentos::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    // The order windows take the whole of the main window's area.
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget()))
        moldura->showMaximized();
    // Typing starts in the number box (an order opened by the lists moves it on).
    if (!Panel2->isVisibleTo(this))
        edtOrcamento->setFocus(Qt::OtherFocusReason);
}

void TfrmCadOrcamentos::closeEvent(QCloseEvent* event)
{
    TCustomCadOrcamentosController& form = Controller();
    if (AlteracoesPendentes() && Panel2->isVisibleTo(this)) {
        bool fechar = false;
        GuardedCall([&fechar] {
            fechar = AskYesNo(QStringLiteral("Existem alterações ainda não gravadas neste pedido. Deseja fechar e "
                                             "descartá-las?"),
                              QStringLiteral("Cancelar alterações"));
        });
        if (!fechar) {
            event->ignore();
            return;
        }
        form.Cancelando = true;
        form.Pedido.Cancel();
        form.Pedido.CancelUpdates();
        form.Cancelando = false;
    }
    TfrmCustomCadOrcamentos::closeEvent(event);
}

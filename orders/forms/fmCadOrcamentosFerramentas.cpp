/*
 * Adds the calculator to the tool bar, opens the client register from the order and reports on the
 * restrictions of a CPF. The calculator's command is read once, when the tools are built, and kept
 * in comandoCalculadora_ for later triggers. The two other methods work on their own and end early
 * when access is denied or the clerk cancels.
 */
#include <QAction>
#include <QMdiArea>
#include <QToolBar>

#include "orders/forms/Calculadora.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "platform/ui/ModalSeam.h"
#include "registers/clientesform/fmDlgCheck_CPF.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/FormCodes.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/fmMain.h"
#include "shell/users/dmUsuarios.h"

void TfrmCadOrcamentos::MontarFerramentas()
{
    // The calculator only where the station names one.
    comandoCalculadora_ = TCalculadora::Comando();
    actCalculadora = new QAction(QStringLiteral("Calc. (Alt+C)"), this);
    actCalculadora->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    actCalculadora->setShortcutContext(Qt::WindowShortcut);
    connect(actCalculadora, &QAction::triggered, this,
            [this] { GuardedCall([this] { TCalculadora::Iniciar(comandoCalculadora_); }); });
    ToolBar1->addAction(actCalculadora);
    actCalculadora->setVisible(!comandoCalculadora_.isEmpty());
    // Disabled as well as hidden, so that Alt+C does nothing either when there is no command to
    // start.
    actCalculadora->setEnabled(!comandoCalculadora_.isEmpty());
}

void TfrmCadOrcamentos::AbrirCadastroCliente()
{
    if (!UsuariosAssigned() || !Usuarios().Permissoes().CanAcessar(QStringLiteral("CLIENTES"))) {
        ShowWarning(QStringLiteral("Acesso Negado!"));
        return;
    }
    QWidget* cadastro = FormRegistry().CreateForm(QStringLiteral("TfrmCadClientes"));
    if (!cadastro)
        return;  // refused by the register's own rights, already told
    if (frmMain && frmMain->MdiArea())
        frmMain->MdiArea()->addSubWindow(cadastro);
    cadastro->setAttribute(Qt::WA_DeleteOnClose);
    cadastro->show();
    // The order's client, when one was typed.
    bool ok = false;
    // An empty or non-numeric box leaves ok false, and the register stays open without looking for
    // a client.
    const int codigo = dbeCliente->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    // A register that does not implement ILocateRecord still opens, just not positioned on the
    // client.
    if (auto* localizar = dynamic_cast<ILocateRecord*>(cadastro)) {
        TFormLocateRequest pedido;
        pedido.Action = 1;
        pedido.Id = codigo;
        localizar->LocateRecord(&pedido);
    }
}

void TfrmCadOrcamentos::SituacaoCPF()
{
    QString cpf;
    if (!TfrmDlgCheck_CPF::Execute(cpf))
        return;
    // The message below appears only when the check returns true; a false result ends here with
    // nothing more shown by this method.
    if (!Controller().Cabecalho().CheckRestricaoCPF(cpf))
        return;
    TMessageRequest aviso;
    aviso.Title = QStringLiteral("Informação");
    aviso.Text = QStringLiteral("Não há restrições para este CPF!");
    aviso.Icon = QMessageBox::Information;
    ShowMessageBox(aviso);
}

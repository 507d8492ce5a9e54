/*
 * Lists the service orders, the rows whose tipo is R, on top of the shared order list, and opens a
 * chosen one in the form picked by customer code. A footer button reserves stock, after a
 * confirmation, for the listed orders in state P and then reads the grid again. The registered
 * factory creates the object first and calls AfterConstruction afterwards, so virtual calls made
 * there reach this class and not only its base.
 */
#include "orders/listas/fmListaOS.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/criteria/Restricoes.h"
#include "orders/listas/uAbrirPedidoLista.h"
#include "orders/listas/uReservasPedido.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"

TfrmListaOS::TfrmListaOS(QWidget* parent) : TfrmCustomListaOSOrcamento(parent)
{
    setObjectName(QStringLiteral("frmListaOS"));
    setWindowTitle(QStringLiteral("Listagem de Ordem de Serviços"));
    lblTeclaNumero->setText(QStringLiteral("F5-Nº OS"));
    btnReservarTodos = new TkwButton(QStringLiteral("Reservar Todos"), barraBotoes_);
    btnReservarTodos->setObjectName(QStringLiteral("btnReservarTodos"));
    btnReservarTodos->setMinimumWidth(110);
    btnReservarTodos->setFixedHeight(25);
    // The button goes just before btnOk; if btnOk were not in this layout, indexOf would give -1
    // and Qt would append the button at the end.
    if (auto* rodape = qobject_cast<QHBoxLayout*>(barraBotoes_->layout()))
        rodape->insertWidget(rodape->indexOf(btnOk), btnReservarTodos);
    connect(btnReservarTodos, &QAbstractButton::clicked, this, [this] { GuardedCall([this] { btnReservarTodosClick(); }); });
}

void TfrmListaOS::AfterConstruction()
{
    TfrmCustomListaOSOrcamento::AfterConstruction();
    setWindowTitle(QStringLiteral("Listagem de Ordem de Serviços"));
    const QVariant usuario = GetCodUsuarioAtual();
    // An invalid or null variant also converts to 0, so both are ruled out first; otherwise a
    // missing user would pass for the user with code 0.
    btnReservarTodos->setVisible(usuario.isValid() && !usuario.isNull() && usuario.toInt() == 0);
}

QString TfrmListaOS::FormularioDoPedido() const
{
    // Without a configuration the code is 0, which no edition claims, so the standard form is
    // used.
    return FormularioOSDaLista(ConfigAssigned() ? Config().GetCodCliente() : 0);
}

void TfrmListaOS::AbrirPedido(int pedidoId)
{
    AbrirPedidoNoFormulario(FormularioDoPedido(), pedidoId);
}

void TfrmListaOS::AdicionarRestricaoTipo(ICriteria& criteria)
{
    criteria.Add(Restricoes().Eq(QStringLiteral("tipo"), QStringLiteral("R")));
}

void TfrmListaOS::btnReservarTodosClick()
{
    if (ShowMessageBox({QStringLiteral("Reservar Todos"),
                        QStringLiteral("Confirma o processamento das reservas de estoque de todos os pedidos?"),
                        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
        != QMessageBox::Yes)
        return;
    TReservasPedido reservas;
    // The rows are read again on failure too, and the same exception then goes on to the caller.
    try {
        reservas.ReservarTodos(IdsListados(QStringLiteral("P")));
    } catch (...) {
        Reabrir();
        throw;
    }
    Reabrir();
}

REGISTER_SCREEN_WITH("TfrmListaOS", [] {
    auto* lista = new TfrmListaOS;
    lista->AfterConstruction();
    return lista;
});

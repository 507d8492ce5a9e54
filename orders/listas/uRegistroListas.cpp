#include "orders/listas/uRegistroListas.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/config/Config.h"
#include "orders/listas/fmCancPedido.h"
#include "orders/listas/fmListaOS_Nexo.h"
#include "orders/listas/fmListaOrcamento_Nexo.h"
#include "orders/listas/uAbrirPedidoLista.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/fmMain.h"

namespace {

int EdicaoAtual()
{
    return ConfigAssigned() ? Config().GetCodCliente() : 0;
}

// The list becomes an MDI child of the main window; nothing keeps it after that.
void Mostrar(TfrmCustomListaOSOrcamento* lista)
{
    lista->setAttribute(Qt::WA_DeleteOnClose);
    if (frmMain && frmMain->MdiArea()) {
        QMdiSubWindow* janela = frmMain->MdiArea()->addSubWindow(lista);
        lista->AfterConstruction();
        janela->show();
        frmMain->MdiArea()->setActiveSubWindow(janela);
        return;
    }
    lista->AfterConstruction();
    lista->show();
}

}  // namespace

void OpenListaOS()
{
    if (EdicaoNexo(EdicaoAtual()))
        Mostrar(new TfrmListaOS_Nexo);
    else
        Mostrar(new TfrmListaOS);
}

void OpenListaOrcamento()
{
    if (EdicaoNexo(EdicaoAtual()))
        Mostrar(new TfrmListaOrcamento_Nexo);
    else
        Mostrar(new TfrmListaOrcamento);
}

void RegisterListas()
{
    FormRegistry().RegisterCommand(QStringLiteral("OpenListaOS"), [](const IBundlePtr&) { OpenListaOS(); });
    FormRegistry().RegisterCommand(QStringLiteral("OpenListaOrcamento"), [](const IBundlePtr&) { OpenListaOrcamento(); });
    FormRegistry().RegisterDialog(QStringLiteral("TfrmCancPedido"), [] { return std::make_unique<TfrmCancPedido>(); });
}

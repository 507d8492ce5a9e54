#include "orders/edicoes/fmCadOrcamentos_Quental.h"

#include <QAction>
#include <QLineEdit>

#include "orders/edicoes/CadOrcamentosQuental.h"
#include "orders/edicoes/SaidaCliente.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDialogs.h"

TfrmCadOrcamentos_Quental::TfrmCadOrcamentos_Quental(QWidget* parent)
    : TfrmCadOrcamentos_Quental(std::make_unique<TCadOrcamentosQuentalController>(), parent)
{
}

TfrmCadOrcamentos_Quental::TfrmCadOrcamentos_Quental(std::unique_ptr<TCustomCadOrcamentosController> controller,
                                                     QWidget* parent)
    : TfrmCadOrcamentos(std::move(controller), parent)
{
    setObjectName(QStringLiteral("frmCadOrcamentos_Quental"));
}

void TfrmCadOrcamentos_Quental::edtPlacaExit()
{
    static_cast<TCadOrcamentosQuentalController&>(Controller()).PlacaSaida();
}

void TfrmCadOrcamentos_Quental::dbeClienteExit()
{
    TCustomCadOrcamentosController& form = Controller();
    const TField& cliente = form.Pedido.FieldByName(QStringLiteral("CLIENTE_ID"));
    const bool nulo = VarIsNull(cliente.Value()) || VarIsClear(cliente.Value());
    if (!nulo && Edicoes::PreencherCliente(form.Pedido, form.Clientes())) {
        // The client's rules follow below.
    } else if (!nulo) {
        ShowWarning(QStringLiteral("Cliente não cadastrado"));
        dbeCliente->setFocus();
        return;
    } else if (dbeCliente->text().isEmpty() && !Edicoes::CadastrarNovoCliente(form.Pedido, form.Clientes())) {
        dbeCliente->setFocus();
    }
    TfrmCadOrcamentos::dbeClienteExit();
}

TfrmCadOS_Quental::TfrmCadOS_Quental(QWidget* parent)
    : TfrmCadOrcamentos_Quental(std::make_unique<TCadOSQuentalController>(), parent)
{
    setObjectName(QStringLiteral("frmCadOS_Quental"));
    MontarOS(true);
    actCheckList->setVisible(true);
}

bool TfrmCadOS_Quental::CarregarPorNumero(int numero)
{
    return CarregarOS(numero);
}

REGISTER_SCREEN(TfrmCadOrcamentos_Quental);
REGISTER_SCREEN(TfrmCadOS_Quental);

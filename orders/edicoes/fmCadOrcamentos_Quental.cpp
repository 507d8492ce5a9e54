#include "orders/edicoes/fmCadOrcamentos_Quental.h"

#include <QLineEdit>

#include "orders/edicoes/CadOrcamentosQuental.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"

TfrmCadOrcamentos_Quental::TfrmCadOrcamentos_Quental(QWidget* parent)
    : TfrmCadOrcamentos_Quental(std::make_unique<TCadOrcamentosQuentalController>(), parent)
{
}

TfrmCadOrcamentos_Quental::TfrmCadOrcamentos_Quental(std::unique_ptr<TCustomCadOrcamentosController> controller,
                                                     QWidget* parent)
    : TfrmCadOrcamentos(std::move(controller), parent)
{
    setObjectName(QStringLiteral("frmCadOrcamentos_Quental"));
    connect(edtPlaca, &QLineEdit::editingFinished, this, [this] {
        if (Panel2->isVisible())
            GuardedCall([this] { static_cast<TCadOrcamentosQuentalController&>(Controller()).PlacaSaida(); });
    });
}

TfrmCadOS_Quental::TfrmCadOS_Quental(QWidget* parent)
    : TfrmCadOrcamentos_Quental(std::make_unique<TCadOSQuentalController>(), parent)
{
    setObjectName(QStringLiteral("frmCadOS_Quental"));
    MontarOS(true);
}

bool TfrmCadOS_Quental::CarregarPorNumero(int numero)
{
    return CarregarOS(numero);
}

REGISTER_SCREEN(TfrmCadOrcamentos_Quental);
REGISTER_SCREEN(TfrmCadOS_Quental);

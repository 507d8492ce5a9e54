#include "orders/edicoes/fmCadOrcamentos_Marvesa.h"

#include <QLineEdit>

#include "orders/edicoes/CadOrcamentosMarvesa.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"

TfrmCadOrcamentos_Marvesa::TfrmCadOrcamentos_Marvesa(QWidget* parent)
    : TfrmCadOrcamentos_Marvesa(std::make_unique<TCadOrcamentosMarvesaController>(), parent)
{
}

TfrmCadOrcamentos_Marvesa::TfrmCadOrcamentos_Marvesa(std::unique_ptr<TCustomCadOrcamentosController> controller,
                                                     QWidget* parent)
    : TfrmCadOrcamentos(std::move(controller), parent)
{
    setObjectName(QStringLiteral("frmCadOrcamentos_Marvesa"));
}

TCadOrcamentosMarvesaController& TfrmCadOrcamentos_Marvesa::Marvesa()
{
    return static_cast<TCadOrcamentosMarvesaController&>(Controller());
}

void TfrmCadOrcamentos_Marvesa::edtCodigoProdutoExit()
{
    const QString codigo = edtCodProduto->text().trimmed();
    if (codigo.isEmpty())
        return;
    edtCodProduto->setText(Marvesa().FormatarCodigoProduto(codigo));
    TfrmCadOrcamentos::edtCodigoProdutoExit();
}

TfrmCadOS_Marvesa::TfrmCadOS_Marvesa(QWidget* parent)
    : TfrmCadOrcamentos_Marvesa(std::make_unique<TCadOSMarvesaController>(), parent)
{
    setObjectName(QStringLiteral("frmCadOS_Marvesa"));
    MontarOS(true);
}

bool TfrmCadOS_Marvesa::CarregarPorNumero(int numero)
{
    return CarregarOS(numero);
}

REGISTER_SCREEN(TfrmCadOrcamentos_Marvesa);
REGISTER_SCREEN(TfrmCadOS_Marvesa);

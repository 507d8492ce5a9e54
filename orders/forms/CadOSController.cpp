#include "orders/forms/CadOSController.h"

#include "core/config/Config.h"
#include "core/numbering/Sequencias.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "orders/conclusao/fmMovOS.h"
#include "orders/documentos/uImpressorService.h"
#include "orders/documentos/uImpressorServiceFactory.h"
#include "platform/ib/IBSQL.h"
#include "platform/ui/ModalSeam.h"
#include "products/produtos/dmBaseProdutos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDialogs.h"

TCadOSController::TCadOSController()
{
    ModoOrcamento = false;
}

int TCadOSController::GetNextNumero()
{
    // One counter line for the whole database, raised in the saving transaction.
    return TSequencias(Database(), Transaction()).NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1);
}

void TCadOSController::PedidoNewRecord(TDataSet& dataSet)
{
    TCustomCadOrcamentosController::PedidoNewRecord(dataSet);
    ModoOrcamento = false;
    dataSet.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("R"));
}

void TCadOSController::AfterSave()
{
    if (!Config().GetReservarOSNoSalvar())
        return;
    const int pedidoId = Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger();
    TBaseProdutos produtos(nullptr, Database(), Transaction(), true, 0);
    produtos.CancelarReservasDoPedido(pedidoId);
    produtos.ReservarPeloPedido(pedidoId, true, true);
}

void TCadOSController::Imprimir()
{
    std::unique_ptr<TCustomImpressorService> impressor =
        TImpressorServiceOSFactory::CreateImpressor(Config().GetModeloServiceOS(), Service());
    impressor->Print(GetLocalConfig().ImpressoraServiceOSConfig().GetPreVisualizar());
}

void TCadOSController::Aprovar(const QString& numeroDigitado)
{
    if (!CabecalhoAberto()) {
        ShowWarning(QStringLiteral("Atenção: Não é possível concluir a OS no momento!"));
        return;
    }
    bool ok = false;
    const int numero = numeroDigitado.trimmed().toInt(&ok);
    TIBSQL consulta(Database(), Transaction());
    consulta.SetSQL(QStringLiteral("select * from pedidos where (numero = :numero) and (tipo = 'R')"));
    consulta.ParamByName(QStringLiteral("numero")).SetAsInteger(ok ? numero : 0);
    consulta.ExecQuery();
    const bool existe = ok && !consulta.Eof();
    consulta.Close();
    if (!existe) {
        ShowWarning(QStringLiteral("O.S. não cadastrada!"));
        return;
    }
    TfrmMovOS conclusao;
    const int numeroPedido = Pedido.IsEmpty() ? 0 : Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger();
    if (numeroPedido > 0) {
        conclusao.edtPedido->setText(QString::number(numeroPedido));
        conclusao.edtPedidoExit();
    }
    conclusao.ShowModal();
}

bool TCadOSController::CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada)
{
    if (!produtos.ControlaEstoque())
        return true;
    const bool pode = produtos.PodeVender(Config().GetSetorEstacao().toInt(),
                                          Items.FieldByName(QStringLiteral("QTDE")).AsFloat());
    if (!pode && !qtdeInalterada) {
        if (Items.State() == TDataSetState::dsEdit || Items.State() == TDataSetState::dsInsert)
            Items.Cancel();
        throw ENaoPodeVenderProduto(QStringLiteral("Não há estoque disponível no setor p/ vendas"));
    }
    return pode;
}

bool TCadOSController::ValidarPlaca(const QString& placa)
{
    if (placa.trimmed() != QLatin1String("XXX9999"))
        return true;
    TMessageRequest erro;
    erro.Title = QStringLiteral("Placa do veículo");
    erro.Text = QStringLiteral("Não é possivel fazer uma ordem de serviço com um veículo temporário. Verifique e tente novamente");
    erro.Icon = QMessageBox::Critical;
    ShowMessageBox(erro);
    if (Pedido.State() == TDataSetState::dsEdit || Pedido.State() == TDataSetState::dsInsert)
        Pedido.FieldByName(QStringLiteral("PLACA")).Clear();
    return false;
}

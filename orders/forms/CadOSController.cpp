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

namespace OrdemServico {

int NextNumero(TIBDatabase* database, TIBTransaction* transaction)
{
    // One counter line for the whole database, raised in the saving transaction.
    return TSequencias(database, transaction).NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1);
}

void RefazerReservas(TDataSet& pedido, TIBDatabase* database, TIBTransaction* transaction, bool segundaOpcao)
{
    const int pedidoId = pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger();
    TBaseProdutos produtos(nullptr, database, transaction, true, 0);
    produtos.CancelarReservasDoPedido(pedidoId);
    produtos.ReservarPeloPedido(pedidoId, true, segundaOpcao);
}

void ReservarAposSalvar(TDataSet& pedido, TIBDatabase* database, TIBTransaction* transaction)
{
    if (Config().GetReservarOSNoSalvar())
        RefazerReservas(pedido, database, transaction, true);
}

void Imprimir(IService& service)
{
    std::unique_ptr<TCustomImpressorService> impressor =
        TImpressorServiceOSFactory::CreateImpressor(Config().GetModeloServiceOS(), service);
    impressor->Print(GetLocalConfig().ImpressoraServiceOSConfig().GetPreVisualizar());
}

void Concluir(bool cabecalhoAberto, const QString& numeroDigitado, TDataSet& pedido, TIBDatabase* database,
              TIBTransaction* transaction)
{
    if (!cabecalhoAberto) {
        ShowWarning(QStringLiteral("Atenção: Não é possível concluir a OS no momento!"));
        return;
    }
    bool ok = false;
    const int numero = numeroDigitado.trimmed().toInt(&ok);
    TIBSQL consulta(database, transaction);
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
    const int numeroPedido = pedido.IsEmpty() ? 0 : pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger();
    if (numeroPedido > 0) {
        conclusao.edtPedido->setText(QString::number(numeroPedido));
        conclusao.edtPedidoExit();
    }
    conclusao.ShowModal();
}

bool IsItemCoringa(TBaseProdutos& produtos)
{
    const QString terceiros = Config().GetProdutoTerceirosCoringa().trimmed();
    return !terceiros.isEmpty() && produtos.IsServico() && produtos.GetCodProduto().trimmed() == terceiros;
}

bool CheckEstoqueItem(TDataSet& items, TBaseProdutos& produtos, bool qtdeInalterada)
{
    if (!produtos.ControlaEstoque())
        return true;
    const bool pode = produtos.PodeVender(Config().GetSetorEstacao().toInt(),
                                          items.FieldByName(QStringLiteral("QTDE")).AsFloat());
    if (!pode && !qtdeInalterada) {
        if (items.State() == TDataSetState::dsEdit || items.State() == TDataSetState::dsInsert)
            items.Cancel();
        throw ENaoPodeVenderProduto(QStringLiteral("Não há estoque disponível no setor p/ vendas"));
    }
    return pode;
}

bool ValidarPlaca(TDataSet& pedido, const QString& placa)
{
    if (placa.trimmed() != QLatin1String("XXX9999"))
        return true;
    TMessageRequest erro;
    erro.Title = QStringLiteral("Placa do veículo");
    erro.Text = QStringLiteral("Não é possivel fazer uma ordem de serviço com um veículo temporário. Verifique e tente novamente");
    erro.Icon = QMessageBox::Critical;
    ShowMessageBox(erro);
    if (pedido.State() == TDataSetState::dsEdit || pedido.State() == TDataSetState::dsInsert)
        pedido.FieldByName(QStringLiteral("PLACA")).Clear();
    return false;
}

}  // namespace OrdemServico

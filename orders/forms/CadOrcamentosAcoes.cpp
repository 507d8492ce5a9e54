// The tool-bar actions of the quote and service-order form: cancel, approve, print the document
// and the technical sheet, the separation slip, e-mail and the order information.
#include "core/config/Config.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/permissions/Permissoes.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "orders/aprovacao/fmMovOrcamento.h"
#include "orders/conclusao/fmMovOS.h"
#include "orders/documentos/uEnviarEmailPedido.h"
#include "orders/documentos/uImpressorRomaneioSeparacao.h"
#include "orders/documentos/uImpressorService.h"
#include "orders/documentos/uImpressorServiceFactory.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmDlgInfoPedidoOS.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "registers/situacaocliente/fmDlgDetalhesCliente.h"
#include "shell/controls/kwDialogs.h"
#include "shell/controls/CustomEdit.h"
#include "shell/users/dmUsuarios.h"

namespace {

// With no users module assigned the test stops there and the right counts as denied, so Usuarios()
// is not touched.
bool TemDireitoAcao(const QString& direito)
{
    return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(direito);
}

}  // namespace

// Returns false only when the clerk declines, with nothing changed. After a yes the item line is
// cancelled first, then the header, then the pending updates, and the flags and totals are brought
// back in line before the window is told.
bool TCustomCadOrcamentosController::CancelarPedido()
{
    TMessageRequest pergunta;
    pergunta.Title = QStringLiteral("Confirme");
    pergunta.Text = QStringLiteral("Quer realmente cancelar?");
    pergunta.Icon = QMessageBox::Question;
    pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
    if (ShowMessageBox(pergunta) != QMessageBox::Yes)
        return false;
    Cancelando = true;
    // Lowers the flag on the way out even when a cancel or the recalculation throws; otherwise
    // later work would still look like part of a cancel.
    struct TFim {
        bool& cancelando;
        ~TFim() { cancelando = false; }
    } fim{Cancelando};
    // The header's cancel drops the items launched with it.
    if (Items.Active() && (Items.State() == TDataSetState::dsEdit || Items.State() == TDataSetState::dsInsert))
        Items.Cancel();
    if (Pedido.State() == TDataSetState::dsEdit || Pedido.State() == TDataSetState::dsInsert)
        Pedido.Cancel();
    // Cancel drops just the record being edited; CancelUpdates also discards changes already
    // posted to the dataset but not yet applied.
    Pedido.CancelUpdates();
    MotivosExclusao.clear();
    Salvando = false;
    // Nothing is pending any more, so the print and e-mail actions, which refuse while Gravado is
    // false, are open again.
    Gravado = true;
    AtualizarTotais();
    if (Tela.PedidoCancelado)
        Tela.PedidoCancelado();
    return true;
}

// Three gates come before any dialog: the user's right, an open header, and a typed number that
// belongs to a pedidos row of tipo X. Each failed gate warns and returns without throwing.
void TCustomCadOrcamentosController::Aprovar(const QString& numeroDigitado)
{
    if (!TemDireitoAcao(QStringLiteral("S_APROV_ORCA"))) {
        ShowWarning(QStringLiteral("Acesso Negado!"));
        return;
    }
    if (!CabecalhoAberto()) {
        ShowWarning(QStringLiteral("Não é possível concluir o orçamento no momento!"));
        return;
    }
    bool ok = false;
    const int numero = numeroDigitado.trimmed().toInt(&ok);
    TIBSQL consulta(Database(), Transaction());
    consulta.SetSQL(QStringLiteral("select * from pedidos where (numero = :numero) and (tipo = :tipo)"));
    // Text that is not a whole number binds 0 here, and ok keeps it from counting as found even if
    // a row numbered 0 exists.
    consulta.ParamByName(QStringLiteral("numero")).SetAsInteger(ok ? numero : 0);
    consulta.ParamByName(QStringLiteral("tipo")).SetAsString(QStringLiteral("X"));
    consulta.ExecQuery();
    const bool existe = ok && !consulta.Eof();
    consulta.Close();
    if (!existe) {
        ShowWarning(QStringLiteral("Orçamento não cadastrado!"));
        return;
    }
    // Zero stands for no order loaded; the approval dialog then opens without a number being
    // filled in.
    const int numeroPedido = Pedido.IsEmpty() ? 0 : Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger();
    if (Config().GetCodCliente() == 15) {
        // The conclusion dialog loads service orders by number: the quote's number would bring up
        // another order, so it opens empty.
        TfrmMovOS conclusao;
        conclusao.ShowModal();
        return;
    }
    TfrmMovOrcamento aprovacao;
    aprovacao.setWindowTitle(QStringLiteral("Aprovar Orçamento"));
    if (numeroPedido > 0) {
        aprovacao.edtPedido->setText(QString::number(numeroPedido));
        // Filling the edit from code does not leave the field, so its exit handler is run by hand.
        aprovacao.edtPedidoExit();
    }
    aprovacao.ShowModal();
}

// Gravado is tested first, so an unsaved order gets the advice to save and a missing one the
// advice to open a record.
void TCustomCadOrcamentosController::ImprimirOS()
{
    if (!Gravado) {
        ShowWarning(QStringLiteral("Não é possível imprimir no momento, salve as alterações e tente novamente."));
        return;
    }
    if (!CabecalhoAberto() || Pedido.IsEmpty()) {
        ShowWarning(QStringLiteral("Não é possível imprimir no momento, abra o registro e tente novamente."));
        return;
    }
    // Marked printed only when the print came back normally: a failed print is not a printed order.
    Imprimir();
    MarkImpresso(Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger());
}

// The configured model picks the printer class, while the preview choice comes from the local
// settings.
void TCustomCadOrcamentosController::Imprimir()
{
    std::unique_ptr<TCustomImpressorService> impressor =
        TImpressorServiceOrcamentoFactory::CreateImpressor(Config().GetModeloServiceOrcamento(), Service());
    impressor->Print(GetLocalConfig().ImpressoraServiceOrcamentosConfig().GetPreVisualizar());
}

// bobina selects model 1 of the technical sheet, otherwise model 0. The reimpressao flag is
// written only after Print returns, so a print that throws leaves the row as it was.
void TCustomCadOrcamentosController::ImprimirOSTecnica(bool bobina)
{
    if (!Gravado) {
        ShowWarning(QStringLiteral("Não é possível imprimir no momento, salve as alterações e tente novamente."));
        return;
    }
    if (!CabecalhoAberto() || Pedido.IsEmpty()) {
        ShowWarning(QStringLiteral("Não é possível imprimir no momento"));
        return;
    }
    std::unique_ptr<TCustomImpressorService> impressor =
        TImpressorServiceOSTecnicaFactory::CreateImpressor(bobina ? 1 : 0, Service());
    impressor->Print(false);
    // The printer is released before the transaction work starts, so it does not live through the
    // update.
    impressor.reset();
    // A transaction already running is joined instead of being started a second time.
    if (!Transaction()->InTransaction())
        Transaction()->StartTransaction();
    TSaveGuard guard(*Transaction());
    TIBSQL update(Database(), Transaction());
    update.SetSQL(QStringLiteral("update pedidos set reimpressao = 'S' where id = :id"));
    update.ParamByName(QStringLiteral("id")).SetAsInteger(Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger());
    update.ExecQuery();
    guard.Commit();
}

// Refuses by exception, not by a warning, and looks at the dataset state instead of Gravado. The
// order's id is read once, up front, and serves both the slip and the time stamp.
void TCustomCadOrcamentosController::ImprimirRomaneioSeparacao(bool completo)
{
    if (Pedido.State() == TDataSetState::dsEdit || Pedido.State() == TDataSetState::dsInsert)
        throw EValidationError(QStringLiteral("Salve as alterações e tente novamente"));
    const int pedidoId = Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger();
    const int configurada = Config().GetTipoOrdemRomSep();
    // Orders 0, 1, 2 and 4 pass through and everything else becomes 3: a setting of 4 stays 4,
    // while 7 or -1 gives 3.
    const int tipoOrdem = configurada == 0 || configurada == 1 || configurada == 2 || configurada == 4 ? configurada : 3;
    {
        std::unique_ptr<TCustomImpressorRomaneioSeparacao> impressor = TImpressorRomaneioSeparacaoFactory::CreateImpressor(
            pedidoId, Config().GetModeloRomaneioSeparacaoOS(), completo, tipoOrdem);
        impressor->Print();
    }
    if (!Transaction()->InTransaction())
        Transaction()->StartTransaction();
    TSaveGuard guard(*Transaction());
    TIBSQL update(Database(), Transaction());
    // current_timestamp is the database server's clock, so the stamp does not depend on the
    // workstation's time.
    update.SetSQL(QStringLiteral("update pedidos set dh_ult_imp_rom = current_timestamp where id = :id"));
    update.ParamByName(QStringLiteral("id")).SetAsInteger(pedidoId);
    update.ExecQuery();
    guard.Commit();
}

void TCustomCadOrcamentosController::EnviarEmail()
{
    if (!Gravado) {
        ShowWarning(QStringLiteral("Não é possível enviar email no momento, salve as alterações e tente novamente."));
        return;
    }
    if (!CabecalhoAberto() || Pedido.IsEmpty()) {
        ShowWarning(QStringLiteral("Não é possível enviar email no momento, abra o registro e tente novamente."));
        return;
    }
    EnviarPedidoPorEmail(Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger());
}

// Returns without a message when no order is loaded.
void TCustomCadOrcamentosController::Informacoes()
{
    if (!Pedido.Active() || Pedido.IsEmpty())
        return;
    TfrmDlgInfoPedidoOS::Execute(Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger());
}

// The dialog object is built first because its own query tells whether there is anything to show;
// the window opens only if rows come back.
void TCustomCadOrcamentosController::ChecarFinanceiro()
{
    TfrmDlgDetalhesCliente detalhes;
    // With the order dataset closed a null is bound, since there is no current record to read the
    // client from.
    detalhes.qryDados.ParamByName(QStringLiteral("acodcliente"))
        .SetAsVariant(Pedido.Active() ? Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value() : VarNull());
    detalhes.qryDados.Open();
    if (detalhes.qryDados.IsEmpty()) {
        detalhes.qryDados.Close();
        ShowWarning(QStringLiteral("Não há titulos em aberto para este cliente"));
        return;
    }
    ExecModal(detalhes);
    detalhes.qryDados.Close();
}

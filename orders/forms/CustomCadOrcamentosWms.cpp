// The controller's exchanges with the warehouse server: each in a session of its own, after the
// order was committed, so a failure here never undoes a save.
#include "orders/forms/CustomCadOrcamentosController.h"

#include "core/connection/Connection.h"
#include "core/connection/ConnectionSession.h"
#include "core/connection/SaveGuard.h"
#include "core/logger/Logger.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "orders/conferencia/WmsConferenciaMercadoriasServicos.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"

bool TCustomCadOrcamentosController::TrocaWms(
    const QString& mensagem, const std::function<void(IWmsConferenciaMercadoriasServicos&)>& troca,
    bool mensagemConferencia)
{
    // Records that the window really was opened, so a failure before StatusAbrir, such as one
    // while the session starts, closes nothing. Clearing it after a close makes a second call
    // harmless.
    bool statusAberto = false;
    auto fecharStatus = [&] {
        if (statusAberto && Tela.StatusFechar)
            Tela.StatusFechar();
        statusAberto = false;
    };
    try {
        // Everything from the configuration onward sits inside the try, so an Exception raised
        // while connecting is logged and shown like one raised by the exchange itself.
        IConfigurationPtr configuracao = TWmsConferenciaMercadoriasServicos::ConfiguracaoDoSistema();
        IConnectionSessionPtr session = Connection().NewSession(DefaultSessionParams());
        session->StartTransaction();
        TSaveGuard guard(*session);
        IWmsConferenciaMercadoriasServicosPtr servicos = TWmsConferenciaMercadoriasServicos::Create(session, configuracao);
        if (Tela.StatusAbrir) {
            Tela.StatusAbrir(mensagem);
            statusAberto = true;
        }
        servicos->SetOnProgress([this](const QString& texto) {
            if (Tela.StatusTexto)
                Tela.StatusTexto(texto);
        });
        // A throw from the exchange skips the commit below and goes straight to the handler.
        troca(*servicos);
        // The window closes before the commit. If the commit then throws, the handler calls
        // fecharStatus again and finds the flag already cleared.
        fecharStatus();
        guard.Commit();
        return true;
    } catch (const Exception& error) {
        // Closed first, so the status window is gone before an error box opens.
        fecharStatus();
        GetLogger()->Error(error.Message());
        // Sending an order passes true and gets this titled box; locking and unlocking pass false
        // and show the plain exception.
        if (mensagemConferencia) {
            TMessageRequest aviso;
            aviso.Title = QStringLiteral("Conferência");
            aviso.Text = Format(QStringLiteral("Ocorreu um erro tentando processar as conferências do Pedidos/OS. Erro: %s"),
                                {error.Message()});
            aviso.Icon = QMessageBox::Critical;
            ShowMessageBox(aviso);
        } else {
            ApplicationShowException(error);
        }
        return false;
    }
}

void TCustomCadOrcamentosController::EnviarConferenciaWms(int pedidoId)
{
    TrocaWms(QStringLiteral("Enviando o pedido para conferência de mercadorias..."),
             [pedidoId](IWmsConferenciaMercadoriasServicos& servicos) { servicos.ProcessOrder(pedidoId); }, true);
}

void TCustomCadOrcamentosController::BloquearConferenciaWms(int pedidoId)
{
    TrocaWms(QStringLiteral("Bloqueando a conferência das mercadorias no servidor WMS..."),
             [this, pedidoId](IWmsConferenciaMercadoriasServicos& servicos) {
                 // Set inside the exchange, so a failure before the server answers leaves the flag
                 // as it was.
                 BloqueadoNoWms = servicos.LockOrder(pedidoId);
             },
             false);
}

void TCustomCadOrcamentosController::DesbloquearConferenciaWms(int pedidoId)
{
    TrocaWms(QStringLiteral("Desbloqueando a conferência das mercadorias no servidor WMS..."),
             [this, pedidoId](IWmsConferenciaMercadoriasServicos& servicos) {
                 // The answer is inverted: true from UnlockOrder clears the flag, false keeps the
                 // order marked as blocked.
                 BloqueadoNoWms = !servicos.UnlockOrder(pedidoId);
             },
             false);
}

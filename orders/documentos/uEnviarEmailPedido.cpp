/*
 * Collects an order's document file and value bundle from one service object, derives the message
 * body and subject from that bundle, and hands everything to the send dialog.
 */
#include "orders/documentos/uEnviarEmailPedido.h"

#include <QString>
#include <memory>

#include "core/bundle/IBundle.h"
#include "core/config/Config.h"
#include "core/email/SMTPData.h"
#include "orders/documentos/fmDlgEnviarEmail.h"
#include "orders/documentos/uGeradorEmail.h"
#include "orders/documentos/uServiceUtils.h"
#include "platform/rtl/SysUtils.h"

void EnviarPedidoPorEmail(int pedidoId)
{
    QString arquivo;
    IBundlePtr valores;
    {
        // The inner block destroys the service before the dialog opens; the file name and the
        // bundle are declared outside it because they are still needed afterwards.
        TServiceUtils service(pedidoId);
        service.PrintEmailModel(false, true, arquivo);
        valores = service.GetEmailBundle();
    }
    // An unsupported order kind throws here, before any dialog is shown.
    const QString corpo =
        TGeradorEmailFactory::CreateGerador(valores->GetString(QStringLiteral("Pedido.Tipo")), valores)->Generate();
    const QString assunto = Format(QStringLiteral("%s - %s"), {valores->GetString(QStringLiteral("Empresa.Fantasia")),
                                                               valores->GetString(QStringLiteral("Pedido.DescrComplTipo"))});
    TSMTPData conta;
    TConfig::GetSMTPData(0, conta);
    TfrmDlgEnviarEmailSimplificado::Execute(conta, assunto, corpo, valores->GetString(QStringLiteral("Cliente.Email")),
                                            arquivo);
}

/*
 * Sends one HTML message through an account's SMTP server, doing the cheap checks before any
 * network work. Recipients are split and cleaned first, then the network is tested, then the
 * message and the connection settings are filled in and handed together to TSmtpSender. Missing
 * host or recipients end in a false result, while a missing network or a failed send ends in an
 * exception. Network errors are logged here and passed on; a stop asked for through the progress
 * callback is only reported to the caller.
 */
#include "core/email/SendEmail.h"

#include "core/email/MimeMessage.h"
#include "core/logger/Logger.h"
#include "platform/net/NetError.h"
#include "platform/rtl/Exception.h"
#include "platform/net/SmtpSender.h"
#include "platform/ui/ModalSeam.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>

namespace {

// Blank items are dropped, so "Ana <x>, ,y" gives "x" and "y", and a text of only commas and
// spaces gives an empty list.
QStringList SplitRecipients(const QString& recipients)
{
    QStringList addresses;
    for (const QString& item : recipients.split(u',')) {
        QString address = item.trimmed();
        // "Name <addr>" keeps only the address.
        const qsizetype open = address.lastIndexOf(u'<');
        // The length leaves out both brackets: in "Ana <x>" open is 4 and the size 7, so one
        // character is taken from position 5.
        if (open >= 0 && address.endsWith(u'>'))
            address = address.mid(open + 1, address.size() - open - 2).trimmed();
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

// A server on this machine is reachable without a network.
bool IsLocalHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress only parses numeric addresses and looks no name up; for a host name other than
    // localhost it is null, and the host counts as remote.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

bool IsInternetConnected()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        // Loopback is skipped because it is normally up even on a machine with no network.
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        // An interface can be running and still have no address, which is no use for connecting.
        if (!nic.addressEntries().isEmpty())
            return true;
    }
    return false;
}

bool SendEmail(const TSMTPData& account, const QString& recipients, const QString& subject,
               bool showConfirmation, const QStringList& attachments, const QString& htmlBody,
               const TEmailProgress& progress)
{
    const QString host = account.Host.trimmed();
    const QStringList addresses = SplitRecipients(recipients);
    // Tested before the network, so an account with no host gives false even when the machine is
    // offline.
    if (host.isEmpty() || addresses.isEmpty())
        return false;
    if (!IsLocalHost(host) && !IsInternetConnected())
        throw Exception(QStringLiteral("Não conectado à internet"));

    TMimeMessage message;
    message.SenderName = account.SenderName;
    message.SenderAddress = account.SenderAddress;
    message.Recipients = addresses;
    message.Subject = subject;
    message.HtmlBody = htmlBody;
    // A list of nothing but blank paths counts as no attachments.
    const bool anyAttachment =
        std::any_of(attachments.begin(), attachments.end(), [](const QString& p) { return !p.trimmed().isEmpty(); });
    if (anyAttachment)
        for (const QString& path : attachments)
            message.AddAttachment(path);

    TSmtpConnection connection;
    connection.Host = host;
    connection.Port = account.Port;
    connection.UseTLS = account.UseTLS;
    connection.Authenticate = account.RequiresAuth;
    connection.User = account.User;
    connection.Password = account.Password;
    connection.Progress = progress;
    try {
        // ToBytes() is an argument, so the whole message is built in memory before Send starts.
        TSmtpSender::Send(connection, account.SenderAddress, addresses, message.ToBytes());
    } catch (const ENetCancelled&) {
        // A stop is no failure and is not logged; the new text warns that delivery is uncertain.
        throw ENetCancelled(QStringLiteral("Envio do e-mail interrompido. A mensagem pode não ter sido entregue."));
    } catch (const ENetError& error) {
        // The clerk reads the Portuguese message; the log keeps what the mail library said.
        GetLogger()->Error(QStringLiteral("Falha no envio de email por %1:%2: %3")
                               .arg(host)
                               .arg(account.Port)
                               .arg(error.Detail()));
        // Rethrows the same object, so callers can still catch its exact class.
        throw;
    }

    if (showConfirmation)
        ShowMessageBox({QStringLiteral("Enviar email"), QStringLiteral("Email enviado com sucesso"),
                        QMessageBox::Information});
    return true;
}

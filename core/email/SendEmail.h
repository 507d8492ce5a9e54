#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "core/email/SMTPData.h"

// Sends one HTML e-mail with optional file attachments through the account's SMTP server.
// recipients: one address or several separated by commas. Returns true when the message went out,
// false when there was nothing to send (blank host or no recipient). Failures raise: no network
// ("Não conectado à internet"), an unreadable attachment (before connecting), and the server's
// connection, TLS, login or sending errors.
// With UseTLS the connection must be encrypted (port 465 from the start, else STARTTLS); a server
// that cannot encrypt gets neither login nor message.
// A server silent for 25 s gives up the send. `progress`, when given, is told the bytes sent and
// their total about once a second; false stops the send ("Envio do e-mail interrompido.").
using TEmailProgress = std::function<bool(qint64 sent, qint64 total)>;
bool SendEmail(const TSMTPData& account, const QString& recipients, const QString& subject,
               bool showConfirmation, const QStringList& attachments, const QString& htmlBody,
               const TEmailProgress& progress = {});

// Whether the machine has a network connection up (an interface other than loopback).
bool IsInternetConnected();

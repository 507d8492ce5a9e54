/*
 * Reads the settings of one mail account from the configuration. Each getter passes a base name
 * through Column, which adds the ending for the account's kind, and then reads that column from
 * config_ at every call, keeping no copy. The configuration is held by reference, so it must
 * outlive the account.
 */
#include "core/config/EmailAccount.h"

#include "core/config/Config.h"

TEmailAccount::TEmailAccount(TConfig& config, int kind) : config_(config), kind_(kind)
{
}

QString TEmailAccount::Column(const QString& name) const
{
    // Kind 2 turns "smtpserver" into "smtpserver_boleto"; 0, 3 or a negative kind falls through to
    // "smtpserver_geral" instead of failing.
    switch (kind_) {
    case 1: return name + QStringLiteral("_nfe");
    case 2: return name + QStringLiteral("_boleto");
    default: return name + QStringLiteral("_geral");
    }
}

QString TEmailAccount::GetSmtpServer() const { return config_.ReadString(Column(QStringLiteral("smtpserver"))); }
int TEmailAccount::GetSmtpServerPort() const { return config_.ReadInteger(Column(QStringLiteral("smtpserverport"))); }
QString TEmailAccount::GetEmail() const { return config_.ReadString(Column(QStringLiteral("email"))); }
QString TEmailAccount::GetNomeAmigavelEmail() const
{
    return config_.ReadString(Column(QStringLiteral("nome_amigavel_email")));
}
QString TEmailAccount::GetUsuarioEmail() const { return config_.ReadString(Column(QStringLiteral("usuarioemail"))); }
QString TEmailAccount::GetSenhaEmail() const { return config_.ReadString(Column(QStringLiteral("senhaemail"))); }
int TEmailAccount::GetTipoCriptografia() const
{
    return config_.ReadInteger(Column(QStringLiteral("tipocriptografia")));
}
bool TEmailAccount::GetRequerAutenticacao() const
{
    return config_.ReadBoolean(Column(QStringLiteral("requer_autenticacao")));
}

#pragma once

#include <QString>

class TConfig;

// One of the company's three SMTP accounts, read from the parameter row: kind 1 the columns ending
// in "_nfe", kind 2 those ending in "_boleto", any other kind those ending in "_geral".
class TEmailAccount {
public:
    TEmailAccount(TConfig& config, int kind);

    int Kind() const { return kind_; }
    QString GetSmtpServer() const;
    int GetSmtpServerPort() const;
    QString GetEmail() const;              // the sender address
    QString GetNomeAmigavelEmail() const;  // the sender name
    QString GetUsuarioEmail() const;
    QString GetSenhaEmail() const;
    int GetTipoCriptografia() const;       // above 0: TLS
    bool GetRequerAutenticacao() const;

private:
    QString Column(const QString& name) const;

    TConfig& config_;
    int kind_;
};

#pragma once

#include "shell/auth/fmDlgCustomAutorizacao.h"

// The authorization dialog with the product's header band.
class TfrmDlgAutorizacao : public TfrmDlgCustomAutorizacao {
    Q_OBJECT
public:
    explicit TfrmDlgAutorizacao(QWidget* parent = nullptr);

    // Raises EValidationError "Permissão não cadastrada: <code>" for a code outside the catalogue.
    // True on OK with the authorizer's code and name; otherwise the outputs are left untouched.
    static bool Authorize(const QString& codigo, const QString& mensagem, int& codUsuario, QString& nomeUsuario);

    QWidget* shpHeader;
};

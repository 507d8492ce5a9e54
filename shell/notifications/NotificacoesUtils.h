#pragma once

#include <QString>

class TIBTransaction;

// Stores one notification of usuarios_notificacoes for a user.
class TNotificacoesUtils {
public:
    TNotificacoesUtils() = delete;

    // In the given transaction of the global connection, which is then committed; without one, in a
    // short unit of work of its own. On an error the transaction used is rolled back and the error
    // passes on.
    static void AddNotificacao(int usuario, const QString& nomeNotif, const QString& assunto,
                               const QString& conteudo, TIBTransaction* transaction = nullptr);
    // Writes the row in the caller's transaction and commits nothing: it lives or dies with the
    // caller's work.
    static void AddNotificacaoTrans(int usuario, const QString& nomeNotif, const QString& assunto,
                                    const QString& conteudo, TIBTransaction& transaction);
};

#pragma once

#include <QString>
#include <functional>

// Where a cancel or reversal was asked: the dialog by number or the service-order list. Both run
// the same checks and statements; only the texts of the journal differ.
enum class TOrigemCancelamento { Dialogo, Lista };

// What the cancel or reversal needs to know of the order: its id and number, and the state the
// clerk saw (used when the row is gone).
struct TPedidoCancelamento {
    int Id = 0;
    int Numero = 0;
    QString StatusLido;
};

// Cancelling (state "C") and reversing (back to "A") a service order in the shared transaction:
// the state is read again, the clerk's right (or another user's authorization) is checked, and
// the receivables, installments, reservations, history, event log and the warehouse order follow
// in one unit of work, committed retaining or rolled back whole.
class TCancelamentoOS {
public:
    // Asked after the state checks and before the rights; false ends the command quietly.
    std::function<bool()> Confirmar;
    // Progress texts of the warehouse cancel, which only the list makes (a status window); empty:
    // none shown.
    std::function<void(const QString&)> StatusAbrir;
    std::function<void(const QString&)> StatusTexto;
    std::function<void()> StatusFechar;

    explicit TCancelamentoOS(TOrigemCancelamento origem) : origem_(origem) {}

    // The order's state in the database, or the one given when the row is gone.
    static QString LerStatusAtual(int pedidoId, const QString& statusLido);

    // False when the clerk declined the question; refusals raise EValidationError.
    bool Cancelar(const TPedidoCancelamento& pedido);
    bool Estornar(const TPedidoCancelamento& pedido);

private:
    // The user's right, or another user's authorization (journalled in the transaction).
    struct TAutorizacao {
        bool PorOutro = false;
        int Codigo = 0;
        QString Nome;
    };
    static TAutorizacao Autorizar(const QString& direito, const QString& mensagem);
    // The server's text when it refused the cancel in a way the service only logs; empty when done.
    QString CancelarNoWms(int pedidoId);

    TOrigemCancelamento origem_;
};

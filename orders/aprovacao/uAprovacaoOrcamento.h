#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "orders/aprovacao/uSolicitacoesAprovacao.h"

class IConnectionSession;

// What the clerk confirmed on the approval dialog.
struct TDadosAprovacao {
    int OrcamentoId = 0;
    QString StatusLido;     // the quote's state when the approval started
    QString Placa;          // the plate typed or found
    QVariant ClienteId;     // the client of the vehicle with that plate
    QString NomeCliente;
    QDate DataAceite;       // the new order's emission date (with the time of the approval)
};

// The service order an approval made.
struct TOrdemAprovada {
    int Id = 0;
    int Numero = 0;
};

// Turns a quote into a new service order inside the caller's session: the quote becomes "P" (only
// from the state read), the order's header and a copy of the items (each keeping its state and
// cancellation reason), the purchase requests, the separation queue, the new reservations and the
// journal of both orders. Commits nothing; any error leaves the rollback to the caller.
class TAprovacaoOrcamento {
public:
    explicit TAprovacaoOrcamento(IConnectionSession& sessao);

    TOrdemAprovada Executar(const TDadosAprovacao& dados);

    // The products the approved requests send to the supplier quotation once the work commits.
    const TItensCotacaoAuto& ItensCotacao() const { return cotacao_; }

private:
    void MarcarAprovado(const TDadosAprovacao& dados);
    int NovoId();
    void InserirCabecalho(const TDadosAprovacao& dados, const TOrdemAprovada& ordem);
    void InserirItens(int orcamentoId, int pedidoId);
    void Reservar(int pedidoId);
    void Historico(const TDadosAprovacao& dados, const TOrdemAprovada& ordem);

    IConnectionSession& sessao_;
    TItensCotacaoAuto cotacao_;
};

// The whole approval in a session of its own ("read_committed", "rec_version", "nowait"): the
// work above, the commit, then the quotation lines, each in a short session of its own. A station
// holding the same rows (the quote, the counter, a stock row) gets one Portuguese message and
// nothing of the approval is kept.
TOrdemAprovada AprovarOrcamento(const TDadosAprovacao& dados);

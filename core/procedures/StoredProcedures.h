#pragma once

#include <QString>

class TIBDatabase;
class TIBTransaction;

// What the client situation procedures count for one client.
struct TSituacaoCR {
    int DiasAtraso = 0;   // days late
    int EmAtraso = 0;     // titles overdue
    int EmProtesto = 0;   // titles under protest
    int EmAdvogado = 0;   // titles with a lawyer
    int Devolvidos = 0;   // returned cheques
    int Slot[5] = {0, 0, 0, 0, 0};  // the five cheque situations of TABPARAM (ASituacao1..5)
};

// The shared procedures of the database, run in the caller's transaction. Errors of a procedure
// reach the caller as database errors.
namespace StoredProcedures {

// SITUACAO_CLIENTE_CR: the client's overdue summary.
TSituacaoCR SituacaoClienteCR(TIBDatabase* database, TIBTransaction* transaction, int clienteId);
// SITUACAO_EMITENTE_CR: the same, counted for the client as issuer of cheques.
TSituacaoCR SituacaoEmitenteCR(TIBDatabase* database, TIBTransaction* transaction, int clienteId);
// GET_GEN_VALUE: the next value of the generator (the name goes in upper case).
int GetGenValue(TIBDatabase* database, TIBTransaction* transaction, const QString& generator);
// obter_valor_sequencia: the company's named sequence after the increment (0 reads it).
int ObterValorSequencia(TIBDatabase* database, TIBTransaction* transaction,
                           const QString& codEmpresa, const QString& nome, int incremento);

}  // namespace StoredProcedures

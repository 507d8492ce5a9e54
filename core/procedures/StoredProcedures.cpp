/*
 * Runs the database's shared procedures on the connection and transaction the caller hands in, and
 * returns plain values. Each call builds its own TIBSQL, binds the parameters, executes, copies
 * the result out and closes the query. Nothing here commits or rolls back; that stays with the
 * caller. The two client summaries share one helper.
 */
#include "core/procedures/StoredProcedures.h"

#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"

namespace StoredProcedures {

namespace {

TSituacaoCR SituacaoCR(TIBDatabase* database, TIBTransaction* transaction, const QString& procedure,
                       int clienteId)
{
    // The procedure name is one of the two fixed names of this file.
    TIBSQL query(database, transaction);
    // A procedure name cannot be a bound parameter, so arg splices it in, while the client id is
    // bound. The column order matters: the fields are read by position below.
    query.SetSQL(QStringLiteral("select dias_atraso, em_atraso, em_protesto, em_advogado, devolvidos,"
                                " slot1, slot2, slot3, slot4, slot5 from %1(:cliente_id)")
                     .arg(procedure));
    query.ParamByName(QStringLiteral("cliente_id")).SetAsInteger(clienteId);
    query.ExecQuery();
    // Without a row the struct keeps its zeros.
    TSituacaoCR situacao;
    if (!query.Eof()) {
        situacao.DiasAtraso = query.Fields()[0].AsInteger();
        situacao.EmAtraso = query.Fields()[1].AsInteger();
        situacao.EmProtesto = query.Fields()[2].AsInteger();
        situacao.EmAdvogado = query.Fields()[3].AsInteger();
        situacao.Devolvidos = query.Fields()[4].AsInteger();
        // slot1 is column 5 and lands in Slot[0]; slot5 is column 9 and lands in Slot[4].
        for (int i = 0; i < 5; ++i)
            situacao.Slot[i] = query.Fields()[5 + i].AsInteger();
    }
    query.Close();
    return situacao;
}

}  // namespace

TSituacaoCR SituacaoClienteCR(TIBDatabase* database, TIBTransaction* transaction, int clienteId)
{
    return SituacaoCR(database, transaction, QStringLiteral("situacao_cliente_cr"), clienteId);
}

TSituacaoCR SituacaoEmitenteCR(TIBDatabase* database, TIBTransaction* transaction, int clienteId)
{
    return SituacaoCR(database, transaction, QStringLiteral("situacao_emitente_cr"), clienteId);
}

int GetGenValue(TIBDatabase* database, TIBTransaction* transaction, const QString& generator)
{
    TIBSQL procedure(database, transaction);
    procedure.SetSQL(QStringLiteral("execute procedure get_gen_value(:aname)"));
    // Unquoted InterBase names are stored in upper case, so gen_x has to go out as GEN_X to match.
    procedure.ParamByName(QStringLiteral("aname")).SetAsString(generator.toUpper());
    procedure.ExecQuery();
    const int value = procedure.FieldByName(QStringLiteral("avalue")).AsInteger();
    procedure.Close();
    return value;
}

int ObterValorSequencia(TIBDatabase* database, TIBTransaction* transaction, const QString& codEmpresa,
                        const QString& nome, int incremento)
{
    TIBSQL query(database, transaction);
    query.SetSQL(QStringLiteral("select valor from obter_valor_sequencia(:acodempresa, :nome, :incremento)"));
    query.ParamByName(QStringLiteral("acodempresa")).SetAsString(codEmpresa);
    query.ParamByName(QStringLiteral("nome")).SetAsString(nome);
    query.ParamByName(QStringLiteral("incremento")).SetAsInteger(incremento);
    query.ExecQuery();
    // No row is an error, not 0: the caller could not tell 0 from a real sequence value.
    if (query.Eof())
        throw EDatabaseError(QStringLiteral("Sequência %1 sem valor").arg(nome));
    const int value = query.Fields()[0].AsInteger();
    query.Close();
    return value;
}

}  // namespace StoredProcedures

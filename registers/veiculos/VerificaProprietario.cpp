/*
 * Decides whether a vehicle screen may go on with the typed owner code, asking the user along the
 * way. The checks run in a fixed order, each able to end the function: empty code, unknown client,
 * credit control switched off, the client's own accounts, then the accounts of the cheque issuers.
 * Linhas fetches rows as plain text and ContaBloqueada reads them by position, so the two account
 * queries must keep the same column order.
 */
#include "registers/veiculos/VerificaProprietario.h"

#include <QList>
#include <QStringList>

#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "registers/cadsimplificado/fmDlgCadClienteSimplificado.h"
#include "shell/controls/kwDialogs.h"

namespace {

QList<QStringList> Linhas(const QString& sql, int codigo)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(sql);
    // Each statement passed in must name its single parameter "codigo".
    query.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo);
    query.ExecQuery();
    QList<QStringList> rows;
    for (; !query.Eof(); query.Next()) {
        QStringList row;
        for (int i = 0; i < query.Fields().Count(); ++i)
            row << query.Fields()[i].AsString();
        rows << row;
    }
    query.Close();
    return rows;
}

// The first blocked account of the rows (client name, account name, blocked, reason) stops here.
bool ContaBloqueada(const QList<QStringList>& contas, const QString& caption)
{
    for (const QStringList& conta : contas) {
        // A client without an account has null here from the left join, which is not "T", so it
        // does not stop anyone.
        if (conta.value(2) != QStringLiteral("T"))
            continue;
        // The answer only decides whether the reason is shown; declining the details still counts
        // as blocked.
        if (AskYesNo(QStringLiteral("Cliente com restrição !, Deseja ver os detalhes ?"), caption))
            ShowWarning(QStringLiteral("Conta: ") + conta.value(1) + QStringLiteral(" / ") + conta.value(0)
                        + QStringLiteral(" bloqueada!") + QLatin1Char('\n') + QStringLiteral("Motivo: ")
                        + conta.value(3));
        return true;
    }
    return false;
}

}  // namespace

TVerificacaoProprietario VerificarProprietario(const QString& codigoDigitado)
{
    TVerificacaoProprietario verificacao;
    const QString texto = codigoDigitado.trimmed();
    if (texto.isEmpty())
        return verificacao;
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    // Text that is no whole number counts as zero clients and takes the same path as an unknown
    // code.
    const int clientes =
        numero ? Linhas(QStringLiteral("select count(*) from cliente where acodcliente = :codigo"), codigo)
                     .value(0)
                     .value(0)
                     .toInt()
               : 0;
    if (clientes == 0) {
        if (!AskYesNo(QStringLiteral("Deseja Cadastrar um Novo Cliente?"), QStringLiteral("Confirmação"))) {
            verificacao.Resultado = TVerificacaoProprietario::Parou;
            return verificacao;
        }
        // No document given or required, no supplier; the address is checked on OK.
        IBundlePtr novo = TBundle::Create();
        // If the registration is not completed the result stays Segue with NovoCliente 0, so a
        // caller must look at both fields.
        if (TfrmDlgCadClienteSimplificado::Execute(novo, QString(), false, false, true))
            verificacao.NovoCliente = novo->GetInteger(QStringLiteral("codigo"));
        return verificacao;
    }
    if (!Config().GetControlarCredito())
        return verificacao;
    // The left join keeps the client's row even when it has no account.
    const QList<QStringList> proprias = Linhas(
        QStringLiteral("select c.anome, ct.nome, ct.bloqueada, ct.motivo from cliente c "
                       "left join contas ct on ct.cliente_id = c.acodcliente where c.acodcliente = :codigo"),
        codigo);
    if (ContaBloqueada(proprias, QStringLiteral("Informações sobre o veiculo."))) {
        verificacao.Resultado = TVerificacaoProprietario::Parou;
        return verificacao;
    }
    // The inner join drops receivables without a registered issuer, and the grouping gives one row
    // per issuer and account however many cheques there are, so the first blocked one is asked
    // about once.
    const QList<QStringList> emitentes = Linhas(
        QStringLiteral("select e.anome, ct.nome, ct.bloqueada, ct.motivo from contasreceber cr "
                       "join cliente e on e.acodcliente = cr.emit_chq_id "
                       "left join contas ct on ct.cliente_id = cr.emit_chq_id "
                       "where cr.cliente_id = :codigo group by cr.emit_chq_id, e.anome, ct.nome, ct.bloqueada, ct.motivo"),
        codigo);
    // A separate result lets the caller tell a blocked issuer from a blocked owner.
    if (ContaBloqueada(emitentes, QStringLiteral("Informações sobre o cliente.")))
        verificacao.Resultado = TVerificacaoProprietario::ParouEmitente;
    return verificacao;
}

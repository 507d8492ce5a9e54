/*
 * Counts rows that need attention and records the result as a notification for one user. The
 * constructor captures the connection settings and the user, and a task's Execute later passes its
 * query and texts to Check, which does all the database work in one transaction.
 * RegisterNotificationTasks ties the task classes to their codes.
 */
#include "shell/notifications/NotificationTasks.h"

#include <QDate>
#include <QDateTime>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/tasks/TaskRegistry.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

// Copies what the worker thread will need, so that Check doesn't touch the global connection or
// the current-user state. With no current user set, the id becomes 0.
TVendariaNotificationSimpleTask::TVendariaNotificationSimpleTask()
{
    if (ConnectionAssigned()) {
        databaseName_ = Connection().Database1->DatabaseName;
        databaseParams_ = Connection().Database1->Params;
    }
    const QVariant usuario = GetCodUsuarioAtual();
    usuario_ = VarIsClear(usuario) ? 0 : usuario.toInt();
}

// Counts, looks for an unread notification of the same user and name, then updates it or inserts a
// new one. Repeated runs therefore refresh one entry until the user reads it; after that, the next
// run creates another.
void TVendariaNotificationSimpleTask::Check(const QString& countSQL, const TParamBinder& bind,
                                            const QString& nomeNotif, const QString& assuntoFormat,
                                            const QString& conteudoFormat)
{
    TIBDatabase database;
    database.DatabaseName = databaseName_;
    database.Params = databaseParams_;
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    database.Open();
    transaction.StartTransaction();
    // The guard follows the transaction and precedes the statements, so on an exception the
    // statements are destroyed first, then the guard, and the database last.
    TSaveGuard guard(transaction, TSaveEnd::Ending);

    TIBSQL count(&database, &transaction);
    count.SetSQL(countSQL);
    // Binding comes after SetSQL, which defines the parameters, and before execution. Queries
    // without parameters pass nullptr.
    if (bind)
        bind(count);
    count.ExecQuery();
    const int total = count.Fields()[0].AsInteger();
    count.Close();

    TIBSQL find(&database, &transaction);
    find.SetSQL(QStringLiteral("select id from usuarios_notificacoes "
                               "where usuario_id = :usuario_id and nome_notif = :nome_notif and lido = 'F'"));
    find.ParamByName(QStringLiteral("usuario_id")).SetAsInteger(usuario_);
    find.ParamByName(QStringLiteral("nome_notif")).SetAsString(nomeNotif);
    find.ExecQuery();
    // An empty result leaves the variant clear, which selects the insert below. The value is
    // copied out before the query closes.
    const QVariant id = find.Eof() ? QVariant() : find.Fields()[0].AsVariant();
    find.Close();

    const QString assunto = Format(assuntoFormat, {total});
    const QString conteudo = Format(conteudoFormat, {total});
    TIBSQL write(&database, &transaction);
    if (VarIsClear(id)) {
        write.SetSQL(QStringLiteral("insert into usuarios_notificacoes (usuario_id, nome_notif, assunto, conteudo) "
                                    "values (:usuario_id, :nome_notif, :assunto, :conteudo)"));
        write.ParamByName(QStringLiteral("usuario_id")).SetAsInteger(usuario_);
        write.ParamByName(QStringLiteral("nome_notif")).SetAsString(nomeNotif);
    } else {
        write.SetSQL(QStringLiteral("update usuarios_notificacoes set assunto = :assunto, conteudo = :conteudo "
                                    "where id = :id"));
        write.ParamByName(QStringLiteral("id")).SetAsVariant(id);
    }
    // Both SQL texts name these two parameters, so they are bound once for either branch.
    write.ParamByName(QStringLiteral("assunto")).SetAsString(assunto);
    write.ParamByName(QStringLiteral("conteudo")).SetAsString(conteudo);
    write.ExecQuery();
    guard.Commit();
}

void TChkProdPrecoDesatTask::Execute()
{
    Check(QStringLiteral("select count(*) from produtos where dult_atlz_preco < :data and linativo = 'F' "
                         "and nestoqatual > 0"),
          [](TIBSQL& query) {
              // The limit is worked out when the check runs, not when the task is made. If today
              // is day 100, it is day 10: a price updated on day 9 counts, one from day 10
              // doesn't.
              query.ParamByName(QStringLiteral("data")).SetAsDate(
                  QDate::currentDate().addDays(-kDiasPrecoDesatualizado));
          },
          QStringLiteral("NTF_PRD_001"), QStringLiteral("Existem produtos com o preço de venda desatualizado"),
          QStringLiteral("Existe(m) %d produto(s) com o preço de venda desatualizado"));
    SetResult({});
}

void TChkProdSemSaidaTask::Execute()
{
    // A product that was never sold has a null dultimavenda, which the date comparison alone would
    // leave out, hence the separate null test. Reserved stock counts as stock here.
    Check(QStringLiteral("select count(*) from produtos p "
                         "join produtos_estoque e on e.acodproduto = p.acodproduto and e.acodempresa = p.acodempresa "
                         "join setores_emp s on e.setor_id = s.id and s.tipo = '01' "
                         "where (e.nestoqatual + e.nestoqreserv) > 0 and p.linativo = 'F' "
                         "and (p.dultimavenda is null or p.dultimavenda <= current_date - 60)"),
          nullptr, QStringLiteral("NTF_PRD_002"), QStringLiteral("Existem produtos parados no estoque"),
          QStringLiteral("Existe(m) %d produto(s) sem saída há mais de 60 dias"));
    SetResult({});
}

void TChkProdNoPontoRessupTask::Execute()
{
    // Falling below either limit is enough, and a quantity equal to both limits isn't counted.
    Check(QStringLiteral("select count(*) from produtos p where p.linativo = 'F' "
                         "and (p.nestoqatual < p.nestoquemin or p.nestoqatual < p.npontoressup)"),
          nullptr, QStringLiteral("NTF_PRD_003"), QStringLiteral("Existem produtos que precisam serem comprados"),
          QStringLiteral("Existe(m) %d produto(s) que atingiram o ponto de ressuprimento/estoque mínimo"));
    SetResult({});
}

void TChkNFAgMarcPrecoTask::Execute()
{
    // The notification code belongs to the NTS group although the task is registered as
    // TSK_PRD_004, so one code can't be derived from the other.
    Check(QStringLiteral("select count(*) from notas where ag_marc_precos = 'T'"), nullptr,
          QStringLiteral("NTF_NTS_001"),
          QStringLiteral("Existem notas de compra/transferência aguardando marcação de preços"),
          QStringLiteral("Existe(m) %d notas de compra aguardando marcação de preços para liberar o estoque"));
    SetResult({});
}

void TChkTitulosPagarAbertoTask::Execute()
{
    Check(QStringLiteral("select count(*) from contaspagar p where p.status = 'A' "
                         "and p.data_vencto between :dt_ini and :dt_fin"),
          [](TIBSQL& query) {
              const QDate hoje = QDate::currentDate();
              // BETWEEN includes both ends, so the range from 00:00 to 23:59:59.999 takes in due
              // dates stored with a time of day. Both ends use the same hoje, so they can't fall
              // on different days around midnight.
              query.ParamByName(QStringLiteral("dt_ini")).SetAsDateTime(QDateTime(hoje, QTime(0, 0)));
              query.ParamByName(QStringLiteral("dt_fin")).SetAsDateTime(QDateTime(hoje, QTime(23, 59, 59, 999)));
          },
          QStringLiteral("NTF_FIN_001"), QStringLiteral("Existem títulos a pagar com vencimento para hoje"),
          QStringLiteral("Existe(m) %d títulos a pagar com vencimento para hoje"));
    SetResult({});
}

// The codes are the keys by which the tasks are known to the registry, so changing one also
// affects whatever refers to it.
void RegisterNotificationTasks()
{
    RegisterTask<TChkProdPrecoDesatTask>(QStringLiteral("TSK_PRD_001"));
    RegisterTask<TChkProdSemSaidaTask>(QStringLiteral("TSK_PRD_002"));
    RegisterTask<TChkProdNoPontoRessupTask>(QStringLiteral("TSK_PRD_003"));
    RegisterTask<TChkNFAgMarcPrecoTask>(QStringLiteral("TSK_PRD_004"));
    RegisterTask<TChkTitulosPagarAbertoTask>(QStringLiteral("TSK_FIN_001"));
}

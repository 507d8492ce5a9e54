/*
 * Holds the one attachment behind a TIBDatabase and connects, disconnects and replaces it after a
 * broken link. Open, CreateDatabase and RestoreIfLost go through Attach, which fills a parameter
 * block, stores the handle and raises the generation number. Transactions and statements register
 * here as plain pointers, so Close can unprepare the statements, empty the prepared cache and roll
 * back before it detaches. MarkLost only sets a flag; the new connection waits for RestoreIfLost,
 * and statements compare Generation to see that their handle is from an earlier attachment.
 */
#include "platform/ib/IBDatabase.h"

#include "platform/ib/IBClient.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ib/PreparedCache.h"

#include <ibase.h>
#include <iberror.h>

#include <algorithm>
#include <vector>

struct TIBDatabase::Impl {
    Firebird::IAttachment* attachment = nullptr;
    std::vector<TIBTransaction*> transactions;
    // Not owned. TIBSQL adds itself once it is prepared and takes itself out in Unprepare.
    std::vector<TIBSQL*> statements;
    ib::PreparedCache prepared;
    // Close does not reset it, so it counts only together with a non-null attachment.
    bool lost = false;
    // 0 until the first attachment, which gets 1; it only grows, so equal numbers mean the same
    // attachment.
    quint64 generation = 0;
};

TIBDatabase::TIBDatabase(QObject* owner) : QObject(owner), d(std::make_unique<Impl>()) {}

TIBDatabase::~TIBDatabase()
{
    // Callbacks, a rollback or the detach may throw in Close, and an exception leaving a
    // destructor would end the program.
    try {
        Close();
    } catch (const std::exception&) {
        // A connection already lost cannot be detached cleanly; its handle is dropped below.
    }
    if (d->attachment) {
        d->prepared.ReleaseAll();
        d->attachment->release();
        d->attachment = nullptr;
    }
    // Whoever outlives the connection forgets it.
    for (TIBSQL* sql : std::vector<TIBSQL*>(d->statements))
        sql->SetDatabase(nullptr);
    for (TIBTransaction* transaction : std::vector<TIBTransaction*>(d->transactions))
        transaction->SetDefaultDatabase(nullptr);
}

namespace {

// Builds the attachment block from the "name=value" lines of Params.
void FillDpb(ib::ParamBlock& dpb, const QStringList& params, int dialect, bool creating, int pageSize)
{
    dpb.AddInt(isc_dpb_sql_dialect, dialect);
    // Kept aside during the loop and sent once after it, so an lc_ctype line replaces the default
    // wherever it stands in Params.
    QByteArray charset = "ISO8859_1";
    for (const QString& line : params) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Splits at the first "=", so the value may contain others: "sql_role_name=A=B" gives the
        // value "A=B". A line without "=" is a name with an empty value, and the name's case does
        // not matter.
        const int equals = trimmed.indexOf(u'=');
        const QString name = (equals < 0 ? trimmed : trimmed.left(equals)).trimmed().toLower();
        const QByteArray value = equals < 0 ? QByteArray() : trimmed.mid(equals + 1).trimmed().toUtf8();
        if (name == u"user_name")
            dpb.AddString(isc_dpb_user_name, value);
        else if (name == u"password")
            dpb.AddString(isc_dpb_password, value);
        else if (name == u"lc_ctype")
            charset = value;
        else if (name == u"sql_role_name")
            dpb.AddString(isc_dpb_sql_role_name, value);
        else if (name == u"force_write")  // 0: the file's writes are no longer flushed one by one
            dpb.AddInt(isc_dpb_force_write, value.toInt());
        else if (name == u"num_buffers")  // the engine's page cache, in pages
            dpb.AddInt(isc_dpb_num_buffers, value.toInt());
        else if (name == u"page_buffers")  // the cache kept in the database's header, for every attachment
            dpb.AddInt(isc_dpb_set_page_buffers, value.toInt());
        else
            throw EIBClientError(QStringLiteral("Parâmetro de conexão desconhecido: %1").arg(name));
    }
    dpb.AddString(isc_dpb_lc_ctype, charset);
    if (creating) {
        dpb.AddInt(isc_dpb_page_size, pageSize);
        dpb.AddString(isc_dpb_set_db_charset, charset);
    }
}

}  // namespace

void TIBDatabase::Attach(bool creating, int pageSize)
{
    if (DatabaseName.trimmed().isEmpty())
        throw EIBClientError(QStringLiteral("Nome do banco de dados não informado"));
    ib::ParamBlock dpb(Firebird::IXpbBuilder::DPB);
    FillDpb(dpb, Params, SQLDialect, creating, pageSize);
    ib::Status status;
    const QByteArray name = DatabaseName.trimmed().toUtf8();
    Firebird::IAttachment* attachment =
        creating ? ib::Dispatcher()->createDatabase(&status, name.constData(), dpb.Length(), dpb.Buffer())
                 : ib::Dispatcher()->attachDatabase(&status, name.constData(), dpb.Length(), dpb.Buffer());
    // The fields change only past this check: a refused attempt leaves attachment, flag and
    // generation as they were.
    status.Check();
    d->attachment = attachment;
    d->lost = false;
    ++d->generation;
}

void TIBDatabase::Open()
{
    if (Connected())
        return;
    // AfterConnect is called here and not in Attach, so the reconnect in RestoreIfLost does not
    // run it again.
    Attach(false, 0);
    if (AfterConnect)
        AfterConnect();
}

void TIBDatabase::CreateDatabase(int pageSize)
{
    if (Connected())
        throw EIBClientError(QStringLiteral("O banco de dados já está conectado"));
    Attach(true, pageSize);
    if (AfterConnect)
        AfterConnect();
}

bool TIBDatabase::Lost() const { return d->lost; }

void TIBDatabase::MarkLost()
{
    // ib::Watched calls this while the error is still on its way up, so the handles stay untouched
    // here.
    if (d->attachment)
        d->lost = true;
}

quint64 TIBDatabase::Generation() const { return d->generation; }

// The check for unfinished writes covers the whole list before anything changes, so its error
// leaves the state intact and comes again on the next call until that work is ended. Its code
// makes IsConnectionLost true as well.
void TIBDatabase::RestoreIfLost()
{
    if (!d->lost || !d->attachment)
        return;
    // Work the server dropped is ended (rolled back or committed, which fails) before anything
    // runs on a new connection: the statements of the interrupted work keep failing until then.
    for (TIBTransaction* transaction : d->transactions)
        if (transaction->InTransaction() && transaction->Written())
            throw EIBError(QStringLiteral("A conexão com o banco de dados foi perdida no meio de uma gravação, que foi "
                                          "desfeita pelo servidor."),
                           -902, isc_network_error);
    // The old handles lead nowhere: released without asking the server. Statements let theirs go
    // when they prepare again.
    std::vector<TIBTransaction*> active;
    // Remembers which transactions were active, because they are forgotten here and must start
    // again once Attach has made the new connection. Idle ones stay idle.
    for (TIBTransaction* transaction : d->transactions) {
        if (!transaction->InTransaction())
            continue;
        active.push_back(transaction);
        transaction->Forget();
    }
    d->prepared.ReleaseAll();
    d->attachment->release();
    d->attachment = nullptr;
    Attach(false, 0);
    for (TIBTransaction* transaction : active)
        transaction->StartTransaction();
}

void TIBDatabase::Close()
{
    if (!Connected())
        return;
    if (BeforeDisconnect)
        BeforeDisconnect();
    emit BeforeClose();
    // Walks a copy, since Unprepare calls RemoveSQLObject, which erases from this very list. It
    // comes before the cache is emptied because Unprepare may put its handle there.
    for (TIBSQL* sql : std::vector<TIBSQL*>(d->statements))
        sql->Unprepare();
    if (d->lost)
        d->prepared.ReleaseAll();
    else
        d->prepared.FreeAll();
    for (TIBTransaction* transaction : std::vector<TIBTransaction*>(d->transactions)) {
        if (transaction->InTransaction())
            transaction->Rollback();
    }
    ib::Status status;
    d->attachment->detach(&status);
    if (status.Failed()) {
        // The handle is unusable either way: drop it, then report the engine's message.
        d->attachment->release();
        d->attachment = nullptr;
        status.Raise();
    }
    d->attachment = nullptr;  // detach released it
}

void TIBDatabase::DropDatabase()
{
    if (!Connected())
        throw EIBClientError(QStringLiteral("O banco de dados não está conectado"));
    for (TIBSQL* sql : std::vector<TIBSQL*>(d->statements))
        sql->Unprepare();
    d->prepared.FreeAll();
    for (TIBTransaction* transaction : std::vector<TIBTransaction*>(d->transactions)) {
        if (transaction->InTransaction())
            transaction->Rollback();
    }
    ib::Status status;
    d->attachment->dropDatabase(&status);
    // When the drop is refused this throws with the attachment still set, so the object remains
    // connected.
    status.Check();
    d->attachment = nullptr;
}

bool TIBDatabase::Connected() const { return d->attachment != nullptr; }

Firebird::IAttachment* TIBDatabase::Handle() const { return d->attachment; }

void TIBDatabase::AddTransaction(TIBTransaction* transaction)
{
    // A second registration of the same object is ignored, which keeps the later walks from
    // visiting it twice.
    if (std::find(d->transactions.begin(), d->transactions.end(), transaction) == d->transactions.end())
        d->transactions.push_back(transaction);
}

void TIBDatabase::RemoveTransaction(TIBTransaction* transaction)
{
    std::erase(d->transactions, transaction);
}

void TIBDatabase::AddSQLObject(TIBSQL* sql)
{
    if (std::find(d->statements.begin(), d->statements.end(), sql) == d->statements.end())
        d->statements.push_back(sql);
}

void TIBDatabase::RemoveSQLObject(TIBSQL* sql) { std::erase(d->statements, sql); }

bool TIBDatabase::TakePrepared(const QString& sql, ib::PreparedStatement& prepared)
{
    return d->prepared.Take(sql, prepared);
}

void TIBDatabase::KeepPrepared(const QString& sql, ib::PreparedStatement&& prepared)
{
    d->prepared.Give(sql, std::move(prepared));
}

std::size_t TIBDatabase::KeptPreparedCount() const { return d->prepared.Size(); }

void TIBDatabase::FreeKeptPrepared() { d->prepared.FreeAll(); }

/*
 * Runs one server transaction at a time on a database and ties to it the statements that work in
 * it. StartTransaction goes through Begin, which turns Params into a parameter block and stores
 * the handle; the other methods take a null handle to mean "not active". Commit and Rollback
 * announce the end, close the cursors and drop the handle, while the retaining forms keep both
 * handle and cursors. DDL is only marked when it runs, and the caches are told after a successful
 * commit. Statements and objects kept here outlive single transactions, until FreeKept or
 * destruction.
 */
#include "platform/ib/IBTransaction.h"

#include "platform/ib/IBClient.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/PreparedCache.h"

#include <ibase.h>

#include <QRegularExpression>

#include <map>
#include <memory>
#include <utility>
#include <vector>

struct TIBTransaction::Impl {
    TIBDatabase* database = nullptr;
    // Set only by Begin, once the start has succeeded.
    Firebird::ITransaction* transaction = nullptr;
    // Not owned: statements are added and removed by AddSQLObject and RemoveSQLObject. Loops walk
    // a copy, so a statement that unregisters meanwhile cannot break the iteration.
    std::vector<TIBSQL*> statements;
    // The parameter block built from Params, rebuilt only when Params changes.
    QStringList tpbParams;
    std::vector<unsigned char> tpb;  // the parameter block built from tpbParams
    // Needed for empty Params: they equal the initial tpbParams, so the comparison alone would
    // skip the first build.
    bool tpbBuilt = false;
    int savepointDepth = 0;
    bool written = false;
    bool metadataChanged = false;
    // Owned, and keyed by the exact text: two texts that differ by one blank are two statements.
    std::map<std::pair<TIBDatabase*, QString>, std::unique_ptr<TIBSQL>> kept;
    std::map<QString, std::unique_ptr<QObject>> keptObjects;
};

TIBTransaction::TIBTransaction(QObject* owner) : QObject(owner), d(std::make_unique<Impl>()) {}

// Order matters: kept items go first, then cursors close, the rollback runs, and the remaining
// statements and the database let go of this object. A failed rollback is not raised, as a
// destructor must not throw.
TIBTransaction::~TIBTransaction()
{
    // The kept objects and statements unregister from this transaction while it is still whole.
    FreeKept();
    if (d->transaction) {
        ib::Status status;
        for (TIBSQL* sql : std::vector<TIBSQL*>(d->statements))
            sql->Close();
        d->transaction->rollback(&status);
        if (status.Failed())
            d->transaction->release();
        d->transaction = nullptr;
    }
    for (TIBSQL* sql : std::vector<TIBSQL*>(d->statements))
        sql->SetTransaction(nullptr);
    if (d->database)
        d->database->RemoveTransaction(this);
}

TIBDatabase* TIBTransaction::DefaultDatabase() const { return d->database; }

// Another database is refused while a transaction is active, but null is accepted even then.
void TIBTransaction::SetDefaultDatabase(TIBDatabase* database)
{
    if (database == d->database)
        return;
    if (d->transaction && database)
        throw EIBClientError(QStringLiteral("A transação está ativa"));
    if (d->database)
        d->database->RemoveTransaction(this);
    d->database = database;
    if (d->database)
        d->database->AddTransaction(this);
}

namespace {

const QRegularExpression& ParamSeparators()
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    return separators;
}

// Case and the "isc_tpb_" prefix (8 characters) are ignored: "ISC_TPB_NOWAIT" and "nowait" give
// the same tag. An unknown name raises, so a misspelt parameter cannot be dropped silently.
unsigned char TpbItem(const QString& param)
{
    QString name = param.trimmed().toLower();
    if (name.startsWith(u"isc_tpb_"))
        name = name.mid(8);
    static const struct { const char* name; unsigned char tag; } items[] = {
        {"read_committed", isc_tpb_read_committed}, {"rec_version", isc_tpb_rec_version},
        {"no_rec_version", isc_tpb_no_rec_version}, {"wait", isc_tpb_wait},
        {"nowait", isc_tpb_nowait},                 {"read", isc_tpb_read},
        {"write", isc_tpb_write},                   {"concurrency", isc_tpb_concurrency},
        {"consistency", isc_tpb_consistency},
    };
    for (const auto& item : items) {
        if (name == QLatin1String(item.name))
            return item.tag;
    }
    throw EIBClientError(QStringLiteral("Parâmetro de transação desconhecido: %1").arg(param));
}

}  // namespace

// Changes only the list. Begin notices the difference at the next start; a transaction already
// active keeps its settings.
void TIBTransaction::SetParamsText(const QString& text)
{
    Params = text.split(ParamSeparators(), Qt::SkipEmptyParts);
}

void TIBTransaction::StartTransaction()
{
    if (d->transaction)
        throw EIBClientError(QStringLiteral("A transação já está ativa"));
    if (!d->database || !d->database->Connected())
        throw EIBClientError(QStringLiteral("O banco de dados da transação não está conectado"));
    d->database->RestoreIfLost();
    try {
        Begin();
    } catch (const EIBError& error) {
        // Found broken now: connected again (nothing can be lost before a transaction starts).
        if (!error.IsConnectionLost() || !d->database->Lost())
            throw;
        d->database->RestoreIfLost();
        Begin();
    }
}

void TIBTransaction::Begin()
{
    // The block is built once for its parameters: a search starts a transaction every time.
    if (!d->tpbBuilt || d->tpbParams != Params) {
        ib::ParamBlock tpb(Firebird::IXpbBuilder::TPB);
        for (const QString& line : Params) {
            // A list item may itself hold several names ("read_committed,rec_version").
            for (const QString& name : line.split(ParamSeparators(), Qt::SkipEmptyParts))
                tpb.AddTag(TpbItem(name));
        }
        const unsigned char* bytes = tpb.Buffer();
        // Stored only after all names were accepted. An unknown name raises earlier and leaves the
        // cached block and its list matching each other.
        d->tpb.assign(bytes, bytes + tpb.Length());
        d->tpbParams = Params;
        d->tpbBuilt = true;
    }
    ib::Status status;
    Firebird::ITransaction* transaction =
        d->database->Handle()->startTransaction(&status, static_cast<unsigned>(d->tpb.size()), d->tpb.data());
    // Checked before the handle is stored, so a failed start leaves the object inactive.
    ib::Watched(d->database, [&] { status.Check(); });
    d->transaction = transaction;
    d->written = false;
    d->metadataChanged = false;
}

namespace {

[[noreturn]] void RaiseNotActive()
{
    throw EIBClientError(QStringLiteral("A transação não está ativa"));
}

}  // namespace

// BeforeEnd comes first, while the transaction is still active and cursors are open. If the commit
// fails, the handle and the written mark stay, so the caller can still roll back, but the cursors
// are already closed.
void TIBTransaction::Commit()
{
    if (!d->transaction)
        RaiseNotActive();
    emit BeforeEnd();
    for (TIBSQL* sql : std::vector<TIBSQL*>(d->statements))
        sql->Close();
    ib::Status status;
    d->transaction->commit(&status);
    ib::Watched(d->database, [&] { status.Check(); });  // a failed commit leaves the transaction active, as the engine does
    // A successful commit has released the interface, so the pointer is only cleared.
    d->transaction = nullptr;
    d->written = false;
    CommittedMetadata();
}

// The transaction goes on under the same handle, so there is no BeforeEnd and cursors are not
// closed here. The written mark then covers only work done after this point.
void TIBTransaction::CommitRetaining()
{
    if (!d->transaction)
        RaiseNotActive();
    ib::Status status;
    d->transaction->commitRetaining(&status);
    ib::Watched(d->database, [&] { status.Check(); });
    d->written = false;
    CommittedMetadata();
}

void TIBTransaction::Rollback()
{
    if (!d->transaction)
        RaiseNotActive();
    emit BeforeEnd();
    for (TIBSQL* sql : std::vector<TIBSQL*>(d->statements))
        sql->Close();
    // Whatever the server answers, the work is undone: a lost connection's by the server itself.
    d->written = false;
    ib::Status status;
    d->transaction->rollback(&status);
    if (status.Failed()) {
        // A rollback that fails (connection lost) still ends the transaction on our side.
        d->transaction->release();
        // Cleared before raising, so a caller that catches the error finds the transaction
        // inactive and may start another.
        d->transaction = nullptr;
        ib::Watched(d->database, [&] { status.Raise(); });
    }
    d->transaction = nullptr;
}

// The handle stays even when the call fails, and the written mark is cleared before the answer is
// known.
void TIBTransaction::RollbackRetaining()
{
    if (!d->transaction)
        RaiseNotActive();
    d->written = false;
    ib::Status status;
    d->transaction->rollbackRetaining(&status);
    ib::Watched(d->database, [&] { status.Check(); });
}

bool TIBTransaction::InTransaction() const { return d->transaction != nullptr; }

bool TIBTransaction::Written() const { return d->written; }

void TIBTransaction::MarkWritten() { d->written = true; }

void TIBTransaction::MarkMetadataChanged() { d->metadataChanged = true; }

// Called once a commit has succeeded. Clearing the mark keeps a later retaining commit without DDL
// from notifying again.
void TIBTransaction::CommittedMetadata()
{
    // The engine applies DDL at commit: a statement compiled between the DDL and here saw the old metadata.
    if (d->metadataChanged)
        ib::MetadataChanged();
    d->metadataChanged = false;
}

// Unlike Rollback it emits no BeforeEnd and raises nothing about the lost work; it also works when
// no transaction is active.
void TIBTransaction::Forget()
{
    for (TIBSQL* sql : std::vector<TIBSQL*>(d->statements))
        sql->Close();
    if (d->transaction)
        d->transaction->release();
    d->transaction = nullptr;
    d->written = false;
}

Firebird::ITransaction* TIBTransaction::Handle() const { return d->transaction; }

void TIBTransaction::AddSQLObject(TIBSQL* sql)
{
    // A statement is listed once however often it registers, so it is closed once at the end.
    if (std::find(d->statements.begin(), d->statements.end(), sql) == d->statements.end())
        d->statements.push_back(sql);
}

void TIBTransaction::RemoveSQLObject(TIBSQL* sql) { std::erase(d->statements, sql); }

int TIBTransaction::EnterSavepoint() { return ++d->savepointDepth; }

void TIBTransaction::LeaveSavepoint()
{
    // The level stays at zero or above, so an extra leave cannot make the next EnterSavepoint
    // return less than 1.
    if (d->savepointDepth > 0)
        --d->savepointDepth;
}

// Creates the statement on first use and returns the same one afterwards. The reference is good
// until FreeKept, or until the entry is replaced below.
TIBSQL& TIBTransaction::KeptStatement(TIBDatabase* database, const QString& sql)
{
    std::unique_ptr<TIBSQL>& kept = d->kept[{database, sql}];
    // A connection freed and another made at the same address: the old statement knows none.
    if (kept && kept->Database() != database)
        kept.reset();
    if (!kept) {
        kept = std::make_unique<TIBSQL>(database, this);
        kept->SetSQL(sql);
    }
    return *kept;
}

void TIBTransaction::FreeKept()
{
    // Objects go before statements, so an object that uses a kept statement is destroyed while
    // that statement still exists.
    d->keptObjects.clear();
    d->kept.clear();
}

QObject* TIBTransaction::KeptObject(const QString& name) const
{
    // Uses find, as operator[] would add an empty entry. The pointer returned is still owned here.
    const auto found = d->keptObjects.find(name);
    return found == d->keptObjects.end() ? nullptr : found->second.get();
}

// Takes ownership; the object must not be null, since it is dereferenced on return. A name already
// in use has its old object destroyed, which ends earlier references to it.
QObject& TIBTransaction::Keep(const QString& name, std::unique_ptr<QObject> object)
{
    std::unique_ptr<QObject>& kept = d->keptObjects[name];
    kept = std::move(object);
    return *kept;
}

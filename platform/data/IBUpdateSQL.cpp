/*
 * Writes a data set's record to the database through parameterised insert, modify and delete
 * statements, and guards work with savepoints. Apply is the full path: Query finds or prepares the
 * statement for the kind, SetParams fills it from the record, and Run executes it and turns a zero
 * row count into ELostUpdateError. Statements are cached by text and moved to the effective
 * database and transaction at each use, while parameter bindings are cached by statement address.
 * TSavepoint works apart from this, on the transaction alone.
 */
#include "platform/data/IBUpdateSQL.h"

#include <algorithm>

#include "platform/data/IBQuery.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Variants.h"

QString RecordChangedByAnotherUserMessage()
{
    return QStringLiteral("Registro alterado ou excluído por outro usuário. Atualize os dados e repita a operação.");
}

namespace {

// A parameter takes a kept cell by the setter its value would choose (as SetAsVariant does).
void BindCell(TIBXSQLVAR& param, const TRecordStore& store, int row, int col)
{
    const TStoreKind kind = store.Kind(col);
    // A negative row means there is no such record, so the parameter becomes NULL and the store is
    // not asked about it.
    if (row < 0 || kind == TStoreKind::None || store.IsNull(row, col)) {
        param.SetAsVariant(VarNull());
        return;
    }
    switch (kind) {
    case TStoreKind::Int: param.SetAsInt64(store.Int(row, col)); return;
    case TStoreKind::Bool: param.SetAsBoolean(store.Int(row, col) != 0); return;
    case TStoreKind::Real: param.SetAsDouble(store.Real(row, col)); return;
    case TStoreKind::Text: param.SetAsString(store.Text(row, col)); return;
    // Bytes, dates and times take the way through a variant.
    default: param.SetAsVariant(store.Get(row, col)); return;
    }
}

}  // namespace

TIBUpdateSQL::TIBUpdateSQL() = default;
TIBUpdateSQL::~TIBUpdateSQL() = default;

QString TIBUpdateSQL::SQL(TUpdateKind kind) const
{
    switch (kind) {
    case TUpdateKind::ukInsert: return InsertSQL;
    case TUpdateKind::ukModify: return ModifySQL;
    case TUpdateKind::ukDelete: return DeleteSQL;
    }
    return QString();
}

void TIBUpdateSQL::SetSQL(TUpdateKind kind, const QString& text)
{
    switch (kind) {
    case TUpdateKind::ukInsert: InsertSQL = text; break;
    case TUpdateKind::ukModify: ModifySQL = text; break;
    case TUpdateKind::ukDelete: DeleteSQL = text; break;
    }
}

TIBDatabase* TIBUpdateSQL::EffectiveDatabase() const
{
    // A Database set here wins; otherwise the result is null unless the data set is a TIBQuery
    // that has one.
    if (Database)
        return Database;
    auto* query = dynamic_cast<TIBQuery*>(dataSet_);
    return query ? query->Database() : nullptr;
}

TIBTransaction* TIBUpdateSQL::EffectiveTransaction() const
{
    if (Transaction)
        return Transaction;
    auto* query = dynamic_cast<TIBQuery*>(dataSet_);
    return query ? query->Transaction() : nullptr;
}

TIBSQL& TIBUpdateSQL::Statement(const QString& text)
{
    // The map owns each statement through a pointer, so its address holds while entries are added;
    // lastStatement_ and the keys of bindings_ rely on that.
    auto& slot = statements_[text];
    if (!slot) {
        TIBDatabase* database = EffectiveDatabase();
        TIBTransaction* transaction = EffectiveTransaction();
        if (!database || !transaction)
            throw EDatabaseError(QStringLiteral("Banco de dados ou transação não atribuídos aos comandos de atualização"));
        slot = std::make_unique<TIBSQL>(database, transaction);
        slot->SetSQL(text);
    }
    return Statement(*slot);
}

TIBSQL& TIBUpdateSQL::Statement(TIBSQL& slot)
{
    TIBDatabase* database = EffectiveDatabase();
    TIBTransaction* transaction = EffectiveTransaction();
    if (!database || !transaction)
        throw EDatabaseError(QStringLiteral("Banco de dados ou transação não atribuídos aos comandos de atualização"));
    // Database or Transaction may have been reassigned since the statement was cached.
    if (slot.Database() != database)
        slot.SetDatabase(database);
    if (slot.Transaction() != transaction)
        slot.SetTransaction(transaction);
    // This comes before Prepare because Firebird prepares a statement within a transaction.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    if (!slot.Prepared())
        slot.Prepare();
    return slot;
}

TIBSQL& TIBUpdateSQL::Query(TUpdateKind kind)
{
    const QString text = SQL(kind);
    // Every written row asks: the text found last time is not looked at again.
    if (!text.isSharedWith(lastText_) || !lastStatement_) {
        // An empty text passes all_of as well, so unset and blank commands are both refused.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); }))
            throw EDatabaseError(QStringLiteral("Comando de atualização não definido"));
        lastStatement_ = &Statement(text);
        // Set only once Statement has succeeded. The copy keeps the buffer alive, so isSharedWith
        // cannot match a new text placed at the same address; an equal text in another buffer just
        // costs a map look-up.
        lastText_ = text;
        return *lastStatement_;
    }
    return Statement(*lastStatement_);
}

TIBSQL& TIBUpdateSQL::RefreshQuery()
{
    return Statement(RefreshSQL);
}

void TIBUpdateSQL::SetParams(TIBSQL& statement)
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("Comandos de atualização sem conjunto de dados"));
    TIBXSQLDA& params = statement.Params();
    // A record being written gives its cells as kept: no value is built for a number.
    int cur = -1, base = -1;
    const bool kept = dataSet_->ApplyRows(cur, base);
    const TRecordStore& store = dataSet_->Store();
    TParamBindings& bindings = bindings_[&statement];
    // A change in any of these drops the bindings, which also keeps each cached index within the
    // field list.
    if (bindings.dataSet != dataSet_ || bindings.fieldCount != dataSet_->FieldCount()
        || static_cast<int>(bindings.params.size()) != params.Count()) {
        bindings.dataSet = dataSet_;
        bindings.fieldCount = dataSet_->FieldCount();
        bindings.params.assign(static_cast<size_t>(params.Count()), TParamBinding());
    }
    for (int i = 0; i < params.Count(); ++i) {
        TIBXSQLVAR& param = params[i];
        TParamBinding& binding = bindings.params[static_cast<size_t>(i)];
        QString name = param.Name();
        TField* field = nullptr;
        // Fields can be reordered or renamed while the counts stay equal, so both names are
        // compared again.
        if (binding.index >= 0 && binding.param == name && dataSet_->Field(binding.index).FieldName == binding.field) {
            field = &dataSet_->Field(binding.index);
        } else {
            QString upper = name.toUpper();
            bool old = false;
            // The prefix counts only when the rest names a field: with a field PRICE, :OLD_PRICE
            // takes its value as read, but :OLD_CODE without a field CODE is looked up whole and
            // takes the new value of a field OLD_CODE.
            if (upper.startsWith(QLatin1String("OLD_")) && (field = dataSet_->FindField(name.mid(4))))
                old = true;
            else if (upper.startsWith(QLatin1String("NEW_")) && (field = dataSet_->FindField(name.mid(4))))
                old = false;
            else
                field = dataSet_->FindField(name);
            if (!field)
                throw EDatabaseError(QStringLiteral("Parâmetro '%1' sem campo correspondente em %2").arg(name, dataSet_->Name));
            binding = {name, field->FieldName, field->Index(), old};
        }
        // A field beyond the store's columns has no kept cell and is read through the field
        // itself.
        if (kept && field->Index() < store.ColumnCount())
            BindCell(param, store, binding.old ? base : cur, field->Index());
        else
            param.SetAsVariant(binding.old ? field->OldValue() : field->Value());
    }
}

void TIBUpdateSQL::SetParams(TUpdateKind kind)
{
    SetParams(Query(kind));
}

// Runs with the values the parameters already hold, so SetParams has to come first; Apply does
// both.
void TIBUpdateSQL::ExecSQL(TUpdateKind kind)
{
    Run(Query(kind), kind);
}

void TIBUpdateSQL::Run(TIBSQL& statement, TUpdateKind kind)
{
    statement.ExecQuery();
    auto type = statement.SQLStatementType();
    // The statement's real type counts too: a modify text that calls a procedure is not held to a
    // row count.
    bool checked = kind != TUpdateKind::ukInsert
                   && (type == TIBSQL::StatementType::Update || type == TIBSQL::StatementType::Delete);
    int rows = statement.RowsAffected();
    // Closed before the throw, so a lost update leaves no open statement behind.
    statement.Close();
    if (checked && rows == 0)
        throw ELostUpdateError(RecordChangedByAnotherUserMessage());
}

void TIBUpdateSQL::Apply(TUpdateKind kind)
{
    TIBSQL& statement = Query(kind);
    SetParams(statement);
    Run(statement, kind);
}

// ---------------------------------------------------------------- savepoints

TSavepoint::TSavepoint(TIBDatabase* database, TIBTransaction* transaction)
    : database_(database), transaction_(transaction)
{
    if (!transaction_->InTransaction())
        transaction_->StartTransaction();
    // Named by nesting level: the same few statements serve every apply.
    name_ = QStringLiteral("OFX_SP_%1").arg(transaction_->EnterSavepoint());
    try {
        Run(QStringLiteral("SAVEPOINT ") + name_);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the nesting level is given back
        // here.
        transaction_->LeaveSavepoint();
        throw;
    }
}

TSavepoint::~TSavepoint()
{
    if (open_) {
        // An exception leaving a destructor would end the program, so a failed rollback is
        // swallowed.
        try {
            Rollback();
        } catch (...) {
        }
    }
}

void TSavepoint::Run(const QString& sql)
{
    transaction_->KeptStatement(database_, sql).ExecQuery();
}

void TSavepoint::Rollback()
{
    if (!open_)
        return;
    // Cleared before the statement runs: if that throws, the destructor does not try again and the
    // level is left only once.
    open_ = false;
    transaction_->LeaveSavepoint();
    // Savepoints vanish with their transaction, so after its end there is nothing to roll back to.
    if (transaction_->InTransaction())
        Run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
}

void TSavepoint::Release()
{
    if (!open_)
        return;
    open_ = false;
    transaction_->LeaveSavepoint();
    // ONLY releases this savepoint alone; without it Firebird also releases those set after it.
    if (transaction_->InTransaction())
        Run(QStringLiteral("RELEASE SAVEPOINT ") + name_ + QStringLiteral(" ONLY"));
}

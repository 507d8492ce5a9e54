// A data set over 100,000 rows of 20 mixed columns; the cached-update apply and the cancel of 1,000
// changes (edits, deletes and inserts) spread over a 100,000-row data set, some at its end; and the
// save of a 100-row order in one apply of a client data set. Each against the bare client doing the
// same work on the same connection and transaction: reading every value into memory, one prepared
// statement per changed row (and, to drop them, a rollback to the savepoint taken before them), and
// one prepared insert per new row followed by the same commit. Both sides' checksums of what they
// left (the table after the apply, the rows after the cancel, the order's items) are printed; the run
// fails when they differ.

#include "bench/Alternating.h"
#include "bench/BenchSupport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::kRows;
using bench::Since;
constexpr int kChanged = 1000;
constexpr int kAtTheEnd = 200;  // of the changed rows, the last ones of the data set
// Item ids are order * 1000 + i in both save functions, so the count has to stay at or below 1000
// or the ids of one order would run into those of the next.
constexpr int kOrderItems = 100;
constexpr int kRounds = 5;

// The changed rows: spread over the data set, then its last rows. Of each five, three are edited,
// one deleted, and one gets a new row inserted after it.
enum class Change { Edit, Delete, Insert };

struct Changed {
    // Ids run from 0 to kRows - 1 in the select's order, so id also gives the row's position. For
    // an Insert it names the row the new one follows; the new row's own id comes from NewId.
    int id;
    Change change;
};

// Lists the rows to change in ascending id order with no id twice. Make depends on that order when
// it walks the list backwards, and both sides build their work from this one list so that their
// checksums can be compared.
std::vector<Changed> Changes()
{
    std::vector<Changed> changes;
    const int spread = kChanged - kAtTheEnd;
    auto add = [&changes](int id) {
        // The kind follows the position in the list, not the id: entries 0, 1 and 2 are edits, 3
        // is a delete, 4 an insert, and 5 starts over. A thousand entries give 600 edits, 200
        // deletes and 200 inserts, so the row count is the same after an apply as before it.
        const int kind = static_cast<int>(changes.size()) % 5;
        changes.push_back({id, kind < 3 ? Change::Edit : kind == 3 ? Change::Delete : Change::Insert});
    };
    // With 100,000 rows the step is 99,800 / 800, cut to 124 by integer division. The last spread
    // id is 799 * 124 = 99,076, below the 99,800 where the tail begins, so the two loops cannot
    // name the same row.
    for (int i = 0; i < spread; ++i)
        add(i * ((kRows - kAtTheEnd) / spread));
    for (int id = kRows - kAtTheEnd; id < kRows; ++id)
        add(id);
    return changes;
}

// Shifts the id past the existing range, so a new row cannot take the id of a filled one, and
// distinct anchors give distinct new ids: the row inserted after 496 gets 100,496.
int NewId(int id)
{
    return kRows + id;
}

const std::string kSelect = std::string(bench::kSelectAll) + " order by id";

// Parameters are bound by position, and the positions differ per statement: the update takes name,
// quantity, id as 0, 1, 2, while the insert takes id, name, quantity. BareChanges fills its
// buffers by these numbers, so reordering columns here means changing it too.
const char* const kUpdate = "update bench_rows set c_name = ?, c_qty = ? where id = ?";
const char* const kInsert = "insert into bench_rows (id, c_name, c_qty) values (?, ?, ?)";
const char* const kDelete = "delete from bench_rows where id = ?";

// Rows held in memory by the bare loop: numbers in 64-bit slots, texts in one arena.
struct BareRows {
    std::vector<qint64> integers;
    std::vector<double> reals;
    std::string texts;
    // End offset of each text within the arena; a text begins where the one before it ended. Nulls
    // add no entry here, nor in the number vectors, so a reader has to walk the null flags to tell
    // which value belongs to which column.
    std::vector<quint32> textEnds;
    std::vector<quint8> nulls;
    // Counts the values alone, leaving out the null flags and text ends, so that main can set the
    // data set's storage against the size of the data itself.
    qint64 RawBytes() const
    {
        return static_cast<qint64>(integers.size() * 8 + reals.size() * 8 + texts.size());
    }
};

// Times preparing, opening and fetching everything; the clock is read before the sizes are
// gathered. FetchAll is needed because the bare side reads to the last row too.
double OursOpen(TIBDatabase& database, TIBTransaction& transaction, qint64& storeBytes, qint64& checksum)
{
    const auto start = Clock::now();
    TIBQuery query(&database, &transaction);
    query.SetSQL(QString::fromLatin1(kSelect.c_str()));
    query.Open();
    query.FetchAll();
    const double ms = Since(start);
    storeBytes = query.Store().ValueBytes() + static_cast<qint64>(query.RecordCount()) * sizeof(TRecord);
    // Combines the row count with the length of one text in the last row, so main can tell that
    // the fetch reached the end and that the values there arrived.
    checksum = query.RecordCount() + query.Store().Text(kRows - 1, 18).size();
    return ms;
}

// Reads the same select through the client interface and copies each value out of the message
// buffer, so that both sides end with all values in memory. Preparing, reading and closing all
// fall within the time returned.
double BareOpen(TIBDatabase& database, TIBTransaction& transaction, BareRows& rows)
{
    using namespace Firebird;
    const auto start = Clock::now();
    // Drops what the previous round stored, so that each round grows its vectors from empty and
    // rows ends up holding a single read.
    rows = BareRows();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    // A length of 0 tells the client that the statement text is zero-terminated, and 3 is the SQL
    // dialect. The prefetch flag brings the column metadata along with the prepare, sparing a
    // later trip to the server.
    IStatement* statement = database.Handle()->prepare(&status, transaction.Handle(), 0, kSelect.c_str(), 3,
                                                       IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status);
    const bench::MessageLayout layout(meta, status);
    const unsigned count = layout.Count();
    const auto& [offsets, nulls, types, lengths, scales] = layout;
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    // Passing meta as the output format makes the fetched messages follow the very offsets that
    // layout was read from.
    IResultSet* cursor = statement->openCursor(&status, transaction.Handle(), nullptr, nullptr, meta, 0);
    const unsigned char* row = buffer.data();
    // The second parameter only carries the type to read. Copying the bytes out avoids relying on
    // the value being aligned in the buffer. The pointer row stays valid throughout because buffer
    // is not resized after this point.
    auto get = [&]<class T>(unsigned i, T) { T v; std::memcpy(&v, row + offsets[i], sizeof(T)); return v; };
    while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
        for (unsigned i = 0; i < count; ++i) {
            const bool isNull = *reinterpret_cast<const short*>(row + nulls[i]) != 0;
            rows.nulls.push_back(isNull ? 1 : 0);
            // The flag is stored before the skip, so nulls holds one entry per column of each row
            // even where no value follows.
            if (isNull)
                continue;
            switch (types[i]) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                const qint64 raw = types[i] == SQL_LONG ? get(i, qint32()) : types[i] == SQL_SHORT ? get(i, qint16()) : get(i, qint64());
                if (scales[i] == 0) {
                    rows.integers.push_back(raw);
                } else {
                    // Scaled numerics arrive as integers with a negative scale, the number of
                    // decimals: raw 1050 with scale -2 is divided by ten twice and stored as 10.5.
                    double value = static_cast<double>(raw);
                    for (int s = 0; s < -scales[i]; ++s)
                        value /= 10;
                    rows.reals.push_back(value);
                }
                break;
            }
            case SQL_DOUBLE: rows.reals.push_back(get(i, double())); break;
            case SQL_FLOAT: rows.reals.push_back(get(i, float())); break;
            case SQL_TEXT:
                // Fixed-length text has no length prefix, so the column's full declared length is
                // taken, padding included.
                rows.texts.append(reinterpret_cast<const char*>(row + offsets[i]), lengths[i]);
                rows.textEnds.push_back(static_cast<quint32>(rows.texts.size()));
                break;
            case SQL_VARYING:
                // Varying text starts with a two-byte length; the characters follow it, hence the
                // + 2.
                rows.texts.append(reinterpret_cast<const char*>(row + offsets[i]) + 2, get(i, quint16()));
                rows.textEnds.push_back(static_cast<quint32>(rows.texts.size()));
                break;
            case SQL_TYPE_DATE: rows.integers.push_back(get(i, ISC_DATE())); break;
            case SQL_TYPE_TIME: rows.integers.push_back(get(i, ISC_TIME())); break;
            case SQL_TIMESTAMP: {
                const ISC_TIMESTAMP ts = get(i, ISC_TIMESTAMP());
                // The time part counts ten-thousandths of a second, of which a day has 24 * 3600 *
                // 10,000 = 864,000,000. Scaling the days by that gives one sortable 64-bit number,
                // and the cast comes first because the product does not fit 32 bits.
                rows.integers.push_back(static_cast<qint64>(ts.timestamp_date) * 864000000 + ts.timestamp_time);
                break;
            }
            case SQL_BOOLEAN: rows.integers.push_back(get(i, FB_BOOLEAN())); break;
            default: break;
            }
        }
    }
    cursor->close(&status);
    meta->release();
    statement->free(&status);
    status.dispose();
    return Since(start);
}

// Our side: a query with cached updates over every row and its statements; the changes are made
// untimed, their apply or their cancel is timed.
class OursChanges {
public:
    // Opens and fetches everything up front, so neither the apply nor the cancel has rows left to
    // read while it is timed. Edits and deletes find their row by :OLD_ID, while inserts send the
    // ID set in Make.
    OursChanges(TIBDatabase& database, TIBTransaction& transaction) : query_(&database, &transaction)
    {
        update_.ModifySQL = QStringLiteral("update bench_rows set c_name = :C_NAME, c_qty = :C_QTY where id = :OLD_ID");
        update_.InsertSQL = QStringLiteral("insert into bench_rows (id, c_name, c_qty) values (:ID, :C_NAME, :C_QTY)");
        update_.DeleteSQL = QStringLiteral("delete from bench_rows where id = :OLD_ID");
        query_.SetSQL(QStringLiteral("select id, c_name, c_qty from bench_rows order by id"));
        query_.CachedUpdates = true;
        query_.SetUpdateObject(&update_);
        query_.Open();
        query_.FetchAll();
    }

    // The changes, last row first so that the positions of the rows still to change stay put.
    void Make()
    {
        const std::vector<Changed> changes = Changes();
        for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
            // Record numbers start at 1 and ids at 0. Working backwards keeps this sum right: the
            // row inserted after id 496 and the deletion of id 372 only move rows behind them, so
            // id 248 is still record 249. It also needs a data set without pending changes, which
            // is why main cancels before calling Make again.
            query_.SetRecNo(it->id + 1);
            switch (it->change) {
            case Change::Edit:
                query_.Edit();
                query_.FieldByName(QStringLiteral("C_NAME")).SetAsString(QStringLiteral("Alterado ") + QString::number(it->id));
                query_.FieldByName(QStringLiteral("C_QTY")).SetAsInteger(1);
                query_.Post();
                break;
            case Change::Delete:
                query_.Delete();
                break;
            case Change::Insert:
                // Insert places the new row before the current one, so the cursor first steps to
                // the following row. For the last id there is none, and Insert is called at the
                // end of the set.
                query_.Next();
                query_.Insert();
                query_.FieldByName(QStringLiteral("ID")).SetAsInteger(NewId(it->id));
                query_.FieldByName(QStringLiteral("C_NAME")).SetAsString(QStringLiteral("Novo ") + QString::number(it->id));
                query_.FieldByName(QStringLiteral("C_QTY")).SetAsInteger(2);
                query_.Post();
                break;
            }
        }
    }

    // Lets main put the clock around the apply or the cancel alone and then read the rows that
    // remain.
    TIBQuery& Query() { return query_; }

private:
    TIBQuery query_;
    TIBUpdateSQL update_;
};

// The bare client: one prepared statement per kind, executed per changed row.
void BareChanges(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IStatement* update = database.Handle()->prepare(&status, transaction.Handle(), 0, kUpdate, 3, 0);
    IStatement* insert = database.Handle()->prepare(&status, transaction.Handle(), 0, kInsert, 3, 0);
    IStatement* remove = database.Handle()->prepare(&status, transaction.Handle(), 0, kDelete, 3, 0);
    IMessageMetadata* updateMeta = update->getInputMetadata(&status);
    IMessageMetadata* insertMeta = insert->getInputMetadata(&status);
    IMessageMetadata* removeMeta = remove->getInputMetadata(&status);
    std::vector<unsigned char> updateBuffer(updateMeta->getMessageLength(&status), 0);
    std::vector<unsigned char> insertBuffer(insertMeta->getMessageLength(&status), 0);
    std::vector<unsigned char> removeBuffer(removeMeta->getMessageLength(&status), 0);
    // The null indicators are two-byte flags in the message, where 0 means a value is present. No
    // parameter is ever null here, so setting them once before the loop serves all executions.
    for (unsigned i = 0; i < 3; ++i) {
        std::memset(updateBuffer.data() + updateMeta->getNullOffset(&status, i), 0, sizeof(short));
        std::memset(insertBuffer.data() + insertMeta->getNullOffset(&status, i), 0, sizeof(short));
    }
    std::memset(removeBuffer.data() + removeMeta->getNullOffset(&status, 0), 0, sizeof(short));
    // Copies exactly four bytes, so the parameter at that position has to be a 32-bit integer in
    // the statement's metadata.
    auto put = [&status](IMessageMetadata* meta, std::vector<unsigned char>& buffer, unsigned at, qint32 value) {
        std::memcpy(buffer.data() + meta->getOffset(&status, at), &value, 4);
    };
    // Writes the varying layout, a two-byte length and then the characters. Bytes left from a
    // longer earlier value do no harm, since the length says where the text ends; the value itself
    // has to fit the parameter's declared size.
    auto text = [&status](IMessageMetadata* meta, std::vector<unsigned char>& buffer, unsigned at, const std::string& value) {
        const quint16 size = static_cast<quint16>(value.size());
        std::memcpy(buffer.data() + meta->getOffset(&status, at), &size, 2);
        std::memcpy(buffer.data() + meta->getOffset(&status, at) + 2, value.data(), size);
    };
    // Runs in ascending order, unlike Make: these statements find rows by id, so earlier deletes
    // and inserts do not shift later targets.
    for (const Changed& changed : Changes()) {
        switch (changed.change) {
        case Change::Edit:
            text(updateMeta, updateBuffer, 0, "Alterado " + std::to_string(changed.id));
            put(updateMeta, updateBuffer, 1, 1);
            put(updateMeta, updateBuffer, 2, changed.id);
            update->execute(&status, transaction.Handle(), updateMeta, updateBuffer.data(), nullptr, nullptr);
            break;
        case Change::Delete:
            put(removeMeta, removeBuffer, 0, changed.id);
            remove->execute(&status, transaction.Handle(), removeMeta, removeBuffer.data(), nullptr, nullptr);
            break;
        case Change::Insert:
            put(insertMeta, insertBuffer, 0, NewId(changed.id));
            text(insertMeta, insertBuffer, 1, "Novo " + std::to_string(changed.id));
            put(insertMeta, insertBuffer, 2, 2);
            insert->execute(&status, transaction.Handle(), insertMeta, insertBuffer.data(), nullptr, nullptr);
            break;
        }
    }
    for (IMessageMetadata* meta : {updateMeta, insertMeta, removeMeta})
        meta->release();
    for (IStatement* statement : {update, insert, remove})
        statement->free(&status);
    status.dispose();
}

// What a table or an order holds, as one text: "count/sum of quantities/letters of names".
QString Checksum(TIBDatabase& database, TIBTransaction& transaction, const char* sql, int order = 0)
{
    TIBSQL query(&database, &transaction);
    query.SetSQL(QString::fromLatin1(sql));
    // Order 0 stands for a statement without the :o parameter, so real order numbers have to start
    // at 1.
    if (order)
        query.ParamByName(QStringLiteral("o")).SetAsInteger(order);
    query.ExecQuery();
    QStringList values;
    for (int i = 0; i < query.Fields().Count(); ++i)
        values << query.Fields()[i].AsString();
    query.Close();
    return values.join(u'/');
}

// Main builds the same count/quantities/letters text by hand from the data set's rows after a
// cancel, so a change to these columns or their order has to be repeated there. It uses
// char_length because the other side counts characters, not bytes.
const char* const kTableChecksum = "select count(*), sum(c_qty), sum(char_length(c_name)) from bench_rows";
// The two sides save under different order numbers, so raw ids would never match. Taking off
// order_id * 1000 leaves 0 to 99, which sums to 4950 for either order when all items are there.
const char* const kOrderChecksum = "select count(*), sum(qty), sum(price), sum(char_length(description)), sum(id - order_id * 1000) "
                                   "from bench_order_items where order_id = :o";

// The engine's way of dropping changes it holds: back to the savepoint taken before them.
void BareSql(TIBDatabase& database, TIBTransaction& transaction, const char* sql)
{
    TIBSQL statement(&database, &transaction);
    statement.SetSQL(QString::fromLatin1(sql));
    statement.ExecQuery();
}

// The numeric(15,n) columns are held as 64-bit scaled integers, which is what lets BareOrderSave
// write them as eight raw bytes.
const char* const kOrderTable = R"(
create table bench_order_items (id integer not null primary key, order_id integer not null,
  product varchar(20) not null, description varchar(60), qty numeric(15,3), price numeric(15,2),
  discount numeric(15,2)))";

const char* const kOrderInsert = "insert into bench_order_items (id, order_id, product, description, qty, price, "
                                 "discount) values (?, ?, ?, ?, ?, ?, ?)";

// Our save: the items of a new order appended to a client data set and written in one apply
// through its provider (one statement built per row), then committed retaining.
double OursOrderSave(TIBDatabase& database, TIBTransaction& transaction, int order)
{
    TIBQuery query(&database, &transaction);
    query.SetSQL(QStringLiteral("select id, order_id, product, description, qty, price, discount from "
                                "bench_order_items where order_id = :order_id"));
    // The order number is new in each call, so the select finds no rows and the client data set
    // opens empty, with just the columns to fill.
    query.ParamByName(QStringLiteral("order_id")).SetAsInteger(order);
    TDataSetProvider provider(&query);
    provider.UpdateMode = TUpdateMode::upWhereKeyOnly;
    TClientDataSet items;
    items.SetProvider(&provider);
    items.Open();
    // With upWhereKeyOnly the provider identifies rows by the fields flagged as key, so ID has to
    // carry the flag before the updates are applied.
    items.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
    for (int i = 0; i < kOrderItems; ++i) {
        items.Append();
        items.FieldByName(QStringLiteral("ID")).SetAsInteger(order * 1000 + i);
        items.FieldByName(QStringLiteral("ORDER_ID")).SetAsInteger(order);
        items.FieldByName(QStringLiteral("PRODUCT")).SetAsString(QStringLiteral("P%1").arg(i));
        items.FieldByName(QStringLiteral("DESCRIPTION")).SetAsString(QStringLiteral("Peça número %1").arg(i));
        items.FieldByName(QStringLiteral("QTY")).SetAsFloat(1 + i % 3);
        items.FieldByName(QStringLiteral("PRICE")).SetAsFloat(10.5 + i);
        items.FieldByName(QStringLiteral("DISCOUNT")).SetAsFloat(0);
        items.Post();
    }
    // The clock starts once the items are posted, so opening and appending are left out; applying
    // and committing are what is measured.
    const auto start = Clock::now();
    // Zero allows no errors. A refusal is reported but does not end the run here; the missing
    // items show up when main compares the order checksums.
    if (items.ApplyUpdates(0) != 0)
        std::fprintf(stderr, "order-insert-save: rows refused\n");
    transaction.CommitRetaining();
    return Since(start);
}

// Writes the same items as OursOrderSave with one prepared insert. The time covers preparing,
// filling the buffer, executing and the commit.
double BareOrderSave(TIBDatabase& database, TIBTransaction& transaction, int order)
{
    using namespace Firebird;
    const auto start = Clock::now();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IStatement* statement = database.Handle()->prepare(&status, transaction.Handle(), 0, kOrderInsert, 3, 0);
    IMessageMetadata* meta = statement->getInputMetadata(&status);
    std::vector<unsigned char> buffer(meta->getMessageLength(&status), 0);
    unsigned offsets[7];
    for (unsigned i = 0; i < 7; ++i) {
        offsets[i] = meta->getOffset(&status, i);
        std::memset(buffer.data() + meta->getNullOffset(&status, i), 0, sizeof(short));
    }
    auto text = [&](unsigned at, const std::string& value) {
        const quint16 size = static_cast<quint16>(value.size());
        std::memcpy(buffer.data() + offsets[at], &size, 2);
        std::memcpy(buffer.data() + offsets[at] + 2, value.data(), size);
    };
    auto scaled = [&](unsigned at, double value, int decimals) {
        double factor = 1;
        for (int d = 0; d < decimals; ++d)
            factor *= 10;
        // Adding 0.5 before the cut rounds to the nearest unit, which holds for values of zero or
        // more, the only ones passed: 10.5 with two decimals becomes 1050.5 and is stored as 1050.
        const qint64 raw = static_cast<qint64>(value * factor + 0.5);
        std::memcpy(buffer.data() + offsets[at], &raw, 8);
    };
    for (int i = 0; i < kOrderItems; ++i) {
        const qint32 id = order * 1000 + i;
        const qint32 orderId = order;
        std::memcpy(buffer.data() + offsets[0], &id, 4);
        std::memcpy(buffer.data() + offsets[1], &orderId, 4);
        text(2, "P" + std::to_string(i));
        // The accented letters are single Latin-1 bytes. The literal is split after \xe7 because
        // the following a is a hexadecimal digit and would otherwise be read as part of the
        // escape.
        text(3, "Pe\xe7" "a n\xfamero " + std::to_string(i));
        scaled(4, 1 + i % 3, 3);
        scaled(5, 10.5 + i, 2);
        scaled(6, 0, 2);
        statement->execute(&status, transaction.Handle(), meta, buffer.data(), nullptr, nullptr);
    }
    meta->release();
    statement->free(&status);
    status.dispose();
    transaction.CommitRetaining();
    return Since(start);
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    bench::FilledDatabase filled;
    TIBDatabase& database = filled.Database;

    // The order table is created before the measuring transaction starts, so that transaction's
    // statements can be prepared against it.
    TIBScript(&database).ExecuteScript(QString::fromLatin1(kOrderTable));
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    transaction.StartTransaction();

    std::vector<double> oursOpen, bareOpen, oursOrder, bareOrder;
    bench::Sides apply, cancel;
    qint64 storeBytes = 0, checksum = 0;
    int cancelled = 0;
    BareRows rows;
    QString oursApplied, bareApplied, oursCancelled, bareCancelled, oursOrderSum, bareOrderSum;
    // Each round times both sides of every measure within one long transaction. Retaining
    // rollbacks return bench_rows to its filled state between the steps, while the order saves are
    // committed and stay.
    for (int round = 0; round < kRounds; ++round) {
        bareOpen.push_back(BareOpen(database, transaction, rows));
        oursOpen.push_back(OursOpen(database, transaction, storeBytes, checksum));

        {
            OursChanges ours(database, transaction);
            ours.Make();
            cancel.ours.push_back(bench::TimeMs([&] { ours.Query().CancelUpdates(); }));
            cancelled = ours.Query().RecordCount();
            // The rows the data set holds after the cancel, as the table's checksum counts them.
            qint64 quantities = 0, letters = 0;
            // Reads the data set's own rows instead of querying the table: the cancelled changes
            // were never sent, so the table could not show whether the cancel restored them.
            for (int row = 0; row < cancelled; ++row) {
                quantities += ours.Query().ValueAt(row, ours.Query().FieldByName(QStringLiteral("C_QTY"))).toLongLong();
                letters += ours.Query().ValueAt(row, ours.Query().FieldByName(QStringLiteral("C_NAME"))).toString().size();
            }
            oursCancelled = QStringLiteral("%1/%2/%3").arg(cancelled).arg(quantities).arg(letters);
            // The cancel has put the rows back, so the same changes can be made again on the same
            // open query, this time to be applied.
            ours.Make();
            apply.ours.push_back(bench::TimeMs([&] { ours.Query().ApplyUpdates(); }));
            // The applied changes are not committed, but this query runs in the same transaction
            // and therefore sees them.
            oursApplied = Checksum(database, transaction, kTableChecksum);
        }
        // Undoes our apply while keeping the transaction usable, so the bare side starts from the
        // same rows. Without it the same changes would land twice and the checksums would differ.
        transaction.RollbackRetaining();
        apply.bare.push_back(bench::TimeMs([&] { BareChanges(database, transaction); }));
        bareApplied = Checksum(database, transaction, kTableChecksum);
        transaction.RollbackRetaining();
        // The savepoint has to be set before the changes and within the same transaction; rolling
        // back to it then drops these changes alone. Setting it and making the changes are
        // untimed, as Make is on our side.
        BareSql(database, transaction, "savepoint before_changes");
        BareChanges(database, transaction);
        cancel.bare.push_back(bench::TimeMs([&] { BareSql(database, transaction, "rollback to savepoint before_changes"); }));
        bareCancelled = Checksum(database, transaction, kTableChecksum);
        // Has to come before the order saves: they commit the transaction, and any change still
        // pending in bench_rows would become permanent and spoil the following rounds.
        transaction.RollbackRetaining();

        // Bare saves take the odd order numbers and ours the even ones: 1 and 2 in the first
        // round, 9 and 10 in the fifth. Committed orders outlive the round, so a repeated number
        // would clash on the primary key.
        bareOrder.push_back(BareOrderSave(database, transaction, 2 * round + 1));
        oursOrder.push_back(OursOrderSave(database, transaction, 2 * round + 2));
        bareOrderSum = Checksum(database, transaction, kOrderChecksum, 2 * round + 1);
        oursOrderSum = Checksum(database, transaction, kOrderChecksum, 2 * round + 2);
    }
    // The transaction ends before the database is dropped, and the drop comes before the checks,
    // so a failing run leaves no database behind either.
    transaction.Rollback();
    database.DropDatabase();

    // Rebuilds the sum OursOpen made: with 100,000 rows, the text for item 99999 has 36
    // characters, so 100,036 is expected.
    if (checksum != kRows + static_cast<qint64>(QStringLiteral("Descrição longa do item número %1").arg(kRows - 1).size())) {
        std::fprintf(stderr, "dataset-open: the data set did not read every row\n");
        return 1;
    }
    const double open = bench::Best(oursOpen);
    const double openBare = bench::Best(bareOpen);
    // The cancel has to bring back the 200 deleted rows and remove the 200 inserted ones. Since
    // those numbers balance, the count alone would not reveal a cancel that did nothing; the
    // checksum comparison below covers that.
    if (cancelled != kRows) {
        std::fprintf(stderr, "dataset-cancel: %d rows after the cancel, not %d\n", cancelled, kRows);
        return 1;
    }
    std::printf("checksums (rows/quantities/letters): dataset-apply ours %s, bare %s; dataset-cancel ours %s, bare %s; "
                "order-insert-save ours %s, bare %s\n",
                qPrintable(oursApplied), qPrintable(bareApplied), qPrintable(oursCancelled), qPrintable(bareCancelled),
                qPrintable(oursOrderSum), qPrintable(bareOrderSum));
    // The texts are overwritten in each round, so the ones compared are those of the last round.
    if (oursApplied != bareApplied || oursCancelled != bareCancelled || oursOrderSum != bareOrderSum) {
        std::fprintf(stderr, "dataset: the two sides left different rows\n");
        return 1;
    }
    std::printf("opening the set before the changes (resident memory: bench_dataset_open): %d rows x 20 columns, best of %d: ours %.1f ms, bare %.1f ms\n", kRows, kRounds, open,
                openBare);
    std::printf("changes: %d rows of %d (%d at the end), edited, deleted and inserted 3:1:1\n", kChanged, kRows,
                kAtTheEnd);
    bench::PrintSpread("dataset-apply", apply);
    bench::PrintSpread("dataset-cancel (bare: back to a savepoint)", cancel);
    const double order = bench::Best(oursOrder);
    const double orderBare = bench::Best(bareOrder);
    std::printf("order-insert-save: %d new rows in one apply and commit, best of %d: ours %.1f ms, bare %.1f ms\n",
                kOrderItems, kRounds, order, orderBare);
    // Sets the data set's storage, record structures included, against the bare value bytes of the
    // last read; 1.00 would mean no overhead.
    std::printf("row store: %.1f MB held for %.1f MB of raw row data (%.2f times)\n", storeBytes / 1e6,
                rows.RawBytes() / 1e6, static_cast<double>(storeBytes) / rows.RawBytes());
    bench::PrintRatio("dataset-apply", apply);
    bench::PrintRatio("dataset-cancel", cancel);
    // Our time over the bare time, so a value above 1 means the data set is slower.
    std::printf("ratio order-insert-save %.2f\n", order / orderBare);
    return 0;
}

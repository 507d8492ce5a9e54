#pragma once

// What the engine benchmarks share: a database of 100,000 rows of 20 mixed columns, the clock,
// and the column layout the bare client loops decode by hand.

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"

#include <firebird/Interface.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

constexpr int kRows = 100000;

// Every column of the table, in its order.
inline const char* const kSelectAll =
    "select id, c_small, c_big, c_num4, c_num2, c_double, c_float, c_char, c_name, c_street, c_city, "
    "c_note, c_date, c_time, c_stamp, c_flag, c_qty, c_ref, c_long, c_price from bench_rows";

inline const char* const kFill = R"(
create table bench_rows (
  id integer not null primary key, c_small smallint, c_big bigint, c_num4 numeric(15,4),
  c_num2 numeric(18,2), c_double double precision, c_float float, c_char char(10),
  c_name varchar(40), c_street varchar(40), c_city varchar(40), c_note varchar(40),
  c_date date, c_time time, c_stamp timestamp, c_flag boolean, c_qty integer, c_ref integer,
  c_long varchar(60), c_price numeric(9,2));
SET TERM ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 100000) do
  begin
    insert into bench_rows values (:i, mod(:i, 30000), :i * 1000003, :i / 7.0, :i * 1.25, :i / 3.0,
      :i / 9.0, 'CH' || mod(:i, 1000), 'Nome ' || :i, 'Rua das Acácias ' || :i, 'São Paulo',
      iif(mod(:i, 3) = 0, null, 'obs ' || :i), dateadd(mod(:i, 3000) day to date '2000-01-01'),
      time '08:00:00', timestamp '2024-01-01 10:00:00.123', mod(:i, 2) = 0, mod(:i, 500), :i + 7,
      'Descrição longa do item número ' || :i, mod(:i, 9999) + 0.99);
    i = i + 1;
  end
end^
SET TERM ; ^
)";

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Rounds alternate so that both sides meet the same cache state; the best round of each counts.
inline double Best(const std::vector<double>& rounds)
{
    return *std::min_element(rounds.begin(), rounds.end());
}

// A new database file on the embedded engine, filled with the benchmark rows.
class FilledDatabase {
    QTemporaryDir dir_;  // first: the file lives in it

public:
    FilledDatabase()
    {
        Database.DatabaseName = dir_.filePath(QStringLiteral("bench.fdb"));
        Database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
        Database.CreateDatabase();
        TIBScript(&Database).ExecuteScript(QString::fromUtf8(kFill));
    }

    TIBDatabase Database;
};

// Where each column of an output message lies, read once before the fetch loop.
struct MessageLayout {
    std::vector<unsigned> offsets, nulls, types, lengths;
    std::vector<int> scales;

    MessageLayout(Firebird::IMessageMetadata* meta, Firebird::ThrowStatusWrapper& status)
    {
        const unsigned count = meta->getCount(&status);
        offsets.resize(count);
        nulls.resize(count);
        types.resize(count);
        lengths.resize(count);
        scales.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            offsets[i] = meta->getOffset(&status, i);
            nulls[i] = meta->getNullOffset(&status, i);
            types[i] = meta->getType(&status, i) & ~1u;
            scales[i] = meta->getScale(&status, i);
            lengths[i] = meta->getLength(&status, i);
        }
    }

    unsigned Count() const { return static_cast<unsigned>(offsets.size()); }
};

}  // namespace bench

// Vehicles found by plate among 200,000: the vehicle module (statement built per look-up, cached
// data set, field validators attached on open) against the bare client running one prepared
// statement with the plate as its parameter, on the same database.

#include "bench/Alternating.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "registers/veiculos/dmVeiculos.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kLookups = 2000;

const char* const kFill = R"(
create table cliente (acodcliente integer not null primary key, acodempresa varchar(2), anome varchar(60));
create table veiculos_tipos (id integer not null primary key, adescricao varchar(100) not null,
  fabricante_id integer, observacoes varchar(250));
create generator veiculos_idgen;
create table veiculos (id integer not null primary key, cliente_id integer, tipo_id integer not null,
  placa varchar(10) not null, modelo varchar(30), observacoes varchar(250), descr_veiculo varchar(30),
  num_chassi varchar(20), tipo_combustivel char(1) default 'T', cor varchar(30), ano varchar(10),
  peso_suportado integer default 0);
create index idx_veiculos_placa on veiculos (placa);
SET TERM ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 200000) do
  begin
    insert into veiculos (id, cliente_id, tipo_id, placa, modelo, ano, tipo_combustivel, peso_suportado)
      values (:i + 1, mod(:i, 5000), mod(:i, 40), 'A' || ascii_char(65 + :i / 10000) || 'A' || lpad(mod(:i, 10000), 4, '0'),
      'MODELO ' || mod(:i, 300), '2015', 'T', 0);
    i = i + 1;
  end
end^
SET TERM ; ^
)";

using Clock = std::chrono::steady_clock;

QString Placa(int i)
{
    return QStringLiteral("A%1A%2").arg(QChar(65 + i / 10000)).arg(i % 10000, 4, 10, QLatin1Char('0'));
}

std::vector<int> Amostra()
{
    std::vector<int> rows;
    for (int k = 0; k < kLookups; ++k)
        rows.push_back(static_cast<int>((k * 7919LL) % 200000));
    return rows;
}

double OursOnce(TVeiculos& veiculos, const std::vector<int>& rows, qint64& checksum)
{
    const auto start = Clock::now();
    checksum = 0;
    for (int i : rows)
        if (veiculos.OpenByPlaca(Placa(i)))
            checksum += veiculos.GetId();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double BareOnce(TIBDatabase& database, TIBTransaction& transaction, const std::vector<int>& rows, qint64& checksum)
{
    using namespace Firebird;
    const auto start = Clock::now();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IStatement* statement = database.Handle()->prepare(&status, transaction.Handle(), 0,
                                                       "select * from veiculos where placa = ?", 3,
                                                       IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = statement->getInputMetadata(&status);
    IMessageMetadata* out = statement->getOutputMetadata(&status);
    std::vector<unsigned char> input(in->getMessageLength(&status)), output(out->getMessageLength(&status));
    const unsigned inOffset = in->getOffset(&status, 0), inNull = in->getNullOffset(&status, 0);
    const unsigned idOffset = out->getOffset(&status, 0);
    checksum = 0;
    for (int i : rows) {
        const QByteArray placa = Placa(i).toLatin1();
        *reinterpret_cast<short*>(input.data() + inNull) = 0;
        *reinterpret_cast<quint16*>(input.data() + inOffset) = static_cast<quint16>(placa.size());
        std::memcpy(input.data() + inOffset + 2, placa.constData(), static_cast<size_t>(placa.size()));
        IResultSet* cursor = statement->openCursor(&status, transaction.Handle(), in, input.data(), out, 0);
        while (cursor->fetchNext(&status, output.data()) == IStatus::RESULT_OK)
            checksum += *reinterpret_cast<const qint32*>(output.data() + idOffset);
        cursor->close(&status);
    }
    in->release();
    out->release();
    statement->free(&status);
    status.dispose();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TIBDatabase database;
    database.DatabaseName = dir.filePath(QStringLiteral("bench.fdb"));
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.CreateDatabase();
    TIBScript(&database).ExecuteScript(QString::fromUtf8(kFill) + QStringLiteral("\ncommit;"));

    const std::vector<int> rows = Amostra();
    std::vector<double> ours, bare;
    qint64 oursSum = 0, bareSum = 0;
    {
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
        transaction.StartTransaction();
        TVeiculos veiculos(nullptr, &database, &transaction);
        // Rounds alternate so that both meet the same cache state; the best round of each counts.
        for (int round = 0; round < kRounds; ++round) {
            ours.push_back(OursOnce(veiculos, rows, oursSum));
            bare.push_back(BareOnce(database, transaction, rows, bareSum));
        }
        veiculos.Close();
        transaction.Commit();
    }
    database.DropDatabase();

    if (oursSum == 0 || oursSum != bareSum) {
        std::fprintf(stderr, "vehicle-by-plate: the two look-ups found different vehicles\n");
        return 1;
    }
    const bench::Sides sides{ours, bare};
    std::printf("vehicle-by-plate: 200000 vehicles, %d look-ups a round\n", kLookups);
    bench::PrintSpread("vehicle-by-plate", sides);
    bench::PrintRatio("vehicle-by-plate", sides);
    return 0;
}

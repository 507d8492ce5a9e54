// Vehicles found by plate in a shop's database (the project's schema; 200,000 clients of two
// companies with one vehicle each, 30,000 orders with their items, products whose codes both
// companies share): the vehicle module against the bare client running one statement prepared
// once, the plate as its parameter, fetching the columns the module shows. Both sides' checksums
// (the vehicles' ids and their models' letters) are printed; the run fails when they differ.
// The database is made once (about 100 s) and kept in the build's bench-data folder, named after
// the schema and the fill.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BenchData.h"
#include "bench/BareStatement.h"
#include "bench/LojaPedidos.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "registers/veiculos/dmVeiculos.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr int kLookups = 2000;
constexpr int kVeiculos = 200000;

// Set-based: a thousand by a thousand numbers cut to size. Client k (k from 2) is of company 1 or
// 2 by its parity and owns vehicle k - 1, whose plate is numbered k - 2.
const char* const kVeiculosFill = R"(
    insert into veiculos_tipos (id, adescricao) values (1, 'PASSEIO');
    insert into veiculos_tipos (id, adescricao) values (2, 'UTILITARIO');
    insert into veiculos_tipos (id, adescricao) values (3, 'CAMINHAO');
    insert into cliente (acodcliente, acodempresa, anome, atipo)
      with recursive n as (select 0 i from rdb$database union all select i + 1 from n where i < 999),
      m as (select a.i * 1000 + b.i + 2 k from n a cross join n b)
      select k, iif(mod(k, 2) = 0, '1', '2'), 'CLIENTE ' || k, 'F' from m where k <= 200001;
    insert into veiculos (id, cliente_id, tipo_id, placa, modelo, ano, tipo_combustivel, cor, peso_suportado)
      with recursive n as (select 0 i from rdb$database union all select i + 1 from n where i < 999),
      m as (select a.i * 1000 + b.i + 2 k from n a cross join n b)
      select k - 1, k, mod(k, 3) + 1,
        'A' || ascii_char(65 + (k - 2) / 10000) || 'A' || lpad(mod(k - 2, 10000), 4, '0'),
        'MODELO ' || mod(k, 300), '2015', 'T', 'PRATA', 0 from m where k <= 200001;
    commit;
)";

std::string Placa(int i)
{
    char text[8];
    std::snprintf(text, sizeof text, "A%cA%04d", 'A' + i / 10000, i % 10000);
    return text;
}

std::vector<std::string> Amostra()
{
    std::vector<std::string> placas;
    for (int k = 0; k < kLookups; ++k)
        placas.push_back(Placa(static_cast<int>((k * 7919LL) % kVeiculos)));
    return placas;
}

QString PreparedDatabase()
{
    const QString path = bench::CachedDatabasePath(QStringLiteral(OFICINEX_BENCH_DATA_DIR), QStringLiteral("vehicle"),
                                                   {QByteArray(bench::kLojaPedidos), QByteArray(kVeiculosFill)});
    if (QFile::exists(path))
        return path;
    const QString building = path + QStringLiteral(".part");
    QFile::remove(building);
    bench::CriarBancoDoEsquema(building, {QString::fromUtf8(bench::kLojaPedidos), QString::fromUtf8(kVeiculosFill)});
    QFile::rename(building, path);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    const QString path = PreparedDatabase();

    TIBDatabase database;
    database.DatabaseName = path;
    database.Params = bench::ParametrosBanco();
    database.Open();
    const std::vector<std::string> placas = Amostra();
    std::vector<QString> textos;
    for (const std::string& placa : placas)
        textos.push_back(QString::fromStdString(placa));

    qint64 oursSum = 0, bareSum = 0;
    bench::Sides sides;
    {
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
        transaction.StartTransaction();
        Firebird::ThrowStatusWrapper status(Firebird::fb_get_master_interface()->getStatus());
        {
            // Both sides prepare once: the module keeps its statement from one plate to the next.
            TVeiculos veiculos(nullptr, &database, &transaction);
            bench::BareStatement bare(database, transaction, "select * from veiculos where placa = ?", &status);
            sides = bench::Alternate(
                kRounds,
                [&] {
                    oursSum = 0;
                    for (const QString& placa : textos)
                        if (veiculos.OpenByPlaca(placa))
                            oursSum += veiculos.GetId() + veiculos.GetModelo().size();
                },
                [&] {
                    bareSum = 0;
                    for (const std::string& placa : placas) {
                        bare.Text(0, placa);
                        for (bare.Open(); bare.Fetch();)
                            bareSum += static_cast<qint64>(bare.OutNumber(0)) + bare.OutText(4).size();
                    }
                });
            veiculos.Close();
        }
        status.dispose();
        transaction.Commit();
    }
    database.Close();

    std::printf("vehicle-by-plate: checksum of a round's vehicles, ours %lld, bare %lld\n", static_cast<long long>(oursSum),
                static_cast<long long>(bareSum));
    if (oursSum == 0 || oursSum != bareSum) {
        std::fprintf(stderr, "vehicle-by-plate: the two look-ups found different vehicles\n");
        return 1;
    }
    std::printf("vehicle-by-plate: %d vehicles of 200,000 clients of two companies, 30,000 orders, %d look-ups a round\n",
                kVeiculos, kLookups);
    bench::PrintSpread("vehicle-by-plate", sides);
    bench::PrintRatio("vehicle-by-plate", sides);
    return 0;
}

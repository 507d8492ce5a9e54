// A client register's two heavy moments, at a shop's real sizes (200,000 clients of two companies
// with their addresses, 100,000 orders): opening a client with 10 addresses,
// 10 commercial references and 20 attached files of 2 MB through the client module (the files'
// contents stay in the database until opened), against the bare client reading the same rows without
// the contents; and saving a new client with one address, employer, reference, attachment and payment
// form as the register form does it (its look-ups and checks included), against the bare client
// reading what the register reads (payment forms, the city's code, city within state, country) and
// inserting the same rows in one savepoint of one transaction. The bare side of the opening prepares
// its statements once and reads each detail by the client's index; the two sides open in turn, one
// open per round.

#include "bench/AllocationCount.h"
#include "bench/Alternating.h"
#include "bench/BareStatement.h"
#include "bench/BenchSupport.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/clientes/dmClientesMD.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;
// Opens are timed one by one, ours and bare in turn: a window of one open is seldom cut by another
// process on a shared machine, so the best rounds of both sides are the cost of an open.
constexpr int kOpenRounds = 200;
constexpr int kSaves = 20;
constexpr int kFile = 2 * 1024 * 1024;
constexpr int kClientes = 200000;

const char* const kDetalhes[] = {
    "select id, tipo, descricao, principal, cliente_id, aendereco, nnumero, abairro, acidade, auf, acep, "
    "cod_municipio, cod_pais, aponto_referencia from clientes_enderecos where cliente_id = ? order by cliente_id, id",
    "select id, cliente_id, arazaosocial, anomefantasia, aendereco, acep, abairro, acidade, auf, afone, acgc, acgf, "
    "aemail, aenderecoweb, afax, nnumero, im, cargo, data_hora_atual, usuario_id from cliente_empregador "
    "where cliente_id = ? order by cliente_id, id",
    "select id, cliente_id, nome_empresa, fone, cliente_desde, limite_credito, data_hora_atual, prazo_pgto, "
    "data_ult_compra, vr_maior_compra, contato, observacoes, usuario_id from cliente_ref_comerciais "
    "where cliente_id = ? order by data_hora_atual, id",
    "select a.id, a.cliente_id, a.usuario_id, u.anomeusuario, a.descricao, a.nome_arquivo, a.data_hora "
    "from cliente_anexos a left join usuarios u on (u.acodusuario = a.usuario_id) where a.cliente_id = ? "
    "order by a.data_hora, a.id",
    "select fp.id, fp.cliente_id, fp.pgto_id, f.descricao, f.linativo from cliente_formas_pgto fp "
    "left join formas_pgto f on (f.codigo = fp.pgto_id) where fp.cliente_id = ? order by fp.pgto_id",
};

void Fill(TIBDatabase& database)
{
    TIBScript script(&database);
    const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
    for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        script.ExecuteFile(schema.filePath(file));
    script.ExecuteScript(QStringLiteral(R"(
        insert into CADEMP (ACODEMP, ARAZAOSOCIAL, AUF) values (1, 'OFICINA', 'CE');
        insert into TABPARAM (ACODEMPRESA, COD_CLIENTE) values ('1', 0);
        insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA) values (1, 'BALCAO', '1');
        insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('CE', '23', 'CEARA');
        insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (1, '2304400', 'FORTALEZA', 23);
        insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS) values ('00', 'DINHEIRO', 4);
        insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO) values (1, '1', 'CLIENTE GRANDE', 'F');
        set generator CLIENTES_IDGEN to 1;
        SET TERM ^ ;
        execute block as
        declare i integer = 0;
        begin
          while (i < 10) do
          begin
            insert into clientes_enderecos (cliente_id, tipo, aendereco, nnumero, abairro, acidade, auf, acep,
              cod_municipio, cod_pais) values (1, 'R', 'RUA ' || :i, :i, 'CENTRO', 'FORTALEZA', 'CE', '60000000',
              '2304400', '1058');
            insert into cliente_ref_comerciais (cliente_id, nome_empresa, fone, limite_credito, observacoes)
              values (1, 'LOJA ' || :i, '8532320000', 1000, 'cliente desde sempre ' || :i);
            i = i + 1;
          end
        end^
        SET TERM ; ^
        insert into cliente_empregador (cliente_id, arazaosocial) values (1, 'PATRAO');
        insert into cliente_formas_pgto (cliente_id, pgto_id) values (1, '00');
        commit;
    )"));
    // The rest of the shop, set-based: a thousand by a thousand numbers cut to size.
    const QString numeros = QStringLiteral(
        "with recursive n as (select 0 i from rdb$database union all select i + 1 from n where i < 999), "
        "m as (select a.i * 1000 + b.i + 2 k from n a cross join n b)");
    script.ExecuteScript(QStringLiteral(R"(
        insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO) %1
          select k, iif(mod(k, 2) = 0, '1', '2'), 'CLIENTE ' || k, 'F' from m where k <= %2;
        insert into clientes_enderecos (cliente_id, tipo, aendereco, nnumero, abairro, acidade, auf, acep,
            cod_municipio, cod_pais) %1
          select k, 'R', 'RUA ' || mod(k, 977), mod(k, 3000), 'CENTRO', 'FORTALEZA', 'CE', '60000000', '2304400', '1058'
          from m where k <= %2;
        insert into clientes_enderecos (cliente_id, tipo, aendereco, nnumero, abairro, acidade, auf, acep,
            cod_municipio, cod_pais) %1
          select k, 'C', 'AVENIDA ' || mod(k, 311), mod(k, 900), 'ALDEOTA', 'FORTALEZA', 'CE', '60100000', '2304400', '1058'
          from m where k <= %2 and mod(k, 3) = 0;
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, CLIENTE_ID, DATAEMISSAO, VALORPEDIDO) %1
          select k, k, iif(mod(k, 5) = 0, 'X', 'R'), iif(mod(k, 4) = 0, 'A', 'P'), iif(mod(k, 2) = 0, '1', '2'),
            mod(k, %2) + 1, dateadd(-mod(k, 700) day to current_timestamp), mod(k, 3000) + 0.5
          from m where k <= 100001;
        set generator CLIENTES_IDGEN to %2;
        commit;
    )").arg(numeros).arg(kClientes));
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    const QByteArray file(kFile, 'z');
    for (int i = 0; i < 20; ++i) {
        TIBSQL insert(&database, &transaction);
        insert.SetSQL(QStringLiteral("insert into cliente_anexos (cliente_id, usuario_id, descricao, conteudo, nome_arquivo) "
                                     "values (1, 1, :d, :c, :n)"));
        insert.ParamByName(QStringLiteral("d")).SetAsString(QStringLiteral("ANEXO %1").arg(i));
        insert.ParamByName(QStringLiteral("c")).SetAsBytes(file);
        insert.ParamByName(QStringLiteral("n")).SetAsString(QStringLiteral("anexo%1.pdf").arg(i));
        insert.ExecQuery();
    }
    transaction.Commit();
}

// Not inlined, so that a profile can count an open's instructions (callgrind --toggle-collect).
[[gnu::noinline]] long OursOpen(TClientesMD& clientes)
{
    clientes.OpenByKey(1);
    return clientes.cdsDados.RecordCount() + clientes.cdsEnderecos.RecordCount() +
           clientes.cdsEmpregador.RecordCount() + clientes.cdsRefComerciais.RecordCount() +
           clientes.cdsAnexos.RecordCount() + clientes.cdsFormasPgto.RecordCount();
}

// The bare side of the opening: its statements prepared once, read again for every open.
class BareOpener {
public:
    explicit BareOpener(TIBDatabase& database)
        : status_(Firebird::fb_get_master_interface()->getStatus())
    {
        transaction_.SetDefaultDatabase(&database);
        transaction_.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
        transaction_.StartTransaction();
        const std::string cliente = "select " + TClientes::SelectFields().toStdString() +
                                    " from cliente c where c.acodempresa = '1' and c.acodcliente = ?";
        statements_.push_back(std::make_unique<bench::BareStatement>(database, transaction_, cliente.c_str(), &status_));
        for (const char* sql : kDetalhes)
            statements_.push_back(std::make_unique<bench::BareStatement>(database, transaction_, sql, &status_));
    }
    ~BareOpener()
    {
        statements_.clear();
        transaction_.Rollback();
        status_.dispose();
    }

    [[gnu::noinline]] long Open()
    {
        long rows = 0;
        for (const auto& statement : statements_) {
            statement->Number(0, 1);
            for (statement->Open(); statement->Fetch();)
                ++rows;
        }
        return rows;
    }

private:
    Firebird::ThrowStatusWrapper status_;
    TIBTransaction transaction_;
    std::vector<std::unique_ptr<bench::BareStatement>> statements_;
};

void Set(TDataSet& dataSet, const char* column, const QVariant& value)
{
    dataSet.FieldByName(QLatin1String(column)).SetValue(value);
}

void OursSave(TClientesMD& clientes)
{
    const QByteArray file(20000, 'f');
    for (int i = 0; i < kSaves; ++i) {
        clientes.Insert();  // as the register form's "new": it opens the empty client itself
        clientes.SetNome(QStringLiteral("CLIENTE NOVO %1").arg(i));
        clientes.cdsEnderecos.Append();
        Set(clientes.cdsEnderecos, "AENDERECO", QStringLiteral("RUA NOVA"));
        Set(clientes.cdsEnderecos, "AUF", QStringLiteral("CE"));
        Set(clientes.cdsEnderecos, "ACIDADE", QStringLiteral("FORTALEZA"));
        clientes.cdsEnderecos.Post();
        clientes.cdsEmpregador.Append();
        Set(clientes.cdsEmpregador, "arazaosocial", QStringLiteral("PATRAO"));
        clientes.cdsEmpregador.Post();
        clientes.cdsRefComerciais.Append();
        Set(clientes.cdsRefComerciais, "nome_empresa", QStringLiteral("LOJA"));
        clientes.cdsRefComerciais.Post();
        clientes.cdsAnexos.Append();
        Set(clientes.cdsAnexos, "descricao", QStringLiteral("RG"));
        Set(clientes.cdsAnexos, "conteudo", file);
        clientes.cdsAnexos.Post();
        clientes.IncluirFormasPgtoAVista();
        TSaveGuard::Run(*Connection().GetTransaction(), [&] { clientes.Save(); });
    }
}

void BareSave(TIBDatabase& database)
{
    using namespace Firebird;
    ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
    const QByteArray file(20000, 'f');
    for (int i = 0; i < kSaves; ++i) {
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        // What the register reads before it writes: the payment forms a new client gets, the city's
        // code, the city within its state and the country of the address.
        {
            bench::BareStatement formas(database, transaction,
                                        "select codigo, descricao, linativo from formas_pgto where bin_and(flags, ?) <> 0 "
                                        "and linativo = 'F' and bin_and(flags, 2) = 0 order by codigo",
                                        &status);
            formas.Number(0, 4 | 16);
            int lidas = 0;
            for (formas.Open(); formas.Fetch();)
                ++lidas;
            bench::BareStatement municipio(database, transaction,
                                           "select cidade_cod_ibge from cidade where cidade_descricao = ? and uf_cod_ibge = ?",
                                           &status);
            municipio.Text(0, "FORTALEZA");
            municipio.Number(1, 23);
            for (municipio.Open(); municipio.Fetch();)
                ++lidas;
            bench::BareStatement cidade(database, transaction,
                                        "select count(*) from regioes r inner join cidade c on (c.uf_cod_ibge = "
                                        "cast(r.acoduf as integer)) where r.auf = ? and c.cidade_descricao = ?",
                                        &status);
            cidade.Text(0, "CE");
            cidade.Text(1, "FORTALEZA");
            for (cidade.Open(); cidade.Fetch();)
                lidas += cidade.OutNumber(0) > 0 ? 1 : 0;
            bench::BareStatement pais(database, transaction, "select count(*) from paises where nome = ?", &status);
            pais.Text(0, "BRASIL");
            for (pais.Open(); pais.Fetch();)
                lidas += pais.OutNumber(0) > 0 ? 1 : 0;
            if (lidas != 4) {
                std::fprintf(stderr, "client-save: the bare reads found %d of 4\n", lidas);
                std::exit(1);
            }
        }
        // The rows go in one savepoint, as a provider's apply does.
        TIBSQL savepoint(&database, &transaction);
        savepoint.SetSQL(QStringLiteral("savepoint bench_cliente"));
        savepoint.ExecQuery();
        TIBSQL gen(&database, &transaction);
        gen.SetSQL(QStringLiteral("select gen_id(clientes_idgen, 1) from rdb$database"));
        gen.ExecQuery();
        const int codigo = gen.Fields()[0].AsInteger();
        gen.Close();
        {
            bench::BareStatement cliente(database, transaction,
                                         "insert into cliente (acodcliente, acodempresa, anome, atipo) values (?, '1', ?, 'F')",
                                         &status);
            cliente.Number(0, codigo);
            cliente.Text(1, "CLIENTE BARE " + std::to_string(i));
            cliente.Execute();
            const char* detalhes[] = {
                "insert into clientes_enderecos (cliente_id, aendereco, auf, acidade, cod_municipio, cod_pais, tipo, "
                "principal, nnumero) values (?, 'RUA NOVA', 'CE', 'FORTALEZA', '2304400', '1058', 'R', 'F', 0)",
                "insert into cliente_empregador (cliente_id, arazaosocial, nnumero, usuario_id) values (?, 'PATRAO', 0, 1)",
                "insert into cliente_ref_comerciais (cliente_id, nome_empresa, limite_credito, vr_maior_compra, usuario_id) "
                "values (?, 'LOJA', 0, 0, 1)",
                "insert into cliente_formas_pgto (cliente_id, pgto_id) values (?, '00')",
            };
            for (const char* sql : detalhes) {
                bench::BareStatement detail(database, transaction, sql, &status);
                detail.Number(0, codigo);
                detail.Execute();
            }
        }
        TIBSQL anexo(&database, &transaction);
        anexo.SetSQL(QStringLiteral("insert into cliente_anexos (cliente_id, descricao, conteudo) values (:c, 'RG', :b)"));
        anexo.ParamByName(QStringLiteral("c")).SetAsInteger(codigo);
        anexo.ParamByName(QStringLiteral("b")).SetAsBytes(file);
        anexo.ExecQuery();
        savepoint.SetSQL(QStringLiteral("release savepoint bench_cliente only"));
        savepoint.ExecQuery();
        transaction.Commit();
    }
    status.dispose();
}

// The attachments saved by the save rounds (both sides) so far.
int SavedAttachments()
{
    TIBSQL count(Connection().GetDatabase(), Connection().GetTransaction());
    if (!Connection().GetTransaction()->InTransaction())
        Connection().GetTransaction()->StartTransaction();
    count.SetSQL(QStringLiteral("select count(*) from cliente_anexos where octet_length(conteudo) = 20000"));
    count.ExecQuery();
    const int saved = count.Fields()[0].AsInteger();
    count.Close();
    Connection().GetTransaction()->Commit();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // --db <file>: the shop's database is kept there and reused by the next run (a profiler's run
    // may be too slow to fill it).
    const QStringList arguments = app.arguments();
    const qsizetype dbAt = arguments.indexOf(QStringLiteral("--db"));
    const QString path = dbAt > 0 && dbAt + 1 < arguments.size() ? QDir().absoluteFilePath(arguments[dbAt + 1])
                                                                 : dir.filePath(QStringLiteral("clients.fdb"));
    if (!QFile::exists(path)) {
        TIBDatabase database;
        database.DatabaseName = path;
        database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
        database.CreateDatabase();
        Fill(database);
    }

    // The station's settings (the row digest reads its prefix there).
    ConfigFileName = dir.filePath(QStringLiteral("vd_config.ini"));
    QFile station(ConfigFileName);
    station.open(QIODevice::WriteOnly);
    station.write("[Estacao]\nID=1\n");
    station.close();
    TConnection::SetLoginParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")});
    DatabaseServer.clear();
    DatabasePath = path;
    auto connection = std::make_unique<TConnection>();
    connection->SetDatabaseName(path);
    connection->Open();
    SetGlobalConnection(std::move(connection));
    SetCodEmpresaAtualProvider([] { return QVariant(1); });
    SetCodUsuarioAtualProvider([] { return QVariant(1); });
    CreateGlobalConfig();
    TIBDatabase& database = *Connection().GetDatabase();
    const int savedBefore = SavedAttachments();
    // A message box would mean a failed save: answered, and the run is refused below.
    TModalSeamScope seam;

    bench::Sides open;
    bench::Sides save;
    long oursRows = 0, bareRows = 0;
    {
        TClientesMD clientes;
        {
            BareOpener bare(database);
            open = bench::Alternate(kOpenRounds, [&] { oursRows += OursOpen(clientes); },
                                    [&] { bareRows += bare.Open(); });
            if (arguments.contains(QStringLiteral("--allocations"))) {
                constexpr int kCounted = 50;
                // The memory blocks an open asks for, counted outside the timed rounds.
                auto count = [](const std::function<void()>& open) {
                    const bench::TAllocations before = bench::ThreadAllocations();
                    for (int i = 0; i < kCounted; ++i)
                        open();
                    const bench::TAllocations after = bench::ThreadAllocations();
                    return std::pair<double, double>(double(after.blocks - before.blocks) / kCounted,
                                                     double(after.bytes - before.bytes) / kCounted);
                };
                const auto ours = count([&] { OursOpen(clientes); });
                const auto plain = count([&] { bare.Open(); });
                std::printf("allocations per open: ours %.1f (%.0f bytes), bare %.1f (%.0f bytes)\n", ours.first,
                            ours.second, plain.first, plain.second);
            }
        }
        try {
            save = bench::Alternate(kRounds, [&] { OursSave(clientes); }, [&] { BareSave(database); });
        } catch (const std::exception& e) {
            for (const TMessageRequest& message : seam->Messages())
                std::fprintf(stderr, "message: %s\n", qPrintable(message.Text));
            std::fprintf(stderr, "client-save failed: %s\n", e.what());
            return 1;
        }
    }
    for (const TMessageRequest& message : seam->Messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(message.Text));
    if (!seam->Messages().empty())
        return 1;
    if (oursRows != bareRows || oursRows != kOpenRounds * 43L) {
        std::fprintf(stderr, "client-open: ours read %ld rows, bare %ld\n", oursRows, bareRows);
        return 1;
    }
    const int saved = SavedAttachments() - savedBefore;
    if (saved != 2 * kRounds * kSaves) {
        std::fprintf(stderr, "client-save: %d attachments written, %d expected\n", saved, 2 * kRounds * kSaves);
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();

    bench::PrintSpread("client-save (20 new clients with 5 details each)", save);
    bench::PrintSpread(QStringLiteral("client-open (1 client of %1, 10 addresses, 10 references, 20 attachments "
                                      "of 2 MB)").arg(kClientes).toStdString(),
                       open);
    bench::PrintRatio("client-open", open);
    bench::PrintRatio("client-save", save);
    return 0;
}

// A client register's two heavy moments, at a shop's real sizes (200,000 clients of two companies
// with their addresses, 100,000 orders): opening a client with 10 addresses,
// 10 commercial references and 20 attached files of 2 MB through the client module (the files'
// contents stay in the database until opened), against the bare client reading the same rows without
// the contents; and saving a new client with one address, employer, reference, attachment and payment
// form as the register form does it (its look-ups and checks included), against the bare client
// reading what the register reads (payment forms, the city's code, city within state, country) and
// inserting the same rows in one savepoint of one transaction. The bare sides prepare their
// statements once, as the module keeps its own, and write their statements from the schema; the
// opening reads each detail by the client's index. The two sides open in turn, one open per round.
// Both sides' checksums are printed (the rows opened: their ids and a text of each; the rows saved:
// how many of each kind and the attachments' bytes), and the run fails when they differ.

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
#include "platform/rtl/ProcessTimeZone.h"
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

// The client's record as the register shows it, its name first, then each detail in the register's
// order; each statement's checksum reads its column 0 (a text) and 1 (the id).
const char* const kCliente = "select c.anome, c.acodcliente, c.* from cliente c where c.acodcliente = ?";
const char* const kDetalhes[] = {
    "select aendereco, id, tipo, descricao, principal, cliente_id, nnumero, abairro, acidade, auf, acep, "
    "cod_municipio, cod_pais, aponto_referencia from clientes_enderecos where cliente_id = ? order by cliente_id, id",
    "select arazaosocial, id, cliente_id, anomefantasia, aendereco, acep, abairro, acidade, auf, afone, acgc, acgf, "
    "aemail, aenderecoweb, afax, nnumero, im, cargo, data_hora_atual, usuario_id from cliente_empregador "
    "where cliente_id = ? order by cliente_id, id",
    "select nome_empresa, id, cliente_id, fone, cliente_desde, limite_credito, data_hora_atual, prazo_pgto, "
    "data_ult_compra, vr_maior_compra, contato, observacoes, usuario_id from cliente_ref_comerciais "
    "where cliente_id = ? order by data_hora_atual, id",
    "select a.descricao, a.id, a.cliente_id, a.usuario_id, u.anomeusuario, a.nome_arquivo, a.data_hora "
    "from cliente_anexos a left join usuarios u on (u.acodusuario = a.usuario_id) where a.cliente_id = ? "
    "order by a.data_hora, a.id",
    "select f.descricao, fp.id, fp.cliente_id, fp.pgto_id, f.linativo from cliente_formas_pgto fp "
    "left join formas_pgto f on (f.codigo = fp.pgto_id) where fp.cliente_id = ? order by fp.pgto_id",
};

// What an open read: per row, its id (the client's code) and the length of one of its texts.
struct OpenChecksum {
    qint64 ids = 0;
    qint64 letters = 0;
    long rows = 0;
    void Add(qint64 id, qsizetype textLength)
    {
        ids += id;
        letters += textLength;
        ++rows;
    }
    bool operator==(const OpenChecksum&) const = default;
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

// Ours' checksum of the client open in the module, read from its data sets.
OpenChecksum OursChecksum(TClientesMD& clientes)
{
    OpenChecksum sum;
    const auto add = [&sum](TDataSet& data, const char* id, const char* text) {
        for (int row = 0; row < data.RecordCount(); ++row)
            sum.Add(data.ValueAt(row, data.FieldByName(QLatin1String(id))).toLongLong(),
                    data.ValueAt(row, data.FieldByName(QLatin1String(text))).toString().trimmed().size());
    };
    add(clientes.cdsDados, "ACODCLIENTE", "ANOME");
    add(clientes.cdsEnderecos, "ID", "AENDERECO");
    add(clientes.cdsEmpregador, "ID", "ARAZAOSOCIAL");
    add(clientes.cdsRefComerciais, "ID", "NOME_EMPRESA");
    add(clientes.cdsAnexos, "ID", "DESCRICAO");
    add(clientes.cdsFormasPgto, "ID", "DESCRICAO");
    return sum;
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
        statements_.push_back(std::make_unique<bench::BareStatement>(database, transaction_, kCliente, &status_));
        for (const char* sql : kDetalhes)
            statements_.push_back(std::make_unique<bench::BareStatement>(database, transaction_, sql, &status_));
    }
    ~BareOpener()
    {
        statements_.clear();
        transaction_.Rollback();
        status_.dispose();
    }

    [[gnu::noinline]] long Open(OpenChecksum* checksum = nullptr)
    {
        long rows = 0;
        for (const auto& statement : statements_) {
            statement->Number(0, 1);
            for (statement->Open(); statement->Fetch();) {
                ++rows;
                if (checksum)
                    checksum->Add(static_cast<qint64>(statement->OutNumber(1)),
                                  static_cast<qsizetype>(statement->OutText(0).size()));
            }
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

// The bare save: what the register reads before it writes (the payment forms a new client gets, the
// city's code, the city within its state, the country of the address), then the rows in one
// savepoint, as a provider's apply does, in a transaction per client. Statements prepared once.
class BareSaver {
public:
    explicit BareSaver(TIBDatabase& database)
        : database_(database), status_(Firebird::fb_get_master_interface()->getStatus())
    {
        transaction_.SetDefaultDatabase(&database);
        transaction_.StartTransaction();
        const auto prepare = [&](const char* sql) {
            return std::make_unique<bench::BareStatement>(database, transaction_, sql, &status_);
        };
        formas_ = prepare("select codigo, descricao, linativo from formas_pgto where bin_and(flags, ?) <> 0 "
                          "and linativo = 'F' and bin_and(flags, 2) = 0 order by codigo");
        municipio_ = prepare("select cidade_cod_ibge from cidade where cidade_descricao = ? and uf_cod_ibge = ?");
        cidade_ = prepare("select count(*) from regioes r inner join cidade c on (c.uf_cod_ibge = "
                          "cast(r.acoduf as integer)) where r.auf = ? and c.cidade_descricao = ?");
        pais_ = prepare("select count(*) from paises where nome = ?");
        savepoint_ = prepare("savepoint bench_cliente");
        release_ = prepare("release savepoint bench_cliente only");
        codigo_ = prepare("select gen_id(clientes_idgen, 1) from rdb$database");
        cliente_ = prepare("insert into cliente (acodcliente, acodempresa, anome, atipo) values (?, '1', ?, 'F')");
        for (const char* sql :
             {"insert into clientes_enderecos (cliente_id, aendereco, auf, acidade, cod_municipio, cod_pais, tipo, "
              "principal, nnumero) values (?, 'RUA NOVA', 'CE', 'FORTALEZA', '2304400', '1058', 'R', 'F', 0)",
              "insert into cliente_empregador (cliente_id, arazaosocial, nnumero, usuario_id) values (?, 'PATRAO', 0, 1)",
              "insert into cliente_ref_comerciais (cliente_id, nome_empresa, limite_credito, vr_maior_compra, usuario_id) "
              "values (?, 'LOJA', 0, 0, 1)",
              "insert into cliente_formas_pgto (cliente_id, pgto_id) values (?, '00')"})
            detalhes_.push_back(prepare(sql));
        anexo_ = std::make_unique<TIBSQL>(&database, &transaction_);
        anexo_->SetSQL(QStringLiteral("insert into cliente_anexos (cliente_id, descricao, conteudo) values (:c, 'RG', :b)"));
        transaction_.Commit();
    }
    ~BareSaver()
    {
        anexo_.reset();
        detalhes_.clear();
        for (auto* statement : {&formas_, &municipio_, &cidade_, &pais_, &savepoint_, &release_, &codigo_, &cliente_})
            statement->reset();
        status_.dispose();
    }

    void Save()
    {
        const QByteArray file(20000, 'f');
        for (int i = 0; i < kSaves; ++i) {
            transaction_.StartTransaction();
            int lidas = 0;
            formas_->Number(0, 4 | 16);
            for (formas_->Open(); formas_->Fetch();)
                ++lidas;
            municipio_->Text(0, "FORTALEZA");
            municipio_->Number(1, 23);
            for (municipio_->Open(); municipio_->Fetch();)
                ++lidas;
            cidade_->Text(0, "CE");
            cidade_->Text(1, "FORTALEZA");
            for (cidade_->Open(); cidade_->Fetch();)
                lidas += cidade_->OutNumber(0) > 0 ? 1 : 0;
            pais_->Text(0, "BRASIL");
            for (pais_->Open(); pais_->Fetch();)
                lidas += pais_->OutNumber(0) > 0 ? 1 : 0;
            if (lidas != 4) {
                std::fprintf(stderr, "client-save: the bare reads found %d of 4\n", lidas);
                std::exit(1);
            }
            savepoint_->Execute();
            int codigo = 0;
            for (codigo_->Open(); codigo_->Fetch();)
                codigo = static_cast<int>(codigo_->OutNumber(0));
            cliente_->Number(0, codigo);
            cliente_->Text(1, "CLIENTE BARE " + std::to_string(i));
            cliente_->Execute();
            for (const auto& detalhe : detalhes_) {
                detalhe->Number(0, codigo);
                detalhe->Execute();
            }
            anexo_->ParamByName(QStringLiteral("c")).SetAsInteger(codigo);
            anexo_->ParamByName(QStringLiteral("b")).SetAsBytes(file);
            anexo_->ExecQuery();
            release_->Execute();
            transaction_.Commit();
        }
    }

private:
    TIBDatabase& database_;
    Firebird::ThrowStatusWrapper status_;
    TIBTransaction transaction_;
    std::unique_ptr<bench::BareStatement> formas_, municipio_, cidade_, pais_, savepoint_, release_, codigo_, cliente_;
    std::vector<std::unique_ptr<bench::BareStatement>> detalhes_;
    std::unique_ptr<TIBSQL> anexo_;
};

// What a side's saves wrote, its clients found by their names' start: clients, addresses,
// employers, references, payment forms and attachments, and the attachments' bytes.
QString SavedChecksum(const QString& nome)
{
    if (!Connection().GetTransaction()->InTransaction())
        Connection().GetTransaction()->StartTransaction();
    TIBSQL count(Connection().GetDatabase(), Connection().GetTransaction());
    count.SetSQL(QStringLiteral(
        "select count(*), (select count(*) from clientes_enderecos e where e.cliente_id in (%1)),"
        " (select count(*) from cliente_empregador e where e.cliente_id in (%1)),"
        " (select count(*) from cliente_ref_comerciais r where r.cliente_id in (%1)),"
        " (select count(*) from cliente_formas_pgto f where f.cliente_id in (%1)),"
        " (select count(*) || '/' || coalesce(sum(octet_length(a.conteudo)), 0) from cliente_anexos a"
        "   where a.cliente_id in (%1))"
        " from cliente c where c.anome starting with :nome")
                     .arg(QStringLiteral("select acodcliente from cliente where anome starting with :nome")));
    count.ParamByName(QStringLiteral("nome")).SetAsString(nome);
    count.ExecQuery();
    QStringList values;
    for (int i = 0; i < 6; ++i)
        values << count.Fields()[i].AsString().trimmed();
    count.Close();
    Connection().GetTransaction()->Commit();
    return values.join(u'/');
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
    PinProcessTimeZone();  // as the program does at start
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
    OpenChecksum oursOpened, bareOpened;
    {
        TClientesMD clientes;
        {
            BareOpener bare(database);
            open = bench::Alternate(kOpenRounds, [&] { oursRows += OursOpen(clientes); },
                                    [&] { bareRows += bare.Open(); });
            // What one open read, once more outside the timed rounds.
            OursOpen(clientes);
            oursOpened = OursChecksum(clientes);
            bare.Open(&bareOpened);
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
            BareSaver bare(database);
            save = bench::Alternate(kRounds, [&] { OursSave(clientes); }, [&] { bare.Save(); });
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
    std::printf("client-open: checksum of one open (ids/letters/rows) ours %lld/%lld/%ld, bare %lld/%lld/%ld\n",
                static_cast<long long>(oursOpened.ids), static_cast<long long>(oursOpened.letters), oursOpened.rows,
                static_cast<long long>(bareOpened.ids), static_cast<long long>(bareOpened.letters), bareOpened.rows);
    if (oursRows != bareRows || oursRows != kOpenRounds * 43L || !(oursOpened == bareOpened)) {
        std::fprintf(stderr, "client-open: the two sides read different rows (ours %ld rows, bare %ld)\n", oursRows,
                     bareRows);
        return 1;
    }
    const QString oursSaved = SavedChecksum(QStringLiteral("CLIENTE NOVO ")),
                  bareSaved = SavedChecksum(QStringLiteral("CLIENTE BARE "));
    std::printf("client-save: checksum of the rows written (clients/addresses/employers/references/payment forms/"
                "attachments/bytes) ours %s, bare %s\n",
                qPrintable(oursSaved), qPrintable(bareSaved));
    const int saved = SavedAttachments() - savedBefore;
    if (saved != 2 * kRounds * kSaves || oursSaved != bareSaved) {
        std::fprintf(stderr, "client-save: the two sides wrote different rows (%d attachments, %d expected)\n", saved,
                     2 * kRounds * kSaves);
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

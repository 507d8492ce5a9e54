// 1,000 guarded stock exits in one transaction: through the standard stock strategy (sector row,
// product row and movement record per exit), against the bare client executing the same three
// statements, each prepared once, with the same values.

#include "bench/BenchSupport.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "products/estoque/uEstoque.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Since;
constexpr int kMovimentos = 1000;
constexpr int kProdutos = 200;
constexpr int kRounds = 5;

QString Codigo(int i)
{
    return QStringLiteral("%1").arg(i % kProdutos, 6, 10, QLatin1Char('0'));
}

double Ours(TIBDatabase& database, TIBTransaction& transaction)
{
    const auto start = Clock::now();
    IEstoquePtr estoque = TEstoqueFactory::CreateEstoque(&database, &transaction, true, true, false);
    const QDateTime agora(QDate(2026, 3, 6), QTime(10, 0));
    for (int i = 0; i < kMovimentos; ++i)
        estoque->MovimentarEstoque(Codigo(i), QStringLiteral("1"), agora, -1, 1, true, QVariant(), QVariant(),
                                   QVariant(), QVariant(), QStringLiteral("VENDA BALCAO"), 2, false, 0);
    return Since(start);
}

// One prepared statement with its input buffer, values written by the column's type.
class BareStatement {
public:
    BareStatement(TIBDatabase& database, TIBTransaction& transaction, const char* sql, Firebird::ThrowStatusWrapper* status)
        : transaction_(transaction), status_(status)
    {
        statement_ = database.Handle()->prepare(status, transaction.Handle(), 0, sql, 3, 0);
        meta_ = statement_->getInputMetadata(status);
        buffer_.assign(meta_->getMessageLength(status), 0);
    }
    ~BareStatement()
    {
        meta_->release();
        statement_->free(status_);
    }
    void Null(unsigned i) { SetNull(i, true); }
    void Number(unsigned i, double value)
    {
        SetNull(i, false);
        unsigned char* at = buffer_.data() + meta_->getOffset(status_, i);
        const int scale = meta_->getScale(status_, i);
        switch (meta_->getType(status_, i) & ~1u) {
        case SQL_INT64: {
            double scaled = value;
            for (int s = scale; s < 0; ++s)
                scaled *= 10;
            const qint64 v = static_cast<qint64>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
            std::memcpy(at, &v, 8);
            break;
        }
        case SQL_LONG: {
            const qint32 v = static_cast<qint32>(value);
            std::memcpy(at, &v, 4);
            break;
        }
        default:
            std::memcpy(at, &value, 8);
        }
    }
    void Text(unsigned i, const std::string& value)
    {
        SetNull(i, false);
        unsigned char* at = buffer_.data() + meta_->getOffset(status_, i);
        if ((meta_->getType(status_, i) & ~1u) == SQL_TEXT) {
            const unsigned length = meta_->getLength(status_, i);
            std::memset(at, ' ', length);
            std::memcpy(at, value.data(), std::min<std::size_t>(value.size(), length));
            return;
        }
        const quint16 size = static_cast<quint16>(value.size());
        std::memcpy(at, &size, 2);
        std::memcpy(at + 2, value.data(), size);
    }
    void Stamp(unsigned i, ISC_TIMESTAMP value)
    {
        SetNull(i, false);
        std::memcpy(buffer_.data() + meta_->getOffset(status_, i), &value, sizeof value);
    }
    unsigned Execute()
    {
        statement_->execute(status_, transaction_.Handle(), meta_, buffer_.data(), nullptr, nullptr);
        return static_cast<unsigned>(statement_->getAffectedRecords(status_));
    }

private:
    void SetNull(unsigned i, bool null)
    {
        const short flag = null ? -1 : 0;
        std::memcpy(buffer_.data() + meta_->getNullOffset(status_, i), &flag, sizeof flag);
    }

    TIBTransaction& transaction_;
    Firebird::ThrowStatusWrapper* status_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* meta_ = nullptr;
    std::vector<unsigned char> buffer_;
};

double Bare(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
    const auto start = Clock::now();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    BareStatement setor(database, transaction,
                        "update produtos_estoque set nestoqatual = nestoqatual + ? where (acodproduto = ?)"
                        " and (acodempresa = ?) and (setor_id = ?) and (nestoqatual >= -?)",
                        &status);
    BareStatement produto(database, transaction,
                          "update produtos set nestoqatual = nestoqatual + ? where (acodproduto = ?) and (acodempresa = ?)",
                          &status);
    BareStatement movimento(database, transaction,
                            "insert into movestoq (dimplantacao, acodempresa, acodproduto, nqtdemov, aobservacao,"
                            " acodusuario, acodcliente, acodfornecedor, anumnota, atipomov, estoqueatual, setor_id,"
                            " devolucao_id, ajuste) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
                            &status);
    ISC_TIMESTAMP agora;
    IUtil* util = master->getUtilInterface();
    agora.timestamp_date = util->encodeDate(2026, 3, 6);
    agora.timestamp_time = util->encodeTime(10, 0, 0, 0);
    for (int i = 0; i < kMovimentos; ++i) {
        const std::string codigo = Codigo(i).toStdString();
        setor.Number(0, -1);
        setor.Text(1, codigo);
        setor.Text(2, "1");
        setor.Number(3, 1);
        setor.Number(4, -1);
        produto.Number(0, -1);
        produto.Text(1, codigo);
        produto.Text(2, "1");
        movimento.Stamp(0, agora);
        movimento.Text(1, "1");
        movimento.Text(2, codigo);
        movimento.Number(3, -1);
        movimento.Text(4, "VENDA BALCAO");
        movimento.Number(5, 2);
        for (unsigned n : {6u, 7u, 8u, 11u})
            movimento.Null(n);
        movimento.Text(9, "S");
        movimento.Number(10, 1);
        movimento.Text(12, "F");
        if (setor.Execute() != 1 || produto.Execute() != 1 || movimento.Execute() != 1 || status.getState() != 0) {
            std::fprintf(stderr, "stock-movement: the bare exit failed\n");
            std::exit(1);
        }
    }
    return Since(start);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TIBDatabase database;
    database.DatabaseName = dir.filePath(QStringLiteral("stock.fdb"));
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.CreateDatabase();
    {
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        script.ExecuteScript(QStringLiteral(R"(
            SET TERM ^ ;
            execute block as
            declare i integer = 0;
            declare c varchar(14);
            begin
              while (i < %1) do
              begin
                c = lpad(cast(i as varchar(6)), 6, '0');
                insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, nestoqatual)
                  values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', 100000);
                insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual)
                  values ('1', :c, 1, 100000);
                i = i + 1;
              end
            end^
            SET TERM ; ^
            commit;
        )").arg(kProdutos));
    }

    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    transaction.StartTransaction();
    std::vector<double> ours, bare;
    for (int round = 0; round < kRounds; ++round) {
        try {
            bare.push_back(Bare(database, transaction));
        } catch (const Firebird::FbException& e) {
            char text[1024];
            Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
            std::fprintf(stderr, "stock-movement: %s\n", text);
            return 1;
        }
        transaction.RollbackRetaining();
        ours.push_back(Ours(database, transaction));
        TIBSQL check(&database, &transaction);
        check.SetSQL(QStringLiteral("select count(*), sum(nqtdemov) from movestoq"));
        check.ExecQuery();
        if (check.Fields()[0].AsInteger() != kMovimentos || check.Fields()[1].AsDouble() != -kMovimentos) {
            std::fprintf(stderr, "stock-movement: the strategy did not record every exit\n");
            return 1;
        }
        check.Close();
        transaction.RollbackRetaining();
    }
    transaction.Rollback();
    database.DropDatabase();

    const double oursMs = bench::Best(ours);
    const double bareMs = bench::Best(bare);
    std::printf("stock-movement: %d guarded exits in one transaction, best of %d: ours %.1f ms, bare %.1f ms\n",
                kMovimentos, kRounds, oursMs, bareMs);
    std::printf("ratio stock-movement %.2f\n", oursMs / bareMs);
    return 0;
}

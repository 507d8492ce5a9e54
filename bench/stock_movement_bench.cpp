// 1,000 guarded stock exits in one transaction: through the standard stock strategy (sector row,
// product row and movement record per exit), against the bare client executing the same three
// statements, each prepared once, with the same values.

#include "bench/Alternating.h"
#include "bench/BareStatement.h"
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

using bench::BareStatement;
constexpr int kMovimentos = 1000;
constexpr int kProdutos = 200;
constexpr int kRounds = 9;

QString Codigo(int i)
{
    return QStringLiteral("%1").arg(i % kProdutos, 6, 10, QLatin1Char('0'));
}

void Ours(TIBDatabase& database, TIBTransaction& transaction)
{
    IEstoquePtr estoque = TEstoqueFactory::CreateEstoque(&database, &transaction, true, true, false);
    const QDateTime agora(QDate(2026, 3, 6), QTime(10, 0));
    for (int i = 0; i < kMovimentos; ++i)
        estoque->MovimentarEstoque(Codigo(i), QStringLiteral("1"), agora, -1, 1, true, QVariant(), QVariant(),
                                   QVariant(), QVariant(), QStringLiteral("VENDA BALCAO"), 2, false, 0);
}

void Bare(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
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
}

// Every exit recorded once in the round's transaction.
bool Recorded(TIBDatabase& database, TIBTransaction& transaction)
{
    TIBSQL check(&database, &transaction);
    check.SetSQL(QStringLiteral("select count(*), sum(nqtdemov) from movestoq"));
    check.ExecQuery();
    return check.Fields()[0].AsInteger() == kMovimentos && check.Fields()[1].AsDouble() == -kMovimentos;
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
    bench::Sides sides;
    try {
        sides = bench::Alternate(
            kRounds, [&] { Ours(database, transaction); }, [&] { Bare(database, transaction); },
            [&](bool ours) {
                if (!Recorded(database, transaction)) {
                    std::fprintf(stderr, "stock-movement: the %s did not record every exit\n", ours ? "strategy" : "bare run");
                    std::exit(1);
                }
                transaction.RollbackRetaining();
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "stock-movement: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    }
    transaction.Rollback();
    database.DropDatabase();

    std::printf("stock-movement: %d guarded exits in one transaction\n", kMovimentos);
    bench::PrintSpread("stock-movement", sides);
    bench::PrintRatio("stock-movement", sides);
    return 0;
}

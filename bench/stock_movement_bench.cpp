// 1,000 guarded stock exits in one transaction: through the standard stock strategy (sector row,
// product row and movement record per exit), against the bare client running three statements of
// its own, each prepared once. The movements and the stock both sides leave are compared. The shop
// holds 2,000 products with 50,000 earlier movements.

#include "bench/Alternating.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "bench/BenchSupport.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "products/estoque/uEstoque.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::BareStatement;
// Below kProdutos, so the exits of a round fall on 1,000 different products, one each, and the
// code order in Resultado has no ties between movements.
constexpr int kMovimentos = 1000;
constexpr int kProdutos = 2000;
constexpr int kRounds = 9;

// The code is the index zero-padded to six digits, as the fill's lpad writes it: 7 gives "000007",
// and 2000 would wrap round to "000000".
QString Codigo(int i)
{
    return QStringLiteral("%1").arg(i % kProdutos, 6, 10, QLatin1Char('0'));
}

// The strategy object is made anew on each call, so its creation belongs to the round, while the
// Bare object is built once and serves every round. The date and time must stay equal to those in
// Bare, because Resultado finds a round's movements by that exact timestamp.
void Ours(TIBDatabase& database, TIBTransaction& transaction)
{
    IEstoquePtr estoque = TEstoqueFactory::CreateEstoque(&database, &transaction, true, true, false);
    const QDateTime agora(QDate(2026, 3, 6), QTime(10, 0));
    for (int i = 0; i < kMovimentos; ++i)
        estoque->MovimentarEstoque(Codigo(i), QStringLiteral("1"), agora, -1, 1, true, QVariant(), QVariant(),
                                   QVariant(), QVariant(), QStringLiteral("VENDA BALCAO"), 2, false, 0);
}

// The bare side's statements, written for the bench: the sector row lowered where it holds the
// quantity, the product row lowered, and the movement with the values it carries.
struct Bare {
    // The sector update carries the guard: a row holding less than the quantity is not matched, so
    // the statement changes no row and Movimentar sees a count other than 1. Parameters are
    // positional, which is why the quantity appears twice in it, once to subtract and once to
    // compare.
    Bare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status)
        : setor(database, transaction,
                "update produtos_estoque set nestoqatual = nestoqatual - ?"
                " where acodempresa = '1' and acodproduto = ? and setor_id = 1 and nestoqatual >= ?",
                status),
          produto(database, transaction,
                  "update produtos set nestoqatual = nestoqatual - ? where acodempresa = '1' and acodproduto = ?",
                  status),
          movimento(database, transaction,
                    "insert into movestoq (acodempresa, setor_id, atipomov, ajuste, estoqueatual, acodproduto,"
                    " dimplantacao, nqtdemov, aobservacao, acodusuario)"
                    " values ('1', 1, 'S', 'F', 0, ?, ?, ?, ?, ?)",
                    status)
    {
        Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
        agora.timestamp_date = util->encodeDate(2026, 3, 6);
        agora.timestamp_time = util->encodeTime(10, 0, 0, 0);
    }

    void Movimentar()
    {
        // The updates subtract a positive 1, while the movement records the exit as -1, as the
        // strategy is asked to do.
        for (int i = 0; i < kMovimentos; ++i) {
            const std::string codigo = Codigo(i).toStdString();
            setor.Number(0, 1);
            setor.Text(1, codigo);
            setor.Number(2, 1);
            produto.Number(0, 1);
            produto.Text(1, codigo);
            movimento.Text(0, codigo);
            movimento.Stamp(1, agora);
            movimento.Number(2, -1);
            movimento.Text(3, "VENDA BALCAO");
            movimento.Number(4, 2);
            // The sector row goes first, so a failed guard short-circuits before the product row
            // or the movement is written. Each statement must touch exactly one row; any other
            // count ends the process.
            if (setor.Execute() != 1 || produto.Execute() != 1 || movimento.Execute() != 1) {
                std::fprintf(stderr, "stock-movement: the bare exit failed\n");
                std::exit(1);
            }
        }
    }

    BareStatement setor, produto, movimento;
    ISC_TIMESTAMP agora;
};

// The movements and the stock of every product after a round.
std::uint64_t Resultado(TIBDatabase& database, TIBTransaction& transaction, int& movimentos)
{
    // Runs inside the round's still open transaction, so it sees rows that are never committed.
    // Both queries are ordered, so the two sides feed their values to the checksum in the same
    // sequence.
    bench::Soma soma;
    TIBSQL check(&database, &transaction);
    // The fill's movements end at 2026-03-01 09:00, so this timestamp selects the round's own rows
    // only. The loop below reads ten columns and must follow any change to this list.
    check.SetSQL(QStringLiteral(
        "select m.acodproduto, m.nqtdemov, m.atipomov, m.setor_id, m.aobservacao, m.acodusuario, m.dimplantacao,"
        " m.acodcliente, m.anumnota, m.ajuste"
        " from movestoq m where m.dimplantacao = '2026-03-06 10:00' order by m.acodproduto"));
    movimentos = 0;
    for (check.ExecQuery(); !check.Eof(); check.Next(), ++movimentos)
        for (int i = 0; i < 10; ++i)
            soma.Texto(check.Fields()[i].AsString());
    check.Close();
    // Covers all products, including the 1,000 that no exit touches, so a stock change on a wrong
    // product alters the checksum too.
    check.SetSQL(QStringLiteral(
        "select p.acodproduto, p.nestoqatual, e.nestoqatual from produtos p"
        " join produtos_estoque e on e.acodempresa = p.acodempresa and e.acodproduto = p.acodproduto"
        " order by p.acodproduto"));
    for (check.ExecQuery(); !check.Eof(); check.Next()) {
        soma.Texto(check.Fields()[0].AsTrimString());
        soma.Numero(check.Fields()[1].AsDouble());
        soma.Numero(check.Fields()[2].AsDouble());
    }
    check.Close();
    return soma.Valor();
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TIBDatabase database;
    database.DatabaseName = dir.filePath(QStringLiteral("stock.fdb"));
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.CreateDatabase();
    {
        // The files run in name order, so a script that depends on another must sort after it.
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        // Each product gets 25 movements on consecutive days back from March 1st: j = 0, 5, 10, 15
        // and 20 are entries of 20, the other twenty are exits of 1, giving 2,000 x 25 = 50,000
        // rows. The stock of 100,000 is inserted outright, not derived from them, and is ample for
        // the guard. SET TERM is needed because the block's body contains semicolons.
        script.ExecuteScript(QStringLiteral(R"(
            SET TERM ^ ;
            execute block as
            declare i integer = 0;
            declare j integer;
            declare c varchar(14);
            begin
              while (i < %1) do
              begin
                c = lpad(cast(i as varchar(6)), 6, '0');
                insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, nestoqatual)
                  values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', 100000);
                insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual)
                  values ('1', :c, 1, 100000);
                j = 0;
                while (j < 25) do
                begin
                  insert into movestoq (dimplantacao, acodempresa, acodproduto, setor_id, atipomov, nqtdemov, aobservacao)
                    values (dateadd(-:j day to timestamp '2026-03-01 09:00'), '1', :c, 1, iif(mod(:j, 5) = 0, 'E', 'S'),
                            iif(mod(:j, 5) = 0, 20, -1), 'VENDA ' || :j);
                  j = j + 1;
                end
                i = i + 1;
              end
            end^
            SET TERM ; ^
            commit;
        )").arg(kProdutos));
    }

    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    // Set before the start, since the parameters apply when a transaction begins. With nowait a
    // lock conflict raises an error at once instead of adding waiting time to a round.
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    transaction.StartTransaction();
    bench::Sides sides;
    // Overwritten after every round, so the final comparison uses each side's last one; the
    // movement count is checked in all of them.
    std::uint64_t somaNossa = 0, somaBare = 0;
    try {
        using namespace Firebird;
        // Turns a failed Firebird call into the FbException caught below. Declared before the
        // statements, so it outlives them, and both are gone before the rollback and the drop.
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        Bare bare(database, transaction, &status);
        sides = bench::Alternate(
            kRounds, [&] { Ours(database, transaction); }, [&] { bare.Movimentar(); },
            [&](bool ours) {
                int movimentos = 0;
                (ours ? somaNossa : somaBare) = Resultado(database, transaction, movimentos);
                if (movimentos != kMovimentos) {
                    std::fprintf(stderr, "stock-movement: the %s recorded %d exits\n", ours ? "strategy" : "bare run",
                                 movimentos);
                    std::exit(1);
                }
                // Undoes the round but keeps the transaction active for the next one. Without it
                // the stock would keep falling and the second round would count 2,000 movements
                // instead of 1,000.
                transaction.RollbackRetaining();
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "stock-movement: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    }
    transaction.Rollback();
    database.DropDatabase();
    // Differing checksums end the run with 1 before any time is printed.
    if (!bench::ConferirSomas("stock-movement", somaNossa, somaBare))
        return 1;

    std::printf("stock-movement: %d guarded exits in one transaction\n", kMovimentos);
    bench::PrintSpread("stock-movement", sides);
    bench::PrintRatio("stock-movement", sides);
    return 0;
}

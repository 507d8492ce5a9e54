// Reserving a 100-item order in one transaction: through the standard stock strategy (the order's
// items, then per item the sector row, the product row and the order's reservation row), against
// the bare client running statements of its own, each prepared once. The shop around the order:
// 2,000 products and 3,000 other orders of 5 items, each reserved.

#include "bench/Alternating.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "bench/ReservaBare.h"
#include "bench/BenchSupport.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "products/estoque/uEstoque.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::BareStatement;
// The fill below puts every 20th of the 2,000 products on the order, and 2000 / 20 is 100, so this
// is also the largest count it can supply. A higher value would still give 100 items, and the
// count check after a run would then end the program.
constexpr int kItens = 100;
constexpr int kPedido = 1;
constexpr int kRounds = 11;

// The strategy is created inside the call, so its construction counts in the run, while the bare
// side's statements outlive the rounds.
void Ours(TIBDatabase& database, TIBTransaction& transaction)
{
    IEstoquePtr estoque = TEstoqueFactory::CreateEstoque(&database, &transaction, true, true, false);
    estoque->ReservarPeloPedido(kPedido, true, false);
}

// One goods item of the order, copied out of the cursor before the reserving starts.
struct Item {
    std::string produto;
    double quant;
};

// The bare side's statements, written for the bench: the order's open header, its goods items
// (services and kits are not stocked), and per item the guarded sector row, the product row and
// the order's reservation row, added to or made in one statement.
struct Bare {
    // In the items query the company comes first, for the join to the products, and the order
    // second, for the filter; the values must be bound in that sequence.
    explicit Bare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status)
        : pedido(database, transaction,
                 "select acodempresa from pedidos where id = ? and lfaturado = 'F'"
                 " and status in ('A', 'P', 'S', 'O', 'F', 'R', 'U', 'B')",
                 status),
          itens(database, transaction,
                "select i.produto_id, i.qtde from itemspedido i"
                " join produtos pr on pr.acodempresa = ? and pr.acodproduto = i.produto_id"
                " where i.pedido_id = ? and i.status = 'E' and coalesce(pr.tipoproduto, '') not in ('2', '3')",
                status),
          reservar(database, transaction, status)
    {
    }

    // Finds the order's company, reads the items into memory, then hands them one by one to the
    // reservation statements. It neither commits nor rolls back; the caller undoes the work once
    // it has been checked.
    void Reservar()
    {
        pedido.Number(0, kPedido);
        std::string empresa;
        for (pedido.Open(); pedido.Fetch();)
            empresa = pedido.OutText(0);
        // No row came back: the order is missing, invoiced or in a status outside the list.
        // Nothing is reserved then, and the count check after the run reports 0 items.
        if (empresa.empty())
            return;
        itens.Text(0, empresa);
        itens.Number(1, kPedido);
        // The list outlives the call. Without the clear, the second round would hold 200 entries
        // and reserve the order twice.
        lidos.clear();
        // The cursor is read to its end first, so no item is still being fetched while the
        // reservations write.
        for (itens.Open(); itens.Fetch();)
            lidos.push_back({itens.OutText(0), itens.OutNumber(1)});
        for (const Item& item : lidos) {
            // Zero, negative and negligible quantities reserve nothing. The fill orders 2 of each
            // product, so here no item is skipped.
            if (item.quant <= 0.0001)
                continue;
            reservar.Reservar(empresa, item.produto, kPedido, item.quant);
        }
    }

    BareStatement pedido, itens;
    bench::ReservaBare reservar;
    // A member and not a local, so that clear() keeps the memory already taken and later rounds
    // need not allocate the list again.
    std::vector<Item> lidos;
};

// The order's reservation rows and the stock of its products after a round.
std::uint64_t Resultado(TIBDatabase& database, TIBTransaction& transaction, int& reservas)
{
    // Reads in the transaction that made the reservations, which is why it sees them uncommitted;
    // it must be called before the rollback.
    TIBSQL check(&database, &transaction);
    // The joins are inner ones: a reservation whose product or sector 1 row is absent drops out
    // and lowers the count. The ordering gives both sides their rows in the same sequence.
    check.SetSQL(QStringLiteral(
        "select r.acodproduto, r.quant, r.sestacao, pe.nestoqatual, pe.nestoqreserv, p.nestoqatual, p.nestoqreserv"
        " from estoq_reserv r"
        " join produtos_estoque pe on pe.acodempresa = r.acodempresa and pe.acodproduto = r.acodproduto and pe.setor_id = 1"
        " join produtos p on p.acodempresa = r.acodempresa and p.acodproduto = r.acodproduto"
        " where r.pedido_id = 1 order by r.acodproduto"));
    bench::Soma soma;
    reservas = 0;
    for (check.ExecQuery(); !check.Eof(); check.Next(), ++reservas) {
        soma.Texto(check.Fields()[0].AsTrimString());
        // Column 0 is the product code, summed as text; columns 1 to 6 are the quantity, the
        // station and the four stock figures, summed as numbers.
        for (int i = 1; i < 7; ++i)
            soma.Numero(check.Fields()[i].AsDouble());
    }
    check.Close();
    return soma.Valor();
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    // Declared before the database, so it is destroyed after it and the directory outlasts the
    // connection to the file inside.
    QTemporaryDir dir;
    TIBDatabase database;
    database.DatabaseName = dir.filePath(QStringLiteral("reservas.fdb"));
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.CreateDatabase();
    {
        // The schema comes first, as the fill inserts into its tables. In the fill, order 2 gets
        // products 14, 27, 40, 53 and 66, and item ids 100020 to 100024, well above the ids of
        // order 1, which end at 1981.
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        // Files run sorted by name, so a script that needs another's tables must sort after it.
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        // A shop's register of 2,000 products, one order of 100 of them, 2 units each.
        script.ExecuteScript(QStringLiteral(R"(
            insert into pedidos (id, numero, tipo, status, acodempresa, estacao_id) values (1, 1, 'R', 'A', '1', 3);
            SET TERM ^ ;
            execute block as
            declare i integer = 0;
            declare j integer;
            declare c varchar(14);
            begin
              while (i < 2000) do
              begin
                c = lpad(cast(i as varchar(6)), 6, '0');
                insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, nestoqatual)
                  values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', 1000);
                insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual)
                  values ('1', :c, 1, 1000);
                if (mod(i, 20) = 0 and i / 20 < %1) then
                  insert into itemspedido (id, pedido_id, produto_id, qtde, status)
                    values (:i + 1, 1, :c, 2, 'E');
                i = i + 1;
              end
              i = 2;
              while (i <= 3001) do
              begin
                insert into pedidos (id, numero, tipo, status, acodempresa, estacao_id) values (:i, :i, 'R', 'P', '1', 3);
                j = 0;
                while (j < 5) do
                begin
                  c = lpad(cast(mod(:i * 7 + :j * 13, 2000) as varchar(6)), 6, '0');
                  insert into itemspedido (id, pedido_id, produto_id, qtde, status) values (100000 + :i * 10 + :j, :i, :c, 1, 'E');
                  insert into estoq_reserv (acodempresa, acodproduto, pedido_id, sestacao, quant)
                    values ('1', :c, :i, 3, 1);
                  j = j + 1;
                end
                i = i + 1;
              end
            end^
            SET TERM ; ^
            commit;
        )").arg(kItens));
    }

    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    // With nowait a lock conflict fails at once, so no run can spend its time waiting for another
    // transaction.
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    transaction.StartTransaction();
    bench::Sides sides;
    std::uint64_t somaNossa = 0, somaBare = 0;
    try {
        using namespace Firebird;
        // Turns a failed client call into an FbException, caught below. It is declared before the
        // bare side and so outlives the statements built with it.
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        // Lives within the try block, so its statements are gone before the transaction ends and
        // the database is dropped.
        Bare bare(database, transaction, &status);
        sides = bench::Alternate(
            kRounds, [&] { Ours(database, transaction); }, [&] { bare.Reservar(); },
            [&](bool ours) {
                int reservas = 0;
                (ours ? somaNossa : somaBare) = Resultado(database, transaction, reservas);
                // A side that reserved fewer items would look faster for having done less, so the
                // program stops here and prints no times.
                if (reservas != kItens) {
                    std::fprintf(stderr, "order-reservation: the %s reserved %d items\n", ours ? "strategy" : "bare run",
                                 reservas);
                    std::exit(1);
                }
                // Puts stock and reservations back as the fill left them, so the next run starts
                // from the same rows. Retaining keeps the transaction open for the statements
                // already prepared.
                transaction.RollbackRetaining();
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-reservation: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    }
    // The transaction has to end before the database can be dropped.
    transaction.Rollback();
    database.DropDatabase();
    // The sums are those of each side's last round. The times are printed only when both sides
    // left the same rows.
    if (!bench::ConferirSomas("order-reservation", somaNossa, somaBare))
        return 1;

    std::printf("order-reservation: a %d-item order reserved in one transaction\n", kItens);
    bench::PrintSpread("order-reservation", sides);
    bench::PrintRatio("order-reservation", sides);
    return 0;
}

// Reserving a 100-item order in one transaction: through the standard stock strategy (the order's
// items, then per item the sector row, the product row and the order's reservation row), against
// the bare client executing the same statements, each prepared once, with the same values.

#include "bench/Alternating.h"
#include "bench/BareStatement.h"
#include "bench/BenchSupport.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "products/estoque/uEstoque.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::BareStatement;
constexpr int kItens = 100;
constexpr int kPedido = 1;
constexpr int kRounds = 11;

void Ours(TIBDatabase& database, TIBTransaction& transaction)
{
    IEstoquePtr estoque = TEstoqueFactory::CreateEstoque(&database, &transaction, true, true, false);
    estoque->ReservarPeloPedido(kPedido, true, false);
}

struct Item {
    std::string produto, empresa, status;
    double quant;
};

void Bare(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    BareStatement itens(database, transaction,
                        "select i.produto_id acodproduto, p.acodempresa, i.status, i.qtde quant"
                        " from itemspedido i"
                        " inner join pedidos p on (i.pedido_id = p.id)"
                        " inner join produtos prd on (i.produto_id = prd.acodproduto and prd.acodempresa = p.acodempresa)"
                        " where (p.id = ?) and (p.lfaturado = 'F')"
                        " and (coalesce(prd.tipoproduto, '') not in ('2', '3'))"
                        " and (p.status in ('A','P','S','O','F','R','U','B'))",
                        &status);
    BareStatement setor(database, transaction,
                        "update produtos_estoque set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                        " where (acodempresa = ?) and (acodproduto = ?) and (setor_id = ?) and (nestoqatual >= ?)",
                        &status);
    BareStatement produto(database, transaction,
                          "update produtos set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                          " where (acodempresa = ?) and (acodproduto = ?) and (nestoqatual >= ?)",
                          &status);
    BareStatement reserva(database, transaction,
                          "update estoq_reserv set quant = quant + ?"
                          " where (acodempresa = ?) and (acodproduto = ?) and (pedido_id = ?)",
                          &status);
    BareStatement nova(database, transaction,
                       "insert into estoq_reserv (acodempresa, acodproduto, sestacao, quant, pedido_id)"
                       " select cast(? as varchar(2)), cast(? as varchar(14)), p.estacao_id,"
                       " cast(? as numeric(18,3)), p.id from pedidos p where p.id = ?",
                       &status);
    itens.Number(0, kPedido);
    std::vector<Item> lidos;
    for (itens.Open(); itens.Fetch();)
        lidos.push_back({itens.OutText(0), itens.OutText(1), itens.OutText(2), itens.OutNumber(3)});
    for (const Item& item : lidos) {
        if (item.status != "E" || item.quant <= 0.0001)
            continue;
        setor.Number(0, item.quant);
        setor.Number(1, item.quant);
        setor.Text(2, item.empresa);
        setor.Text(3, item.produto);
        setor.Number(4, 1);
        setor.Number(5, item.quant);
        produto.Number(0, item.quant);
        produto.Number(1, item.quant);
        produto.Text(2, item.empresa);
        produto.Text(3, item.produto);
        produto.Number(4, item.quant);
        reserva.Number(0, item.quant);
        reserva.Text(1, item.empresa);
        reserva.Text(2, item.produto);
        reserva.Number(3, kPedido);
        if (setor.Execute() != 1) {
            std::fprintf(stderr, "order-reservation: the bare reservation failed\n");
            std::exit(1);
        }
        produto.Execute();
        if (reserva.Execute() == 0) {
            nova.Text(0, item.empresa);
            nova.Text(1, item.produto);
            nova.Number(2, item.quant);
            nova.Number(3, kPedido);
            if (nova.Execute() != 1) {
                std::fprintf(stderr, "order-reservation: the bare reservation row failed\n");
                std::exit(1);
            }
        }
    }
}

// The reservation rows and the reserved total after a round.
bool Conferir(TIBDatabase& database, TIBTransaction& transaction)
{
    TIBSQL check(&database, &transaction);
    check.SetSQL(QStringLiteral("select count(*), sum(quant) from estoq_reserv where pedido_id = 1"));
    check.ExecQuery();
    const bool ok = check.Fields()[0].AsInteger() == kItens && check.Fields()[1].AsDouble() == 2.0 * kItens;
    check.Close();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TIBDatabase database;
    database.DatabaseName = dir.filePath(QStringLiteral("reservas.fdb"));
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.CreateDatabase();
    {
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        // A shop's register of 2,000 products, one order of 100 of them, 2 units each.
        script.ExecuteScript(QStringLiteral(R"(
            insert into pedidos (id, numero, tipo, status, acodempresa, estacao_id) values (1, 1, 'R', 'A', '1', 3);
            SET TERM ^ ;
            execute block as
            declare i integer = 0;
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
            end^
            SET TERM ; ^
            commit;
        )").arg(kItens));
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
                if (!Conferir(database, transaction)) {
                    std::fprintf(stderr, "order-reservation: the %s did not reserve every item\n", ours ? "strategy" : "bare run");
                    std::exit(1);
                }
                transaction.RollbackRetaining();
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-reservation: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    }
    transaction.Rollback();
    database.DropDatabase();

    std::printf("order-reservation: a %d-item order reserved in one transaction\n", kItens);
    bench::PrintSpread("order-reservation", sides);
    bench::PrintRatio("order-reservation", sides);
    return 0;
}

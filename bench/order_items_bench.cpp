// Changing and saving the 100 items of a stored order through the order items module (each post
// writes the row with its digest), against the bare client reading the items and updating each with
// its digest through two statements of its own, prepared once. Each round is rolled back after the
// rows it left are taken into its checksum. The shop holds 30,000 orders of two companies with
// 150,000 items and 2,000 products whose codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "orders/model/dmPedidos_Items.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "platform/rtl/Variants.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The fill repeats this 100, and order 1, as literals, and so does the query in Resultado for the
// order; changing a constant alone would make them disagree.
constexpr int kItens = 100;
constexpr int kPedido = 1;
constexpr int kRounds = 25;

// Order 1 gets 100 items with codes 7 + 13 * j, from '000020' to '001307', all different. Each
// starts with quantity 1, discount 0 and digest 'X', the old values that the first update has to
// match. The inclusion time is fixed because Digesto carries the same moment as a literal.
const char* const kFill = R"(
    SET TERM ^ ;
    execute block as
    declare i integer = 0;
    declare j integer;
    declare c varchar(14);
    declare e varchar(2);
    begin
      while (i < 2000) do
      begin
        c = lpad(cast(i as varchar(6)), 6, '0');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c);
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c);
        i = i + 1;
      end
      i = 1;
      while (i <= 30000) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido)
          values (:i, :i, iif(mod(:i, 3) = 0, 'X', 'R'), 'A', :e, dateadd(-mod(:i, 365) day to current_timestamp),
                  'CLIENTE ' || :i, 100);
        j = 1;
        while (j <= iif(i = 1, 100, 5)) do
        begin
          c = lpad(cast(mod(i * 7 + j * 13, 2000) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                   desconto, vr_desconto, status, datainclusao, md5)
            values (:i, :j, iif(:i = 1, '1', :e), :c, 'ITEM ' || :j, 1, 10.5, 0, 0, 'E',
                    timestamp '2026-12-01 09:30:00', 'X');
          j = j + 1;
        end
        i = i + 1;
      end
    end^
    SET TERM ; ^
    commit;
)";

// The digest texts of the family's programs: 18-digit integers, other numbers times 10000,
// date-times as yyyymmddhhnnss.
std::string Inteiro(long long v)
{
    // The width of 18 counts a minus sign too, so 7 gives seventeen zeros and a 7, and -7 gives a
    // minus, sixteen zeros and a 7. The buffer has room for the longest long long, 19 digits with
    // sign and terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%018lld", v);
    return text;
}

std::string Numero(double v)
{
    // Rounding, not truncating, keeps a product that falls just under a whole number from losing a
    // unit. 10.5 becomes 105000 and is written as 000000000000105000.
    return Inteiro(std::llround(v * 10000));
}

// A row as it was read. Its old quantity, discount and digest are needed again in the update's
// where clause, so new values are never written into it.
struct Linha {
    std::string produto, status, descr, md5;
    int item = 0;
    double qtde = 0, desconto = 0, vrDesconto = 0, valorUnit = 0;
};

// The new quantity and discount come as arguments because `l` still holds the old ones; the
// remaining fields are unchanged by the update and are taken from the row.
std::string Digesto(const std::string& prefixo, const Linha& l, double qtde, double desconto)
{
    // The sequence of the parts is part of the digest: moving or dropping one changes every
    // result. The last part is the fill's inclusion time, 2026-12-01 09:30:00.
    const std::string texto = prefixo + l.produto + Inteiro(l.item) + l.status + l.descr + Numero(qtde)
                              + Numero(desconto) + Numero(l.vrDesconto) + Numero(l.valorUnit) + "20261201093000";
    // The text is turned from UTF-8 into Latin-1 before hashing, so an accented letter counts as
    // one byte. The result is 32 uppercase hexadecimal digits.
    return QCryptographicHash::hash(QByteArray::fromStdString(QString::fromUtf8(texto.c_str()).toLatin1().toStdString()),
                                    QCryptographicHash::Md5)
        .toHex()
        .toUpper()
        .toStdString();
}

// The round's values: every round changes the quantity and the discount of every item.
double QtdeDaRodada(int rodada) { return 2 + rodada; }
// Main passes round 1 each time, which gives a quantity of 3 and a discount of 5.
double DescontoDaRodada(int rodada) { return rodada % 2 ? 5 : 2.5; }

void Ours(TIBDatabase& database, TIBTransaction& transaction, int rodada)
{
    // The module is obtained for the given transaction, so its writes are undone by the rollback
    // main makes there. It is held by reference and not destroyed here.
    TPedidos_Items& items = TPedidos_Items::DaTransacao(&database, transaction);
    items.OpenPedido(kPedido, VarNull());
    for (items.First(); !items.Eof(); items.Next()) {
        items.Edit();
        items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(QtdeDaRodada(rodada));
        items.SetDesconto(DescontoDaRodada(rodada));
        items.Save();
    }
    // Closed so that the next round opens the order again and reads the rows as the rollback left
    // them.
    items.Close();
}

// The bare side's statements, written for the bench and prepared once.
struct Bare {
    // The update names the old quantity, discount and digest beside the key, so it touches a row
    // only while it still holds what was read. Parameters 0 to 2 are the new values, 3 and 4 the
    // key, 5 to 7 the old values.
    Bare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status)
        : ler(database, transaction,
              "select ip.produto_id, ip.item_id, ip.status, ip.descr_servico, ip.qtde, ip.desconto,"
              " ip.vr_desconto, ip.valorunit, ip.md5"
              " from itemspedido ip where ip.pedido_id = ? order by ip.item_id",
              status),
          gravar(database, transaction,
                 "update itemspedido set qtde = ?, desconto = ?, md5 = ?"
                 " where pedido_id = ? and item_id = ? and qtde = ? and desconto = ? and md5 = ?",
                 status)
    {
    }

    void Salvar(const std::string& prefixo, int rodada)
    {
        ler.Number(0, kPedido);
        // All rows are read before the first update, so no row is changed under the open cursor.
        linhas.clear();
        for (ler.Open(); ler.Fetch();) {
            Linha& l = linhas.emplace_back();
            l.produto = ler.OutText(0);
            l.item = static_cast<int>(ler.OutNumber(1));
            l.status = ler.OutText(2);
            l.descr = ler.OutText(3);
            l.qtde = ler.OutNumber(4);
            l.desconto = ler.OutNumber(5);
            l.vrDesconto = ler.OutNumber(6);
            l.valorUnit = ler.OutNumber(7);
            l.md5 = ler.OutText(8);
        }
        for (const Linha& l : linhas) {
            const double qtde = QtdeDaRodada(rodada), desconto = DescontoDaRodada(rodada);
            // In round 1, item 1 is set to quantity 3 and discount 5 where it still has quantity
            // 1, discount 0 and digest 'X'.
            gravar.Number(0, qtde);
            gravar.Number(1, desconto);
            gravar.Text(2, Digesto(prefixo, l, qtde, desconto));
            gravar.Number(3, kPedido);
            gravar.Number(4, l.item);
            gravar.Number(5, l.qtde);
            gravar.Number(6, l.desconto);
            gravar.Text(7, l.md5);
            // Any count but 1 means the row no longer matches what was read. The process ends at
            // once, since a time taken with a missed update would compare unequal work.
            if (gravar.Execute() != 1) {
                std::fprintf(stderr, "order-items-save: the bare update found no row\n");
                std::exit(1);
            }
        }
    }

    bench::BareStatement ler, gravar;
    std::vector<Linha> linhas;
};

// The order's items as a side left them.
std::uint64_t Resultado(TIBDatabase& database, TIBTransaction& transaction)
{
    // The query runs in the transaction that made the changes, which is why it sees them before
    // any commit.
    bench::Soma soma;
    TIBSQL query(&database, &transaction);
    query.SetSQL(QStringLiteral(
        "select item_id, qtde, desconto, vr_desconto, md5 from itemspedido where pedido_id = 1 order by item_id"));
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        // The first four columns are numbers and the fifth is the digest, so adding a column to
        // the select means changing these indexes.
        for (int i = 0; i < 4; ++i)
            soma.Numero(query.Fields()[i].AsDouble());
        soma.Texto(query.Fields()[4].AsTrimString());
    }
    query.Close();
    return soma.Valor();
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pedidos.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});

    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    CreateGlobalConfig();
    // The bare side needs the same prefix as the module, or its digests would differ. It is read
    // once, outside the measured calls.
    const std::string prefixo = GetLocalConfig().GetPrefixoIntegridadeRegistro().toStdString();

    TIBDatabase& database = *Connection().GetDatabase();
    // Both sides work in this one transaction, so one rollback call serves either of them. It is
    // started before the bare statements are prepared in it.
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    transaction.StartTransaction();

    // Each round writes the same new values over the stored ones and is rolled back after its
    // result is taken, so both sides do the same change.
    constexpr int kRodada = 1;
    bench::Sides sides;
    std::uint64_t somaNossa = 0, somaBare = 0;
    try {
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        Bare bare(database, transaction, &status);
        sides = bench::Alternate(
            kRounds, [&] { Ours(database, transaction, kRodada); }, [&] { bare.Salvar(prefixo, kRodada); },
            [&](bool ours) {
                (ours ? somaNossa : somaBare) = Resultado(database, transaction);
                // This has to follow Resultado, which reads the uncommitted rows. It restores
                // quantity 1, discount 0 and digest 'X' for the next side, and retaining keeps the
                // transaction active, so no new start is needed.
                transaction.RollbackRetaining();
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-items-save: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order-items-save: %s\n", e.what());
        return 1;
    }
    // The last RollbackRetaining left the transaction active; it is ended here, before the
    // connection is freed.
    transaction.Rollback();
    FreeGlobalConfig();
    FreeGlobalConnection();
    // The callback overwrites the sums every time, so the last result of each side is what gets
    // compared.
    if (!bench::ConferirSomas("order-items-save", somaNossa, somaBare))
        return 1;

    std::printf("order-items-save: %d items of one order among 30,000 orders and 150,000 items\n", kItens);
    bench::PrintSpread("order-items-save", sides);
    bench::PrintRatio("order-items-save", sides);
    return 0;
}

// The client situation dialog's reads for a client with 5,000 sale documents and 500 receivable
// titles: the situation module (header, purchase summary and history on a private session, financial
// page with the overdue titles walked once, payment forms, pending orders, products bought) against
// the bare client running, in one transaction, the least statement for each of those answers, written
// here from the schema, and reading the same rows. Both sides' checksums of the figures read are
// printed; the run fails when they differ.

#include "bench/Alternating.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "registers/situacaocliente/ClienteCabecalho.h"
#include "registers/situacaocliente/SituacaoClienteTextos.h"
#include "registers/situacaocliente/dmSituacaoCliente.h"

#include "BareStatement.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Each round times one opening per side, so each side ends with five samples.
constexpr int kRounds = 5;
// The day the fill's sales and due dates are counted from. The module is given the same day,
// through d.Hoje and the provider set in main; with the real date, the month window and the split
// between overdue and still to fall due would move from one run to the next.
const QDate kHoje(2026, 3, 15);

// The loops cut the rows by remainder. Of 7,000 documents the first 5,000 go to client 1 and the
// rest to client 2, each three hours older than the one before, so client 1's reach back about 625
// days; one in twenty has status 'C'. Of 1,500 titles, those with i divisible by 3 are client 1's,
// which makes 500. They fall due from 200 days before the fixed day to 199 after it, and the even
// ones are paid five days after their due date. Changing a count or a divisor changes the load
// that the printed result names.
const char* const kFill = R"(
insert into TABPARAM (ACODEMPRESA, NJUROSMORA, NPERCMULTA) values ('1', 3, 2);
insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, ACPF) values (1, '1', 'CLIENTE GRANDE', 'F', '52998224725');
insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO) values (2, '1', 'OUTRO CLIENTE', 'F');
insert into CREDITOS (ID, CPF_CNPJ, VR_SALDO) values (1, '52998224725', 150);
insert into CONTAS (ID, NOME, CLIENTE_ID, LIMITE, SALDO) values (1, 'CLIENTE GRANDE', 1, 5000, 1200);
insert into TIPOS_NOTA (ID, DESCRICAO, ATIPO) values (1, 'VENDA', '01');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('01', 'DINHEIRO');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('02', 'CARTAO');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('03', 'PIX');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('80', 'CREDITO LOJA');
SET TERM ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 200) do
  begin
    insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, AREFERENCIA)
      values (:i + 1, 'P' || :i, 'PRODUTO ' || :i, 'UN', '1', 'REF' || :i);
    i = i + 1;
  end
  i = 0;
  while (i < 7000) do
  begin
    insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL, PEDIDO_ID)
      values (:i + 1, 'S', 1, iif(mod(:i, 20) = 0, 'C', 'E'), '55', 10000 + :i,
        dateadd(-:i * 3 hour to timestamp '2026-03-15 10:00:00'), iif(:i < 5000, 1, 2), 50 + mod(:i, 400), 1 + mod(:i, 40));
    insert into NOTAS_PGTOS (ID, NOTA_ID, FORMAPGTO, VALOR)
      values (:i + 1, :i + 1, '0' || (mod(:i, 3) + 1), 50 + mod(:i, 400));
    insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECO)
      values (:i + 1, :i + 1, 'P' || mod(:i, 200), 1 + mod(:i, 3), 10 + mod(:i, 50));
    i = i + 1;
  end
  i = 0;
  while (i < 1500) do
  begin
    insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_EMISSAO, DATA_VENCTO, DATA_VENCTO_REAL,
        DATA_PGTO, VALOR_NOMINAL, VALOR_PAGO, STATUS, TIPO_DOC, VENDA_ID)
      values (:i + 1, 'DUP-' || :i, 1, mod(:i, 3) + 1, date '2025-01-01',
        dateadd(mod(:i, 400) - 200 day to date '2026-03-15'), dateadd(mod(:i, 400) - 200 day to date '2026-03-15'),
        iif(mod(:i, 2) = 0, dateadd(mod(:i, 400) - 195 day to date '2026-03-15'), null),
        100 + mod(:i, 50), iif(mod(:i, 2) = 0, 100 + mod(:i, 50), 0), iif(mod(:i, 2) = 0, 'B', 'A'), 'B', :i + 1);
    i = i + 1;
  end
  i = 0;
  while (i < 40) do
  begin
    insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VALORPEDIDO, FORMAPGTO)
      values (:i + 1, 500 + :i, 'V', iif(mod(:i, 4) = 0, 'A', 'B'), dateadd(:i day to timestamp '2026-01-01 10:00:00'), 1, 'CLIENTE GRANDE', 100, '01');
    insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, ACRESCIMO_DESCONTO, DESCONTO)
      values (:i + 1, :i + 1, 'P' || :i, 2, 10, 'D', 5);
    i = i + 1;
  end
end^
SET TERM ; ^
commit;
)";

// The least statements for what the dialog shows; ":name" marks a value. Sales are the documents
// of movement type "01".
const char* const kCabecalho =
    "select acodcliente, anome, aapelido, acgc, acpf, arg, acgf, atipo, afone, afax, acelular, aemail, email_nfe,"
    " crt, observacoes, dcadastro, dnascimento, lorgao_pub from cliente"
    " where acodcliente = :acodcliente and acodempresa = :acodempresa";
// Keyed by the tax number and not by the client's code. With no matching row the sum is null,
// which Bare::Run skips, so it counts as zero.
const char* const kCredito = "select sum(vr_saldo) from creditos where cpf_cnpj = :cpf_cnpj";
// The last four months' sales, month by month (the average is their sum over four).
const char* const kMeses =
    "select sum(n.valor_contabil) from notas n join tipos_nota t on (t.id = n.tipo_nota_id)"
    " where n.acodcliente = :acodcliente and t.atipo = '01' and n.tipo = 'S' and n.astatus in ('E', 'T')"
    " and n.dvenda >= :inicio and n.dvenda < :fim";
// Unlike the month and history statements this one has no status filter, so documents with status
// 'C' count too. The checksum takes column 3, the sum.
const char* const kMaiorMenor =
    "select max(n.valor_contabil), min(n.valor_contabil), avg(n.valor_contabil), sum(n.valor_contabil)"
    " from notas n join tipos_nota t on (t.id = n.tipo_nota_id) where n.acodcliente = :acodcliente and t.atipo = '01'";
// The ten newest documents; column 3, the value, goes into the checksum. A null status is let in
// explicitly, because "not in" alone is not true for a null and would drop the row.
const char* const kHistorico =
    "select first 10 n.documento, n.dvenda, n.modelo, n.valor_contabil from notas n"
    " join tipos_nota t on (t.id = n.tipo_nota_id) where n.acodcliente = :acodcliente and t.atipo = '01'"
    " and (n.astatus is null or n.astatus not in ('C', 'M')) order by n.dvenda desc";
// Paid on time, paid late and still to fall due (by the real due date).
const char* const kResumoTitulos =
    "select count(iif(status = 'B' and data_vencto_real >= data_pgto, 1, null)),"
    " sum(iif(status = 'B' and data_vencto_real >= data_pgto, valor_pago, 0)),"
    " count(iif(status = 'B' and data_vencto_real < data_pgto, 1, null)),"
    " sum(iif(status = 'B' and data_vencto_real < data_pgto, valor_pago, 0)),"
    " count(iif(status = 'A' and coalesce(data_vencto_real, data_vencto) >= :hoje, 1, null)),"
    " sum(iif(status = 'A' and coalesce(data_vencto_real, data_vencto) >= :hoje, valor_nominal, 0))"
    " from contasreceber where cliente_id = :acodcliente";
// A client may have several accounts; ordering by id makes "first 1" settle on the lowest one. The
// balance is column 2.
const char* const kConta =
    "select first 1 nome, limite, saldo, check_limite, bloqueada, permite_saldo_negat, motivo, datacriacao, data_ult_mov"
    " from contas where cliente_id = :acodcliente order by id";
// A procedure read like a table. With "select *" the column order is the procedure's own, and the
// checksum reads column 1, so reordering its outputs would change the figure compared.
const char* const kSituacaoFinanceira = "select * from situacao_cliente_cr(:acodcliente)";
// Open titles before the given day, by the real due date or, where that is null, the nominal one.
// The test is strict: a title due on the day itself is counted by the summary above as still to
// fall due, and not here.
const char* const kTitulosAtraso =
    "select cr.valor_nominal, cr.id, cr.documento, cr.desdobramento, cr.tipo_doc, cr.data_emissao, cr.data_vencto,"
    " cr.valor_pago, cr.desconto, cr.observacao, c.anome, n.documento, p.numero from contasreceber cr"
    " left join cliente c on (c.acodcliente = cr.cliente_id) left join notas n on (n.id = cr.venda_id)"
    " left join pedidos p on (p.id = cr.pedido_id) where cr.cliente_id = :acodcliente and cr.status = 'A'"
    " and coalesce(cr.data_vencto_real, cr.data_vencto) < :hoje"
    " order by cr.data_vencto, cr.documento, cr.desdobramento";
// Newest first, and the order matters: the items read next belong to the first row. Of the 40
// orders filled, those with i = 0, 4, ... 36 have status 'A', so ten rows come back, headed by the
// one with id 37.
const char* const kPedidos =
    "select p.valorpedido, p.id, p.tipo, p.numero, p.nomecliente, v.aapelido, p.dataemissao, p.status, f.descricao,"
    " p.observacao, p.lfaturado from pedidos p left join vendedores v on (v.acodvendedor = p.vendedor_id)"
    " left join formas_pgto f on (f.codigo = p.formapgto) where p.cliente_id = :acodcliente"
    " and p.status in ('A', 'P', 'I') order by p.dataemissao desc";
// Takes one order's id; the quantity is column 0, the one summed.
const char* const kItensPedido =
    "select i.qtde, i.produto_id, pr.areferencia, pr.adescricao, coalesce(i.aunidade, pr.aunidade), i.valorunit,"
    " i.acrescimo_desconto, i.desconto, i.vr_desconto, pr.dultimacompra, pr.tipoproduto, pr.alocalizacao"
    " from itemspedido i left join produtos pr on (pr.acodproduto = i.produto_id) where i.pedido_id = :id order by i.id";
// A sale counts for every payment form it was paid with (the shop's own credit aside).
const char* const kComprasPorFormaPgto =
    "select f.descricao, sum(n.valor_contabil) from formas_pgto f join notas n on (exists (select 1 from notas_pgtos np"
    " where np.nota_id = n.id and np.formapgto = f.codigo and np.valor > 0)) join tipos_nota t on (t.id = n.tipo_nota_id)"
    " where f.codigo <> '80' and n.acodcliente = :acodcliente and t.atipo = '01' and n.astatus in ('E', 'T')"
    " group by 1 order by 1";
// The client's items carry no service text of their own here, so code and price group them, with the
// product's short description.
const char* const kProdutos =
    "select n.acodcliente, ni.acodproduto, pr.areferencia, pr.acodbarras, pr.adescricao descricao, ni.npreco,"
    " sum(ni.nqtde) qtde from notas n join tipos_nota t on t.id = n.tipo_nota_id"
    " join notas_items ni on ni.nota_id = n.id left join produtos pr on pr.acodproduto = ni.acodproduto"
    " where n.acodcliente = :acodcliente and t.atipo = '01' and n.astatus = 'E' and n.tipo = 'S'"
    " group by 1, 2, 3, 4, 5, 6 order by 7 desc, 2";
// The inner join with pedidos leaves out documents without an order. The fill gives each document
// an order id from 1 to 40, all of which exist, so none is lost here. The quantity is column 5.
const char* const kDocsProduto =
    "select first 15 n.dvenda, n.documento, p.numero, n.modelo, ni.npreco, ni.nqtde from notas n"
    " join tipos_nota t on (t.id = n.tipo_nota_id) join pedidos p on (p.id = n.pedido_id)"
    " join notas_items ni on (ni.nota_id = n.id) where n.acodcliente = :acodcliente and ni.acodproduto = :acodproduto"
    " and t.atipo = '01' and n.tipo = 'S' and n.astatus in ('E', 'T') order by n.dvenda desc";

using Clock = std::chrono::steady_clock;

// Milliseconds with their fraction, from a clock that does not jump when the system time is set.
double Ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the dialog reads on opening; answers a checksum of what it read.
double OursOnce(double& checksum)
{
    // The clock starts before the data module is built, so its construction is part of the
    // module's time.
    const auto start = Clock::now();
    checksum = 0;
    // Read first because the credit look-up below needs the tax numbers it returns. The header
    // adds nothing to the checksum itself.
    const TCabecalhoCliente cabecalho = LerCabecalhoCliente(1);
    TdmSituacaoCliente d;
    d.Cliente = 1;
    d.Hoje = kHoje;
    checksum += d.CreditoDisponivel(cabecalho.Cpf, cabecalho.Cnpj);
    // Already an average; the bare side gets the same figure by dividing the four months' sum by
    // 4.
    const TMediaUltimosMeses meses = d.MediaUltimosMeses();
    checksum += meses.Media;
    checksum += d.MaiorMenor().Total;
    for (const THistoricoCompra& h : d.HistoricoCompras(10, false))
        checksum += h.Valor;
    // Just the three amounts are added, not the counts beside them; they match columns 1, 3 and 5
    // of the bare summary.
    const TResumoTitulos r = d.ResumoTitulos();
    checksum += r.VrAVencer + r.VrPagosEmDia + r.VrPagosEmAtraso;
    checksum += d.DadosConta().Saldo;
    checksum += d.SituacaoFinanceira().Valores[1].toDouble();
    int qtde = 0;
    double total = 0;
    // Opens the overdue titles and hands back their count and total, neither of which enters the
    // checksum: the rows are added up one by one below, as the bare side does.
    d.AbrirTitulosAtraso(qtde, total);
    for (d.qryTitulosAtraso.First(); !d.qryTitulosAtraso.Eof(); d.qryTitulosAtraso.Next())
        checksum += d.qryTitulosAtraso.FieldByName(QStringLiteral("VALOR_NOMINAL")).AsFloat();
    // The grids read their rows without moving the masters (a move reopens the detail).
    d.AbrirPedidos();
    // The rows are brought in before the loop, which runs to RecordCount and reads by row index,
    // leaving the current order where it was.
    d.qryPedidos.FetchAll();
    for (int row = 0; row < d.qryPedidos.RecordCount(); ++row)
        checksum += d.qryPedidos.ValueAt(row, d.qryPedidos.FieldByName(QStringLiteral("VALORPEDIDO"))).toDouble();
    // These are the items of the order the master stands on. It has not moved since opening, so
    // that is the newest pending order, the one the bare side asks for by id.
    d.qryItensPedido.FetchAll();
    for (int row = 0; row < d.qryItensPedido.RecordCount(); ++row)
        checksum += d.qryItensPedido.ValueAt(row, d.qryItensPedido.FieldByName(QStringLiteral("QTDE"))).toDouble();
    for (const auto& [descricao, valor] : d.ComprasPorFormaPgto())
        checksum += valor;
    d.AbrirProdutos();
    // Ten rows are asked for, and the loop stops at ten even if the data set holds more, to match
    // the bare side's limit of 10.
    d.qryProdutos.FetchRows(10);
    for (int row = 0; row < std::min(10, d.qryProdutos.RecordCount()); ++row)
        checksum += d.qryProdutos.ValueAt(row, d.qryProdutos.FieldByName(QStringLiteral("QTDE"))).toDouble();
    // The detail of the first product, since the product list was not moved either.
    d.qryDocsProduto.FetchAll();
    for (int row = 0; row < d.qryDocsProduto.RecordCount(); ++row)
        checksum += d.qryDocsProduto.ValueAt(row, d.qryDocsProduto.FieldByName(QStringLiteral("NQTDE"))).toDouble();
    // The elapsed time is computed before d is destroyed, so tearing the module down is not timed.
    return Ms(start);
}

// A statement of the module run on the bare client: ":name" parameters become "?" and take
// their values by name; answers the first numeric column of at most maxRows rows, summed.
class Bare {
public:
    // Keeps references only: the database and the transaction must outlive this object, and the
    // transaction must be started before Run uses its handle.
    Bare(TIBDatabase& database, TIBTransaction& transaction) : database_(database), transaction_(transaction) {}

    // Prepares the statement anew at each call, so preparation is part of the bare time. The
    // columns are positions counted from zero, and several of them are added up within a row: {1,
    // 3, 5} on the titles' summary adds its three amounts.
    double Run(const QString& sql, const std::map<QString, QVariant>& values, int maxRows, std::vector<int> columns)
    {
        using namespace Firebird;
        // This wrapper throws when a call fails, which is why the calls below do not test the
        // status one by one.
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        QStringList names;
        QString text = sql;
        // Names are lower-case letters, digits and underscores. A colon inside a literal, as in a
        // time of day, would be taken for a parameter too, so the statements must not contain one.
        static const QRegularExpression param(QStringLiteral(":([a-z_0-9]+)"));
        for (auto it = param.globalMatch(sql); it.hasNext();)
            names << it.next().captured(1);
        // The question marks are positional, so the list of names keeps one entry per occurrence.
        // The titles' summary uses :hoje twice and gives hoje, hoje, acodcliente: three marks,
        // three values.
        text.replace(param, QStringLiteral("?"));
        const QByteArray bytes = text.toLatin1();
        // A length of 0 tells the engine to read up to the terminating zero; 3 is the SQL dialect.
        IStatement* statement = database_.Handle()->prepare(&status, transaction_.Handle(), 0, bytes.constData(), 3,
                                                            IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* in = statement->getInputMetadata(&status);
        IMessageMetadata* out = statement->getOutputMetadata(&status);
        // Both messages are plain byte buffers laid out by the engine: the metadata gives the
        // total length and, for each field, the offsets of its value and of its null indicator.
        std::vector<unsigned char> input(in->getMessageLength(&status)), output(out->getMessageLength(&status));
        IUtil* util = fb_get_master_interface()->getUtilInterface();
        for (unsigned i = 0; i < in->getCount(&status); ++i) {
            // A name missing from the map throws here instead of binding a wrong value. Entries
            // the statement does not use are ignored.
            const QVariant value = values.at(names[static_cast<int>(i)]);
            unsigned char* at = input.data() + in->getOffset(&status, i);
            *reinterpret_cast<short*>(input.data() + in->getNullOffset(&status, i)) = 0;
            // The low bit of a SQL type code marks nullability; it is cleared so that the code
            // compares equal to the constants.
            switch (in->getType(&status, i) & ~1u) {
            case SQL_LONG: *reinterpret_cast<qint32*>(at) = value.toInt(); break;
            case SQL_INT64: *reinterpret_cast<qint64*>(at) = value.toLongLong(); break;
            case SQL_TYPE_DATE: {
                const QDate date = value.toDate();
                *reinterpret_cast<ISC_DATE*>(at) = util->encodeDate(date.year(), date.month(), date.day());
                break;
            }
            case SQL_TIMESTAMP: {
                // Only the day is kept and the time is set to midnight. That loses nothing for the
                // month limits, which are starts of days.
                const QDate date = value.toDateTime().date();
                ISC_TIMESTAMP stamp{util->encodeDate(date.year(), date.month(), date.day()), 0};
                std::memcpy(at, &stamp, sizeof stamp);
                break;
            }
            case SQL_TEXT: {
                const QByteArray s = value.toString().toLatin1();
                // A fixed-length field has no length of its own, so it is filled with blanks
                // before the text is copied over them.
                std::memset(at, ' ', in->getLength(&status, i));
                std::memcpy(at, s.constData(), std::min<size_t>(s.size(), in->getLength(&status, i)));
                break;
            }
            default: {  // SQL_VARYING
                // A varying field is a two-byte length followed by the characters, hence the copy
                // to offset 2.
                const QByteArray s = value.toString().toLatin1();
                *reinterpret_cast<quint16*>(at) = static_cast<quint16>(s.size());
                std::memcpy(at + 2, s.constData(), static_cast<size_t>(s.size()));
            }
            }
        }
        double sum = 0;
        IResultSet* cursor = statement->openCursor(&status, transaction_.Handle(), in, input.data(), out, 0);
        // The limit is tested before the fetch, so no row is requested beyond maxRows.
        for (int row = 0; row < maxRows && cursor->fetchNext(&status, output.data()) == IStatus::RESULT_OK; ++row) {
          for (int column : columns) {
            const unsigned char* at = output.data() + out->getOffset(&status, static_cast<unsigned>(column));
            // A non-zero indicator means null; the column is passed over, so a sum over no rows
            // adds nothing.
            if (*reinterpret_cast<const short*>(output.data() + out->getNullOffset(&status, static_cast<unsigned>(column))))
                continue;
            switch (out->getType(&status, static_cast<unsigned>(column)) & ~1u) {
            case SQL_LONG: sum += *reinterpret_cast<const qint32*>(at); break;
            case SQL_INT64: {
                // Exact decimals arrive as whole numbers with a negative scale: 15000 with scale
                // -2 is divided by ten twice and gives 150.
                double v = static_cast<double>(*reinterpret_cast<const qint64*>(at));
                for (int s = out->getScale(&status, static_cast<unsigned>(column)); s < 0; ++s)
                    v /= 10;
                sum += v;
                break;
            }
            case SQL_DOUBLE: sum += *reinterpret_cast<const double*>(at); break;
            // Columns of other types, such as texts, add nothing to the sum.
            default: break;
            }
          }
        }
        // The cursor is closed before its statement is freed, and the status goes last because the
        // calls before it still report through it.
        cursor->close(&status);
        in->release();
        out->release();
        statement->free(&status);
        status.dispose();
        return sum;
    }

private:
    TIBDatabase& database_;
    TIBTransaction& transaction_;
};

double BareOnce(TIBDatabase& database, const QString& primeiroProduto, double& checksum)
{
    // Starting and committing the transaction both fall inside the timed span.
    const auto start = Clock::now();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    transaction.StartTransaction();
    Bare bare(database, transaction);
    const auto sql = [](const char* text) { return QString::fromLatin1(text); };
    // The base set of values; the month and due-date statements take copies of it with their own
    // dates added.
    const std::map<QString, QVariant> cliente = {{QStringLiteral("acodcliente"), 1}};
    checksum = 0;
    bare.Run(sql(kCabecalho), {{QStringLiteral("acodcliente"), 1}, {QStringLiteral("acodempresa"), QStringLiteral("1")}},
             1, {0});
    checksum += bare.Run(sql(kCredito), {{QStringLiteral("cpf_cnpj"), QStringLiteral("52998224725")}}, 1, {0});
    // With the fixed day of 15 March 2026 this is 1 March, so the window runs from 1 December 2025
    // up to, but not including, 1 April 2026: four calendar months, the current one included.
    const QDate atual(kHoje.year(), kHoje.month(), 1);
    std::map<QString, QVariant> meses = cliente;
    meses[QStringLiteral("inicio")] = atual.addMonths(-3).startOfDay();
    meses[QStringLiteral("fim")] = atual.addMonths(1).startOfDay();
    checksum += bare.Run(sql(kMeses), meses, 1, {0}) / 4;
    checksum += bare.Run(sql(kMaiorMenor), cliente, 1, {3});
    checksum += bare.Run(sql(kHistorico), cliente, 10, {3});
    std::map<QString, QVariant> hoje = cliente;
    hoje[QStringLiteral("hoje")] = kHoje;
    checksum += bare.Run(sql(kResumoTitulos), hoje, 1, {1, 3, 5});
    checksum += bare.Run(sql(kConta), cliente, 1, {2});
    checksum += bare.Run(sql(kSituacaoFinanceira), cliente, 1, {1});
    // 1 << 30 stands for no limit: these lists are read to their end.
    checksum += bare.Run(sql(kTitulosAtraso), hoje, 1 << 30, {0});
    checksum += bare.Run(sql(kPedidos), cliente, 1 << 30, {0});
    // Order 37 is the newest pending one in the fill, whose items the module shows on opening. If
    // the orders in the fill change, this id must follow, or the checksums part.
    checksum += bare.Run(sql(kItensPedido), {{QStringLiteral("id"), 37}}, 1 << 30, {0});
    checksum += bare.Run(sql(kComprasPorFormaPgto), cliente, 1 << 30, {1});
    checksum += bare.Run(sql(kProdutos), cliente, 10, {6});
    checksum += bare.Run(sql(kDocsProduto),
                         {{QStringLiteral("acodcliente"), 1}, {QStringLiteral("acodproduto"), primeiroProduto}}, 15, {5});
    transaction.Commit();
    return Ms(start);
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("situacao.fdb"));
    {
        // A session of its own, closed before the two measured connections open. The schema
        // scripts run in name order and come before the fill, which needs their tables.
        TIBDatabase database;
        database.DatabaseName = path;
        database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
        database.CreateDatabase();
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        script.ExecuteScript(QString::fromLatin1(kFill));
        database.Close();
    }
    // Set before the global connection is opened below.
    TConnection::SetLoginParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")});
    auto connection = std::make_unique<TConnection>();
    connection->SetDatabaseName(path);
    connection->Open();
    SetGlobalConnection(std::move(connection));
    CreateGlobalConfig();
    // The same company code as in the fill and in the bare header's parameter.
    SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });
    SetHojeSituacaoProvider([] { return kHoje; });

    // The bare side has its own connection to the same file, apart from the module's.
    TIBDatabase bareDatabase;
    bareDatabase.DatabaseName = path;
    bareDatabase.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    bareDatabase.Open();

    // The product whose documents the page shows first.
    QString primeiroProduto;
    {
        TdmSituacaoCliente d;
        d.Cliente = 1;
        d.AbrirProdutos();
        // Asked of the module because many products tie for first place. P2, for example, is sold
        // 25 times to the client in quantities 3, 2, 1 and so on, which makes 51, and so do dozens
        // of others. Both sides must then read the documents of the same product.
        primeiroProduto = d.qryProdutos.FieldByName(QStringLiteral("ACODPRODUTO")).AsString().trimmed();
    }
    std::vector<double> ours, bare;
    // Reset inside each opening, so after the loop they hold the last round's figures and not a
    // total over the rounds.
    double oursSum = 0, bareSum = 0;
    // The sides take turns, so a slow spell of the machine is less likely to fall on one of them
    // alone.
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(OursOnce(oursSum));
        // Ended between the two timed calls, so this commit is charged to neither side.
        Connection().IBTransaction1->Commit();
        bare.push_back(BareOnce(bareDatabase, primeiroProduto, bareSum));
    }
    // The connections are closed before the temporary directory is removed at the end of main, and
    // the configuration, created after the global connection, goes before it.
    bareDatabase.Close();
    FreeGlobalConfig();
    FreeGlobalConnection();
    // Both sides must have read the same figures: a difference is a fault, not a timing.
    std::printf("client-situation-open: 5000 documents, 500 titles of the client; checksum ours %.2f, bare %.2f\n",
                oursSum, bareSum);
    // A zero sum is refused first, since two sides that both read nothing would agree. The gap
    // allowed is a millionth of the bare sum, 1 in 1,000,000, because the doubles are scaled and
    // added along different paths.
    if (oursSum == 0 || std::fabs(oursSum - bareSum) > 1e-6 * std::fabs(bareSum)) {
        std::fprintf(stderr, "client-situation-open: the two sides read different figures\n");
        return 1;
    }
    // The module's times go first and the bare ones second. This point is reached only when the
    // figures agree, so no timing is printed for a run that failed.
    const bench::Sides sides{ours, bare};
    bench::PrintSpread("client-situation-open", sides);
    bench::PrintRatio("client-situation-open", sides);
    return 0;
}

// The stock count ("balanço"): counted quantities per sector while the products are in count,
// then either discarded or made the new stock with adjustment movements for the differences.
#include <cmath>
#include <vector>

#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "products/estoque/uEstrategiaEstoquePadrao.h"

namespace estoque_balanco {

// Statement() looks statements up by their text, so this prefix also keeps the final update of
// EncerrarBalanco apart from the otherwise identical one in CancelarBalanco.
const QString kComentarioEncerrar = QStringLiteral("/* TEstrategiaEstoquePadrao.EncerrarBalanco() */\n");
const QString kComentarioCancelarBalanco = QStringLiteral("/* TEstrategiaEstoquePadrao.CancelarBalanco() */\n");
const QString kSemProdutos = QStringLiteral("Operação não pode ser realizada: Não há produtos em balanço");

// The company's stock products in count.
const QString kProdutosEmBalanco = QStringLiteral(
    "select acodproduto, acodempresa from produtos\n"
    " where acodempresa = :acodempresa and lbalanco = 'T' and coalesce(tipoproduto, '') not in ('2', '3')");

// One sector row as it stood before the closing, copied to memory so that its cursor can be closed
// before anything is written.
struct TSetorContado {
    int setor = 0;
    double atual = 0;
    double contado = 0;
};

// A NULL count reads as 0, matching the coalesce in the merge that later sets the stock. A sector
// nobody counted is therefore closed as empty: 7 in stock gives an exit of 7.
double Numero(const TIBXSQLVAR& value)
{
    return value.IsNull() ? 0.0 : value.AsDouble();
}

}  // namespace estoque_balanco

using namespace estoque_balanco;

// Stores the count beside the stock and leaves the stock itself alone until EncerrarBalanco.
// Counting the same sector again replaces the earlier figure instead of adding to it.
void TEstrategiaEstoquePadrao::SetQuantContada(const QString& produto, const QString& empresa, int setor,
                                               const QDateTime& data, double quant)
{
    TIBSQL& update = Statement(QStringLiteral(
        "/* TEstrategiaEstoquePadrao.SetQuantContada() */\n"
        "update produtos_estoque set \n"
        " data_cont = :data_cont,\n"
        " quant_cont = :quant_cont\n"
        "where (acodproduto = :acodproduto) and (acodempresa = :acodempresa) and (setor_id = :setor_id)"));
    update.ParamByName(QStringLiteral("data_cont")).SetAsDateTime(data);
    update.ParamByName(QStringLiteral("quant_cont")).SetAsDouble(quant);
    update.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    update.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    update.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    if (Executar(update, produto) == 0)
        throw EOperationError(Format(
            QStringLiteral("Não foi possível atualizar a quantidade contada do produto %s no setor %s"),
            {produto, QString::number(setor)}));
}

// Leaves nestoqatual and the reservations as they are. The check takes in product types '2' and
// '3', which EncerrarBalanco filters out, so the two methods can disagree on whether a count is
// running.
void TEstrategiaEstoquePadrao::CancelarBalanco(const QString& empresa)
{
    TIBSQL& contagem = Statement(kComentarioCancelarBalanco + QStringLiteral(
        "select count(*) from produtos where acodempresa = :acodempresa and lbalanco = 'T'"));
    contagem.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    if (Scalar(contagem, QString()).toInt() == 0)
        throw EValidationError(kSemProdutos);

    // Must run before the flag is cleared below, because lbalanco = 'T' is what selects the rows
    // to wipe.
    TIBSQL& descartar = Statement(kComentarioCancelarBalanco + QStringLiteral(
        "merge into produtos_estoque e\n"
        "using (select acodproduto, acodempresa from produtos where lbalanco = 'T') p\n"
        " on (p.acodproduto = e.acodproduto and p.acodempresa = e.acodempresa and p.acodempresa = :acodempresa)\n"
        "when matched then update set quant_cont = 0, data_cont = NULL"));
    descartar.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    Executar(descartar, QString());

    // Only the rows in count: touching every product would mark the whole register as changed.
    TIBSQL& liberar = Statement(kComentarioCancelarBalanco + QStringLiteral(
        "update produtos set lbalanco = 'F' where acodempresa = :acodempresa and lbalanco = 'T'"));
    liberar.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    Executar(liberar, QString());
}

// The order of steps matters: movements are worked out from the old stock and the counts, then the
// counts become the stock, then the totals are summed from the new stock. The flag falls last
// because the steps before it find their products by it. A throw midway leaves the earlier steps
// to the caller's transaction.
void TEstrategiaEstoquePadrao::EncerrarBalanco(const QString& empresa, int usuario)
{
    TIBSQL& produtos = Statement(kComentarioEncerrar + kProdutosEmBalanco + QStringLiteral(
        "\norder by acodproduto, acodempresa"));
    produtos.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    std::vector<QString> emBalanco;
    // The loop header runs the query itself. All codes are collected first, so no cursor on
    // produtos stays open during the writes.
    for (Executar(produtos, QString()); !produtos.Eof(); produtos.Next())
        emBalanco.push_back(produtos.Fields()[0].AsTrimString());
    produtos.Close();
    if (emBalanco.empty())
        throw EOperacaoInvalida(kSemProdutos);

    // Reservations are set to zero, not deleted, in step with the nestoqreserv = 0 written to the
    // sectors further down.
    TIBSQL& zerarReservas = Statement(kComentarioEncerrar + QStringLiteral(
        "merge into estoq_reserv r\n"
        "using (%1) p\n"
        " on (p.acodproduto = r.acodproduto and p.acodempresa = r.acodempresa)\n"
        "when matched then update set quant = 0").arg(kProdutosEmBalanco));
    zerarReservas.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    Executar(zerarReservas, QString());

    // Taken once, so all records of one closing carry the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    const QString observacao = QStringLiteral("AJUSTE DE ESTOQUE (BALANÇO)");
    for (const QString& produto : emBalanco) {
        // The text is the same for each product, so every round gets the same prepared statement
        // back; it has to be read to the end and closed before the next round.
        TIBSQL& setores = Statement(kComentarioEncerrar + QStringLiteral(
            "select e.acodproduto, e.setor_id, e.nestoqatual, e.quant_cont quant\n"
            "from produtos_estoque e\n"
            "where (e.acodproduto = :acodproduto) and (e.acodempresa = :acodempresa)\n"
            "order by 2"));
        setores.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
        setores.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        std::vector<TSetorContado> contados;
        for (Executar(setores, produto); !setores.Eof(); setores.Next())
            contados.push_back({setores.Fields()[1].AsInteger(), Numero(setores.Fields()[2]),
                                Numero(setores.Fields()[3])});
        setores.Close();

        for (const TSetorContado& setor : contados) {
            // Without an opening record there is no earlier balance to adjust, so the count
            // becomes the opening quantity; the continue keeps the same quantity from being
            // recorded again as an adjustment.
            if (!IsEstoqueInicializado(produto, empresa, setor.setor)) {
                _InicializeEstoque(produto, empresa, setor.contado, agora, setor.setor, usuario);
                continue;
            }
            // The difference keeps its sign: 8 counted against 10 gives an "S" movement of -2, and
            // 12 against 10 an "E" of 2. A difference of 0.00005 writes no movement, though the
            // merge below still stores the counted figure.
            const double diferenca = setor.contado - setor.atual;
            if (std::fabs(diferenca) > kToleranciaEstoque)
                _InsereMovEstoque(produto, empresa, setor.setor, agora,
                                  diferenca > kToleranciaEstoque ? QStringLiteral("E") : QStringLiteral("S"),
                                  diferenca, VarNull(), VarNull(), VarNull(), VarNull(), observacao, usuario, true);
        }
    }

    // Has to follow the loop, since it overwrites both figures the differences come from. Blocked
    // stock, nestoqbloq, is not part of the count and stays.
    TIBSQL& contadosViramEstoque = Statement(kComentarioEncerrar + QStringLiteral(
        "merge into produtos_estoque e\n"
        "using (%1) p\n"
        " on (p.acodproduto = e.acodproduto and p.acodempresa = e.acodempresa)\n"
        "when matched then update set nestoqatual = coalesce(e.quant_cont, 0), nestoqreserv = 0, quant_cont = 0,\n"
        " data_cont = NULL").arg(kProdutosEmBalanco));
    contadosViramEstoque.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    Executar(contadosViramEstoque, QString());

    // The totals over the sectors the strategy sums (the fiscal ones under packing lists).
    const QString setores = SetoresDosTotais();
    // Reads the sector rows just written, so it cannot move above that merge. The text from
    // SetoresDosTotais() is placed right after "where e." and must therefore start with a column
    // name; when empty, all sectors are summed. Both pieces go into one arg() call, so a % sign
    // inside the first is not taken for a placeholder. A product with no sector row in the sum
    // keeps its old totals.
    TIBSQL& totais = Statement(kComentarioEncerrar + QStringLiteral(
        "merge into produtos p\n"
        "using (select e.acodproduto, e.acodempresa, sum(e.nestoqatual) nestoqatual,\n"
        "              sum(e.nestoqreserv) nestoqreserv, sum(e.nestoqbloq) nestoqbloq\n"
        "       from produtos_estoque e\n"
        "       inner join (%1) b on (b.acodproduto = e.acodproduto and b.acodempresa = e.acodempresa)\n%2"
        "       group by e.acodproduto, e.acodempresa) s\n"
        " on (s.acodproduto = p.acodproduto and s.acodempresa = p.acodempresa)\n"
        "when matched then update set nestoqatual = s.nestoqatual, nestoqreserv = s.nestoqreserv,\n"
        " nestoqbloq = s.nestoqbloq")
                                   .arg(kProdutosEmBalanco,
                                        setores.isEmpty() ? QString() : QStringLiteral("       where e.") + setores + u'\n'));
    totais.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    Executar(totais, QString());

    // Ends the count; after this a second call finds nothing in count and throws.
    TIBSQL& liberar = Statement(kComentarioEncerrar + QStringLiteral(
        "update produtos set lbalanco = 'F' where acodempresa = :acodempresa and lbalanco = 'T'"));
    liberar.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    Executar(liberar, QString());
}

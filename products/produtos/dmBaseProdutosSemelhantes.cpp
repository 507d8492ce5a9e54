/*
 * Fills a dataset with the products similar to a given one, following the similarity links from
 * product to product. CarregarSemelhantes empties the target, sets the shared search state (root
 * code, visited set, price-list filter) and starts LerSemelhantes, which reads one product's
 * links, appends the rows and calls itself for the products found. The root code must be set
 * before LerSemelhantes runs, since it refuses to work without one. The visited set and the depth
 * counter, both members, keep the walk finite where the links form a ring.
 */
#include <vector>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "core/money/MoneyRules.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ib/IBSQL.h"
#include "products/estoque/uQtdeAgChegada.h"
#include "products/produtos/dmBaseProdutos.h"

namespace {

// Level 100 of the nested LerSemelhantes calls still runs; level 101 logs a warning and returns.
constexpr int kProfundidadeMaxima = 100;

// Takes the links of :codigo in both directions: those stored from it, plus those pointing to it
// with tipo 'B', turned round so that pai is again :codigo. With rows (10, 20), (30, 10, 'B') and
// (40, 10) of another tipo, product 10 gets 20 and 30. The union drops a pair found both ways, and
// :raiz is left out so the walk does not return to its start. A product absent from the company
// drops out through the inner join, while missing stock, supplier or average leaves nulls.
const QString kFilhos = QStringLiteral(
    "select r.pai, r.filho, p.areferencia, p.acodbarras, p.adescricao, p.alocalizacao,\n"
    "  cast(substring(p.aobservacao from 1 for 4000) as varchar(4000)) as aobservacao, p.product_id, p.marca,\n"
    "  p.aunidade, p.nipi_venda, p.lsainalistadeprecos,\n"
    "  (select first 1 pr.nprecovenda from sp_get_precos_produto(p.acodproduto, p.acodempresa) pr) as nprecovenda,\n"
    "  (select first 1 pr.e_tabela from sp_get_precos_produto(p.acodproduto, p.acodempresa) pr) as e_tabela,\n"
    "  e.nestoqatual, p.icodforn, fo.arazaosocial as fornecedor, p.fabricante_id, fa.arazaosocial as fabricante,\n"
    // Read per product listed, so a later load sees an order received since.
    "  %1 as qtde_ag_chegada, m.media,\n"
    "  case when fo.dias_atualizacao_precos > 0 then fo.dias_atualizacao_precos\n"
    "       else (select first 1 tp.dias_limite_venda_prod_desat from tabparam tp where tp.acodempresa = :empresa)\n"
    "  end as dias_limite_venda_prod_desat\n"
    "from (select s.acodproduto as pai, s.acodproduto_semelhante as filho from produtos_semelhantes s\n"
    "      where s.acodproduto = :codigo and s.acodproduto_semelhante <> :raiz\n"
    "      union\n"
    "      select s.acodproduto_semelhante, s.acodproduto from produtos_semelhantes s\n"
    "      where s.tipo = 'B' and s.acodproduto_semelhante = :codigo and s.acodproduto <> :raiz) r\n"
    "join produtos p on p.acodproduto = r.filho and p.acodempresa = :empresa\n"
    "left join produtos_estoque e on e.acodempresa = p.acodempresa and e.acodproduto = p.acodproduto\n"
    "  and e.setor_id = :setor\n"
    "left join fornecedor fo on fo.acodfornecedor = p.icodforn\n"
    "left join fornecedor fa on fa.acodfornecedor = p.fabricante_id\n"
    "left join tbl_media_vendas_prod m on m.acodproduto = p.acodproduto\n"
    "order by e.nestoqatual desc nulls last")
    .arg(SqlQtdeAgChegada(QStringLiteral("p.acodproduto"), QStringLiteral(":empresa")));

// Money values of the list: half to even at two decimals, by the shop's money rules.
double Arredondar(long double valor)
{
    return static_cast<double>(RoundABNT(valor, 2));
}

// The level counter goes back down on every way out of a level.
struct Nivel {
    int& profundidade;
    explicit Nivel(int& p) : profundidade(p) { ++profundidade; }
    ~Nivel() { --profundidade; }
};

// One row of the query, copied out so that the cursor can be closed before the walk goes deeper.
// An unset QVariant stands for a database null.
struct Linha {
    QVariant pai, filho, referencia, barras, descricao, precoVenda, ipiVenda, estoque, marca, fabricante, unidade,
        eTabela, media, agChegada, observacao, localizacao, productId, diasLimite;
    bool naLista = false;
};

}  // namespace

void TBaseProdutos::CarregarSemelhantes(TDataSet& destino, const QString& codigo, IConnectionSessionPtr sessao,
                                        const IBundlePtr& opcoes, const QString& empresa)
{
    // A session created here is also started and committed here; with a session passed in, the
    // transaction stays in the caller's hands.
    const bool sessaoPropria = !sessao;
    if (sessaoPropria) {
        sessao = Connection().NewSession();
        sessao->StartTransaction();
    }
    destino.DisableControls();
    try {
        destino.First();
        while (!destino.IsEmpty())
            destino.Delete();
        // Merging the change log keeps the deletions above from staying behind as pending changes
        // of the client dataset.
        if (auto* cliente = dynamic_cast<TClientDataSet*>(&destino))
            cliente->MergeChangeLog();
    } catch (...) {
        destino.EnableControls();
        throw;
    }
    destino.EnableControls();

    semelhantesSoListaPrecos_ = opcoes && opcoes->GetBoolean(QStringLiteral("apenas_sai_lista_precos"), false);
    semelhantesRaiz_ = codigo;
    // The visited products and the query count belong to one load and start afresh here. The depth
    // counter needs no reset, because Nivel restores it even when an exception passes through.
    semelhantesVisitados_.clear();
    semelhantesConsultados_ = 0;
    try {
        LerSemelhantes(destino, codigo, *sessao, empresa);
    } catch (...) {
        // Without a root code LerSemelhantes refuses to run, so a failed load leaves no half-valid
        // search state behind.
        semelhantesRaiz_.clear();
        throw;
    }
    destino.First();
    semelhantesRaiz_.clear();
    semelhantesVisitados_.clear();
    if (sessaoPropria)
        sessao->Commit();
}

// Walks depth first: a product is appended, then its own similar products, then its next sibling.
// If A has B and C, and B has D, the list reads B, D, C. Within one parent the order is the
// query's, highest stock first.
void TBaseProdutos::LerSemelhantes(TDataSet& destino, const QString& codigo, IConnectionSession& sessao,
                                   const QString& empresa)
{
    if (semelhantesRaiz_.trimmed().isEmpty())
        throw EValidationError(QStringLiteral("Erro: O código do produto semelhante (pai) não foi informado."));
    // Must be created before the limit test, so that the early return also lowers the counter
    // again.
    Nivel nivel(semelhantesProfundidade_);
    if (semelhantesProfundidade_ > kProfundidadeMaxima) {
        GetLogger()->Warn(QStringLiteral("LerSemelhantes: Limite de recursividade atingido"));
        return;
    }

    ++semelhantesConsultados_;
    // The rows are read completely and the query is closed before the recursion, otherwise each
    // level of the walk would hold a cursor open.
    std::vector<Linha> linhas;
    {
        TIBSQL query(sessao.GetDatabase(), sessao.GetTransaction());
        query.SetSQL(kFilhos);
        query.ParamByName(QStringLiteral("codigo")).SetAsString(codigo);
        query.ParamByName(QStringLiteral("raiz")).SetAsString(semelhantesRaiz_);
        query.ParamByName(QStringLiteral("empresa")).SetAsString(empresa);
        query.ParamByName(QStringLiteral("setor")).SetAsInteger(Config().GetPermiteEmissaoRomaneio() ? 1001 : 1);
        for (query.ExecQuery(); !query.Eof(); query.Next()) {
            auto valor = [&query](const char* nome) {
                const auto& campo = query.FieldByName(QLatin1String(nome));
                return campo.IsNull() ? QVariant() : campo.AsVariant();
            };
            Linha l;
            // Trimmed because filho serves as the key of the visited set and as the code searched
            // at the next level; padding would make one product look like two.
            l.pai = query.FieldByName(QStringLiteral("pai")).AsTrimString();
            l.filho = query.FieldByName(QStringLiteral("filho")).AsTrimString();
            l.referencia = valor("areferencia");
            l.barras = valor("acodbarras");
            l.descricao = valor("adescricao");
            l.precoVenda = query.FieldByName(QStringLiteral("nprecovenda")).AsDouble();
            l.ipiVenda = query.FieldByName(QStringLiteral("nipi_venda")).AsDouble();
            l.estoque = valor("nestoqatual");
            l.marca = valor("marca");
            l.fabricante = valor("fabricante");
            l.unidade = valor("aunidade");
            l.eTabela = valor("e_tabela");
            l.media = valor("media");
            l.agChegada = valor("qtde_ag_chegada");
            l.observacao = valor("aobservacao");
            l.localizacao = valor("alocalizacao");
            l.productId = valor("product_id");
            l.diasLimite = query.FieldByName(QStringLiteral("dias_limite_venda_prod_desat")).AsInteger();
            l.naLista = query.FieldByName(QStringLiteral("lsainalistadeprecos")).AsTrimString() == QStringLiteral("T");
            linhas.push_back(std::move(l));
        }
        query.Close();
    }

    for (const Linha& l : linhas) {
        const QString filho = l.filho.toString();
        // A product met before, shown or hidden by the price-list filter, is neither listed nor
        // walked again: mutually similar products would otherwise branch to the depth limit.
        if (semelhantesVisitados_.contains(filho))
            continue;
        semelhantesVisitados_.insert(filho);
        // The filter decides only whether the product is listed. A hidden product is still walked
        // below, since products similar to it may belong to the price list.
        if (!semelhantesSoListaPrecos_ || l.naLista) {
            // The three amounts are each rounded from the unrounded price, so they need not add
            // up. A price of 1.004 with 50 percent IPI gives 1.00, an IPI of 0.50 (from 0.502) and
            // a total of 1.51 (from 1.506).
            const long double preco = l.precoVenda.toDouble();
            const long double ipi = l.ipiVenda.toDouble();
            destino.Append();
            auto set = [&destino](const char* nome, const QVariant& v) {
                destino.FieldByName(QLatin1String(nome)).SetValue(v);
            };
            // For columns that some target datasets do not have: a missing field is skipped, while
            // the helper above expects its field to exist.
            auto setOpcional = [&destino](const char* nome, const QVariant& v) {
                if (TField* campo = destino.FindField(QLatin1String(nome)))
                    campo->SetValue(v);
            };
            set("pai", l.pai);
            set("filho", l.filho);
            set("areferencia", l.referencia);
            set("acodbarras", l.barras);
            set("adescricao", l.descricao);
            set("nprecovenda", Arredondar(preco));
            set("nipi_venda", l.ipiVenda.toDouble());
            set("vr_ipi", Arredondar(preco * ipi / 100));
            set("nprecovenda_ipi", Arredondar(preco * (1 + ipi / 100)));
            set("nestoqatual", l.estoque);
            set("marca", l.marca);
            set("fabricante", l.fabricante);
            set("unidade", l.unidade);
            set("qtde_solicitada", 0);
            set("e_tabela", l.eTabela);
            setOpcional("media", l.media);
            setOpcional("qtde_ag_chegada", l.agChegada);
            setOpcional("aobservacao", l.observacao);
            setOpcional("alocalizacao", l.localizacao);
            setOpcional("product_id", l.productId);
            setOpcional("dias_limite_venda_prod_desat", l.diasLimite);
            destino.Post();
        }
        LerSemelhantes(destino, filho, sessao, empresa);
    }

    // Reached also when no link was found, so an empty list gets its number format too.
    for (const char* nome : {"nprecovenda", "vr_ipi", "nprecovenda_ipi"})
        destino.FieldByName(QLatin1String(nome)).DisplayFormat = QStringLiteral(",0.00");
}

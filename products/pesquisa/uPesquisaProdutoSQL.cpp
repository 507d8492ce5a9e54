#include "products/pesquisa/uPesquisaProdutoSQL.h"

#include <algorithm>

#include "core/criteria/Restricoes.h"
#include "products/estoque/uQtdeAgChegada.h"

namespace {

// The product's own brand text as long as the brand's name in the register: a parameter compared
// with it is sized by it.
const QString kMarcaProduto = QStringLiteral("cast(p.marca as varchar(60) character set ISO8859_1)");

// What the grid shows and colours a row by, what the detail panel shows and what the dialog answers
// of the chosen product; nothing else is read per row. The prices are the price procedure's, as
// everywhere prices are read; with IPI only where the panel shows them.
QString SelectList(int opcoes, bool comIpi)
{
    QStringList campos = {
        "p.acodproduto", "p.adescricao", "p.aunidade", "p.product_id", "p.nestoqatual",
        "e.nestoqatual nestoqatual_disp_vendas", "p.tipoproduto", "p.acodbarras", "p.areferencia", "p.marca",
        "p.alocalizacao", "p.asituacaotrib", "p.aobservacao", "pr.nprecoatacado_ap", "pr.nprecoatacado_av",
        "pr.nprecovendaliq", "fb.arazaosocial nome_fabricante", "pr.npreco_a", "pr.npreco_b",
        "p.dultimacompra", "p.dult_atlz_preco", "p.nestoqbloq", "0 qtde_solicitada", "p.nipi_venda", "p.marca_id",
        "case when p.marca_id is not null then m.descricao else p.marca end descr_marca", "pr.e_tabela",
        // Per product shown: the cost follows the rows fetched, not the open orders of the shop.
        SqlQtdeAgChegada(QStringLiteral("p.acodproduto"), QStringLiteral("p.acodempresa")) +
            QStringLiteral(" qtde_ag_chegada"),
        "coalesce(iif(f.dias_atualizacao_precos <= 0, null, f.dias_atualizacao_precos), "
        "tp.dias_limite_venda_prod_desat) dias_limite_venda_prod_desat",
        "c.adescricao desc_classe", "s.adescricao desc_subclasse"};
    if (comIpi)
        campos << QStringLiteral("cast(pr.nprecovendaliq * (1 + nipi_venda/100) as numeric(15,2)) npreco_vv_ipi")
               << QStringLiteral("cast(pr.nprecovenda * (1 + nipi_venda/100) as numeric(15,2)) npreco_vp_ipi")
               << QStringLiteral("cast(pr.npreco_a * (1 + nipi_venda/100) as numeric(15,2)) npreco_a_ipi")
               << QStringLiteral("cast(pr.npreco_b * (1 + nipi_venda/100) as numeric(15,2)) npreco_b_ipi")
               << QStringLiteral("cast(pr.nprecoatacado_av * (1 + nipi_venda/100) as numeric(15,2)) npreco_av_ipi")
               << QStringLiteral("cast(pr.nprecoatacado_ap * (1 + nipi_venda/100) as numeric(15,2)) npreco_ap_ipi");
    campos << ((opcoes & opPrecoA) ? QStringLiteral("pr.npreco_a as nprecovenda") : QStringLiteral("pr.nprecovenda"));
    return campos.join(QStringLiteral(", "));
}

QString Juncao(bool inner, const QString& resto)
{
    return (inner ? QStringLiteral(" inner") : QStringLiteral(" left")) + resto;
}

QString FromText(const TFiltroPesquisaProduto& filtro)
{
    const int campo = filtro.Campo;
    // Parameters, stock and prices are left joins so that the engine keeps the products first and
    // walks the ORDER BY's index, a page at a time, calling the price procedure for the rows fetched
    // only: as inner joins it starts from the one-row TABPARAM or the stock, or reads every product
    // found with its prices and sorts them. The WHERE's guards (MontarPesquisaProdutoSQL) drop the
    // products an inner join would drop.
    QStringList juncoes = {
        QStringLiteral(" left join tabparam tp on (p.acodempresa = tp.acodempresa)"),
        QStringLiteral(" left join sp_get_precos_produto(p.acodproduto, p.acodempresa) pr on (1=1) "),
        QStringLiteral(" left join produtos_estoque e on (p.acodempresa = e.acodempresa and p.acodproduto = e.acodproduto"
                       " and e.setor_id = ") +
            (filtro.SetoresSeparados ? QStringLiteral("1001") : QStringLiteral("1")) + u')',
        QStringLiteral(" left join fornecedor f on (p.icodforn = f.acodfornecedor) "),
        Juncao(campo == cpFabricante, QStringLiteral(" join fornecedor fb on (p.fabricante_id = fb.acodfornecedor) ")),
        Juncao(campo == cpCodMarca || campo == cpDescricaoMarca, QStringLiteral(" join marcas m on (p.marca_id = m.id) ")),
        Juncao(campo == cpGrupo, QStringLiteral(" join classes c on (p.aclasse = c.acodclasse) ")),
        Juncao(campo == cpSubgrupo, QStringLiteral(" join subclasses s on (p.asubclasse = s.acodsubclasse) ")),
    };
    // " inner" sorts before " left": every inner join precedes the left ones.
    std::sort(juncoes.begin(), juncoes.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString texto = QStringLiteral("produtos p \r\n");
    for (const QString& juncao : juncoes)
        texto += juncao + QStringLiteral("\r\n");
    return texto;
}

// A text column as the shop compares it with a pattern (its collation, blanks at its ends dropped),
// written for the least work per row. Only a pattern that begins and ends with "%" around a text
// whose ends are neither a blank nor a "_" finds the same rows in the stored text as in the trimmed
// one; every other (a prefix above all: leading blanks count) reads the trimmed text. A column
// without a value counts as empty only for a pattern that finds an empty text ("%" alone).
QString Comparada(const QString& coluna, const QString& padrao)
{
    QString nucleo = padrao;
    while (nucleo.startsWith(u'%'))
        nucleo.remove(0, 1);
    while (nucleo.endsWith(u'%'))
        nucleo.chop(1);
    const auto firme = [](QChar c) { return c != u' ' && c != u'_'; };
    if (padrao.startsWith(u'%') && padrao.endsWith(u'%') && !nucleo.isEmpty() && firme(nucleo.front()) &&
        firme(nucleo.back()))
        return QStringLiteral("(%1 collate PT_BR)").arg(coluna);
    if (nucleo.isEmpty())
        return QStringLiteral("coalesce(trim(%1) collate PT_BR, '')").arg(coluna);
    return QStringLiteral("(trim(%1) collate PT_BR)").arg(coluna);
}

// The clerk's text as the pattern it stands for: a text without "%" is a prefix.
QString Padrao(const QString& texto)
{
    return texto.contains(u'%') ? texto : texto + u'%';
}

// The pattern on the observation, of any length.
ICriterionPtr CondicaoObservacao(const QString& padrao)
{
    return Restricoes().Like(Comparada(QStringLiteral("p.aobservacao"), padrao), padrao);
}

// "Aplicação": the text anywhere in the observation. A text of "%" alone finds them all.
ICriterionPtr CondicaoAplicacao(const QString& aplicacao)
{
    if (QString(aplicacao).remove(u'%').isEmpty())
        return nullptr;
    return CondicaoObservacao(u'%' + aplicacao + u'%');
}

// "Descrição Marca": the product's own brand text or its registered brand's name.
ICriterionPtr CondicaoMarca(const QString& texto)
{
    IRestricoesFactory& r = Restricoes();
    const QString padrao = Padrao(texto);
    return r.Or(r.Like(Comparada(kMarcaProduto, padrao), padrao),
                r.Like(Comparada(QStringLiteral("m.descricao"), padrao), padrao));
}

ICriterionPtr CondicaoCampo(int campo, const QString& texto, bool referenciasAdicionais)
{
    IRestricoesFactory& r = Restricoes();
    switch (campo) {
    case cpCodigo: return r.Like(QStringLiteral("p.acodproduto"), texto);
    case cpDescricao: return r.Like(QStringLiteral("p.adescricao"), texto);
    case cpCodBarras: return r.Like(QStringLiteral("p.acodbarras"), texto);
    case cpReferencia:
        if (referenciasAdicionais)
            return r.Or(r.Like(QStringLiteral("p.areferencia"), texto),
                        r.Like(QStringLiteral("p.referencias_adicionais"), u'%' + texto + u'%'));
        return r.Like(QStringLiteral("p.areferencia"), texto);
    case cpObservacao: return CondicaoObservacao(Padrao(texto));
    // Compared as text, as a literal was: a parameter compared with the number would be a number.
    case cpCodMarca: return r.Like(QStringLiteral("cast(p.marca_id as varchar(11))"), texto);
    case cpDescricaoMarca: return CondicaoMarca(texto);
    case cpFabricante: return r.Like(QStringLiteral("fb.arazaosocial"), texto);
    case cpGrupo: return r.Like(QStringLiteral("c.adescricao"), texto);
    case cpSubgrupo: return r.Like(QStringLiteral("s.adescricao"), texto);
    default: return nullptr;
    }
}

}  // namespace

const char* const kMarcaPesquisaProdutoSQL = "/* TfrmDlgPesquisaProduto */ \r\n";

QStringList CamposPesquisaProduto()
{
    return {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Cód. Barras"),
            QStringLiteral("Referência"), QStringLiteral("Observação"), QStringLiteral("Cód. Marca"),
            QStringLiteral("Descrição Marca"), QStringLiteral("Fabricante"), QStringLiteral("Grupo"),
            QStringLiteral("Subgrupo")};
}

int TamanhoMaximoCampoPesquisaProduto(int campo)
{
    static const int tamanhos[] = {14, 45, 14, 100, 10000, 6, 60, 55, 30, 30};
    return campo >= 0 && campo < 10 ? tamanhos[campo] : 45;
}

TPesquisaProdutoSQL MontarPesquisaProdutoSQL(const TFiltroPesquisaProduto& filtro)
{
    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    // The same code may be registered in several companies: only the current one's product is found.
    // Checked on each row read, not through an index: the company's products are nearly all of
    // them, and marking them in an index first costs a pass over the whole company at every search.
    criteria->Add(r.Eq(QStringLiteral("p.acodempresa || ''"), filtro.Empresa));
    if (!(filtro.Opcoes & opInativos))
        criteria->Add(r.Eq(QStringLiteral("p.linativo"), false));
    if (filtro.OcultarSemEstoque)
        criteria->Add(r.Gt(QStringLiteral("e.nestoqatual"), 0));
    if (filtro.Opcoes & opApenasVendaveis) {
        criteria->Add(r.In(QStringLiteral("p.tipoproduto"),
                           QStringList{"1", "2", "3", "7", "8", "A"}));
        if (filtro.CodCliente != 4)
            criteria->Add(r.Eq(QStringLiteral("p.lsainalistadeprecos"), true));
    }
    if (filtro.Opcoes & opApenasServicos)
        criteria->Add(r.In(QStringLiteral("p.tipoproduto"), QStringList{"2", "3"}));
    if (!filtro.Texto.trimmed().isEmpty())
        if (ICriterionPtr condicao = CondicaoCampo(filtro.Campo, filtro.Texto, filtro.ReferenciasAdicionais))
            criteria->Add(condicao);
    const QString aplicacao = filtro.Aplicacao.trimmed();
    if (ICriterionPtr condicao = aplicacao.isEmpty() ? nullptr : CondicaoAplicacao(aplicacao))
        criteria->Add(condicao);
    if (filtro.ApenasComEstoque)
        criteria->Add(r.Gt(QStringLiteral("p.nestoqatual"), 0.0001));
    criteria->Add(r.IsNotNull(QStringLiteral("e.acodproduto")));
    criteria->Add(r.IsNotNull(QStringLiteral("tp.acodempresa")));
    // A product the price procedure gives no row for has no price: not found. A row carries its
    // values, so one of them is there.
    IJuncaoPtr comPreco = r.Disjunction();
    for (const char* coluna : {"pr.nprecovenda", "pr.nprecovendaliq", "pr.npreco_a", "pr.npreco_b", "pr.nprecoatacado_ap",
                               "pr.nprecoatacado_av", "pr.e_tabela"})
        comPreco->Add(r.IsNotNull(QLatin1String(coluna)));
    criteria->Add(comPreco);
    TPesquisaProdutoSQL sql{SelectList(filtro.Opcoes, filtro.PrecosComIpi), FromText(filtro), QString(), TCritParams()};
    sql.Where = criteria->GetParamWhere(sql.Params);
    return sql;
}

QString OrdemPesquisaProdutoSQL(const TFiltroPesquisaProduto& filtro, const QString& ordem)
{
    // A barcode read identifies a product: its index finds the few rows and they are sorted, where
    // walking the description index in order would pass over every product.
    if (filtro.Campo != cpCodBarras || filtro.Texto.trimmed().isEmpty())
        return ordem;
    // The default order, or the clerk's click on the description column.
    for (const QString& coluna : {QStringLiteral("p.adescricao"), QStringLiteral("adescricao")}) {
        const QString resto = ordem.mid(coluna.size());
        if (ordem.startsWith(coluna, Qt::CaseInsensitive) &&
            (resto.isEmpty() || resto.compare(QStringLiteral(" DESC"), Qt::CaseInsensitive) == 0))
            return QStringLiteral("p.adescricao || ''") + resto;
    }
    return ordem;
}

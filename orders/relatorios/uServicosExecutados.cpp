/*
 * Builds the SQL fragments and works out the values the services-performed reports share. A
 * report's query takes its conditions from here while its SQL is composed, and BindItem later
 * fills the parameter that CondicaoItem put in. Both choose their branch from the same parameters,
 * so they must be given the same ones, or a parameter is left unbound or looked up in vain.
 */
#include "orders/relatorios/uServicosExecutados.h"

#include "core/connection/kwIBQuery.h"

namespace ServicosExecutados {

QString ProdutoDoItem(const QString& produto, const QString& item, const QString& pedido)
{
    return QStringLiteral("join produtos %1 on %1.acodproduto = %2.produto_id "
                          "and %1.acodempresa = coalesce(%2.acodempresa, %3.acodempresa)")
        .arg(produto, item, pedido);
}

double ValorItem(double qtde, double valorUnit, double desconto)
{
    // The discount is a percentage: 2 x 50.00 with a discount of 10 gives 100 x 0.9 = 90.00, and
    // nothing is rounded here.
    return qtde * valorUnit * (1 - desconto * 0.01);
}

QString RotuloTipoProduto(const QString& tipoProduto, bool edicao)
{
    const QString tipo = tipoProduto.trimmed();
    const bool pecas = tipo == QLatin1String("1") || tipo == QLatin1String("8");
    if (edicao)
        return pecas ? QStringLiteral("P R O D U T O S / P E Ç A S") : QStringLiteral("S E R V I Ç O S");
    return pecas ? QStringLiteral("PRODUTOS (PEÇAS)") : QStringLiteral("SERVIÇOS");
}

void CondicaoTipoProduto(TkwIBQuery& query, TTipoProduto tipo)
{
    switch (tipo) {
    case TTipoProduto::Servicos: query.Where << QStringLiteral("pr.tipoproduto = '3'"); break;
    case TTipoProduto::Pecas: query.Where << QStringLiteral("pr.tipoproduto in ('1', '8')"); break;
    case TTipoProduto::Ambos: break;
    }
}

bool SemCodigo(const QString& item)
{
    bool numero = false;
    const qint64 codigo = item.trimmed().toLongLong(&numero);
    // Zeros of whatever length count as no code ("000" parses to 0), while "12A" fails to parse
    // and stands as a code.
    return item.trimmed().isEmpty() || (numero && codigo == 0);
}

void CondicaoItem(TkwIBQuery& query, const TParametros& parametros)
{
    if (!parametros.Descricao.trimmed().isEmpty())
        query.Where << QStringLiteral("i.descr_servico like :descricao");
    else if (!SemCodigo(parametros.Item))
        query.Where << QStringLiteral("pr.acodproduto = :item");
}

void BindItem(TkwIBQuery& query, const TParametros& parametros)
{
    if (!parametros.Descricao.trimmed().isEmpty())
        query.ParamByName(QStringLiteral("descricao"))
            .SetAsVariant(QStringLiteral("%") + parametros.Descricao.trimmed() + QStringLiteral("%"));
    else if (!SemCodigo(parametros.Item))
        query.ParamByName(QStringLiteral("item")).SetAsVariant(parametros.Item.trimmed());
}

}  // namespace ServicosExecutados

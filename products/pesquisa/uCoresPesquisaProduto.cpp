/*
 * Decides the background, font colour and bold of a product grid cell from the row's stock, price
 * date and type. The rules run one after another on the same result, so a later match replaces a
 * colour set earlier, and their order is the priority. The two grids share the helpers but not the
 * price-date, import and price-table rules.
 */
#include "products/pesquisa/uCoresPesquisaProduto.h"

namespace {

bool AguardandoChegada(double quantidade)
{
    return quantidade > 0.0001;
}

// Raw material, semi-finished and finished goods stand out in the manufacturing edition.
bool ProdutoIndustrial(const QString& tipo, int codCliente)
{
    return codCliente == 4 && (tipo == u"P" || tipo == u"S" || tipo == u"A");
}

// Whole days of 24 hours between the two moments, whichever comes first.
qint64 DiasInteiros(const QDateTime& de, const QDateTime& ate)
{
    // The division drops the started day: 47 hours count as 1.
    return qAbs(de.secsTo(ate)) / 86400;
}

}  // namespace

TCoresCelula CoresResultado(const TLinhaProdutoCores& linha, const QDateTime& agora, int codCliente)
{
    TCoresCelula cores;
    const int limite = linha.DiasLimite.value_or(0);
    // An empty limit becomes 0, which every age reaches, so such a row is always marked. With a
    // limit of 30, 29 days and 23 hours still pass.
    if (!linha.UltAtlzPreco || DiasInteiros(*linha.UltAtlzPreco, agora) >= limite)
        cores.Fundo = kFundoPrecoDesatualizado;
    if (linha.EstoqueDispVendas <= 0)
        cores.Fonte = QColor(Qt::red);
    // Only the first character counts, so "100" matches through its "1".
    if (!linha.ColunaEstoqueBloqueado && !linha.SituacaoTrib.isEmpty() &&
        QStringLiteral("1238").contains(linha.SituacaoTrib.at(0)))
        cores.Fundo = kFundoImportado;
    if (AguardandoChegada(linha.QtdeAgChegada))
        cores.Fonte = QColor(Qt::blue);
    if (ProdutoIndustrial(linha.TipoProduto, codCliente))
        cores.Negrito = true;
    // Comes last so that its dark blue wins over the red and blue above.
    if (linha.PrecoDeTabela) {
        cores.Fonte = QColor(0, 0, 128);
        cores.Negrito = true;
    }
    return cores;
}

TCoresCelula CoresSemelhante(const TLinhaProdutoCores& linha, int codCliente)
{
    TCoresCelula cores;
    cores.Fonte = linha.EstoqueAtual > 0 ? QColor(Qt::black) : QColor(Qt::red);
    if (AguardandoChegada(linha.QtdeAgChegada))
        cores.Fonte = QColor(Qt::blue);
    cores.Negrito = ProdutoIndustrial(linha.TipoProduto, codCliente);
    return cores;
}

QString LegendaCoresPesquisaProduto()
{
    return QStringLiteral(
        "Legenda de cores: \r\nCor da letra vermelha indica estoque zerado.\r\n"
        "Cor de fundo amarelo indica que o produto está com o preço desatualizado.\r\n"
        "Cor de fundo azul claro indica que produto é importado\r\n"
        "Cor da letra azul claro indica que produto está com o estoque zerado mas já foi comprado e está "
        "aguardando chegada\r\n"
        "Cor da letra azul escura e negrito indica que os preços advém de uma tabela de preços promocionais");
}

#pragma once

#include <QDate>
#include <QString>

class TkwIBQuery;

// What the services-performed reports share: the item value, the product-kind label and choice, and
// the parameters a report takes before printing.
namespace ServicosExecutados {

// The mask of every value of the family.
inline constexpr char kMascaraValor[] = "###,##0.00";

enum class TTipoProduto { Servicos = 0, Pecas = 1, Ambos = 2 };
enum class TTipoTecnico { Pedido = 0, Item = 1, Recepcionista = 2 };

struct TParametros {
    QString Titulo;
    QDate Inicio;
    QDate Fim;
    int Tecnico = 0;          // 0: every one
    QString Item;             // product code text; blank or zeros: every item
    QString Descricao;        // not blank: the item text contains it (instead of the code)
    TTipoTecnico TipoTecnico = TTipoTecnico::Pedido;
    int Cliente = 0;
    TTipoProduto TipoProduto = TTipoProduto::Ambos;
    QString Placa;            // own report only
    bool Crescente = false;   // own report only: order of product kinds
};

// The join of an item (alias `item`, of the order `pedido`) to its product (alias `produto`): the
// product of the item's code in the item's own company, or the order's when the item names none. A
// join through the order's company alone lets the engine read the company's whole product list
// against every item before it looks at the period.
QString ProdutoDoItem(const QString& produto = QStringLiteral("pr"), const QString& item = QStringLiteral("i"),
                      const QString& pedido = QStringLiteral("p"));
// QTDE x VALORUNIT x (1 - DESCONTO x 0.01).
double ValorItem(double qtde, double valorUnit, double desconto);
// "SERVIÇOS" unless the kind is "1" or "8" ("PRODUTOS (PEÇAS)"); spaced out in the edition report.
QString RotuloTipoProduto(const QString& tipoProduto, bool edicao = false);
// The product-kind condition over the product alias `pr`.
void CondicaoTipoProduto(TkwIBQuery& query, TTipoProduto tipo);
// The item condition: the description ("%text%", bound as :descricao) or a non-zero code (:item).
void CondicaoItem(TkwIBQuery& query, const TParametros& parametros);
void BindItem(TkwIBQuery& query, const TParametros& parametros);
bool SemCodigo(const QString& item);

}  // namespace ServicosExecutados

#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

// What the colours of a product row depend on.
struct TLinhaProdutoCores {
    std::optional<QDateTime> UltAtlzPreco;    // never updated: the price counts as out of date
    std::optional<int> DiasLimite;            // empty counts as 0 days
    double EstoqueDispVendas = 0;
    double EstoqueAtual = 0;                  // similar grid
    QString SituacaoTrib;
    double QtdeAgChegada = 0;
    QString TipoProduto;
    bool PrecoDeTabela = false;               // prices from a promotional table
    bool ColunaEstoqueBloqueado = false;      // the cell is in the NESTOQBLOQ column
};

struct TCoresCelula {
    std::optional<QColor> Fundo;
    std::optional<QColor> Fonte;
    bool Negrito = false;
};

inline const QColor kFundoPrecoDesatualizado{254, 255, 210};
inline const QColor kFundoImportado{166, 202, 240};

// A plain cell of the result grid (selected and focused cells keep the grid's own colours).
TCoresCelula CoresResultado(const TLinhaProdutoCores& linha, const QDateTime& agora, int codCliente);
// A plain cell of the similar-products grid.
TCoresCelula CoresSemelhante(const TLinhaProdutoCores& linha, int codCliente);

// The text of the colour legend.
QString LegendaCoresPesquisaProduto();

#pragma once

#include <QString>
#include <QStringList>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/criteria/CritParams.h"

// Option bits a caller passes to the product search.
enum TOpcaoPesquisaProduto : int {
    opInativos = 0x01,           // inactive products are found too
    opExibirEstoque = 0x02,      // total and sellable stock shown in the detail panel
    opApenasVendaveis = 0x08,    // sellable types (and price-list products); a code to identify them
    opPrecoA = 0x10,             // the sale-price column carries price A
    opOcultarSemEstoque = 0x20,  // "Ocultar Produtos Sem Estoque" shown and remembered
    opApenasServicos = 0x40,     // services only
};

// The search fields, by combo index.
enum TCampoPesquisaProduto : int {
    cpCodigo, cpDescricao, cpCodBarras, cpReferencia, cpObservacao, cpCodMarca, cpDescricaoMarca,
    cpFabricante, cpGrupo, cpSubgrupo
};

QStringList CamposPesquisaProduto();
// The longest text the search edit takes for a field.
int TamanhoMaximoCampoPesquisaProduto(int campo);

// Everything a product search depends on.
struct TFiltroPesquisaProduto {
    QString Empresa = GetCodEmpresaAtualText();  // the company whose products, prices and stock are read
    int Opcoes = 0;
    int Campo = cpDescricao;
    QString Texto;
    QString Aplicacao;                   // "Aplicação / Observação": anywhere in the observation
    bool ReferenciasAdicionais = false;  // with the reference field, the additional references too
    bool OcultarSemEstoque = false;
    bool ApenasComEstoque = false;       // the result's filter on the total stock
    bool SetoresSeparados = false;       // fiscal and physical stock apart: sale stock in sector 1001
    int CodCliente = 0;                  // the customer edition
    bool PrecosComIpi = false;           // the company is an industry's equal: the prices with IPI are shown
};

struct TPesquisaProdutoSQL {
    QString SelectFields;
    QString Table;
    QString Where;  // with the guards that stand for the inner joins of stock and parameters
    TCritParams Params;  // the values of the WHERE's placeholders
};

// The select list, FROM text and WHERE text of a search. Every value, the clerk's texts above all,
// is a parameter, never SQL: searches of the same shape have the same statement text.
TPesquisaProdutoSQL MontarPesquisaProdutoSQL(const TFiltroPesquisaProduto& filtro);

// The ORDER BY the statement uses for the order the clerk sees (the same rows in the same order).
QString OrdemPesquisaProdutoSQL(const TFiltroPesquisaProduto& filtro, const QString& ordem);

// The first line of every search statement, to find it in the database's monitoring.
extern const char* const kMarcaPesquisaProdutoSQL;

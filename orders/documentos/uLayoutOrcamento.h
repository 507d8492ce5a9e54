#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <initializer_list>

class TDataSet;
class TField;
class TReportBand;

// What the page layouts of quotes and service orders share: positions in screen pixels, fonts,
// the order and item queries, the texts of kinds, states, fuels and documents, and the value rules
// of an item line.

QRectF PxOrc(double left, double top, double width, double height);
QFont FonteOrc(QFont font, double pontos, bool negrito);

// One row of captioned cells: the caption small and bold, the field's value under it.
struct TCelulaOrc {
    const char* NomeRotulo;
    const char* Rotulo;
    const char* Nome;
    const char* Campo;
    double Largura;
};
void LinhaCelulas(TReportBand& band, TDataSet* dados, const QFont& font, double y, std::initializer_list<TCelulaOrc> celulas);

// The order row (parameter ID): the order's columns that the layouts print, its vehicle's (of several
// with the plate, the client's first) and the joined texts (the payment form's description as
// DESCR_FORMAPGTO); without the client's e-mail and technician when comEmail is off.
QString SqlDadosOrcamento(bool completo);
// The items of the order (parameter PEDIDO_ID), whatever their state, in groups MEUCAMPO 1 to 5.
QString SqlItensOrcamento();

QString Tipo(TDataSet& dados);
// The document's name in its preview window and PDF: "Ordem de Serviço" for a service order.
QString NomeDocumento(const QString& tipo);
// "Ordem de Serviço Pendente"... as the standard layout titles an order.
QString TituloOrcamentoPadrao(const QString& tipo, const QString& status);
// The date as "dd/mm/yyyy", meses months later; empty for no date.
QString DataOrc(TField& campo, int meses);
QString NomeCombustivelOrc(const QString& letra);
// 14 digits as a CNPJ, 11 as a CPF, anything else blank.
QString MascaraCpfCnpj(const QString& documento);
QString MascaraCep(const QString& cep);
QString MascaraCnpj(const QString& documento);
QString MascaraCpf(const QString& documento);
// The first nickname, in alphabetical order, of the mechanics recorded on the parts among the items
// (rows of the item query); empty when none. Leaves the items on their first row.
QString VendedorProduto(TDataSet& itens);
bool ProdutoPeca(const QString& tipoProduto);

// Quantity x unit price to the cent by the company's rounding method.
long double ValorBrutoItemOrc(double qtde, double valorUnit);
// What an item line takes off its gross value: its discount, or minus its surcharge.
double AjusteItemOrc(TDataSet& item);
// 1 parts, 2 services, 3 outsourced services, 4 genuine parts, 5 other products.
int CategoriaItemOrc(TDataSet& item);

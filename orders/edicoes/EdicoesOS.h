#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class TBaseProdutos;
class TDataSet;
class TIBDatabase;
class TIBTransaction;

// The rules the customer editions' quote and service-order forms share among themselves.
namespace Edicoes {

// The stock test of the Marvesa, Quental and Teslin service orders: a stock-controlled product is
// asked whether the sector can sell the row's quantity; a changed quantity without stock warns and
// cancels the item edit. A product without stock control (a service) answers false, silently.
bool CheckEstoqueItem(TDataSet& items, TBaseProdutos& produtos, bool qtdeInalterada);

// The conclusion may start: the clerk holds "S_CONCLUIR_OS" and an order is open. The Marvesa
// edition raises the refusal (comExcecao); the others warn and answer false.
bool PodeConcluir(bool cabecalhoAberto, bool comExcecao);

// The product code typed, zero-padded to `digitos` digits; a leading "P" is kept in front. A code
// that is no number raises the conversion error.
QString FormatarCodigoProduto(const QString& codigo, int digitos);

// The name of the user of that code; empty for Null or a code no user has.
QString NomeUsuario(TIBDatabase* database, TIBTransaction* transaction, const QVariant& codigo);

// The state texts of the editions' service-order header: "Ag. Pgto Serviço" for Y, and "Bx. no
// Caixa" for X only where the edition shows it.
QStringList TextosStatus(bool baixaNoCaixa);

// A question with Yes and No (No the default); true on Yes.
bool Perguntar(const QString& titulo, const QString& texto);

}  // namespace Edicoes

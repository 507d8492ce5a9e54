#pragma once

#include <QString>

// The editing form the lists open an order in, by customer edition (TABPARAM.cod_cliente). The
// lists' choice differs from the main window's: the Korvane editions open service orders in the
// Teslin form, and the Teslin and Korvane quotes open in the standard quote form.
QString FormularioOSDaLista(int codCliente);
QString FormularioOrcamentoDaLista(int codCliente);
// The Nexo editions have lists of their own.
bool EdicaoNexo(int codCliente);

// Opens the order of that id in the form registered under that name, as an MDI child of the main
// window: the order's number loaded as if typed, the order in edit, its discount in money.
// A form that is not installed is told in Portuguese.
void AbrirPedidoNoFormulario(const QString& formulario, int pedidoId);

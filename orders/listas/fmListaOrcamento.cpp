/*
 * Lists the quotes, the rows whose tipo is X, using the shared order list for the grid, the search
 * and the commands. The constructor sets what differs for quotes, and the registered factory then
 * calls AfterConstruction on the finished object. Opening a row goes through the form name chosen
 * by customer code.
 */
#include "orders/listas/fmListaOrcamento.h"

#include <QLabel>

#include "core/config/Config.h"
#include "core/criteria/Restricoes.h"
#include "orders/listas/uAbrirPedidoLista.h"
#include "platform/ui/ScreenCatalog.h"

TfrmListaOrcamento::TfrmListaOrcamento(QWidget* parent) : TfrmCustomListaOSOrcamento(parent)
{
    setObjectName(QStringLiteral("frmListaOrcamento"));
    setWindowTitle(QStringLiteral("Listagem de Orcamentos"));
    lblTeclaNumero->setText(QStringLiteral("F5-Nº Orcamento"));
    bloqueioExpira_ = false;
    // The position of each item is its TCampo value, so Placa has to stay fifth, at index 4.
    DefinirCampos({QStringLiteral("Nome Cliente"), QStringLiteral("Numero"), QStringLiteral("Data Emissão"),
                   QStringLiteral("Status Pedido"), QStringLiteral("Placa")});
}

void TfrmListaOrcamento::AfterConstruction()
{
    TfrmCustomListaOSOrcamento::AfterConstruction();
    setWindowTitle(QStringLiteral("Listagem de Orcamentos"));
}

QString TfrmListaOrcamento::FormularioDoPedido() const
{
    // With no configuration the code falls back to 0, which selects the standard quote form.
    return FormularioOrcamentoDaLista(ConfigAssigned() ? Config().GetCodCliente() : 0);
}

void TfrmListaOrcamento::AbrirPedido(int pedidoId)
{
    AbrirPedidoNoFormulario(FormularioDoPedido(), pedidoId);
}

void TfrmListaOrcamento::AdicionarRestricaoTipo(ICriteria& criteria)
{
    criteria.Add(Restricoes().Eq(QStringLiteral("tipo"), QStringLiteral("X")));
}

REGISTER_SCREEN_WITH("TfrmListaOrcamento", [] {
    auto* lista = new TfrmListaOrcamento;
    lista->AfterConstruction();
    return lista;
});

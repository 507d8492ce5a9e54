/*
 * Narrows the service-order list to its own columns and search fields, set once the parent
 * constructor has built the widgets. Opening, filtering by kind and reserving stay inherited.
 */
#include "orders/listas/fmListaOS_Nexo.h"

#include "platform/ui/ScreenCatalog.h"

TfrmListaOS_Nexo::TfrmListaOS_Nexo(QWidget* parent) : TfrmListaOS(parent)
{
    setObjectName(QStringLiteral("frmListaOS_Nexo"));
    DefinirColunas({{QStringLiteral("PLACA"), QStringLiteral("Placa"), false},
                    {QStringLiteral("NUMERO"), QStringLiteral("Numero")},
                    {QStringLiteral("NOMECLIENTE"), QStringLiteral("Nome")},
                    {QStringLiteral("AAPELIDO"), QStringLiteral("Vendedor")},
                    {QStringLiteral("DATAEMISSAO"), QStringLiteral("Data")},
                    {QStringLiteral("VALORPEDIDO"), QStringLiteral("Vr Pedido")},
                    {QStringLiteral("DESC_STATUS"), QStringLiteral("Status")}});
    // The items must follow the order of TCampo, 0 to 3, because the combo index is the field.
    // cpPlaca is 4, the last, so dropping it shifts none of the others.
    DefinirCampos({QStringLiteral("Nome Cliente"), QStringLiteral("Numero"), QStringLiteral("Data Emissão"),
                   QStringLiteral("Status Pedido")});
}

REGISTER_SCREEN_WITH("TfrmListaOS_Nexo", [] {
    auto* lista = new TfrmListaOS_Nexo;
    lista->AfterConstruction();
    return lista;
});

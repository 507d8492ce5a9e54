/*
 * Gives the quote list its own columns, search fields and shortcut keys. The constructor replaces
 * what the parent set up, and the key handler turns three function keys into a choice of search
 * field with the cursor in its box.
 */
#include "orders/listas/fmListaOrcamento_Nexo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>

#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"

TfrmListaOrcamento_Nexo::TfrmListaOrcamento_Nexo(QWidget* parent) : TfrmListaOrcamento(parent)
{
    setObjectName(QStringLiteral("frmListaOrcamento_Nexo"));
    DefinirColunas({{QStringLiteral("PLACA"), QStringLiteral("Placa"), false},
                    {QStringLiteral("NUMERO"), QStringLiteral("Numero")},
                    {QStringLiteral("NOMECLIENTE"), QStringLiteral("Nome")},
                    {QStringLiteral("AAPELIDO"), QStringLiteral("Vendedor")},
                    {QStringLiteral("DATAEMISSAO"), QStringLiteral("Data")},
                    {QStringLiteral("VALORPEDIDO"), QStringLiteral("Vr Orçamento")},
                    {QStringLiteral("DESC_STATUS"), QStringLiteral("Status")}});
    DefinirCampos({QStringLiteral("Nome Cliente"), QStringLiteral("Numero Pedido"), QStringLiteral("Data Emissão"),
                   QStringLiteral("Status Pedido")});
}

bool TfrmListaOrcamento_Nexo::FormKeyDown(QKeyEvent& event)
{
    // A key with Shift, Ctrl or Alt is no shortcut here, while the keypad flag alone is ignored.
    // Both fallbacks call TfrmCustomMDI directly and skip the handler of the shared list, so the
    // keys handled there do not act in this one.
    if (event.modifiers() & ~Qt::KeypadModifier)
        return TfrmCustomMDI::FormKeyDown(event);
    auto escolher = [this](int campo, QWidget* caixa) {
        cboCampo->setCurrentIndex(campo);
        // Called explicitly because setCurrentIndex signals no change when the field is already
        // the current one.
        cboCampoChange();
        caixa->setFocus();
        return true;
    };
    switch (event.key()) {
    case Qt::Key_F5: return escolher(cpNumero, edtPedido_ID);
    case Qt::Key_F6: return escolher(cpData, edtDataIni);
    case Qt::Key_F7: return escolher(cpNome, edtNome);
    default: return TfrmCustomMDI::FormKeyDown(event);
    }
}

REGISTER_SCREEN_WITH("TfrmListaOrcamento_Nexo", [] {
    auto* lista = new TfrmListaOrcamento_Nexo;
    lista->AfterConstruction();
    return lista;
});

/*
 * Wraps the stock frame in a modal dialog. The frame's model runs the query and holds its result;
 * the dialog passes the product code in and reads it back from there, so it keeps no copy of its
 * own. Execute starts the query before ShowModal, while a dialog created by name through the
 * registry gets its code through the codigo property.
 */
#include "products/estoquelojas/fmDlgConEstoqueLojas.h"

#include "platform/ui/ScreenCatalog.h"
#include "products/estoquelojas/fmeEstoqueLojas.h"
#include "shell/controls/kwButton.h"
#include "shell/main/FormRegistry.h"

#include <QTableView>
#include <algorithm>

TfrmDlgConEstoqueLojas::TfrmDlgConEstoqueLojas(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgConEstoqueLojas"));
    setWindowTitle(QStringLiteral("Estoque das lojas"));
    fmeEstoqueLojas = new TfmeEstoqueLojas(this);
    resize(std::max(width(), 720), std::max(height(), 400));
}

void TfrmDlgConEstoqueLojas::Execute(const QString& codigo)
{
    TfrmDlgConEstoqueLojas dialog;
    dialog.Consultar(codigo);
    dialog.ShowModal();
}

QString TfrmDlgConEstoqueLojas::Codigo() const
{
    return fmeEstoqueLojas->Model().GetCodigo();
}

void TfrmDlgConEstoqueLojas::Consultar(const QString& codigo)
{
    fmeEstoqueLojas->Consultar(codigo);
}

void TfrmDlgConEstoqueLojas::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelpApp::resizeEvent(event);
    // The frame ends 8 pixels above btnOk: with the button at y 360 it spans 54 to 352.
    fmeEstoqueLojas->setGeometry(16, 42 + 12, width() - 32, std::max(0, btnOk->y() - 42 - 12 - 8));
}

void TfrmDlgConEstoqueLojas::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelpApp::showEvent(event);
    fmeEstoqueLojas->dbgEstoque->setFocus(Qt::OtherFocusReason);
}

void RegisterEstoqueLojas()
{
    FormRegistry().RegisterDialog(QStringLiteral("TfrmDlgConEstoqueLojas"),
                                  [] { return std::make_unique<TfrmDlgConEstoqueLojas>(); });
}

REGISTER_SCREEN(TfrmDlgConEstoqueLojas);

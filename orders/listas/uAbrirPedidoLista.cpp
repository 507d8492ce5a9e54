/*
 * Chooses the editing form for an order by customer code and opens the order in it. The two
 * choosers only return a registered class name; AbrirPedidoNoFormulario takes that name, turns the
 * order's id into its number, creates the form and loads the order last.
 */
#include "orders/listas/uAbrirPedidoLista.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "orders/forms/fmCustomCadOrcamentos.h"
#include "platform/ib/IBSQL.h"
#include "shell/main/FormCodes.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/fmMain.h"

namespace {

bool Em(int codigo, std::initializer_list<int> codigos)
{
    for (int c : codigos)
        if (c == codigo)
            return true;
    return false;
}

}  // namespace

// Codes not listed get the standard form. Code 31, for example, opens service orders in
// TfrmCadOS_Teslin but quotes in TfrmCadOrcamentos, since the quote chooser has no such branch.
QString FormularioOSDaLista(int codCliente)
{
    if (Em(codCliente, {5, 37}))
        return QStringLiteral("TfrmCadOS_Marvesa");
    if (Em(codCliente, {10, 22}))
        return QStringLiteral("TfrmCadOS_Nexo");
    if (Em(codCliente, {15, 16, 25, 30, 32}))
        return QStringLiteral("TfrmCadOS_Quental");
    if (Em(codCliente, {20, 31, 38}))
        return QStringLiteral("TfrmCadOS_Teslin");
    return QStringLiteral("TfrmCadOS");
}

QString FormularioOrcamentoDaLista(int codCliente)
{
    if (Em(codCliente, {5, 37}))
        return QStringLiteral("TfrmCadOrcamentos_Marvesa");
    if (Em(codCliente, {10, 22}))
        return QStringLiteral("TfrmCadOrcamentos_Nexo");
    if (Em(codCliente, {15, 16, 25, 30, 32}))
        return QStringLiteral("TfrmCadOrcamentos_Quental");
    return QStringLiteral("TfrmCadOrcamentos");
}

// These are the same two codes the choosers above map to the Nexo forms, so the three places must
// change together.
bool EdicaoNexo(int codCliente)
{
    return codCliente == 10 || codCliente == 22;
}

void AbrirPedidoNoFormulario(const QString& formulario, int pedidoId)
{
    // Checked before anything is read or created, because a null form further down is taken as a
    // refusal by rights and ends silently.
    if (!FormRegistry().HasForm(formulario))
        throw EOperacaoInvalida(QStringLiteral("O formulário deste pedido não está disponível nesta instalação."));
    TIBSQL sql(Connection().GetDatabase(), Connection().GetTransaction());
    sql.SetSQL(QStringLiteral("select numero from pedidos where id = :id"));
    sql.ParamByName(QStringLiteral("id")).SetAsInteger(pedidoId);
    sql.ExecQuery();
    if (sql.Eof())
        throw ERecNotFoundError(QStringLiteral("Registro não localizado."));
    // The lists know an order by its id, but the form loads it by number.
    const int numero = sql.Fields()[0].AsInteger();
    sql.Close();

    QWidget* form = FormRegistry().CreateForm(formulario);
    if (!form)
        return;  // refused by the user's rights, already told
    // The title the main window gives the same form.
    for (const TFormCode& codigo : FormCodes())
        if (formulario == QLatin1String(codigo.FormClass))
            form->setWindowTitle(codigo.Caption);
    // Without a main window or its MDI area the form is still shown, only not as a subwindow.
    if (frmMain && frmMain->MdiArea())
        frmMain->MdiArea()->addSubWindow(form);
    form->show();
    // The order shown exactly as when its number is typed in the form.
    if (auto* cadastro = qobject_cast<TfrmCustomCadOrcamentos*>(form))
        cadastro->AbrirPedido(numero);
}

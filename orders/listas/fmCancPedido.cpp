/*
 * Looks up one service order by its number and cancels or reverses it. Leaving the number box
 * loads the order of the current company into read-only boxes and keeps its id, number and status
 * letter in members. The two action buttons hand those three values to the cancellation service
 * and do nothing while the id is 0. The search, on F3 or the hidden button, only writes a number
 * into the box and puts the focus there, so the order is loaded when the focus leaves it again.
 */
#include "orders/listas/fmCancPedido.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "orders/listas/uAbrirPedidoLista.h"
#include "orders/listas/uCancelamentoOS.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/FonteTitulo.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

// Makes a box that only displays: it cannot be typed in and takes no focus, so Tab passes over it.
TkwEdit* Mostrador(QWidget* pai, const QString& nome)
{
    auto* caixa = new TkwEdit(pai);
    caixa->setObjectName(nome);
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::NoFocus);
    caixa->setStyleSheet(QStringLiteral("background: silver;"));
    return caixa;
}

}  // namespace

TfrmCancPedido::TfrmCancPedido(QWidget* parent) : TfrmDlgGeneric(parent)
{
    setObjectName(QStringLiteral("frmCancPedido"));
    setWindowTitle(QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"));
    SetKeyPreview(true);
    resize(560, 330);

    auto* principal = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("Cancelamento/Estorno de Pedido"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(FonteTitulo(lblTitulo->font(), 4));
    principal->addWidget(lblTitulo);

    auto* grade = new QGridLayout;
    // The label goes into the given column and its box into the next one; largura widens the box
    // alone. Row 2, column 2 puts the label in column 2 and the box in column 3.
    auto rotulo = [this, grade](const QString& texto, QWidget* caixa, int linha, int coluna, int largura = 1) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(caixa);
        grade->addWidget(r, linha, coluna);
        grade->addWidget(caixa, linha, coluna + 1, 1, largura);
    };
    edtPedido = new TkwEdit(this);
    edtPedido->setObjectName(QStringLiteral("edtPedido"));
    edtPedido->SetEditStyle(esInteger);
    // Nine digits reach 999999999 at most, which fits the 32-bit int that edtPedidoExit casts the
    // number to.
    edtPedido->setMaxLength(9);
    spdFindPedido = new TkwButton(this);
    spdFindPedido->setObjectName(QStringLiteral("spdFindPedido"));
    // The button stays hidden; F3 reaches the same search through FormKeyDown.
    spdFindPedido->hide();
    edtCodCliente = Mostrador(this, QStringLiteral("edtCodCliente"));
    edtNomeCliente = Mostrador(this, QStringLiteral("edtNomeCliente"));
    edtData = Mostrador(this, QStringLiteral("edtData"));
    edtValor = Mostrador(this, QStringLiteral("edtValor"));
    edtPlaca = Mostrador(this, QStringLiteral("edtPlaca"));
    edtStatus = Mostrador(this, QStringLiteral("edtStatus"));
    rotulo(QStringLiteral("No da OS:"), edtPedido, 0, 0);
    rotulo(QStringLiteral("Cliente"), edtCodCliente, 1, 0);
    grade->addWidget(edtNomeCliente, 1, 2, 1, 2);
    rotulo(QStringLiteral("Data/Hora"), edtData, 2, 0);
    rotulo(QStringLiteral("Valor"), edtValor, 2, 2);
    rotulo(QStringLiteral("Placa"), edtPlaca, 3, 0);
    rotulo(QStringLiteral("Status"), edtStatus, 3, 2);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 2);
    principal->addLayout(grade);

    lblAtencao = new QLabel(QStringLiteral("ATENÇÃO! Ao estornar a OS ela voltará para status em aberto e todos os "
                                           "cheques, duplicatas ou boletos desta OS serão excluídos."),
                            this);
    lblAtencao->setObjectName(QStringLiteral("lblAtencao"));
    lblAtencao->setWordWrap(true);
    lblAtencao->setStyleSheet(QStringLiteral("color: maroon;"));
    principal->addWidget(lblAtencao);
    principal->addStretch();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto botao = [this, botoes](const QString& nome, const QString& texto) {
        auto* b = new TkwButton(texto, this);
        b->setObjectName(nome);
        b->setMinimumWidth(90);
        b->setFixedHeight(25);
        botoes->addWidget(b);
        return b;
    };
    btnCancelar = botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    btnEstornar = botao(QStringLiteral("btnEstornar"), QStringLiteral("Estornar"));
    btnFechar = botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    btnFechar->SetModalResult(mrCancel);
    btnFechar->SetCancel(true);
    principal->addLayout(botoes);

    // The order is read when the focus leaves the box, not at each digit. The handlers run inside
    // GuardedCall because an exception must not travel through Qt's event loop.
    connect(edtPedido, &TkwEdit::exited, this, [this] { GuardedCall([this] { edtPedidoExit(); }); });
    connect(spdFindPedido, &QAbstractButton::clicked, this, [this] { GuardedCall([this] { spdFindPedidoClick(); }); });
    connect(btnCancelar, &QAbstractButton::clicked, this, [this] { GuardedCall([this] { btnCancelarClick(); }); });
    connect(btnEstornar, &QAbstractButton::clicked, this, [this] { GuardedCall([this] { btnEstornarClick(); }); });
    edtPedido->setFocus();
}

// F3 counts with or without the keypad flag, but not with Shift, Ctrl or Alt; those go on to the
// base form. Returning true marks the key as handled.
bool TfrmCancPedido::FormKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F3 && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        GuardedCall([this] { spdFindPedidoClick(); });
        return true;
    }
    return TfrmDlgGeneric::FormKeyDown(event);
}

// Empties the display boxes only. The typed number and the loaded id, number and status are left
// as they are; edtPedidoExit resets those members itself.
void TfrmCancPedido::LimparCampos()
{
    for (TkwEdit* caixa : {edtCodCliente, edtNomeCliente, edtData, edtValor, edtPlaca, edtStatus})
        caixa->clear();
}

// Forgets the previous order before anything else, so an empty box, an unknown number or a failing
// query leaves pedidoId_ at 0 and the action buttons without effect.
void TfrmCancPedido::edtPedidoExit()
{
    LimparCampos();
    pedidoId_ = 0;
    numero_ = 0;
    status_.clear();
    if (edtPedido->text().trimmed().isEmpty())
        return;
    TIBSQL sql(Connection().GetDatabase(), Connection().GetTransaction());
    // The filter on type and company means that a number used by another kind of order or another
    // store is not found. A status letter outside the case gives a null description, shown as an
    // empty box.
    sql.SetSQL(QStringLiteral(
        "select first 1 id, numero, placa, status, dataemissao, valorpedido, cliente_id, nomecliente,\n"
        " case status when 'A' then 'Pendente' when 'P' then 'Aprovado' when 'C' then 'Cancelado'\n"
        "   when 'X' then 'Bx. no Caixa' when 'Y' then 'Ag. Pgto Serviços' when 'B' then 'Faturado' end as desc_status\n"
        "from pedidos where numero = :numero and tipo = 'R' and acodempresa = :acodempresa"));
    sql.ParamByName(QStringLiteral("numero")).SetAsInteger(static_cast<int>(edtPedido->GetAsInteger()));
    sql.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    sql.ExecQuery();
    if (sql.Eof()) {
        sql.Close();
        ShowWarning(QStringLiteral("Ordem de serviço não cadastrada!"));
        return;
    }
    pedidoId_ = sql.FieldByName(QStringLiteral("ID")).AsInteger();
    numero_ = sql.FieldByName(QStringLiteral("NUMERO")).AsInteger();
    // Keeps the raw letter, as the service is given the letter and not the description shown in
    // edtStatus.
    status_ = sql.FieldByName(QStringLiteral("STATUS")).AsTrimString();
    edtPlaca->setText(sql.FieldByName(QStringLiteral("PLACA")).AsTrimString());
    // A null date would otherwise be formatted as if it were a real one.
    edtData->setText(sql.FieldByName(QStringLiteral("DATAEMISSAO")).IsNull()
                         ? QString()
                         : FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), sql.FieldByName(QStringLiteral("DATAEMISSAO")).AsDateTime()));
    edtValor->setText(FormatFloat(QStringLiteral("#,##0.00"), sql.FieldByName(QStringLiteral("VALORPEDIDO")).AsDouble()));
    // Pads the code to six digits, so client 42 shows as 000042; an order without a client leaves
    // the box empty.
    edtCodCliente->setText(sql.FieldByName(QStringLiteral("CLIENTE_ID")).IsNull()
                               ? QString()
                               : FormatFloat(QStringLiteral("000000"), sql.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger()));
    edtNomeCliente->setText(sql.FieldByName(QStringLiteral("NOMECLIENTE")).AsTrimString());
    edtStatus->setText(sql.FieldByName(QStringLiteral("DESC_STATUS")).AsTrimString());
    sql.Close();
}

// Without a configuration the standard search is used. A search that is given up returns false and
// leaves the number and the loaded order untouched.
void TfrmCancPedido::spdFindPedidoClick()
{
    int id = 0;
    int numero = 0;
    const bool nexo = ConfigAssigned() && EdicaoNexo(Config().GetCodCliente());
    if (!(nexo ? FindOrcamentoNexo(true, -1, id, numero) : FindOrcamento(true, -1, id, numero)))
        return;
    edtPedido->SetAsInteger(numero);
    // With the focus in the box, leaving it fires the exit handler that loads the number just
    // written.
    edtPedido->setFocus();
}

// The service receives the status read when the order was loaded, not a fresh one. When it answers
// false the order stays on show and no success message appears.
void TfrmCancPedido::btnCancelarClick()
{
    if (pedidoId_ == 0)
        return;
    TCancelamentoOS servico(TOrigemCancelamento::Dialogo);
    if (!servico.Cancelar({pedidoId_, numero_, status_}))
        return;
    LimparCampos();
    ShowMessageBox({windowTitle(), QStringLiteral("A ordem de serviço foi cancelada com sucesso!"),
                    QMessageBox::Information, QMessageBox::Ok});
}

// Follows the same path as btnCancelarClick, with the reversal in place of the cancellation.
void TfrmCancPedido::btnEstornarClick()
{
    if (pedidoId_ == 0)
        return;
    TCancelamentoOS servico(TOrigemCancelamento::Dialogo);
    if (!servico.Estornar({pedidoId_, numero_, status_}))
        return;
    LimparCampos();
    ShowMessageBox({windowTitle(), QStringLiteral("A ordem de serviço foi estornada com sucesso!"),
                    QMessageBox::Information, QMessageBox::Ok});
}

REGISTER_SCREEN(TfrmCancPedido);

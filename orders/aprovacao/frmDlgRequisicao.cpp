/*
 * Loads a service order by its number, takes one product with quantity and price, writes it to the
 * order and opens the requisition sheet. Leaving the number field sets pedidoId_, on which the
 * later steps depend: while it is 0 the button does nothing. Leaving the item field pads the code
 * and looks up its name, price and the quantity already on the order. The button then locks the
 * order, checks its state a second time, writes the line and commits before the sheet is shown;
 * with no product it goes straight to the sheet.
 */
#include "orders/aprovacao/frmDlgRequisicao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "orders/aprovacao/repRequisicaoEmerg.h"
#include "orders/aprovacao/uJanelaPedido.h"
#include "orders/model/dmBasePedidos.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwButton.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

// Shown in the name field both for an empty item and for a code that produtos does not have.
const QString kSemProdutoRequisicao = QStringLiteral("PRODUTO NÃO CADASTRADO");
// The widest short description an order line keeps.
constexpr int kDescricao = 45;

// Why an order of that kind and state takes no requisition; empty when it does.
QString RecusaRequisicao(const QString& tipo, const QString& status)
{
    // The kind is tested before the state, so a quote gets the request for an OS whatever state it
    // is in. An order in state A passes all four tests and yields the empty text that means
    // accepted.
    if (tipo != QLatin1String("R"))
        return QStringLiteral("Por favor informe uma OS!");
    if (status == QLatin1String("P"))
        return QStringLiteral("Não é possível concluir uma OS já concluida!");
    if (status == QLatin1String("C"))
        return QStringLiteral("Não é possível concluir uma OS cancelada.");
    if (status == QLatin1String("B"))
        return QStringLiteral("Não é possível concluir uma OS faturada.");
    return QString();
}

// The shop's free-text codes, which always get a line of their own.
bool CodigoLivreRequisicao(qint64 codigo)
{
    // Compared as a number, so padding does not matter: "000099" reaches this test as 99. A match
    // makes Requisitar insert even when the order already has the code, which keeps two different
    // free-text entries from being added into one line.
    return codigo == 99 || codigo == 88;
}

}  // namespace

// The signals are connected after the controls have their starting values, and the closing
// setFocus puts the user on the order number, which has to be loaded before an item can be
// requisitioned.
TfrmReqEmergencial::TfrmReqEmergencial(QWidget* parent) : TfrmCustomMDI(parent)
{
    setObjectName(QStringLiteral("frmReqEmergencial"));
    setWindowTitle(TituloPrograma());

    const TMolduraPedido moldura = MontarMolduraPedido(this, QStringLiteral("Requisições Emergenciais"));
    edtPedido = CriarEdtPedido(this);
    DadosPedido = CriarResumoPedido(this, "DadosPedido");
    edtItem = new TkwEdit(this);
    edtItem->setObjectName(QStringLiteral("edtItem"));
    edtItem->SetEditStyle(esInteger);
    edtItem->setMaxLength(6);
    edtItem->setText(QStringLiteral("0"));
    edtItem->setFixedWidth(80);
    edtItem->setToolTip(QStringLiteral("F3 pesquisa o produto"));
    spdFindProduto = CriarBotaoPesquisa(this, "spdFindProduto", QStringLiteral("Pesquisar produto (F3)"));
    edtNomeItem = new TkwEdit(this);
    edtNomeItem->setObjectName(QStringLiteral("edtNomeItem"));
    edtNomeItem->setReadOnly(true);
    // Only code fills this field, so it is kept out of the keyboard path.
    edtNomeItem->setFocusPolicy(Qt::NoFocus);
    edtQtde = new TkwEdit(this);
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    edtQtde->SetEditStyle(esInteger);
    edtQtde->setText(QStringLiteral("0"));
    edtQtde->setFixedWidth(80);
    edtPreco = new TNumEdit(this);
    edtPreco->setObjectName(QStringLiteral("edtPreco"));
    edtPreco->SetDecimals(2);
    edtPreco->SetAsFloat(0);
    edtPreco->setFixedWidth(100);
    btnImprimir = CriarBotao(this, "btnImprimir", QStringLiteral("Requisitar"));
    btnFechar = CriarBotaoFechar(this);

    QGridLayout* grid = moldura.Campos;
    auto* rotuloPedido = new QLabel(QStringLiteral("Informe o Número de  Controle da OS:"), this);
    rotuloPedido->setBuddy(edtPedido);
    grid->addWidget(rotuloPedido, 0, 0);
    grid->addWidget(edtPedido, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Dados da OS:"), this), 1, 0, 1, 4);
    grid->addWidget(DadosPedido, 2, 0, 1, 4);
    auto* rotuloItem = new QLabel(QStringLiteral("&Item:"), this);
    rotuloItem->setBuddy(edtItem);
    auto* linhaItem = new QHBoxLayout;
    linhaItem->addWidget(edtItem);
    linhaItem->addWidget(spdFindProduto);
    linhaItem->addWidget(edtNomeItem, 1);
    grid->addWidget(rotuloItem, 3, 0);
    grid->addLayout(linhaItem, 3, 1, 1, 3);
    auto* rotuloQtde = new QLabel(QStringLiteral("Qtde:"), this);
    rotuloQtde->setBuddy(edtQtde);
    auto* rotuloPreco = new QLabel(QStringLiteral("Preço:"), this);
    rotuloPreco->setBuddy(edtPreco);
    auto* linhaValores = new QHBoxLayout;
    linhaValores->addWidget(edtQtde);
    linhaValores->addSpacing(16);
    linhaValores->addWidget(rotuloPreco);
    linhaValores->addWidget(edtPreco);
    linhaValores->addStretch();
    grid->addWidget(rotuloQtde, 4, 0);
    grid->addLayout(linhaValores, 4, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);

    moldura.Botoes->addStretch();
    moldura.Botoes->addWidget(btnImprimir);
    moldura.Botoes->addWidget(btnFechar);
    setMinimumSize(560, 400);
    resize(600, 420);

    // The chain follows the order in which data becomes available: leaving the item fills in the
    // price and quantity, so both come after it.
    QWidget::setTabOrder(edtPedido, edtItem);
    QWidget::setTabOrder(edtItem, edtQtde);
    QWidget::setTabOrder(edtQtde, edtPreco);
    QWidget::setTabOrder(edtPreco, btnImprimir);
    QWidget::setTabOrder(btnImprimir, btnFechar);

    // An exit signalled while the window is hidden runs no query and shows no message. The test
    // for the close button is inside edtPedidoExit itself.
    connect(edtPedido, &TkwCustomEdit::exited, this, [this] {
        if (isVisible())
            GuardedCall([this] { edtPedidoExit(); });
    });
    // Going to the close button skips the lookup: edtItemExit ends by moving the focus to the
    // quantity and would pull the user away from closing.
    connect(edtItem, &TkwCustomEdit::exited, this, [this] {
        if (isVisible() && !SaindoPara(btnFechar))
            GuardedCall([this] { edtItemExit(); });
    });
    AoClicar(spdFindProduto, this, [this] { spdFindProdutoClick(); });
    AoClicar(btnImprimir, this, [this] { btnImprimirClick(); });
    connect(btnFechar, &TkwButton::clicked, this, [this] { close(); });
    edtPedido->setFocus();
}

// F3 counts only with the focus on the item and no modifier, so Shift+F3 falls through to the
// later rules. Escape is tested whatever field has the focus, and the base class sees only what
// none of these tests took.
bool TfrmReqEmergencial::FormKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F3 && event.modifiers() == Qt::NoModifier && focusWidget() == edtItem) {
        GuardedCall([this] { spdFindProdutoClick(); });
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (EnterMovesOn(this, event))
        return true;
    return TfrmCustomMDI::FormKeyDown(event);
}

// Reads the order by number within the current company, then either refuses it or shows its
// summary. The id is stored as the very last step, so it is set only for an order that
// RecusaRequisicao accepted. That holds for the moment of loading; Requisitar checks the state
// again before it writes.
void TfrmReqEmergencial::edtPedidoExit()
{
    // toInt gives 0 for empty or non-numeric text, so leaving a blank field raises no message.
    // Leaving for the close button is not answered with a refusal either.
    const int numero = edtPedido->text().toInt();
    if (numero == 0 || SaindoPara(btnFechar))
        return;
    // The previous order is dropped before the query, so a refusal or a database error below
    // leaves nothing loaded and btnImprimirClick without an order to act on.
    pedidoId_ = 0;
    DadosPedido->clear();
    TIBSQL consulta(Connection().GetDatabase(), Connection().GetTransaction());
    // Quotes and service orders share one number line: a quote's number is told apart.
    consulta.SetSQL(QStringLiteral(
        "select first 1 id, tipo, status, nomecliente, dataemissao, data_aceite, placa, veiculo_descr, valorpedido"
        " from pedidos where (numero = :numero) and (tipo in ('R', 'X')) and (acodempresa = :empresa)"
        " order by case when tipo = 'R' then 0 else 1 end, id desc"));
    // If an OS and a quote both have number 500, the sort puts the OS first and the quote is never
    // seen; among several of one kind the highest id wins. A quote alone is still found, so the
    // user is asked for an OS instead of being told that the number does not exist.
    consulta.ParamByName(QStringLiteral("numero")).SetAsInteger(numero);
    consulta.ParamByName(QStringLiteral("empresa")).SetAsVariant(GetCodEmpresaAtual());
    consulta.ExecQuery();
    QString recusa;
    if (consulta.Eof()) {
        recusa = QStringLiteral("OS não cadastrada!");
    } else {
        recusa = RecusaRequisicao(consulta.FieldByName(QStringLiteral("tipo")).AsTrimString(),
                                  consulta.FieldByName(QStringLiteral("status")).AsTrimString());
    }
    if (!recusa.isEmpty()) {
        MensagemPedido(recusa);
        edtPedido->setFocus();
        return;
    }
    // Holds consulta by reference and reads its current row, so it may be used only while the
    // query stands on that row.
    auto texto = [&consulta](const char* campo) { return consulta.FieldByName(QLatin1String(campo)).AsTrimString(); };
    const QStringList linhas = {
        QStringLiteral("CLIENTE: ") + texto("nomecliente"),
        QStringLiteral("DATA EMISSAO: ") + TextoDataPedido(consulta.FieldByName(QStringLiteral("dataemissao"))),
        QStringLiteral("DATA ACEITE: ") + TextoDataPedido(consulta.FieldByName(QStringLiteral("data_aceite"))),
        QStringLiteral("PLACA: ") + texto("placa"),
        QStringLiteral("VEICULO: ") + texto("veiculo_descr"),
        QStringLiteral("VALOR: ") + FormatFloat(QStringLiteral("0.00"), consulta.FieldByName(QStringLiteral("valorpedido")).AsDouble()),
    };
    DadosPedido->setPlainText(linhas.join(QLatin1Char('\n')));
    pedidoId_ = consulta.FieldByName(QStringLiteral("id")).AsInteger();
}

// With qtdedigcodproduto at 6, a typed 123 becomes "000123"; with no tabparam row, or with 0
// digits, it stays "123". Padding never cuts: 12345 at width 4 remains "12345". The products and
// order lines are looked up by this text, so it has to match the stored form.
QString TfrmReqEmergencial::CodigoProduto() const
{
    const qint64 codigo = edtItem->text().toLongLong();
    TIBSQL param(Connection().GetDatabase(), Connection().GetTransaction());
    param.SetSQL(QStringLiteral("select first 1 qtdedigcodproduto from tabparam"));
    param.ExecQuery();
    const int digitos = param.Eof() ? 0 : param.Fields()[0].AsInteger();
    return digitos > 0 ? QStringLiteral("%1").arg(codigo, digitos, 10, QLatin1Char('0')) : QString::number(codigo);
}

// Needs a loaded order. If several lines have the product, the quantity comes from the one with
// the lowest item_id. The pointer may be null when only existence matters, and its target is left
// untouched when nothing is found, so the caller sets the starting value.
bool TfrmReqEmergencial::PedidoTemProduto(const QString& codigo, double* quantidade) const
{
    TIBSQL consulta(Connection().GetDatabase(), Connection().GetTransaction());
    consulta.SetSQL(QStringLiteral(
        "select first 1 qtde from itemspedido where pedido_id = :pedido_id and produto_id = :produto order by item_id"));
    consulta.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId_);
    consulta.ParamByName(QStringLiteral("produto")).SetAsString(codigo);
    consulta.ExecQuery();
    if (consulta.Eof())
        return false;
    if (quantidade)
        *quantidade = consulta.Fields()[0].AsDouble();
    return true;
}

// An empty or zero item stops at the placeholder name and leaves the focus, price and quantity
// alone, so the user can go on to the button and print the sheet without a product.
void TfrmReqEmergencial::edtItemExit()
{
    if (edtItem->text().toLongLong() <= 0) {
        edtNomeItem->setText(kSemProdutoRequisicao);
        return;
    }
    const QString codigo = CodigoProduto();
    // The padded code goes back into the field, so what the user sees is the same text the two
    // lookups below use.
    edtItem->setText(codigo);
    TIBSQL produto(Connection().GetDatabase(), Connection().GetTransaction());
    produto.SetSQL(QStringLiteral(
        "select adescricao, nprecovenda from produtos where acodproduto = :codigo and acodempresa = :empresa"));
    produto.ParamByName(QStringLiteral("codigo")).SetAsString(codigo);
    produto.ParamByName(QStringLiteral("empresa")).SetAsVariant(GetCodEmpresaAtual());
    produto.ExecQuery();
    if (produto.Eof()) {
        edtNomeItem->setText(kSemProdutoRequisicao);
    } else {
        edtNomeItem->setText(produto.FieldByName(QStringLiteral("adescricao")).AsTrimString());
        edtPreco->SetAsFloat(produto.FieldByName(QStringLiteral("nprecovenda")).AsDouble());
    }
    double quantidade = 0;
    // The field takes whole numbers only, and llround rounds halves away from zero: a stored 2.5
    // is shown as 3.
    if (pedidoId_ != 0 && PedidoTemProduto(codigo, &quantidade))
        edtQtde->setText(QString::number(static_cast<qint64>(std::llround(quantidade))));
    edtQtde->setFocus();
}

// Cancelling the search changes no field. After a choice the focus goes to the item, so leaving it
// runs edtItemExit, which pads the code and reads the name and price again from produtos.
void TfrmReqEmergencial::spdFindProdutoClick()
{
    QString codigo, barras, referencia, descricao;
    double estoque = 0;
    double preco = 0;
    if (!FindProduto(6, codigo, barras, referencia, descricao, estoque, preco))
        return;
    edtItem->setText(codigo.trimmed());
    edtNomeItem->setText(descricao.trimmed());
    edtPreco->SetAsFloat(preco);
    edtItem->setFocus();
}

// Adds the typed quantity to the product's line, or creates the line. Expects pedidoId_ to be set
// and codigo to come from CodigoProduto. A refused state throws EValidationError before anything
// is written. An existing line keeps its price and descriptions; the typed price goes only into a
// new line.
void TfrmReqEmergencial::Requisitar(const QString& codigo)
{
    const qint64 numero = codigo.toLongLong();
    const qint64 quantidade = edtQtde->text().toLongLong();
    // Opened before the order is locked and committed as the last call, so an exception anywhere
    // between leaves the method without a commit.
    TSaveGuard guard(*Connection().IBTransaction1);
    // The order as it stands now, held until the line is written: a station that concluded,
    // cancelled or billed it since it was loaded makes the requisition refuse.
    const QString status = TBasePedidos::TravarPedido(
        *Connection().IBTransaction1, pedidoId_,
        QStringLiteral("A ordem de serviço está sendo alterada em outra estação. Aguarde um instante e repita a operação."));
    // An empty status means the order row was not found. The kind can be given as R because
    // edtPedidoExit stores the id for no other kind.
    const QString recusa = status.isEmpty() ? QStringLiteral("OS não cadastrada!") : RecusaRequisicao(QStringLiteral("R"), status);
    if (!recusa.isEmpty())
        throw EValidationError(recusa);
    TIBSQL comando(Connection().GetDatabase(), Connection().GetTransaction());
    // A line holding 4 with 2 typed becomes 6, while codes 99 and 88 go to the insert. The look
    // for an existing line happens with the order already locked, so another station using this
    // method cannot add the same product between the check and the write.
    if (!CodigoLivreRequisicao(numero) && PedidoTemProduto(codigo, nullptr)) {
        comando.SetSQL(QStringLiteral(
            "update itemspedido set qtde = qtde + :qtde where pedido_id = :pedido_id and produto_id = :produto"));
    } else {
        // An aggregate without group by returns one row even when nothing matches, so the insert
        // also works on an order with no items, where the new item_id is 0 + 1 = 1. With items 1,
        // 2 and 5 it is 6.
        comando.SetSQL(QStringLiteral(
            "insert into itemspedido (pedido_id, item_id, produto_id, qtde, valorunit, desconto, acodempresa,"
            " mecanico_id, descr_servico, descricao)"
            " select :pedido_id, coalesce(max(item_id), 0) + 1, :produto, :qtde, :valorunit, 0, :acodempresa, 1,"
            " :descr_servico, :descricao from itemspedido where pedido_id = :pedido_id"));
        comando.ParamByName(QStringLiteral("valorunit")).SetAsDouble(edtPreco->GetAsFloat());
        comando.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtual());
        comando.ParamByName(QStringLiteral("descr_servico")).SetAsString(edtNomeItem->text());
        comando.ParamByName(QStringLiteral("descricao")).SetAsString(edtNomeItem->text().left(kDescricao));
    }
    // These three parameters occur in both statements; the ones set above exist only in the
    // insert.
    comando.ParamByName(QStringLiteral("qtde")).SetAsInt64(quantidade);
    comando.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId_);
    comando.ParamByName(QStringLiteral("produto")).SetAsString(codigo);
    comando.ExecQuery();
    guard.Commit();
}

// The line is committed before the sheet is opened, so the report's query finds it. If Requisitar
// throws, no sheet is shown. The comItem flag also chooses the report's mode: the one product, or
// the order's shortages.
void TfrmReqEmergencial::btnImprimirClick()
{
    if (pedidoId_ == 0)
        return;
    const bool comItem = edtItem->text().toLongLong() > 0;
    // Padding again is harmless: "000123" is read as 123 and padded back to "000123". It also
    // covers a code that edtItemExit has not padded.
    const QString codigo = comItem ? CodigoProduto() : QString();
    if (comItem)
        Requisitar(codigo);
    TqrRequisicaoEmerg::Visualizar(pedidoId_, comItem, codigo);
}

REGISTER_SCREEN(TfrmReqEmergencial);

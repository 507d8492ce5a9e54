/*
 * Asks whether a product that reached its minimum stock should go to a purchase request, and saves
 * a routine request on confirmation. Execute unpacks the parameters for ExecuteProduto, which
 * looks the product up, fills the read-only fields and shows the dialog. Those fields and
 * descricaoProduto_ then carry the values to btnOkClick, which builds the request and passes it to
 * GravarSolicitacao. The user can only accept or decline, so the dates, kind and texts of the
 * request are fixed in the code.
 */
#include "products/solicitacoes/fmDlgEnviarItemSolicitacaoCompra.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>

#include "core/bundle/AppConfig.h"
#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"
#include "products/solicitacoes/uGravacaoSolicitacao.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"

namespace {

// Counted both in the constructor's resize and in resizeEvent; the two sums must stay equal.
constexpr int kCabecalhoEnviar = 42;
constexpr int kMargemEnviar = 8;

const QString kAvisoEnviar = QStringLiteral(
    "Atenção!\n\nEsse item atingiu o estoque mínimo. Deseja enviá-lo para solicitação de compras?");

// Read-only instead of disabled, so the text can still be selected and copied; the grey background
// marks the field as locked.
TkwEdit* EditSomenteLeitura(QWidget* parent, const char* nome)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setReadOnly(true);
    edit->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    return edit;
}

// Name of the current user, or an empty string when no user is set or no row matches. The query
// uses the shared transaction, starts it if needed and leaves it open.
QString NomeDoUsuarioLogado()
{
    const QVariant codigo = GetCodUsuarioAtual();
    if (codigo.isNull() || !codigo.isValid())
        return {};
    TIBTransaction* t = Connection().GetTransaction();
    if (!t->InTransaction())
        t->StartTransaction();
    TIBSQL query(Connection().GetDatabase(), t);
    query.SetSQL(QStringLiteral("select anomeusuario from usuarios where acodusuario = :c"));
    query.ParamByName(QStringLiteral("c")).SetAsVariant(codigo);
    query.ExecQuery();
    return query.Eof() ? QString() : query.Fields()[0].AsTrimString();
}

}  // namespace

TfrmDlgEnviarItemSolicitacaoCompra::TfrmDlgEnviarItemSolicitacaoCompra(QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent), pnlConteudo(new QWidget(this))
{
    setObjectName(QStringLiteral("frmDlgEnviarItemSolicitacaoCompra"));
    setWindowTitle(QStringLiteral("Lançamento de item na solicitação de compras"));
    pnlConteudo->setObjectName(QStringLiteral("pnlConteudo"));
    lblInfo = new QLabel(kAvisoEnviar, pnlConteudo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    QFont negrito = lblInfo->font();
    negrito.setBold(true);
    lblInfo->setFont(negrito);
    lblCodigo = new QLabel(QStringLiteral("Código:"), pnlConteudo);
    edtCodigo = EditSomenteLeitura(pnlConteudo, "edtCodigo");
    lblReferencia = new QLabel(QStringLiteral("Referência:"), pnlConteudo);
    edtReferencia = EditSomenteLeitura(pnlConteudo, "edtReferencia");
    lblDescricao = new QLabel(QStringLiteral("Descrição:"), pnlConteudo);
    edtDescricao = EditSomenteLeitura(pnlConteudo, "edtDescricao");
    // Never shown or placed in the grid: it only carries the quantity from ExecuteProduto to
    // btnOkClick.
    edtQtde = EditSomenteLeitura(pnlConteudo, "edtQtde");
    edtQtde->SetEditStyle(esFloat);
    edtQtde->hide();
    lblNomeSolicitador = new QLabel(QStringLiteral("Solicitador:"), pnlConteudo);
    edtNomeSolicitador = new TkwEdit(pnlConteudo);
    edtNomeSolicitador->setObjectName(QStringLiteral("edtNomeSolicitador"));
    edtNomeSolicitador->setReadOnly(true);
    edtNomeSolicitador->setFrame(false);
    // Stands until ExecuteProduto writes the requester's name over it.
    edtNomeSolicitador->setText(QStringLiteral("Vendedor"));
    lblCodigo->setBuddy(edtCodigo);
    lblReferencia->setBuddy(edtReferencia);
    lblDescricao->setBuddy(edtDescricao);
    lblNomeSolicitador->setBuddy(edtNomeSolicitador);

    auto* grade = new QGridLayout(pnlConteudo);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(lblInfo, 0, 0, 1, 2);
    grade->addWidget(lblCodigo, 1, 0);
    grade->addWidget(edtCodigo, 1, 1);
    grade->addWidget(lblReferencia, 2, 0);
    grade->addWidget(edtReferencia, 2, 1);
    grade->addWidget(lblDescricao, 3, 0);
    grade->addWidget(edtDescricao, 3, 1);
    grade->addWidget(lblNomeSolicitador, 4, 0);
    grade->addWidget(edtNomeSolicitador, 4, 1);
    grade->setColumnStretch(1, 1);
    // The empty last row takes any extra height, which keeps the fields together at the top.
    grade->setRowStretch(5, 1);

    btnOk->setText(QStringLiteral("Sim"));
    btnCancela->setText(QStringLiteral("Não"));
    // btnOkClick gives the result itself once the save has gone through.
    btnOk->SetModalResult(mrNone);
    btnAjuda->setEnabled(false);
    // Declining is blocked when the setting requires the request; without the setting the button
    // stays enabled.
    btnCancela->setEnabled(!AppConfig()->GetBoolean(QStringLiteral("pedidos.forcar_envio_solicitacao_compras"), false));
    GuardOkClick([this] { btnOkClick(); });

    const int largura = qMax(460, fontMetrics().horizontalAdvance(QString(50, QLatin1Char('W'))));
    lblInfo->setMinimumWidth(largura - 2 * kMargemEnviar);
    // The wrapped notice is measured at the real width in place of its size hint. The resize then
    // adds 99: 42 header, 8 and 8 around the panel, 25 for the buttons and 16 around them.
    const int conteudo = pnlConteudo->sizeHint().height() +
                         lblInfo->heightForWidth(largura - 2 * kMargemEnviar) - lblInfo->sizeHint().height();
    resize(largura, kCabecalhoEnviar + kMargemEnviar + conteudo + kMargemEnviar + 25 + 2 * kMargemEnviar);
    setMinimumSize(size());
}

// Takes the same 99 off the height, so at the initial size the panel gets exactly the measured
// content height.
void TfrmDlgEnviarItemSolicitacaoCompra::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelpApp::resizeEvent(event);
    pnlConteudo->setGeometry(kMargemEnviar, kCabecalhoEnviar + kMargemEnviar, width() - 2 * kMargemEnviar,
                             height() - kCabecalhoEnviar - 3 * kMargemEnviar - 25 - kMargemEnviar);
}

// The fields are read-only, so the focus goes straight to the confirmation.
void TfrmDlgEnviarItemSolicitacaoCompra::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelpApp::showEvent(event);
    btnOk->setFocus();
}

// Returns true only when the request was confirmed and saved. A missing quantity becomes 1, and is
// also written into the caller's params.
bool TfrmDlgEnviarItemSolicitacaoCompra::Execute(IBundle& params)
{
    if (!params.Contains(QStringLiteral("produto_qtde")))
        params.SetFloat(QStringLiteral("produto_qtde"), 1);
    return ExecuteProduto(params.GetString(QStringLiteral("produto_codigo")),
                          params.GetString(QStringLiteral("nome_solicitador")), params.GetString(QStringLiteral("msg")),
                          params.GetFloat(QStringLiteral("produto_qtde"), 1));
}

// Looks the product up before showing anything; an unknown code throws and the dialog does not
// appear. A blank msg keeps the standard notice, and a blank requester becomes the logged-in user.
bool TfrmDlgEnviarItemSolicitacaoCompra::ExecuteProduto(const QString& codigoProduto, const QString& nomeSolicitador,
                                                        const QString& msg, double qtde)
{
    TfrmDlgEnviarItemSolicitacaoCompra dialog;
    if (!msg.trimmed().isEmpty())
        dialog.lblInfo->setText(msg);
    TBaseProdutos produtos;
    if (!produtos.FindByCodigo(codigoProduto))
        throw EValidationError(QStringLiteral("O código do produto informado é inválido. Não será possível "
                                              "adicionar o item a solicitação de compras"));
    // The code comes from the record found, not from the argument, so btnOkClick works with the
    // stored form.
    dialog.edtCodigo->setText(produtos.FieldByName(QStringLiteral("acodproduto")).AsString().trimmed());
    dialog.edtReferencia->setText(produtos.GetReferencia());
    dialog.edtDescricao->setText(produtos.GetDescricao());
    dialog.descricaoProduto_ = produtos.GetDescricao();
    dialog.edtQtde->SetAsFloat(qtde);
    dialog.edtNomeSolicitador->setText(nomeSolicitador.trimmed().isEmpty() ? NomeDoUsuarioLogado() : nomeSolicitador);
    return dialog.ShowModal() == mrOk;
}

void TfrmDlgEnviarItemSolicitacaoCompra::btnOkClick()
{
    const QString codigo = edtCodigo->text();
    const QString referencia = edtReferencia->text();
    const QString descricao = descricaoProduto_;
    const QString solicitador = edtNomeSolicitador->text();
    const double qtde = edtQtde->GetAsFloat();
    // The barcode has no field on the dialog, so the product is read again to get it.
    TBaseProdutos produtos;
    produtos.FindByCodigo(codigo);
    const QString codBarras = produtos.GetCodBarras();
    GravarSolicitacao(
        [&](TSolicitacoesCompras& s) {
            // One reading of the clock serves both dates, so the limit falls two days after the
            // need: confirmed on the 10th, the request is needed by the 13th and limited to the
            // 15th.
            const QDateTime agora = QDateTime::currentDateTime();
            // The two-argument arg fills both places in one pass, so a "%1" inside the code or
            // description is not replaced again.
            s.SetDescricao(QStringLiteral("SOLICITAÇÃO DE COMPRA ROTINEIRA: %1-%2").arg(codigo, descricao));
            s.SetDhNecessidade(agora.addDays(3));
            s.SetDhLimite(agora.addDays(5));
            s.SetNomeSolicitador(solicitador);
            s.SetTipo(QStringLiteral("R"));
            s.SetOrigem(QStringLiteral("L"));
            s.SetObservacoes(QString());
            s.SetUnidadeProduto(QStringLiteral("UN"));
            s.SetQtde(qtde);
            // Setting the product loads its first purchase unit over the "UN" set above; moved
            // before the unit, "UN" would win. The copies below follow it so that the dialog's
            // values replace the loaded ones, with the details left blank.
            s.SetCodigoProduto(codigo);
            s.SetReferenciaProduto(referencia);
            s.SetCodBarrasProduto(codBarras);
            s.SetDescricaoProduto(descricao);
            s.SetDetalhesProduto(QString());
        },
        Config().GetAprovarSolicitCompraAuto(), Config().GetEnviarSolicCmpAutoCotacao());
    // An exception from the save skips this line, so ShowModal is not given mrOk for a request
    // that failed.
    SetModalResult(mrOk);
}

// Shows the dialog with sample texts and no product lookup; it does not pass through
// ExecuteProduto, so the requester stays "Vendedor".
REGISTER_MODAL_SCREEN("TfrmDlgEnviarItemSolicitacaoCompra", [] {
    TfrmDlgEnviarItemSolicitacaoCompra dialog;
    dialog.edtCodigo->setText(QStringLiteral("000010"));
    dialog.edtDescricao->setText(QStringLiteral("FILTRO DE OLEO"));
    dialog.ShowModal();
});

/*
 * Lets the user enter one purchase request, for a registered product or for a new one described in
 * free text, and saves it. Preparar loads the caller's parameters into the controls, AplicarTipo
 * opens or locks the product fields for the chosen kind, and BuscarProduto fills them from the
 * typed code. produtos_ and temProduto_ carry the last lookup to btnOkClick, which checks the form
 * before it hands a fill function to GravarSolicitacao. The kind list is rebuilt with its signals
 * blocked, so code that calls SetTipos must call AplicarTipo afterwards.
 */
#include "products/solicitacoes/fmCadSolicitacoesComprasSimplificado.h"

#include <QComboBox>
#include <QDateTime>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "core/bundle/AppConfig.h"
#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "products/classes/dmUnidadesMedida.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"
#include "products/solicitacoes/uGravacaoSolicitacao.h"
#include "shell/controls/CustomEdit.h"
#include "platform/rtl/SysUtils.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/BotaoPesquisaLupa.h"
#include "shell/controls/kwButton.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Height kept free above the content panel. The constructor's resize and resizeEvent both count
// it, so the two sums must change together.
constexpr int kCabecalhoCad = 42;
constexpr int kMargemCad = 8;
const QString kCinzaCad = QStringLiteral("background: #d4d0c8;");
const QString kAvisoCad =
    QStringLiteral("Atenção! \nEsse item atingiu o estoque mínimo. Deseja realizar uma solicitação de compra?");

// Turns typed text into capitals and limits its length; a tamanho of 0 or less leaves the limit
// alone. textEdited fires for the user's edits and not for setText, so the setText below does not
// call the handler again, and text set by code keeps its case.
void Maiusculas(TkwEdit* edit, int tamanho)
{
    if (tamanho > 0)
        edit->setMaxLength(tamanho);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, so its place is kept and restored. Typing "a" after
        // the B of "BCD" gives "BaCD" with the cursor at 2, and it stays at 2 in "BACD".
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

// Opens or locks a control and shows the state by its background. Line edits also get the
// read-only flag in step with it; an empty style sheet takes the grey off again.
void Habilitar(QWidget* control, bool on)
{
    control->setEnabled(on);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setReadOnly(!on);
    control->setStyleSheet(on ? QString() : kCinzaCad);
}

// Returns the first column of every row, trimmed, in the order of the query. It runs in the shared
// transaction, starting it when none is active and leaving it open, since other work may be using
// it.
QStringList Consulta(const QString& sql, const QString& parametro = QString())
{
    TIBTransaction* t = Connection().GetTransaction();
    if (!t->InTransaction())
        t->StartTransaction();
    TIBSQL query(Connection().GetDatabase(), t);
    query.SetSQL(sql);
    // A null parametro means the statement has no :p to bind; an empty but non-null string is
    // still bound.
    if (!parametro.isNull())
        query.ParamByName(QStringLiteral("p")).SetAsString(parametro);
    QStringList valores;
    for (query.ExecQuery(); !query.Eof(); query.Next())
        valores << query.Fields()[0].AsTrimString();
    return valores;
}

// The last whole second of the day, so a date given as a day covers all of it.
QDateTime FimDoDia(const QDate& dia)
{
    return QDateTime(dia, QTime(23, 59, 59));
}

}  // namespace

// Builds the controls, fills in the defaults of a new request and connects the kind, search and
// date handlers last, so that filling the lists does not run them on a half-built form.
TfrmCadSolicitacoesComprasSimplificado::TfrmCadSolicitacoesComprasSimplificado(QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent), pnlConteudo(new QWidget(this)), produtos_(std::make_unique<TBaseProdutos>())
{
    setObjectName(QStringLiteral("frmCadSolicitacoesComprasSimplificado"));
    setWindowTitle(QStringLiteral("Solicitação de Compra"));
    // Without a close button the title bar gives no second way out when btnCancela is disabled
    // further down.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    lblInfo = new QLabel(kAvisoCad, pnlConteudo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    QFont negrito = lblInfo->font();
    negrito.setBold(true);
    lblInfo->setFont(negrito);

    auto edit = [](QWidget* parent, const char* nome) {
        auto* e = new TkwEdit(parent);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    auto rotulo = [](QGridLayout* grade, const QString& texto, QWidget* controle, int linha, int coluna) {
        auto* label = new QLabel(texto, controle->parentWidget());
        label->setBuddy(controle);
        grade->addWidget(label, linha, coluna);
    };

    grpSolicitacao = new QGroupBox(QStringLiteral("Dados da Solicitação de Compra"), pnlConteudo);
    auto* gs = new QGridLayout(grpSolicitacao);
    edtDescricao = edit(grpSolicitacao, "edtDescricao");
    Maiusculas(edtDescricao, 100);
    edtDhNecessidade = edit(grpSolicitacao, "edtDhNecessidade");
    edtDhLimite = edit(grpSolicitacao, "edtDhLimite");
    for (TkwEdit* data : {edtDhNecessidade, edtDhLimite}) {
        data->SetDateFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
        data->SetEditStyle(esDateTime);
        data->setFocusPolicy(Qt::ClickFocus);  // reached by mouse or by its label's Alt key
    }
    cboTipo = new QComboBox(grpSolicitacao);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    edtNomeSolicitador = edit(grpSolicitacao, "edtNomeSolicitador");
    Maiusculas(edtNomeSolicitador, 45);
    rotulo(gs, QStringLiteral("&Descrição:"), edtDescricao, 0, 0);
    gs->addWidget(edtDescricao, 0, 1, 1, 3);
    rotulo(gs, QStringLiteral("Data/Hora &Necessidade:"), edtDhNecessidade, 1, 0);
    gs->addWidget(edtDhNecessidade, 1, 1);
    rotulo(gs, QStringLiteral("Data/Hora &Limite:"), edtDhLimite, 1, 2);
    gs->addWidget(edtDhLimite, 1, 3);
    rotulo(gs, QStringLiteral("&Tipo:"), cboTipo, 2, 0);
    gs->addWidget(cboTipo, 2, 1);
    rotulo(gs, QStringLiteral("Solicitador:"), edtNomeSolicitador, 2, 2);
    gs->addWidget(edtNomeSolicitador, 2, 3);
    gs->setColumnStretch(1, 1);
    gs->setColumnStretch(3, 1);

    grpProduto = new QGroupBox(QStringLiteral("Dados do Produto"), pnlConteudo);
    auto* gp = new QGridLayout(grpProduto);
    edtCodProduto = edit(grpProduto, "edtCodProduto");
    Maiusculas(edtCodProduto, 14);
    spdFindProduto = BotaoPesquisaLupa(grpProduto, "spdFindProduto", QStringLiteral("Pesquisar produto [F3]"));
    // This form's Tab order passes through its search button.
    spdFindProduto->setFocusPolicy(Qt::TabFocus);
    edtReferencia = edit(grpProduto, "edtReferencia");
    Maiusculas(edtReferencia, 100);
    edtCodBarras = edit(grpProduto, "edtCodBarras");
    Maiusculas(edtCodBarras, 14);
    edtDescricaoProduto = edit(grpProduto, "edtDescricaoProduto");
    Maiusculas(edtDescricaoProduto, 100);
    memDetalhesProduto = new QPlainTextEdit(grpProduto);
    memDetalhesProduto->setObjectName(QStringLiteral("memDetalhesProduto"));
    memDetalhesProduto->setTabChangesFocus(true);
    memDetalhesProduto->setFixedHeight(fontMetrics().lineSpacing() * 3 + 12);
    cboUnidade = new QComboBox(grpProduto);
    cboUnidade->setObjectName(QStringLiteral("cboUnidade"));
    edtQtde = edit(grpProduto, "edtQtde");
    edtQtde->SetEditStyle(esFloat);
    edtQtde->setText(QStringLiteral("0"));
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(edtCodProduto, 1);
    linhaCodigo->addWidget(spdFindProduto);
    rotulo(gp, QStringLiteral("&Código:"), edtCodProduto, 0, 0);
    gp->addLayout(linhaCodigo, 0, 1);
    rotulo(gp, QStringLiteral("Referência:"), edtReferencia, 0, 2);
    gp->addWidget(edtReferencia, 0, 3);
    rotulo(gp, QStringLiteral("Código de Barras:"), edtCodBarras, 1, 0);
    gp->addWidget(edtCodBarras, 1, 1);
    rotulo(gp, QStringLiteral("Descrição:"), edtDescricaoProduto, 1, 2);
    gp->addWidget(edtDescricaoProduto, 1, 3);
    rotulo(gp, QStringLiteral("D&etalhes:"), memDetalhesProduto, 2, 0);
    gp->addWidget(memDetalhesProduto, 2, 1, 1, 3);
    rotulo(gp, QStringLiteral("&Unidade:"), cboUnidade, 3, 0);
    gp->addWidget(cboUnidade, 3, 1);
    rotulo(gp, QStringLiteral("&Qtde:"), edtQtde, 3, 2);
    gp->addWidget(edtQtde, 3, 3);
    gp->setColumnStretch(1, 1);
    gp->setColumnStretch(3, 2);

    grpObservacoes = new QGroupBox(QStringLiteral("Observações"), pnlConteudo);
    auto* go = new QVBoxLayout(grpObservacoes);
    memObservacoes = new QPlainTextEdit(grpObservacoes);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    memObservacoes->setTabChangesFocus(true);
    memObservacoes->setToolTip(QStringLiteral("Observações Gerais"));
    memObservacoes->setMinimumHeight(fontMetrics().lineSpacing() * 3 + 12);
    go->addWidget(memObservacoes);

    auto* layout = new QVBoxLayout(pnlConteudo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblInfo);
    layout->addWidget(grpSolicitacao);
    layout->addWidget(grpProduto);
    layout->addWidget(grpObservacoes, 1);

    // The chain leaves out both date fields, whose focus policy takes no Tab, and runs from the
    // description down to the two buttons. A new field has to be linked in here.
    QWidget::setTabOrder(edtDescricao, cboTipo);
    QWidget::setTabOrder(cboTipo, edtNomeSolicitador);
    QWidget::setTabOrder(edtNomeSolicitador, edtCodProduto);
    QWidget::setTabOrder(edtCodProduto, spdFindProduto);
    QWidget::setTabOrder(spdFindProduto, edtReferencia);
    QWidget::setTabOrder(edtReferencia, edtCodBarras);
    QWidget::setTabOrder(edtCodBarras, edtDescricaoProduto);
    QWidget::setTabOrder(edtDescricaoProduto, memDetalhesProduto);
    QWidget::setTabOrder(memDetalhesProduto, cboUnidade);
    QWidget::setTabOrder(cboUnidade, edtQtde);
    QWidget::setTabOrder(edtQtde, memObservacoes);
    QWidget::setTabOrder(memObservacoes, btnOk);
    QWidget::setTabOrder(btnOk, btnCancela);

    btnOk->setText(QStringLiteral("&Sim"));
    btnOk->setToolTip(QStringLiteral("Clique aqui ou pressione [Ctrl+Enter]"));
    // The button carries no result of its own: btnOkClick sets mrOk as its last step, after the
    // checks and the save.
    btnOk->SetModalResult(mrNone);
    btnCancela->setText(QStringLiteral("&Não"));
    btnCancela->setToolTip(QStringLiteral("Clique aqui ou pressione [Esc]"));
    // When the setting requires the request, the user cannot decline it. A missing setting counts
    // as false, which leaves the button enabled.
    btnCancela->setEnabled(!AppConfig()->GetBoolean(QStringLiteral("pedidos.forcar_envio_solicitacao_compras"), false));
    btnAjuda->hide();
    GuardOkClick([this] { btnOkClick(); });

    tmrAlerta = new QTimer(this);
    // Each tick swaps the notice between red and maroon, a full cycle per second. The timer is
    // only set up here; Preparar starts it when the caller asks for the alert.
    tmrAlerta->setInterval(500);
    connect(tmrAlerta, &QTimer::timeout, this, [this] {
        alertaVermelho_ = !alertaVermelho_;
        lblInfo->setStyleSheet(alertaVermelho_ ? QStringLiteral("color: red;") : QStringLiteral("color: maroon;"));
    });

    // Creation: the day's end as the need, one day later as the limit, a routine request.
    const QDate hoje = QDate::currentDate();
    edtDhNecessidade->SetAsDateTime(FimDoDia(hoje));
    edtDhLimite->SetAsDateTime(FimDoDia(hoje.addDays(1)));
    SetTipos(true);
    // Before a product is chosen the list offers every registered unit. An empty table still gives
    // "UN", so the combo has something to select.
    QStringList unidades = Consulta(QStringLiteral("select um.unidade from unidades_medida um order by um.unidade "));
    PreencherUnidades(unidades.isEmpty() ? QStringList{QStringLiteral("UN")} : unidades);
    const int un = cboUnidade->findText(QStringLiteral("UN"));
    if (un >= 0)
        cboUnidade->setCurrentIndex(un);
    // SetTipos changed the list silently and the handler is not connected yet, so the rules of the
    // first kind are applied by hand.
    AplicarTipo();

    connect(cboTipo, &QComboBox::currentIndexChanged, this, [this] { AplicarTipo(); });
    connect(spdFindProduto, &QToolButton::clicked, this, [this] { GuardedModalCall(this, [this] { PesquisarProduto(); }); });
    LookUpOnExit(edtCodProduto, [this] { BuscarProduto(); });
    // Moving the need past the limit pulls the limit up to it: a need of 10/05 18:00 with a limit
    // of 09/05 23:59 sets the limit to 10/05 18:00. If either text is not a date, both stay as
    // typed. An edit of the limit is not corrected here; btnOkClick refuses the pair instead.
    connect(edtDhNecessidade, &TkwCustomEdit::exited, this, [this] {
        QDateTime necessidade, limite;
        if (TryStrToDateTime(edtDhNecessidade->text(), necessidade) && TryStrToDateTime(edtDhLimite->text(), limite) &&
            necessidade > limite)
            edtDhLimite->SetAsDateTime(necessidade);
    });
    edtCodProduto->installEventFilter(this);

    // At least 640 wide, or as wide as the panel needs plus a margin on both sides. The width is
    // fixed first because the wrapped notice's height depends on it.
    const int largura = qMax(640, pnlConteudo->sizeHint().width() + 2 * kMargemCad);
    lblInfo->setMinimumWidth(largura - 2 * kMargemCad);
    // The label's size hint assumes a width of its own choosing, so its height is swapped for the
    // height the text takes at the real width.
    const int conteudo = pnlConteudo->sizeHint().height() + lblInfo->heightForWidth(largura - 2 * kMargemCad) -
                         lblInfo->sizeHint().height();
    // Adds 99 to the content: 42 header, 8 above and 8 below the panel, 25 for the button row and
    // 16 around it. resizeEvent takes off the same 99.
    resize(largura, kCabecalhoCad + kMargemCad + conteudo + kMargemCad + 25 + 2 * kMargemCad);
    setMinimumSize(size());
}

// Defined here because unique_ptr must see the complete TBaseProdutos to delete it, and the header
// only declares that class.
TfrmCadSolicitacoesComprasSimplificado::~TfrmCadSolicitacoesComprasSimplificado() = default;

// Opens the product search on F3 while the code field has the focus, and returns true so that the
// edit does not handle the key as well. A disabled field receives no keys, so F3 does nothing
// there for a new product.
bool TfrmCadSolicitacoesComprasSimplificado::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCodProduto && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        GuardedModalCall(this, [this] { PesquisarProduto(); });
        return true;
    }
    return TfrmDlgOkCancelHelpApp::eventFilter(watched, event);
}

// Places the panel by hand in the space left between the header and the button row. At 640 by 500
// it gets 624 by 401, that is 16 less in width and 99 less in height, matching the constructor's
// sum.
void TfrmCadSolicitacoesComprasSimplificado::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelpApp::resizeEvent(event);
    pnlConteudo->setGeometry(kMargemCad, kCabecalhoCad + kMargemCad, width() - 2 * kMargemCad,
                             height() - kCabecalhoCad - 3 * kMargemCad - 25 - kMargemCad);
}

// Puts the focus on the first field of the tab chain each time the form is shown.
void TfrmCadSolicitacoesComprasSimplificado::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelpApp::showEvent(event);
    edtDescricao->setFocus();
}

// Rebuilds the kind list and selects "Rotineira". "Nova" is left out when the caller has fixed a
// registered product. The captions matter beyond display: AplicarTipo and btnOkClick compare them,
// and the first letter is what gets saved.
void TfrmCadSolicitacoesComprasSimplificado::SetTipos(bool comNova)
{
    // Without the blocker, clear and addItems would run AplicarTipo on a partly filled list, where
    // an empty or passing choice would change the product fields.
    const QSignalBlocker bloqueio(cboTipo);
    cboTipo->clear();
    cboTipo->addItems({QStringLiteral("Rotineira"), QStringLiteral("Emergencial")});
    if (comNova)
        cboTipo->addItem(QStringLiteral("Nova"));
    cboTipo->setCurrentIndex(0);
}

void TfrmCadSolicitacoesComprasSimplificado::PreencherUnidades(const QStringList& unidades)
{
    cboUnidade->clear();
    cboUnidade->addItems(unidades);
    if (!unidades.isEmpty())
        cboUnidade->setCurrentIndex(0);
}

// A configured digit count above zero makes codes numeric and limits them to that length, so 6
// allows six digits. Zero or less allows free text of up to 14 characters.
void TfrmCadSolicitacoesComprasSimplificado::EstiloCodigo()
{
    const int digitos = Config().GetQtdeDigCodProduto();
    edtCodProduto->SetEditStyle(digitos > 0 ? esInteger : esGeneral);
    edtCodProduto->setMaxLength(digitos > 0 ? digitos : 14);
}

// Opens the code and search for a registered product, or the description, reference and barcode
// for a new one. It can be run repeatedly: texts in those three fields are kept, which lets
// Preparar fill them and call it again.
void TfrmCadSolicitacoesComprasSimplificado::AplicarTipo()
{
    const bool nova = cboTipo->currentText() == QLatin1String("Nova");
    if (nova) {
        edtCodProduto->SetEditStyle(esGeneral);
        edtCodProduto->setMaxLength(14);
        // A new product has no code. Dropping temProduto_ too means that going back to another
        // kind needs a fresh lookup before btnOkClick accepts the form.
        edtCodProduto->clear();
        temProduto_ = false;
    } else {
        EstiloCodigo();
    }
    Habilitar(edtCodProduto, !nova);
    // The search is offered only if a launcher is registered; PesquisarProduto checks again
    // because F3 does not go through the button.
    spdFindProduto->setEnabled(!nova && static_cast<bool>(GetPesquisaProdutoLauncher()));
    for (TkwEdit* produto : {edtDescricaoProduto, edtReferencia, edtCodBarras})
        Habilitar(produto, nova);
}

// Checks the right to consult products before opening the search. An empty result leaves the form
// untouched; a chosen code is looked up at once, since setting the text does not count as leaving
// the field.
void TfrmCadSolicitacoesComprasSimplificado::PesquisarProduto()
{
    if (!Usuarios().Permissoes().CanConsultar(QStringLiteral("PRODUTOS")))
        throw ESecurityError(QStringLiteral("Acesso negado"));
    const TPesquisaProdutoLauncher pesquisa = GetPesquisaProdutoLauncher();
    if (!pesquisa)
        return;
    const QString codigo = pesquisa(10);
    if (codigo.isEmpty())
        return;
    edtCodProduto->setText(codigo);
    BuscarProduto();
}

// Looks up the typed code and fills the product fields, units and quantity from it. produtos_
// stays on the row found, and btnOkClick takes the code to save from there, not from the edit.
void TfrmCadSolicitacoesComprasSimplificado::BuscarProduto()
{
    // Back to decimals first, because the previous product may have left the field limited to
    // whole numbers.
    edtQtde->SetEditStyle(esFloat);
    cboUnidade->clear();
    temProduto_ = produtos_->FindByCodigo(edtCodProduto->text().trimmed());
    if (temProduto_) {
        if (!produtos_->GetVendaFracionada())
            edtQtde->SetEditStyle(esInteger);
        edtDescricaoProduto->setText(produtos_->GetDescricao());
        edtReferencia->setText(produtos_->GetReferencia());
        edtCodBarras->setText(produtos_->GetCodBarras());
        // Searches by the code stored in the record, which may be written differently from the
        // typed one. A product with no units of its own gets "UN".
        const QStringList unidades =
            Consulta(QStringLiteral("select unidade from produtos_unidades where acodproduto = :p order by id"),
                     produtos_->FieldByName(QStringLiteral("acodproduto")).AsString().trimmed());
        PreencherUnidades(unidades.isEmpty() ? QStringList{QStringLiteral("UN")} : unidades);
        // Only a missing quantity becomes 1. Preparar sets its quantity before the lookup, so a
        // produto_qtde of 12 is still 12 afterwards.
        if (edtQtde->GetAsFloat() <= 0)
            edtQtde->SetAsFloat(1);
    } else {
        // Nothing found: the details of the previous product are removed so that they cannot be
        // taken for the typed code's.
        edtReferencia->clear();
        edtCodBarras->clear();
        edtDescricaoProduto->clear();
        PreencherUnidades({QStringLiteral("UN")});
        edtQtde->SetAsFloat(1);
    }
}

// Fills the form in one of three ways: a given code fixes the product, an empty code leaves it to
// the user, and no code key at all starts a new product. The default quantity is written into the
// caller's own params.
void TfrmCadSolicitacoesComprasSimplificado::Preparar(IBundle& params)
{
    if (!params.Contains(QStringLiteral("produto_qtde")))
        params.SetFloat(QStringLiteral("produto_qtde"), 1);
    // The alert, the locks and the shortened kind list of an earlier call are undone first, so the
    // form can be prepared again.
    tmrAlerta->stop();
    if (params.GetBoolean(QStringLiteral("alerta_vermelho"), false)) {
        alertaVermelho_ = true;
        lblInfo->setStyleSheet(QStringLiteral("color: red;"));
        tmrAlerta->start();
    }
    Habilitar(edtNomeSolicitador, true);
    Habilitar(edtCodProduto, true);
    SetTipos(true);
    const QString msg = params.GetString(QStringLiteral("msg"));
    if (!msg.isEmpty())
        lblInfo->setText(msg);
    edtDescricao->setText(QStringLiteral("SOLICITAÇÃO PARA REPOSIÇÃO DE ESTOQUE"));
    edtQtde->SetAsFloat(params.GetFloat(QStringLiteral("produto_qtde"), 1));
    const QString solicitador = params.GetString(QStringLiteral("nome_solicitador"));
    // A requester named by the caller is shown but cannot be changed.
    if (!solicitador.isEmpty()) {
        edtNomeSolicitador->setText(solicitador);
        Habilitar(edtNomeSolicitador, false);
    }
    if (params.Contains(QStringLiteral("produto_codigo"))) {
        const QString codigo = params.GetString(QStringLiteral("produto_codigo"));
        if (!codigo.isEmpty()) {
            edtCodProduto->setText(codigo);
            // The lookup comes before the locks: AplicarTipo opens the code field and perhaps the
            // search for a registered product, so both are closed after it, and the return skips
            // the last AplicarTipo, which would open them again.
            BuscarProduto();
            SetTipos(false);
            AplicarTipo();
            Habilitar(edtCodProduto, false);
            spdFindProduto->setEnabled(false);
            return;
        }
    } else {
        // The kind is chosen before the texts are set. The explicit AplicarTipo repeats what the
        // signal does, and also covers the case where the index did not change.
        cboTipo->setCurrentIndex(cboTipo->findText(QStringLiteral("Nova")));
        AplicarTipo();
        const struct {
            const char* chave;
            TkwEdit* edit;
        } textos[] = {{"produto_descricao", edtDescricaoProduto},
                      {"produto_referencia", edtReferencia},
                      {"produto_cod_barras", edtCodBarras}};
        for (const auto& t : textos) {
            const QString valor = params.GetString(QString::fromLatin1(t.chave));
            if (!valor.isEmpty())
                t.edit->setText(valor);
        }
        const QString unidade = params.GetString(QStringLiteral("produto_unidade"), QStringLiteral("UN"));
        const int indice = cboUnidade->findText(unidade.isEmpty() ? QStringLiteral("UN") : unidade);
        if (indice >= 0)
            cboUnidade->setCurrentIndex(indice);
        else {
            // A unit missing from the list is added so that it can be shown; btnOkClick still
            // refuses it if it is not registered.
            cboUnidade->addItem(unidade);
            cboUnidade->setCurrentIndex(cboUnidade->count() - 1);
        }
    }
    AplicarTipo();
}

// The form lives for this call only. The modal result is not passed on, so the caller does not
// learn whether a request was saved.
void TfrmCadSolicitacoesComprasSimplificado::Execute(IBundle& params)
{
    TfrmCadSolicitacoesComprasSimplificado form;
    form.Preparar(params);
    form.ShowModal();
}

// Checks the whole form before writing anything; each refusal is thrown as an EValidationError and
// ends the method before the save.
void TfrmCadSolicitacoesComprasSimplificado::btnOkClick()
{
    const QString tipo = cboTipo->currentText();
    const bool nova = tipo == QLatin1String("Nova");
    if (!temProduto_ && !nova)
        throw EValidationError(QStringLiteral("Informe um produto válido e tente novamente"));
    // Counted without outer spaces, so "ABCDE " has 5 characters and is refused.
    if (edtDescricao->text().trimmed().size() < 6)
        throw EValidationError(QStringLiteral("Informe uma descrição com no mínimo 6 caracteres e tente novamente"));
    QDateTime necessidade, limite;
    if (!TryStrToDateTime(edtDhNecessidade->text(), necessidade) || !TryStrToDateTime(edtDhLimite->text(), limite))
        throw EValidationError(QStringLiteral("Informe datas válidas e tente novamente"));
    // Equal dates pass, which is what the correction of the need field produces.
    if (necessidade > limite)
        throw EValidationError(QStringLiteral("A data da necessidade não pode ser maior que a data limite"));
    if (tipo.isEmpty())
        throw EValidationError(
            QStringLiteral("O tipo de solicitação não foi informado. Verifique e tente novamente"));
    // For a new product codigo stays empty, and the fill function below then skips
    // SetCodigoProduto.
    const QString codigo = nova ? QString() : produtos_->FieldByName(QStringLiteral("acodproduto")).AsString().trimmed();
    if (nova && edtDescricaoProduto->text().trimmed().size() < 5)
        throw EValidationError(
            QStringLiteral("Para solicitação de um produto novo é necessário informar a descrição"));
    if (!nova && codigo.isEmpty())
        throw EValidationError(QStringLiteral(
            "Para solicitação rotineira ou emergencial é necessário informar um produto cadastrado"));
    const QString unidade = cboUnidade->currentText();
    if (!TUnidadesMedida().OpenByKey(unidade))
        throw EValidationError(QStringLiteral("Unidade de medida não cadastrada"));
    const double qtde = edtQtde->GetAsFloat();
    // The bound itself is refused: 0.001 fails and 0.002 passes.
    if (qtde <= 0.001)
        throw EValidationError(QStringLiteral("Informe uma quantidade válida e tente novamente"));

    // The saved letter is the caption's first: R for "Rotineira", E for "Emergencial", N for
    // "Nova". A renamed caption would change the stored value.
    const QString letra = tipo.left(1);
    // The fill function holds the locals by reference, so it must run before this method returns.
    // Both configuration switches are held at false for a new product, which has no registered
    // code.
    GravarSolicitacao(
        [&](TSolicitacoesCompras& s) {
            s.SetDescricao(edtDescricao->text());
            s.SetDhNecessidade(necessidade);
            s.SetDhLimite(limite);
            s.SetNomeSolicitador(edtNomeSolicitador->text());
            s.SetTipo(letra);
            s.SetOrigem(QStringLiteral("L"));
            s.SetObservacoes(memObservacoes->toPlainText());
            // The product first: it loads its first purchase unit, which the chosen unit replaces.
            if (!codigo.isEmpty())
                s.SetCodigoProduto(codigo);
            s.SetUnidadeProduto(unidade);
            s.SetQtde(qtde);
            const struct {
                QString valor;
                void (TSolicitacoesCompras::*set)(const QString&);
            } copias[] = {{edtReferencia->text(), &TSolicitacoesCompras::SetReferenciaProduto},
                          {edtCodBarras->text(), &TSolicitacoesCompras::SetCodBarrasProduto},
                          {edtDescricaoProduto->text(), &TSolicitacoesCompras::SetDescricaoProduto},
                          {memDetalhesProduto->toPlainText(), &TSolicitacoesCompras::SetDetalhesProduto}};
            // Blank fields are skipped, so they do not wipe the copies that SetCodigoProduto has
            // just loaded; the rest replace them, untrimmed.
            for (const auto& c : copias)
                if (!c.valor.trimmed().isEmpty())
                    (s.*c.set)(c.valor);
        },
        !nova && Config().GetAprovarSolicitCompraAuto(), !nova && Config().GetEnviarSolicCmpAutoCotacao());
    // Reached only if the save did not throw; otherwise the dialog gets no result and keeps what
    // was typed.
    SetModalResult(mrOk);
}

// Opened from the catalog there is no "produto_codigo" key, so Preparar starts the form as "Nova"
// with the code field locked.
REGISTER_MODAL_SCREEN("TfrmCadSolicitacoesComprasSimplificado", [] {
    TBundle params;
    params.SetFloat(QStringLiteral("produto_qtde"), 1);
    params.SetString(QStringLiteral("msg"), QStringLiteral("Informe os dados da solicitação de compra."));
    TfrmCadSolicitacoesComprasSimplificado::Execute(params);
});

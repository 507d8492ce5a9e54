/*
 * Lets the clerk create a standard incidence template or open a stored one, add products with
 * quantities to it, and store it. Leaving the code box decides the mode: a blank code starts a new
 * template with an editable name, a known code opens the stored one with its name locked. The
 * boxes' exit checks, the buttons and the F3 key all work on one TLanIncidencias object, which
 * also feeds the grid and the name box through its data sources. Closing asks first when that
 * object reports changes not yet stored.
 */
#include "orders/forms/fmLanIncidenc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "orders/forms/uLanIncidencias.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/BotaoPesquisaLupa.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

const QString kTituloIncidencias = QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial");

// Typed letters become capitals, the cursor staying where it was.
void MaiusculasIncidencias(TkwEdit* edit)
{
    // textEdited fires for typing but not for setText, so the handler does not call itself.
    // setText moves the cursor to the end, hence the saved position: typing b between A and C
    // gives AbC with the cursor at 2, and it is put back at 2 in ABC.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const int cursor = edit->cursorPosition();
        edit->setText(texto.toUpper());
        edit->setCursorPosition(cursor);
    });
}

// Focus moved from a box's exit check lands once the clerk's own move is over, so the move does
// not carry it on into the next box's checks.
void FocarDepois(QWidget* alvo, bool selecionar = false)
{
    // The queued call runs when control is back in the event loop. The target is also the call's
    // context, so Qt drops the call if the widget is destroyed before then.
    QMetaObject::invokeMethod(
        alvo,
        [alvo, selecionar] {
            alvo->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(alvo); edit && selecionar)
                edit->selectAll();
        },
        Qt::QueuedConnection);
}

TkwButton* BotaoIncidencias(QWidget* pai, const char* nome, const QString& texto)
{
    auto* botao = new TkwButton(pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(texto);
    // At least 95 pixels wide, or the text plus 40: a text of 50 pixels gives 95, one of 120 gives
    // 160.
    botao->setMinimumSize(std::max(95, botao->fontMetrics().horizontalAdvance(texto) + 40), 25);
    return botao;
}

}  // namespace

// The data object is created in the initializer list because the name's link and the grid take the
// addresses of its data sources while the form is being built.
TfrmLanIncidenc::TfrmLanIncidenc(QWidget* parent)
    : TfrmCustomMDI(parent), dados_(std::make_unique<TLanIncidencias>())
{
    setObjectName(QStringLiteral("frmLanIncidenc"));
    setWindowTitle(QStringLiteral("Lançamento de Incidências Padrão..."));

    auto* rotuloIncid = new QLabel(QStringLiteral("Codigo da Incidência:"), this);
    edtIncid = new TkwEdit(this);
    edtIncid->setObjectName(QStringLiteral("edtIncid"));
    edtIncid->SetOptions(foNumeric);
    // Nine digits at most keep the code within an int, up to 999999999, for the toInt in
    // edtIncidExit.
    edtIncid->setMaxLength(9);
    edtIncid->setFixedWidth(90);
    rotuloIncid->setBuddy(edtIncid);
    spdFindIncidencias = BotaoPesquisaLupa(this, "spdFindIncidencias");
    auto* dicaNova = new QLabel(QStringLiteral("* Deixe o campo em branco para nova incidência"), this);
    auto* dicaPesquisa = new QLabel(QStringLiteral("(F3) Pesquisar"), this);
    edtDescIncid = new TkwEdit(this);
    edtDescIncid->setObjectName(QStringLiteral("edtDescIncid"));
    edtDescIncid->setMaxLength(50);
    MaiusculasIncidencias(edtDescIncid);
    // Ties the name box to the ADESCRICAO field of the open template. btnGravarClick passes no
    // text to Gravar, so the name reaches the data through this link.
    linkDescricao_ = new TEditFieldLink(edtDescIncid);
    linkDescricao_->SetDataSource(&dados_->DSDados);
    linkDescricao_->SetDataField(QStringLiteral("ADESCRICAO"));

    auto* rotuloCodigo = new QLabel(QStringLiteral("Código:"), this);
    edtCodigoProduto = new TkwEdit(this);
    edtCodigoProduto->setObjectName(QStringLiteral("edtCodigoProduto"));
    TConfig::SetupCodProdutoEdit(*edtCodigoProduto);
    // Set after the shared set-up of product code boxes, so the limit of 10 holds whatever that
    // set-up chose.
    edtCodigoProduto->setMaxLength(10);
    edtCodigoProduto->setFixedWidth(110);
    MaiusculasIncidencias(edtCodigoProduto);
    rotuloCodigo->setBuddy(edtCodigoProduto);
    spdFindProduto = BotaoPesquisaLupa(this, "spdFindProduto");
    auto* rotuloDescricao = new QLabel(QStringLiteral("Descrição"), this);
    edtDescricao = new TkwEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setReadOnly(true);
    // Filled by the product lookup and the product search; Tab and clicks pass it by.
    edtDescricao->setFocusPolicy(Qt::NoFocus);
    auto* rotuloQtde = new QLabel(QStringLiteral("Quant.:"), this);
    edtQtde = new TNumEdit(this);
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    edtQtde->SetDecimals(3);
    edtQtde->SetAsFloat(0);
    edtQtde->setFixedWidth(100);
    rotuloQtde->setBuddy(edtQtde);
    btnLancar = BotaoIncidencias(this, "btnLancar", QStringLiteral("Lançar"));

    DBGrid2 = new TkwDBGrid(&dados_->DSItens, this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetReadOnly(true);
    std::vector<TkwDBGridColumn> colunas;
    for (const char* campo : {"ACODPRODUTO", "ADESCRICAO", "NQTDE"}) {
        TkwDBGridColumn coluna;
        coluna.FieldName = QString::fromLatin1(campo);
        colunas.push_back(coluna);
    }
    DBGrid2->SetColumns(std::move(colunas));

    btnGravar = BotaoIncidencias(this, "btnGravar", QStringLiteral("&Gravar"));
    Button1 = BotaoIncidencias(this, "Button1", QStringLiteral("Conferir Incidencias..."));
    btnFechar = BotaoIncidencias(this, "btnFechar", QStringLiteral("&Fechar"));
    Button3 = BotaoIncidencias(this, "Button3", QStringLiteral("Sair"));
    Button3->SetCancel(true);

    auto* cabecalho = new QGridLayout;
    cabecalho->addWidget(rotuloIncid, 0, 0);
    auto* linhaIncid = new QHBoxLayout;
    linhaIncid->addWidget(edtIncid);
    linhaIncid->addWidget(spdFindIncidencias);
    linhaIncid->addWidget(edtDescIncid, 1);
    cabecalho->addLayout(linhaIncid, 1, 0);
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(dicaNova);
    dicas->addStretch();
    dicas->addWidget(dicaPesquisa);
    cabecalho->addLayout(dicas, 2, 0);

    auto* item = new QGridLayout;
    item->addWidget(rotuloCodigo, 0, 0);
    item->addWidget(rotuloDescricao, 0, 2);
    item->addWidget(rotuloQtde, 0, 3);
    item->addWidget(edtCodigoProduto, 1, 0);
    item->addWidget(spdFindProduto, 1, 1);
    item->addWidget(edtDescricao, 1, 2);
    item->addWidget(edtQtde, 1, 3);
    item->addWidget(btnLancar, 1, 4);
    item->setColumnStretch(2, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Button1);
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    botoes->addWidget(Button3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(cabecalho);
    layout->addLayout(item);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(botoes);
    setMinimumSize(620, 420);
    resize(680, 460);

    // When the name is locked its focus policy is NoFocus, so Tab goes from the template's code
    // straight to the product code.
    QWidget::setTabOrder(edtIncid, edtDescIncid);
    QWidget::setTabOrder(edtDescIncid, edtCodigoProduto);
    QWidget::setTabOrder(edtCodigoProduto, edtQtde);
    QWidget::setTabOrder(edtQtde, btnLancar);
    QWidget::setTabOrder(btnLancar, DBGrid2);
    QWidget::setTabOrder(DBGrid2, btnGravar);
    QWidget::setTabOrder(btnGravar, Button1);
    QWidget::setTabOrder(Button1, btnFechar);
    QWidget::setTabOrder(btnFechar, Button3);

    // The exit checks are skipped while the form is hidden and when the clerk is heading for a
    // closing button, so a half-typed code does not bring up a warning on the way out.
    connect(edtIncid, &TkwCustomEdit::exited, this, [this] {
        if (isVisible() && !SaindoParaFechar())
            GuardedCall([this] { edtIncidExit(); });
    });
    // Also needs the box enabled: locking the name while it has the focus must not start a check
    // of a stored template's name.
    connect(edtDescIncid, &TkwCustomEdit::exited, this, [this] {
        if (isVisible() && !SaindoParaFechar() && edtDescIncid->isEnabled())
            GuardedCall([this] { edtDescIncidExit(); });
    });
    connect(edtCodigoProduto, &TkwCustomEdit::exited, this, [this] {
        if (isVisible() && !SaindoParaFechar())
            GuardedCall([this] { edtCodigoProdutoExit(); });
    });
    connect(spdFindIncidencias, &QToolButton::clicked, this,
            [this] { GuardedCall([this] { spdFindIncidenciasClick(); }); });
    connect(spdFindProduto, &QToolButton::clicked, this, [this] { GuardedCall([this] { spdFindProdutoClick(); }); });
    connect(btnLancar, &TkwButton::clicked, this, [this] { GuardedCall([this] { btnLancarClick(); }); });
    connect(btnGravar, &TkwButton::clicked, this, [this] { GuardedCall([this] { btnGravarClick(); }); });
    connect(Button1, &TkwButton::clicked, this, [this] { GuardedCall([this] { Button1Click(); }); });
    connect(btnFechar, &TkwButton::clicked, this, [this] { close(); });
    connect(Button3, &TkwButton::clicked, this, [this] { close(); });

    // Starts with no template and the name locked; edtIncidExit unlocks it once the code box is
    // left blank.
    dados_->Esvaziar();
    HabilitarDescricao(false);
    edtIncid->setFocus();
}

// Members such as dados_ are destroyed right after this body, while child widgets wait for the
// base class destructor. Without the explicit deletes the grid and the link would outlive the data
// sources they point to. Deleting a child also takes it off its parent's list, so it is not freed
// twice.
TfrmLanIncidenc::~TfrmLanIncidenc()
{
    // The grid and the description's link read the data sets: they go first.
    delete DBGrid2;
    delete linkDescricao_;
}

bool TfrmLanIncidenc::SaindoParaFechar() const
{
    // By the time a box reports its exit, Qt already names the widget gaining the focus, so this
    // tells where the clerk is going.
    const QWidget* foco = QApplication::focusWidget();
    return foco == btnFechar || foco == Button3;
}

// Enabled state, colour and focus policy change together here; setting just one elsewhere would
// leave a box that looks locked but takes the focus, or the reverse.
void TfrmLanIncidenc::HabilitarDescricao(bool habilitar)
{
    edtDescIncid->setEnabled(habilitar);
    edtDescIncid->setStyleSheet(habilitar ? QStringLiteral("QLineEdit { background: white; }")
                                          : QStringLiteral("QLineEdit { background: silver; }"));
    edtDescIncid->setFocusPolicy(habilitar ? Qt::StrongFocus : Qt::NoFocus);
}

// Clears the item boxes alone; the template's code and name stay, ready for the next product.
void TfrmLanIncidenc::LimparItem()
{
    edtCodigoProduto->clear();
    edtDescricao->clear();
    edtQtde->SetAsFloat(0);
}

bool TfrmLanIncidenc::FormKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F3 && event.modifiers() == Qt::NoModifier) {
        // F3 picks the search by the box that has the focus; from other widgets the key falls
        // through to the rules below.
        if (focusWidget() == edtCodigoProduto) {
            GuardedCall([this] { spdFindProdutoClick(); });
            return true;
        }
        if (focusWidget() == edtIncid) {
            GuardedCall([this] { spdFindIncidenciasClick(); });
            return true;
        }
    }
    if (event.key() == Qt::Key_Escape) {
        // Goes through closeEvent, so Esc also asks about changes not yet stored.
        close();
        return true;
    }
    // Enter moves on like Tab in every box of this form, and goes no further.
    if (EnterMovesOn(this, event))
        return true;
    return TfrmCustomMDI::FormKeyDown(event);
}

// Chooses the template from the code box. With 12 typed, AbrirIncidencia(12) either finds it,
// locking the name and moving to the product code, or fails, giving a warning and a return to the
// code box. A blank code starts a new template and moves to the name with its text selected. The
// name is unlocked first, and only a template found locks it again.
void TfrmLanIncidenc::edtIncidExit()
{
    HabilitarDescricao(true);
    const QString texto = edtIncid->text().trimmed();
    if (!texto.isEmpty()) {
        if (dados_->AbrirIncidencia(texto.toInt())) {
            // A stored template keeps its name.
            HabilitarDescricao(false);
            FocarDepois(edtCodigoProduto);
        } else {
            ShowMessageBox({kTituloIncidencias, QStringLiteral("Incidência Não Cadastrada!"), QMessageBox::Warning,
                            QMessageBox::Ok});
            FocarDepois(edtIncid);
        }
        return;
    }
    dados_->NovaIncidencia();
    FocarDepois(edtDescIncid, true);
}

void TfrmLanIncidenc::edtDescIncidExit()
{
    const bool nova = edtIncid->text().trimmed().isEmpty();
    // An empty answer means the name is accepted; otherwise the answer is the message to show. The
    // box to return to is chosen by comparing that message with a literal, so its wording must
    // stay the same here and in ChecarDescricao.
    const QString recusa = dados_->ChecarDescricao(edtDescIncid->text(), nova);
    if (recusa.isEmpty())
        return;
    ShowMessageBox({kTituloIncidencias, recusa, QMessageBox::Warning, QMessageBox::Ok});
    // An empty name sends the clerk back to the template; a taken one is typed again.
    FocarDepois(recusa == QStringLiteral("Informe uma descrição!") ? static_cast<QWidget*>(edtIncid) : edtDescIncid);
}

void TfrmLanIncidenc::edtCodigoProdutoExit()
{
    // A blank code is let through, so the clerk can go on to the grid or the buttons without
    // adding another product.
    if (edtCodigoProduto->text().trimmed().isEmpty())
        return;
    const TLanIncidencias::TProdutoEscolhido produto = dados_->BuscarProduto(edtCodigoProduto->text());
    // Shown whether or not the product was found. If it wasn't, the typed code and the quantity
    // stay as they are; if it was, the code becomes the one the lookup returned and the quantity
    // box is overwritten with the lookup's quantity.
    edtDescricao->setText(produto.Descricao);
    if (!produto.Encontrado)
        return;
    edtCodigoProduto->setText(produto.Codigo);
    edtQtde->SetAsFloat(produto.Qtde);
}

void TfrmLanIncidenc::spdFindIncidenciasClick()
{
    QString id;
    QString descricao;
    if (!FindIncidencia(id, descricao))
        return;
    // Putting the code in the box opens nothing yet: the focus is set there so that leaving the
    // box runs edtIncidExit, which loads the template. A cancelled search changes nothing.
    edtIncid->setText(id.trimmed());
    edtIncid->setFocus();
}

void TfrmLanIncidenc::spdFindProdutoClick()
{
    QString codigo, barras, referencia, descricao;
    double estoque = 0;
    double preco = 0;
    // The search also fills in bar code, reference, stock and price, but the form takes only the
    // code and description. The quantity comes later from edtCodigoProdutoExit, when the clerk
    // leaves the code box.
    if (!FindProduto(6, codigo, barras, referencia, descricao, estoque, preco))
        return;
    edtCodigoProduto->setText(codigo.trimmed());
    edtDescricao->setText(descricao.trimmed());
    edtCodigoProduto->setFocus();
}

void TfrmLanIncidenc::btnLancarClick()
{
    // On a refusal the boxes keep their contents for correction. On success they are cleared and
    // the focus returns to the code, so items can be entered one after another.
    if (!dados_->Lancar(edtCodigoProduto->text().trimmed(), edtQtde->GetAsFloat())) {
        ShowWarning(QStringLiteral("Quantidade inválida"));
        return;
    }
    LimparItem();
    edtCodigoProduto->setFocus();
}

void TfrmLanIncidenc::btnGravarClick()
{
    if (!AskYesNo(QStringLiteral("Confirma a gravação da Incidência Padrão?"), QStringLiteral("Gravar Incidência Padrão")))
        return;
    // The code is read after storing because a new template had a blank code box until now. With
    // the code filled in, later exit checks treat the template as a stored one instead of starting
    // a new one.
    dados_->Gravar();
    // The stored template is shown as stored ones are: by its code, its name locked.
    edtIncid->setText(QString::number(dados_->IncidenciaId()));
    HabilitarDescricao(false);
    ShowMessageBox({kTituloIncidencias, QStringLiteral("Registro Gravado com Sucesso!"), QMessageBox::Information,
                    QMessageBox::Ok});
}

void TfrmLanIncidenc::Button1Click()
{
    // Codes 5 and 37 get their own variant of the report dialog, others the common one: 37 picks
    // the variant, 12 the common form. The dialog is looked up by this name, so it must match the
    // name it was registered under.
    const int edicao = Config().GetCodCliente();
    const QString relatorio = (edicao == 5 || edicao == 37) ? QStringLiteral("TfrmIncidPadrao_RM_Marvesa")
                                                            : QStringLiteral("TfrmIncidPadrao");
    // Owned here, so the dialog is freed when the method ends, after the modal run.
    std::unique_ptr<QDialog> dialogo = FormRegistry().CreateDialog(relatorio);
    ExecModal(*dialogo);
}

// Esc and both closing buttons call close() and so end up here, which makes this the one place
// that has to ask.
void TfrmLanIncidenc::closeEvent(QCloseEvent* event)
{
    if (dados_->HaAlteracoes()) {
        // Starts as false, so the window stays open unless the question really came back with a
        // yes.
        bool fechar = false;
        GuardedCall([this, &fechar] {
            fechar = AskYesNo(QStringLiteral("Existem dados ainda nao gravados?"), QStringLiteral("Cancelar alterações"));
        });
        if (!fechar) {
            event->ignore();
            return;
        }
        // Drops the changes the clerk agreed to cancel before the base class goes on with the
        // closing.
        dados_->Esvaziar();
    }
    TfrmCustomMDI::closeEvent(event);
}

void RegisterLanIncidenc()
{
    // The string is the key the form is requested by; each request builds a new form without a
    // parent.
    FormRegistry().RegisterForm(QStringLiteral("TfrmLanIncidenc"), []() -> QWidget* { return new TfrmLanIncidenc(); });
}

REGISTER_SCREEN(TfrmLanIncidenc);

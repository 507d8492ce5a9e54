/*
 * Builds the entry window for quotes and, with another controller and a few changed labels, the
 * one for service orders. Montar creates the widgets, binds them to the fields of Pedido, and
 * hooks the controller's Tela callbacks and the dataset events back to the window. From then on a
 * typed order number is loaded when its box loses the focus, a changed plate or client code fills
 * the fields that depend on it, and a posted item refreshes the totals. Most rules sit in the
 * controller and its helpers.
 */
#include "orders/forms/fmCadOrcamentos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "orders/forms/CadOSController.h"
#include "orders/forms/CadOSItens.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/CadOrcamentosItensExtras.h"
#include "orders/forms/CadOrcamentosTotais.h"
#include "products/pesquisa/fmeProductThumbnailsView.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmDlgInfoPedidoOS.h"
#include "orders/forms/MemoMaiusculo.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "core/connection/Connection.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "products/fotos/fmDlgProductImageView.h"
#include "products/pesquisa/ProductImageData.h"
#include "products/solicitacoes/fmDlgLegendasCoresSolicitacao.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/FieldControls.h"
#include "core/bundle/IBundle.h"
#include "shell/main/FormRegistry.h"

namespace {

// Paints each item row by its state and its purchase request.
void PintarItem(TkwDBGrid& grade, QStyleOptionViewItem& option, const QModelIndex& index)
{
    TDataSet* dados = grade.DataSet();
    // A row outside the open records keeps the grid's own look, so ValueAt is not asked for a
    // record that does not exist.
    if (!dados || index.row() >= dados->RecordCount())
        return;
    // Values are read by the row being painted, not from the current record. A field the query
    // lacks reads as empty text, which the colour rule gets like a blank value.
    const auto valor = [&](const char* campo) {
        TField* field = dados->FindField(QLatin1String(campo));
        return field ? dados->ValueAt(index.row(), *field).toString() : QString();
    };
    // The current row counts as selected in each of its cells, not just in the cell holding the
    // cursor.
    const bool selecionado = grade.currentIndex().row() == index.row();
    const TCorItemGrade cor = CorItemGrade(valor("STATUS"), selecionado, !valor("SC_ID").isEmpty(), valor("SC_STATUS"),
                                           valor("SC_STATUS_APROV"));
    if (!cor.Valid)
        return;
    option.backgroundBrush = cor.Fundo;
    option.palette.setColor(QPalette::Text, cor.NegritoBranco ? QColor(Qt::white) : QColor(Qt::black));
    // A selected cell is drawn with the palette's highlight pair. Giving that pair the row's own
    // colours keeps the item's state visible under the selection; without it the style's selection
    // colour would cover it.
    option.palette.setColor(QPalette::HighlightedText, option.palette.color(QPalette::Text));
    option.palette.setColor(QPalette::Highlight, cor.Fundo);
    option.font.setStrikeOut(cor.Riscado);
    option.font.setBold(cor.NegritoBranco);
}

}  // namespace

// Makes an edit box bound to one field of the source. For a read-only box both sides are closed,
// the link and the box, and NoFocus makes Tab and the mouse pass over it, so the clerk moves only
// through boxes that can be filled in.
TkwEdit* TfrmCadOrcamentos::Campo(QWidget* parent, const QString& nome, TDataSource* source, const QString& campo,
                                  bool somenteLeitura)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(nome);
    auto* link = new TEditFieldLink(edit);
    link->SetDataSource(source);
    link->SetDataField(campo);
    if (somenteLeitura) {
        link->DataLink().ReadOnly = true;
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    return edit;
}

// This constructor supplies the controller for quotes, while TfrmCadOS hands its own to the other
// one. Both paths end in Montar, so the two windows share one construction.
TfrmCadOrcamentos::TfrmCadOrcamentos(QWidget* parent)
    : TfrmCadOrcamentos(std::make_unique<TCustomCadOrcamentosController>(), parent)
{
}

TfrmCadOrcamentos::~TfrmCadOrcamentos()
{
    // Covers a check cut short between AguardeAbrir and AguardeFechar, which would leave its wait
    // window open.
    TfrmDlgStatus::CloseDialog(aguarde_);
    // The box holding the focus loses it only when the base window goes, after the controller: its
    // leaving rules must not run then.
    QWidget* foco = QApplication::focusWidget();
    if (foco && isAncestorOf(foco))
        foco->blockSignals(true);
}

// The base must be complete before Montar runs: its layout, Panel2, edtOrcamento and the
// controller are used there but not created there.
TfrmCadOrcamentos::TfrmCadOrcamentos(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent)
    : TfrmCustomCadOrcamentos(std::move(controller), parent)
{
    setObjectName(QStringLiteral("frmCadOrcamentos"));
    setWindowTitle(QStringLiteral("Lançamento de Orçamentos"));
    Montar();
}

void TfrmCadOrcamentos::Montar()
{
    TCustomCadOrcamentosController& form = Controller();
    // The base window's layout has to be a QVBoxLayout. The cast is unchecked, and insertWidget,
    // which puts the tool bar and the title above what is already there, does not exist in
    // QLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());

    // The tool bar, left to right, and the title strip above the number box.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(128,128,255), stop:1 white); }"));
    // fazer is copied into the slot because the caller's lambda is gone by the time the button is
    // pressed. It runs inside GuardedCall since the rules behind it throw, and Qt does not support
    // an exception leaving a slot. An empty key sequence leaves the action without a shortcut.
    const auto acao = [this](const QString& texto, const QKeySequence& tecla, const std::function<void()>& fazer) {
        auto* action = new QAction(texto, this);
        if (!tecla.isEmpty()) {
            action->setShortcut(tecla);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        connect(action, &QAction::triggered, this, [fazer] { GuardedCall(fazer); });
        ToolBar1->addAction(action);
        return action;
    };
    actNovo = acao(QStringLiteral("&Novo (F10)"), QKeySequence(Qt::Key_F10), [this] { Novo(); });
    actSalvar = acao(QStringLiteral("Salvar (F2)"), QKeySequence(Qt::Key_F2), [this] { Salvar(); });
    actCancelar = acao(QStringLiteral("Ca&ncelar"), QKeySequence(), [this] { Controller().CancelarPedido(); });
    // The tool buttons show their letter underlined; Alt with it runs the one enabled.
    for (QAction* action : {actNovo, actCancelar})
        action->setIconText(action->text());
    auto* menuImprimir = new QMenu(this);
    QAction* imprimirOS = menuImprimir->addAction(QStringLiteral("Imprimir OS"));
    connect(imprimirOS, &QAction::triggered, this, [this] { GuardedCall([this] { Controller().ImprimirOS(); }); });
    connect(menuImprimir->addAction(QStringLiteral("Imprimir OS Técnica")), &QAction::triggered, this,
            [this] { GuardedCall([this] { Controller().ImprimirOSTecnica(false); }); });
    connect(menuImprimir->addAction(QStringLiteral("Imprimir OS Técnica (Bobina)")), &QAction::triggered, this,
            [this] { GuardedCall([this] { Controller().ImprimirOSTecnica(true); }); });
    tbImprimir = new QToolButton(ToolBar1);
    tbImprimir->setObjectName(QStringLiteral("tbImprimir"));
    tbImprimir->setText(QStringLiteral("&Imprimir OS"));
    tbImprimir->setMenu(menuImprimir);
    // With MenuButtonPopup a click on the button proper emits clicked, which runs the first item,
    // while the arrow opens the menu. NoFocus leaves the focus in the box the clerk was in.
    tbImprimir->setPopupMode(QToolButton::MenuButtonPopup);
    tbImprimir->setFocusPolicy(Qt::NoFocus);
    connect(tbImprimir, &QToolButton::clicked, imprimirOS, &QAction::trigger);
    ToolBar1->addWidget(tbImprimir);
    actAprovar = acao(QStringLiteral("Aprovar(F5)"), QKeySequence(Qt::Key_F5),
                      [this] { Controller().Aprovar(edtOrcamento->text()); });
    actSendEmail = acao(QStringLiteral("&Email"), QKeySequence(), [this] { Controller().EnviarEmail(); });
    actFecha = acao(QStringLiteral("Fechar"), QKeySequence(), [this] { close(); });
    actCliente = acao(QStringLiteral("Cliente"), QKeySequence(), [this] { AbrirCadastroCliente(); });
    // The service orders show the client's situation by CPF.
    actSitCliente = acao(QStringLiteral("Sit. Cliente"), QKeySequence(), [this] { SituacaoCPF(); });
    actSitCliente->setVisible(false);
    actChkFinanc = acao(QStringLiteral("Chk. Financ."), QKeySequence(), [this] { Controller().ChecarFinanceiro(); });
    auto* menuRomaneio = new QMenu(this);
    QAction* completo = menuRomaneio->addAction(QStringLiteral("Romaneio Completo - Todos os itens"));
    connect(completo, &QAction::triggered, this,
            [this] { GuardedCall([this] { Controller().ImprimirRomaneioSeparacao(true); }); });
    connect(menuRomaneio->addAction(QStringLiteral("Romaneio Parcial - Somente Itens Adicionados")), &QAction::triggered,
            this, [this] { GuardedCall([this] { Controller().ImprimirRomaneioSeparacao(false); }); });
    tbRomSeparacao = new QToolButton(ToolBar1);
    tbRomSeparacao->setObjectName(QStringLiteral("tbRomSeparacao"));
    tbRomSeparacao->setText(QStringLiteral("&Romaneio"));
    tbRomSeparacao->setMenu(menuRomaneio);
    tbRomSeparacao->setPopupMode(QToolButton::MenuButtonPopup);
    tbRomSeparacao->setFocusPolicy(Qt::NoFocus);
    connect(tbRomSeparacao, &QToolButton::clicked, completo, &QAction::trigger);
    // A widget in a QToolBar is shown or hidden through the action that addWidget returns, not by
    // its own setVisible, so the action is the one to keep. MontarOS makes it visible for service
    // orders.
    actRomaneio = ToolBar1->addWidget(tbRomSeparacao);
    actRomaneio->setVisible(false);
    actInformacoes = acao(QStringLiteral("In&formações"), QKeySequence(), [this] { Controller().Informacoes(); });
    // A tool bar button shows the action's icon text, which Qt derives from the text without its
    // "&"; setting it explicitly keeps the letter.
    for (QAction* action : {actSendEmail, actInformacoes})
        action->setIconText(action->text());
    // The tool buttons with a menu run their first item by their letter too: Alt+I prints, Alt+R
    // the slip of a service order.
    for (QToolButton* botao : {tbImprimir, tbRomSeparacao}) {
        // The extra action belongs to the window, so its key is live even while the button is
        // hidden. The visibility test in the slot is what makes it do nothing on a quote, where
        // tbRomSeparacao is not shown.
        auto* letra = new QAction(this);
        letra->setShortcut(QKeySequence::mnemonic(botao->text()));
        letra->setShortcutContext(Qt::WindowShortcut);
        connect(letra, &QAction::triggered, botao, [botao] {
            if (botao->isVisible())
                botao->menu()->actions().constFirst()->trigger();
        });
        addAction(letra);
    }
    MontarFerramentas();
    layout->insertWidget(0, ToolBar1);
    pnlTitulo = new QLabel(QStringLiteral(" Lançamento de Orçamento"), this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    QFont titulo = pnlTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(12);
    pnlTitulo->setFont(titulo);
    pnlTitulo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->insertWidget(1, pnlTitulo);
    // With no order open the boxes stay at the top.
    layout->addStretch(0);
    edtOrcamento->setMaximumWidth(160);

    // The header.
    TDataSource* cab = &form.DSPedidos;
    auto* grade = new QGridLayout;
    int linha = 0;
    int coluna = 0;
    // A box with its search button, and a list after it, if any, right beside it in the same cell.
    const auto por = [&](const QString& titulo, QWidget* campo, int largura = 1, QToolButton* pesquisa = nullptr,
                         QWidget* lista = nullptr) {
        auto* label = new QLabel(titulo, Panel2);
        label->setBuddy(campo);
        grade->addWidget(label, linha, coluna);
        if (pesquisa) {
            auto* celula = new QHBoxLayout;
            celula->setSpacing(2);
            // With a list beside it the code box keeps its own width and the list takes the rest;
            // alone, the box stretches.
            celula->addWidget(campo, lista ? 0 : 1);
            celula->addWidget(pesquisa);
            if (lista)
                celula->addWidget(lista, 1);
            grade->addLayout(celula, linha, coluna + 1, 1, largura);
        } else {
            grade->addWidget(campo, linha, coluna + 1, 1, largura);
        }
        coluna += 1 + largura;
        // A row has eight columns, and a field uses one for its label plus largura. "Cliente:"
        // (2), "Nome do cliente:" (1 + 3) and "Fone:" (2) add up to 8 and close their row. The
        // wrap is tested after placing, so a new field whose width does not fit the rest of the
        // row would run past the last column.
        if (coluna >= 8) {
            coluna = 0;
            ++linha;
        }
    };
    dbeSituacao = Campo(Panel2, QStringLiteral("dbeSituacao"), cab, QStringLiteral("SITUACAO"));
    spdFindSituacoes = BotaoPesquisaCabecalho("spdFindSituacoes", &TfrmCadOrcamentos::spdFindSituacoesClick);
    por(QStringLiteral("Situação:"), dbeSituacao, 1, spdFindSituacoes);
    por(QStringLiteral("Descrição:"), Campo(Panel2, QStringLiteral("edtDescSituacao"), cab, QStringLiteral("DESC_SITUACAO"), true));
    dbeVendedor = Campo(Panel2, QStringLiteral("dbeVendedor"), cab, QStringLiteral("VENDEDOR_ID"));
    spdFindVendedor = BotaoPesquisaCabecalho("spdFindVendedor", &TfrmCadOrcamentos::spdFindVendedorClick);
    por(QStringLiteral("Recepcionista"), dbeVendedor, 1, spdFindVendedor);
    por(QStringLiteral("Nome:"), Campo(Panel2, QStringLiteral("edtNomeVend"), cab, QStringLiteral("NOME_VEND"), true));
    dbeCliente = Campo(Panel2, QStringLiteral("dbeCliente"), cab, QStringLiteral("CLIENTE_ID"));
    spdFindCliente = BotaoPesquisaCabecalho("spdFindCliente", &TfrmCadOrcamentos::spdFindClienteClick);
    por(QStringLiteral("Cliente:"), dbeCliente, 1, spdFindCliente);
    const int edicaoCliente = Config().GetCodCliente();
    // With the client codes 31 and 38 the name can be typed over; with the others it is read-only
    // and follows CLIENTE_ID.
    const bool nomeDigitado = edicaoCliente == 31 || edicaoCliente == 38;
    dbeNomeCliente = Campo(Panel2, QStringLiteral("edtNomeCliente"), cab, QStringLiteral("NOMECLIENTE"), !nomeDigitado);
    por(QStringLiteral("Nome do cliente:"), dbeNomeCliente, 3);
    por(QStringLiteral("Fone:"), Campo(Panel2, QStringLiteral("edtFone"), cab, QStringLiteral("AFONE"), true));
    dbeContato = Campo(Panel2, QStringLiteral("dbeContato"), cab, QStringLiteral("CONTATO"));
    por(QStringLiteral("Contato:"), dbeContato);
    cboFormasPgto = new QComboBox(Panel2);
    cboFormasPgto->setObjectName(QStringLiteral("cboFormasPgto"));
    // A code 3 is listed as "03 - " and its description. The entries keep the order of FormasPgto
    // because a position in the list is also the controller's FormaPgtoIndex; sorting the list
    // would show the wrong form.
    for (const TItemLista& item : form.FormasPgto)
        cboFormasPgto->addItem(QStringLiteral("%1 - %2").arg(item.Codigo, 2, 10, QLatin1Char('0')).arg(item.Descricao));
    // A payment form chosen by the clerk rescales the items' discounts (the foot); leaving the list
    // opens it for the cash and discount rules, and the plate comes next.
    cboFormasPgto->installEventFilter(this);
    por(QStringLiteral("Forma de pagamento:"), cboFormasPgto);
    edtPlaca = Campo(Panel2, QStringLiteral("edtPlaca"), cab, QStringLiteral("PLACA"));
    edtPlaca->setMaxLength(7);
    spdFindPlaca = BotaoPesquisaCabecalho("spdFindPlaca", &TfrmCadOrcamentos::spdFindPlacaClick);
    por(QStringLiteral("Placa:"), edtPlaca, 1, spdFindPlaca);
    dbeCodMecanico = Campo(Panel2, QStringLiteral("dbeCodMecanico"), cab, QStringLiteral("MECANICO_ID"));
    // Room for six digits and a small margin, so that the technician list gets the rest of the
    // cell.
    dbeCodMecanico->setFixedWidth(QFontMetrics(dbeCodMecanico->font()).horizontalAdvance(QStringLiteral("000000")) + 16);
    spdFindMecanico = BotaoPesquisaCabecalho("spdFindMecanico", &TfrmCadOrcamentos::spdFindMecanicoClick);
    dlcbMecanico = MontarListaTecnicos();
    por(QStringLiteral("Técnico de Vistoria"), dbeCodMecanico, 1, spdFindMecanico, dlcbMecanico);
    dbeOdometro = Campo(Panel2, QStringLiteral("dbeOdometro"), cab, QStringLiteral("ODOMETRO"));
    dbeOdometro->SetOptions(foNumeric);  // kilometres: digits only
    por(QStringLiteral("Odômetro(Km):"), dbeOdometro);
    dbeQtdeTanque = Campo(Panel2, QStringLiteral("dbeQtdeTanque"), cab, QStringLiteral("QTDE_TANQUE"));
    por(QStringLiteral("Tanque:"), dbeQtdeTanque);
    dbeLocal = Campo(Panel2, QStringLiteral("dbeLocal"), cab, QStringLiteral("LOCAL"));
    por(QStringLiteral("Localização"), dbeLocal);
    dbeDocumento = Campo(Panel2, QStringLiteral("dbeDocumento"), cab, QStringLiteral("DOCUMENTO"));
    por(QStringLiteral("Documento:"), dbeDocumento);
    dbeObservacao = Campo(Panel2, QStringLiteral("dbeObservacao"), cab, QStringLiteral("OBSERVACAO"));
    por(QStringLiteral("&Observações do Cliente"), dbeObservacao, 5);
    edtStatus = Campo(Panel2, QStringLiteral("edtStatus"), cab, QStringLiteral("DESC_STATUS"), true);
    por(QStringLiteral("Status:"), edtStatus);
    por(QStringLiteral("Data Emissão"), Campo(Panel2, QStringLiteral("edtDataEmissao"), cab, QStringLiteral("DATAEMISSAO"), true));
    dbeDataPrevisao = Campo(Panel2, QStringLiteral("dbeDataPrevisao"), cab, QStringLiteral("DATA_ENTREGA"));
    por(QStringLiteral("Data Previsão"), dbeDataPrevisao);
    dbeDataAceite = Campo(Panel2, QStringLiteral("dbeDataAceite"), cab, QStringLiteral("DATA_ACEITE"));
    por(QStringLiteral("Data Aceite"), dbeDataAceite);
    edtDataConclusao = Campo(Panel2, QStringLiteral("edtDataConclusao"), cab, QStringLiteral("DATACONCLUSAO"), true);
    por(QStringLiteral("Data Conclusão"), edtDataConclusao);
    // Typed as in the shop's other records: in capitals.
    for (TkwEdit* texto : {dbeSituacao, dbeVendedor, dbeCliente, dbeContato, edtPlaca, dbeCodMecanico, dbeOdometro,
                           dbeQtdeTanque, dbeLocal, dbeDocumento, dbeObservacao, dbeDataPrevisao, dbeDataAceite})
        UpperCaseEdit(texto);
    // A name that can be typed needs capitals and a check for blanks on leaving; the read-only one
    // takes no focus and has nothing to check.
    if (nomeDigitado) {
        UpperCaseEdit(dbeNomeCliente);
        connect(dbeNomeCliente, &TkwCustomEdit::exited, this, [this] { GuardedCall([this] { dbeNomeClienteExit(); }); });
    }
    // Three lines of each memo in sight, no more.
    const auto tresLinhas = [](QPlainTextEdit* memo) {
        // A line spacing of 15, a frame of 1 and a document margin of 4 give 45 + 2 + 8 = 55
        // pixels. Without frame and margin the third line would be cut.
        memo->setFixedHeight(QFontMetrics(memo->font()).lineSpacing() * 3 + 2 * memo->frameWidth()
                             + static_cast<int>(2 * memo->document()->documentMargin()));
    };
    memObsMecanico = new TMemoMaiusculo(&TMemoMaiusculo::Todas, Panel2);
    memObsMecanico->setObjectName(QStringLiteral("memObsMecanico"));
    TFieldControlLink::Memo(memObsMecanico, cab, QStringLiteral("OBS_MECANICO"));
    tresLinhas(memObsMecanico);
    por(QStringLiteral("&Observações Técnicas"), memObsMecanico, 1);
    memCaractVeiculo = new QPlainTextEdit(Panel2);
    memCaractVeiculo->setObjectName(QStringLiteral("memCaractVeiculo"));
    memCaractVeiculo->setReadOnly(true);
    memCaractVeiculo->setFocusPolicy(Qt::NoFocus);
    memCaractVeiculo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The font is set before tresLinhas, which measures the height by it; set afterwards, the box
    // would be sized for another font.
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setBold(true);
    memCaractVeiculo->setFont(fixa);
    tresLinhas(memCaractVeiculo);
    // Wide enough for its longest line (fuel, year and chassis).
    por(QStringLiteral("Veículo:"), memCaractVeiculo, 5);
    // The odd columns hold the fields and share the spare width, while the labels in the even ones
    // get no stretch.
    for (int c = 1; c < 8; c += 2)
        grade->setColumnStretch(c, 1);
    MontarRegrasCabecalho();
    actCheckList = ToolBar1->insertWidget(actSitCliente, tbCheckList);
    actCheckList->setVisible(false);

    // The item entry line, the grid and the foot.
    QLayout* entrada = MontarEntrada();

    MontarGrade();
    dbgItems->OnCellStyle = [this](QStyleOptionViewItem& option, const QModelIndex& index) {
        PintarItem(*dbgItems, option, index);
    };

    auto* painel = new QVBoxLayout(Panel2);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addLayout(grade);
    painel->addLayout(entrada);
    // The photo panel joins this row further down, after the item and totals helpers have been
    // built.
    auto* itensEFotos = new QHBoxLayout;
    itensEFotos->addWidget(dbgItems, 1);
    painel->addLayout(itensEFotos, 1);

    // Through Tela the controller questions and steers the window without knowing its widgets.
    // isVisibleTo(this) tells whether the panel is shown within the window even while the window
    // itself is still hidden, when isVisible would say no.
    form.Tela.CabecalhoVisivel = [this] { return Panel2->isVisibleTo(this); };
    form.Tela.FocarRecepcionista = [this] { dbeVendedor->setFocus(); };
    // Takes the window back to having no order open. Novo may have left the number box disabled
    // with "(Auto)", so it is enabled before it gets the focus: a disabled widget does not accept
    // it.
    form.Tela.PedidoCancelado = [this] {
        LimparLinha();
        Panel2->hide();
        edtOrcamento->setEnabled(true);
        edtOrcamento->clear();
        edtOrcamento->setFocus();
        AtualizarAcoes();
    };
    // The please-wait window of a check leaves the clerk's typing where it was.
    form.Tela.AguardeAbrir = [this](const QString& texto) {
        // aguarde_ holds one window, so an earlier one is closed before it is replaced. The
        // repaint at the end draws the message at once, because the check that follows may keep
        // the event loop from running.
        TfrmDlgStatus::CloseDialog(aguarde_);
        aguarde_ = new TfrmDlgStatus(this);
        aguarde_->setAttribute(Qt::WA_ShowWithoutActivating);
        aguarde_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        aguarde_->SetMessage(texto);
        aguarde_->show();
        aguarde_->repaint();
    };
    form.Tela.AguardeFechar = [this] {
        TfrmDlgStatus::CloseDialog(aguarde_);
        aguarde_ = nullptr;
        // Where the window system gave the wait window the activation, the order window takes it back.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The events just handled settle which window is active, with keys and clicks left in the
        // queue. The window is brought forward only if it is on screen and lacks the activation.
        if (isVisible() && !window()->isActiveWindow())
            window()->activateWindow();
    };
    form.Cabecalho().FocarCliente = [this] { dbeCliente->setFocus(); };
    form.Cabecalho().FocarPlaca = [this] { edtPlaca->setFocus(); };
    // The totals are worked out first because AtualizarAcoes ends in MostrarTotais.
    form.Items.AfterPost = [this](TDataSet&) {
        Controller().AtualizarTotais();
        AtualizarAcoes();
    };
    form.Pedido.AfterPost = [this](TDataSet&) {
        Controller().Gravado = true;
        AtualizarAcoes();
    };
    form.DSPedidos.OnStateChange = [this](TDataSource&) { AtualizarAcoes(); };
    // The field is null when the whole record changed and set when one value did. A changed plate
    // passes true to VeiculoAlterado, which brings the vehicle's data into the order; with a null
    // field the vehicle is only described again.
    form.DSPedidos.OnDataChange = [this](TDataSource&, TField* field) {
        if (field && field->FieldName.compare(QLatin1String("CLIENTE_ID"), Qt::CaseInsensitive) == 0)
            ClienteAlterado();
        const bool placa = field && field->FieldName.compare(QLatin1String("PLACA"), Qt::CaseInsensitive) == 0;
        if (!field || placa)
            VeiculoAlterado(placa);
    };
    // After the box has written its code into the order (a code refused keeps the clerk there).
    connect(dbeCliente, &TkwCustomEdit::exited, this, [this] {
        // A box that refused its code has the focus again when this runs, so the client's rules
        // wait until the code is accepted. With the panel hidden there is no order to apply them
        // to.
        if (Panel2->isVisible() && !dbeCliente->hasFocus())
            GuardedCall([this] { dbeClienteExit(); });
    });

    // The item's photos and the colour legend of the purchase requests.
    auto* fotos = new QAction(QStringLiteral("Visualizar Fotos"), this);
    fotos->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    fotos->setShortcutContext(Qt::WindowShortcut);
    connect(fotos, &QAction::triggered, this, [this] { GuardedCall([this] { VisualizarFotos(); }); });
    // One action in two places: on the window its shortcut works from any box, and on the grid it
    // appears in the context menu, which ActionsContextMenu fills with the grid's own actions.
    addAction(fotos);
    dbgItems->addAction(fotos);
    auto* legenda = new QAction(QStringLiteral("Ver Legenda de Cores (Solicitação de compras)"), this);
    connect(legenda, &QAction::triggered, this, [] { GuardedCall([] { TfrmDlgLegendasCoresSolicitacao::Execute(); }); });
    dbgItems->addAction(legenda);
    // Cancelling an item (Ctrl+I) is in the grid's menu too, for the mouse.
    dbgItems->addAction(actCancelarItem);
    dbgItems->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The item entry hooks into the item rows after the window's own handlers, which it keeps.
    itens_ = std::make_unique<TCadOSItens>(form);
    // Same arrangement as Tela: the item rules say which box the clerk must return to, and the
    // window moves the focus.
    itens_->FocarCodigo = [this] { edtCodProduto->setFocus(); };
    itens_->FocarQuantidade = [this] { edtQtde->setFocus(); };
    itens_->FocarPreco = [this] { edtValorUnit->setFocus(); };
    itens_->FocarTecnico = [this] { edtTecServico->setFocus(); };
    itens_->FocarPlaca = [this] { edtPlaca->setFocus(); };
    // Takes *itens_, so itens_ has to be built before it.
    totais_ = std::make_unique<TCadOrcamentosTotais>(form, *itens_);
    itensEFotos->addWidget(MontarFotos(), 0, Qt::AlignTop);
    painel->addLayout(MontarRodape());
    MostrarLinha();
    setMinimumSize(1000, 560);
    resize(1010, 640);
    edtOrcamento->setFocus();
    // No order is open yet, so this first call disables the actions that need one.
    AtualizarAcoes();
}

bool TfrmCadOrcamentos::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the number box for another box of the window loads the order typed.
    if (watched == edtOrcamento && event->type() == QEvent::FocusOut) {
        // Opening a menu or switching to another program also takes the focus away, but the clerk
        // has not left the box then, so those two reasons load nothing.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(event)->reason();
        // At FocusOut Qt already names the widget that receives the focus. It has to be inside
        // this window; with none, or one of another window, nothing is loaded.
        // NumeroPorCarregar(false) keeps an order already shown from being read again.
        QWidget* destino = QApplication::focusWidget();
        if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason && destino && isAncestorOf(destino)
            && NumeroPorCarregar(false))
            GuardedCall([this] { edtOrcamentoExit(); });
    }
    // The grid taking the focus shows its item's photos.
    if (watched == dbgItems && event->type() == QEvent::FocusIn)
        AtualizarFotos();
    // A combo box can lose the focus to its own list when it drops down. That popup reason is left
    // out, or opening the list would already run the leaving rules.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving the kind list closes the order discount, unless the clerk goes on into its box.
        if (watched == cboTipoDesconto && QApplication::focusWidget() != edtDescontoSubtotal && !noRodape_)
            BloquearDescontoGlobal();
        if (watched == cboFormasPgto && Panel2->isVisible()) {
            GuardedCall([this] { Controller().AbrirFormaPgto(); });
            // Going on from the payment form the clerk types the plate, except in the editions that
            // take the vehicle elsewhere.
            const int edicao = Config().GetCodCliente();
            // Tab, which means going on to the next box, is redirected to the plate; a mouse click
            // stays where the clerk pointed. setFocus has no effect on a disabled widget, so the
            // plate box is enabled first.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason && edicao != 10 && edicao != 22) {
                edtPlaca->setEnabled(true);
                edtPlaca->setFocus(Qt::TabFocusReason);
            }
        }
    }
    // The filter above only watches: each event goes on to the base, whose answer decides whether
    // it is consumed.
    return TfrmCustomCadOrcamentos::eventFilter(watched, event);
}

// Describes the vehicle of the order's plate in the memo and, when the plate itself was changed,
// also brings the vehicle's data and client into the order. placaAlterada is false when the record
// as a whole changed, where copying would overwrite what the order holds.
void TfrmCadOrcamentos::VeiculoAlterado(bool placaAlterada)
{
    TDataSet& pedido = Controller().Pedido;
    const QString placa = pedido.Active() ? pedido.FieldByName(QStringLiteral("PLACA")).AsString().trimmed() : QString();
    if (placa.isEmpty()) {
        memCaractVeiculo->clear();
        return;
    }
    QString texto;
    TCadOrcamentosCabecalho::TVeiculo veiculo;
    if (!Controller().Cabecalho().DescreverVeiculo(placa, texto, veiculo))
        return;
    const bool editando = pedido.State() == TDataSetState::dsEdit || pedido.State() == TDataSetState::dsInsert;
    // The copy needs a record open for writing, and while Salvando is set a changed plate leaves
    // the order's vehicle and client as they are.
    if (placaAlterada && editando && !Controller().Salvando) {
        Controller().Cabecalho().CopiarVeiculo(veiculo);
        TField& cliente = pedido.FieldByName(QStringLiteral("CLIENTE_ID"));
        // A changed CLIENTE_ID leads to ClienteAlterado through OnDataChange, so an equal value is
        // not written again. A vehicle without a client empties the field, and ClienteAlterado
        // then clears the name and phone too.
        if (cliente.Value() != veiculo.ClienteId) {
            if (VarIsNull(veiculo.ClienteId) || VarIsClear(veiculo.ClienteId))
                cliente.Clear();
            else
                cliente.SetValue(veiculo.ClienteId);
        }
    }
    memCaractVeiculo->setPlainText(texto);
    // The box has only three lines in sight, so the view is put back on the first.
    memCaractVeiculo->moveCursor(QTextCursor::Start);
}

void TfrmCadOrcamentos::ClienteAlterado()
{
    // The client's name and phone follow its code.
    TDataSet& pedido = Controller().Pedido;
    // The name and phone are written only while the record is being edited or inserted; a record
    // merely shown keeps what it was read with.
    if (pedido.State() != TDataSetState::dsEdit && pedido.State() != TDataSetState::dsInsert)
        return;
    const QVariant codigo = pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    TField& nome = pedido.FieldByName(QStringLiteral("NOMECLIENTE"));
    TField& fone = pedido.FieldByName(QStringLiteral("AFONE"));
    // Without a code the name and phone are emptied, rather than left over from the previous
    // client.
    if (VarIsNull(codigo) || VarIsClear(codigo)) {
        nome.Clear();
        fone.Clear();
        return;
    }
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select anome, afone from cliente where acodcliente = :acodcliente"));
    consulta.ParamByName(QStringLiteral("acodcliente")).SetAsVariant(codigo);
    consulta.ExecQuery();
    if (consulta.Eof()) {
        // Code 0 may lack a row in cliente and leaves name and phone as they were. Any other code
        // without a row is refused, and the exception travels out through the field change that
        // led here.
        if (codigo.toInt() != 0)
            throw EValidationError(QStringLiteral("Cliente não cadastrado"));
        return;
    }
    // OnDataChange acts on CLIENTE_ID and PLACA, so writing these two fields does not start
    // another round.
    nome.SetAsString(consulta.FieldByName(QStringLiteral("ANOME")).AsString());
    fone.SetAsString(consulta.FieldByName(QStringLiteral("AFONE")).AsString());
}

void TfrmCadOrcamentos::VisualizarFotos()
{
    // The grid's item when the grid has the focus, else the product of the entry line.
    QString codigo = edtCodProduto->text().trimmed();
    TDataSet& items = Controller().Items;
    // The grid's item is taken when the grid has the focus or the entry line is blank, provided
    // there is an item to read. Otherwise the typed code stands, even if it is empty.
    if ((dbgItems->hasFocus() || codigo.isEmpty()) && items.Active() && !items.IsEmpty())
        codigo = items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed();
    TfrmDlgProductImageView dialogo(this, DadosFotoProduto(codigo), false, 1);
    dialogo.Execute();
}

// Brings the actions and the totals shown in step with the datasets. It has to run again after
// whatever changes them, which is why the post and state handlers, loading, saving and cancelling
// all end up here.
void TfrmCadOrcamentos::AtualizarAcoes()
{
    TCustomCadOrcamentosController& form = Controller();
    const bool alterado = form.TemAlteracoes();
    // A settled service order cannot be saved again.
    const bool baixada = !form.ModoOrcamento && form.Pedido.Active() && !form.Pedido.IsEmpty()
                         && form.Pedido.FieldByName(QStringLiteral("TIPO")).AsString().trimmed() == QLatin1String("R")
                         && form.Pedido.FieldByName(QStringLiteral("STATUS")).AsString().trimmed() == QLatin1String("B");
    // TIPO "R" with STATUS "B" is the pair that blocks saving. In quote mode it is not looked at,
    // so there the button follows the changes alone.
    actSalvar->setEnabled(alterado && !baixada);
    actCancelar->setEnabled(alterado);
    actSendEmail->setEnabled(form.Pedido.Active() && !form.Pedido.IsEmpty());
    actInformacoes->setEnabled(form.Pedido.Active() && !form.Pedido.IsEmpty());
    const bool aberto = Panel2->isVisibleTo(this);
    for (QAction* action : {actHabilitaDesconto, actDescontoPerc, actMudarValorLiq})
        action->setEnabled(aberto);
    const bool temItens = form.Items.Active() && !form.Items.IsEmpty();
    // One test covers both item actions, so they have to be created together. It also lets the
    // method run before they exist.
    if (actCancelarItem) {
        actCancelarItem->setEnabled(temItens);
        actCancelarItemSemConferencia->setEnabled(temItens);
    }
    MostrarTotais();
}

void TfrmCadOrcamentos::MostrarPedido()
{
    TCustomCadOrcamentosController& form = Controller();
    // An index of -1 shows the list with nothing chosen. Panel2 is shown before AtualizarAcoes
    // runs because that method enables the discount actions by the panel's visibility.
    cboFormasPgto->setCurrentIndex(form.FormaPgtoIndex);
    Panel2->show();
    PintarStatus();
    AtualizarAcoes();
}

void TfrmCadOrcamentos::PintarStatus()
{
    TDataSet& pedido = Controller().Pedido;
    if (!pedido.Active() || pedido.IsEmpty())
        return;
    const QString status = pedido.FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    QColor cor;
    if (status == QLatin1String("A"))
        cor = Qt::black;
    else if (status == QLatin1String("P"))
        cor = QColor(0, 128, 0);
    else if (status == QLatin1String("C") || status == QLatin1String("B"))
        cor = Qt::red;
    else if (status == QLatin1String("X"))
        cor = Qt::blue;
    else
        return;  // the colour it had
    // The text colour is changed on a copy of the box's palette, so its other colours stay as they
    // are.
    QPalette paleta = edtStatus->palette();
    paleta.setColor(QPalette::Text, cor);
    edtStatus->setPalette(paleta);
}

bool TfrmCadOrcamentos::NumeroPorCarregar(bool recarregar)
{
    bool ok = false;
    // "(Auto)" and any other text that is not a whole number fail here, as do 0 and negatives, so
    // a new order is not mistaken for one to load. With order 120 on screen, typing 121 gives
    // true; 120 again gives false, unless recarregar is set and nothing is pending.
    const int numero = edtOrcamento->text().trimmed().toInt(&ok);
    if (!ok || numero <= 0)
        return false;
    TDataSet& pedido = Controller().Pedido;
    if (!Panel2->isVisibleTo(this) || !pedido.Active() || pedido.IsEmpty()
        || pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger() != numero)
        return true;
    // The order shown: read again when asked, unless that would lose what the clerk changed.
    return recarregar && !AlteracoesPendentes();
}

bool TfrmCadOrcamentos::AlteracoesPendentes()
{
    TCustomCadOrcamentosController& form = Controller();
    TDataSet& pedido = form.Pedido;
    // Header and items are both asked for three kinds of change: a record being inserted, one
    // altered, and changes still counted by the dataset. With the order closed the answer is false
    // without looking at the items.
    return pedido.Active()
           && (pedido.State() == TDataSetState::dsInsert || pedido.Modified() || pedido.ChangeCount() > 0
               || form.Items.State() == TDataSetState::dsInsert || form.Items.Modified()
               || form.Items.ChangeCount() > 0);
}

void TfrmCadOrcamentos::PedidoCarregado()
{
    // What stands in the entry line belongs to the previous order, so it is cleared before the
    // loaded one is shown.
    LimparLinha();
    MostrarPedido();
    dbeSituacao->setFocus();
}

void TfrmCadOrcamentos::Novo()
{
    // The controller opens the new order before the window changes; if it refuses by throwing, the
    // boxes stay as they were.
    Controller().Novo();
    LimparLinha();
    // A new order without a payment form starts on the first one. When there are none the index
    // stays negative and the list shows nothing chosen.
    if (Controller().FormaPgtoIndex < 0 && !Controller().FormasPgto.empty())
        Controller().FormaPgtoIndex = 0;
    // The text goes in before the box is disabled. Disabling a box that has the focus moves the
    // focus on, and at that FocusOut the old number would still look like an order to load, while
    // "(Auto)" is refused by NumeroPorCarregar.
    edtOrcamento->setText(QStringLiteral("(Auto)"));
    edtOrcamento->setEnabled(false);
    MostrarPedido();
    // The shop's first situation with its name; an unknown one is corrected by the clerk.
    try {
        // An exception is swallowed here because the new order is already open, and the focus goes
        // to the situation box either way.
        DescreverCabecalho(QStringLiteral("SITUACAO"));
    } catch (const Exception&) {
    }
    dbeSituacao->setFocus();
}

void TfrmCadOrcamentos::Salvar()
{
    // The box being typed writes its value first.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    // F2 leaves the focus where it was, so without the step above the value being typed could miss
    // the save. When the controller throws, the refresh below is skipped.
    Controller().Salvar();
    AtualizarAcoes();
}

void TfrmCadOrcamentos::dbeClienteExit()
{
    Controller().Cabecalho().ClienteSaida();
}

void TfrmCadOrcamentos::dbeNomeClienteExit()
{
    TDataSet& pedido = Controller().Pedido;
    // The warning neither holds the clerk in the box nor changes the name. It comes up only while
    // the order is open for editing, not when a record is merely looked at.
    const bool editando = pedido.State() == TDataSetState::dsEdit || pedido.State() == TDataSetState::dsInsert;
    if (editando && dbeNomeCliente->text().trimmed().isEmpty())
        ShowWarning(QStringLiteral("Nome de cliente inválido."));
}

void TfrmCadOrcamentos::edtPlacaExit()
{
    Controller().Cabecalho().PlacaSaida();
}

void TfrmCadOrcamentos::MostrarDescontoMaximo()
{
    QString texto;
    // The lambda fills texto by reference, so NaLinha has to run it before returning. Empty text
    // means there is nothing to tell, and no message appears.
    NaLinha([this, &texto] { texto = itens_->TextoDescontoMaximo(); });
    if (texto.isEmpty())
        return;
    TMessageRequest aviso;
    aviso.Title = QStringLiteral("Informação");
    aviso.Text = texto;
    aviso.Icon = QMessageBox::Information;
    ShowMessageBox(aviso);
}

void TfrmCadOrcamentos::LancarItem()
{
    if (!Panel2->isVisible())
        throw EValidationError(QStringLiteral("Operação não permitida, Abra o registro e tente novamente"));
    // Stays false unless Lancar takes the line. Only a line taken sends the focus back to the
    // product code, ready for the next item; after a refusal this method does not move it.
    bool lancou = false;
    NaLinha([this, &lancou] { lancou = itens_->Lancar(); });
    // A quote's line is left in edit for the grid; it is posted at once so that the foot follows.
    if (lancou && Controller().ModoOrcamento)
        Controller().Items.CheckBrowseMode();
    AtualizarAcoes();
    if (lancou)
        edtCodProduto->setFocus();
}

// The base handles the saved number first; then the entry line is emptied and the actions follow
// the saved state.
void TfrmCadOrcamentos::PedidoGravado(int numero)
{
    TfrmCustomCadOrcamentos::PedidoGravado(numero);
    LimparLinha();
    AtualizarAcoes();
}

void TfrmCadOrcamentos::FormClose()
{
    TCustomCadOrcamentosController& form = Controller();
    // The WMS lock is released on closing when BloqueadoNoWms is set, for an existing service
    // order and with the WMS check in use. An empty dataset gives the id 0, which skips the
    // release, as does an order for which TemPedidoWms says no.
    if (form.BloqueadoNoWms && !form.ModoOrcamento && !form.RegistroNovo && Config().GetUsaConferenciaWms()) {
        const int pedidoId = form.Pedido.IsEmpty() ? 0 : form.Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger();
        if (pedidoId > 0 && form.TemPedidoWms(pedidoId))
            form.DesbloquearConferenciaWms(pedidoId);
    }
    // Cleared whether or not a release took place, so closing again does not release a second
    // time.
    form.BloqueadoNoWms = false;
}

// --- the service order

void TfrmCadOrcamentos::MontarOS(bool recusarPlacaTemporaria)
{
    // Turns the window built by Montar into the one for service orders: labels, visible actions
    // and background change, while the handlers stay. A new text on actAprovar does not touch its
    // F5 shortcut.
    setWindowTitle(QStringLiteral("Ordens de Serviços"));
    lblOrcamento->setText(QStringLiteral("&Serviço Nº:"));
    pnlTitulo->setText(QStringLiteral("Lançamento de Ordem de Serviços"));
    actAprovar->setText(QStringLiteral("Aprovar OS"));
    actRomaneio->setVisible(true);
    actSitCliente->setVisible(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(171, 213, 235));
    setPalette(fundo);
    setAutoFillBackground(true);
    recusarPlacaTemporaria_ = recusarPlacaTemporaria;
}

// Returns false, after telling the clerk, when the controller does not load the order. On success
// the order's payment form is handed to the controller too, so that it is in place before the
// caller shows the order.
bool TfrmCadOrcamentos::CarregarOS(int numero)
{
    if (!Controller().CarregarPedido(numero)) {
        ShowWarning(QStringLiteral("Ordem de Serviço não cadastrada!!"));
        return false;
    }
    Controller().SetCodFormaPgto(Controller().Pedido.FieldByName(QStringLiteral("FORMAPGTO")).AsString());
    return true;
}

// Montar has already run inside the base constructor when MontarOS changes the labels; the other
// way round, Montar would overwrite them with the texts for quotes.
TfrmCadOS::TfrmCadOS(QWidget* parent) : TfrmCadOrcamentos(std::make_unique<TCadOSController>(), parent)
{
    setObjectName(QStringLiteral("frmCadOS"));
    MontarOS(true);
}

TCadOSController& TfrmCadOS::OS()
{
    // The unchecked cast holds because the constructor above gives the base a TCadOSController; a
    // window built with another controller must not call this.
    return static_cast<TCadOSController&>(Controller());
}

// Gives this window the loading step for service orders, with its own message for a number that is
// not found.
bool TfrmCadOS::CarregarPorNumero(int numero)
{
    return CarregarOS(numero);
}

void RegisterCadOrcamentos()
{
    // A window is asked for by this name, so the text must stay the same as the one callers use.
    // Each call makes a new window without a parent, so no parent will delete it.
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadOrcamentos"), []() -> QWidget* { return new TfrmCadOrcamentos; });
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadOS"), []() -> QWidget* { return new TfrmCadOS; });
    // The order lists open an order's information by its id.
    FormRegistry().RegisterCommand(QStringLiteral("TfrmDlgInfoPedidoOS"), [](const IBundlePtr& args) {
        // The id comes from the caller's bundle, not from an order open here, so the command works
        // without an order window.
        TfrmDlgInfoPedidoOS::Execute(args->GetInteger(QStringLiteral("pedido_id")));
    });
}

REGISTER_SCREEN(TfrmCadOrcamentos);
REGISTER_SCREEN(TfrmCadOS);

/*
 * Dialog that loads a service order by its number, lets the clerk settle discounts, payment form
 * and installments, and then saves or concludes it. The amounts live in calculo_: leaving a box
 * hands the typed value to it, and Mostrar copies the results back, so the boxes are mostly a
 * view. edtPedidoExit resets the dialog and loads an order; ConcluirOS checks it again, gathers
 * the figures and passes them to TConclusaoOS. Printing uses the figures still held by calculo_,
 * so it has to come before Esvaziar clears them.
 */
#include "orders/conclusao/fmMovOS.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/money/ValorBruto.h"
#include "core/permissions/Permissoes.h"
#include "orders/conclusao/ImpressaoMovOS.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "registers/formaspgto/dmFormasPgto.h"
#include "shell/auth/SupervisorConsent.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Object names of each category's label, gross, percentage, discount and subtotal, in that order.
// Rows are picked by the number of TCategoriaOS, so a change in the order of that enum must be
// repeated here.
const char* const kNomes[kCategoriasOS][5] = {
    {"lblPecas", "edtVrPecas", "edtPercDescPecas", "edtVrDescPecas", "edtSubTotalPecas"},
    {"lblOutros", "edtVrOutros", "edtPercDescOutros", "edtVrDescOutros", "edtSubTotalOutros"},
    {"lblServicos", "edtVrServicos", "edtPercDescServicos", "edtVrDescServicos", "edtSubTotalServicos"},
    {"lblServTerc", "edtVrServTerc", "edtPercDescServTerc", "edtVrDescServTerc", "edtSubTotalServTerceiros"},
    {"lblPecasOriginais", "edtVrPecasOriginais", "edtPercDescPecasOriginais", "edtVrDescPecasOriginais",
     "edtSubTotalPecasOriginais"},
};

// Without a loaded users module the right counts as missing, so the discount rules start from the
// stricter side.
bool PodeDar(const QString& direito)
{
    return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(direito);
}

}  // namespace

// The rules are set before the controls are built, because CriarControles asks them for the
// edition to decide whether the genuine parts' row shows. The payment forms and banks need the
// combo boxes to exist. The dialog then starts locked, with the number box as the place to begin.
TfrmMovOS::TfrmMovOS(QWidget* parent) : TfrmDlgGeneric(parent)
{
    setObjectName(QStringLiteral("frmMovOS"));
    setWindowTitle(QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"));
    SetKeyPreview(true);
    TRegrasDesconto regras;
    regras.CodCliente = Config().GetCodCliente();
    regras.TruncarValorItem = MetodoArredTrunca();
    regras.MaiorDescUnit = Config().GetMaiorDescUnit();
    regras.MaiorDescGlobal = Config().GetMaiorDescGlobal();
    regras.DescUnitLiberado = PodeDar(QStringLiteral("DARDESCUNIT"));
    regras.DescGlobalLiberado = PodeDar(QStringLiteral("DARDESCSUBTOTAL"));
    calculo_.SetRegras(regras);
    CriarControles();
    CarregarFormasPgto();
    CarregarBancos();
    pnlCheques->hide();
    Travar(true);
    edtPedido->setFocus();
}

TfrmMovOS::~TfrmMovOS() = default;

// Makes a money box as a child of the dialog, starting at zero. A read-only one also refuses the
// focus, so the keyboard passes over totals that only the calculation may change.
TkwEdit* TfrmMovOS::CaixaValor(const char* nome, bool somenteLeitura)
{
    auto* caixa = new TkwEdit(this);
    caixa->setObjectName(QString::fromLatin1(nome));
    // Money always shows its cents: "119,00", not "119".
    caixa->SetEditStyle(esCurrency);
    caixa->SetDisplaySymbol(false);
    caixa->SetDecimalPlaces(2);
    caixa->setAlignment(Qt::AlignRight);
    caixa->setMinimumWidth(90);
    caixa->SetAsFloat(0);
    if (somenteLeitura) {
        caixa->setReadOnly(true);
        caixa->setFocusPolicy(Qt::NoFocus);
    }
    return caixa;
}

// Starts from a money box and turns it into a plain number with six decimals; the zero is set
// again after the format has changed. The decimals matter when a percentage is worked back from an
// amount: 10.00 of 300.00 is 3.333333, while 3.33 would give back only 9.99.
TkwEdit* TfrmMovOS::CaixaPercentual(const char* nome)
{
    auto* caixa = CaixaValor(nome, false);
    caixa->SetEditStyle(esFloat);
    caixa->SetDecimalPlaces(6);
    caixa->SetAsFloat(0);
    return caixa;
}

// Creates the widgets first, then connects the signals and sets the tab order, since both need
// every widget they name to exist. Handlers that apply rules, read an order or write go through
// GuardedCall; those that only refresh the view call the calculation directly.
void TfrmMovOS::CriarControles()
{
    auto* titulo = new QLabel(QStringLiteral("Concluir Ordem de Serviços"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(QFontInfo(fonte).pointSizeF() + 4);
    titulo->setFont(fonte);
    auto* aviso = new QLabel(QStringLiteral(
        "ATENÇÃO! Ao concluir a OS esta não mais poderá ser alterada, a não ser através de senha do supervisor. "
        "Somente após a conclusão a OS poderá ser paga no caixa."), this);
    aviso->setWordWrap(true);

    edtPedido = new TkwEdit(this);
    edtPedido->setObjectName(QStringLiteral("edtPedido"));
    edtPedido->SetEditStyle(esInteger);
    edtPedido->setMaxLength(9);
    edtPedido->setText(QStringLiteral("000000"));
    edtPedido->setFixedWidth(90);
    spdFindPedido = new TkwButton(QStringLiteral("..."), this);
    spdFindPedido->setObjectName(QStringLiteral("spdFindPedido"));
    spdFindPedido->setToolTip(QStringLiteral("Pesquisar ordem de serviço (F3)"));
    spdFindPedido->setFixedSize(28, 23);
    memDadosPedido = new QPlainTextEdit(this);
    memDadosPedido->setObjectName(QStringLiteral("memDadosPedido"));
    memDadosPedido->setReadOnly(true);
    memDadosPedido->setFocusPolicy(Qt::NoFocus);
    memDadosPedido->setFixedHeight(84);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    memDadosPedido->setFont(mono);

    auto* numero = new QHBoxLayout;
    auto* rotuloNumero = new QLabel(QStringLiteral("No. OS:"), this);
    rotuloNumero->setBuddy(edtPedido);
    numero->addWidget(rotuloNumero);
    numero->addWidget(edtPedido);
    numero->addWidget(spdFindPedido);
    numero->addStretch();

    // Categories.
    auto* grade = new QGridLayout;
    const char* cabecalhos[] = {"", "Valor Bruto", "% Desc.", "Desconto (R$)", "Sub Total"};
    for (int c = 0; c < 5; ++c)
        grade->addWidget(new QLabel(QString::fromUtf8(cabecalhos[c]), this), 0, c);
    // The category number picks the entry in Linhas, the names in kNomes and the grid row, which
    // is one lower because row 0 holds the headings.
    for (int i = 0; i < kCategoriasOS; ++i) {
        const auto categoria = static_cast<TCategoriaOS>(i);
        TLinhaCategoria& linha = Linhas[i];
        linha.Rotulo = new QLabel(TCalculoConclusaoOS::NomeCategoria(categoria) + QStringLiteral(":"), this);
        linha.Rotulo->setObjectName(QString::fromLatin1(kNomes[i][0]));
        linha.Bruto = CaixaValor(kNomes[i][1], true);
        linha.Percentual = CaixaPercentual(kNomes[i][2]);
        linha.Valor = CaixaValor(kNomes[i][3], false);
        linha.SubTotal = CaixaValor(kNomes[i][4], true);
        grade->addWidget(linha.Rotulo, i + 1, 0);
        grade->addWidget(linha.Bruto, i + 1, 1);
        grade->addWidget(linha.Percentual, i + 1, 2);
        grade->addWidget(linha.Valor, i + 1, 3);
        grade->addWidget(linha.SubTotal, i + 1, 4);
        LigarCategoria(categoria);
    }
    // The fifth row is built in every edition and merely hidden where it does not apply, so the
    // loops over Linhas need no test for missing widgets.
    const bool originais = TCalculoConclusaoOS::EdicaoComPecasOriginais(calculo_.Regras().CodCliente);
    for (QWidget* w : {static_cast<QWidget*>(Linhas[4].Rotulo), static_cast<QWidget*>(Linhas[4].Bruto),
                       static_cast<QWidget*>(Linhas[4].Percentual), static_cast<QWidget*>(Linhas[4].Valor),
                       static_cast<QWidget*>(Linhas[4].SubTotal)})
        w->setVisible(originais);
    edtSomaVrBruto = CaixaValor("edtSomaVrBruto", true);
    edtSomaDesc = CaixaValor("edtSomaDesc", true);
    edtSomaSubTotais = CaixaValor("edtSomaSubTotais", true);
    // Never placed in the grid and kept hidden, yet Mostrar fills it with the sum of the
    // percentages like the other totals.
    edtSomaDescPercentual = CaixaPercentual("edtSomaDescPercentual");
    edtSomaDescPercentual->hide();
    // Row 6 follows the heading and the five category rows; another category would need this
    // number moved.
    grade->addWidget(new QLabel(QStringLiteral("Sub Total (Bruto)"), this), 6, 0);
    grade->addWidget(edtSomaVrBruto, 6, 1);
    grade->addWidget(edtSomaDesc, 6, 3);
    grade->addWidget(edtSomaSubTotais, 6, 4);

    // General, additional, total, payment.
    edtVrDescGeral = CaixaValor("edtVrDescGeral", false);
    edtPercDescGeral = CaixaPercentual("edtPercDescGeral");
    edtVrDescAdicional = CaixaValor("edtVrDescAdicional", false);
    edtVrDescAdicional->setToolTip(QStringLiteral("Pressione Ctrl+D para dar desconto adicional."));
    // Stays closed until HabilitarDescAdicional gets a supervisor's consent, and is closed again
    // whenever another number is loaded.
    edtVrDescAdicional->setEnabled(false);
    edtTotalGeral = CaixaValor("edtTotalGeral", true);
    edtVrEntrada = CaixaValor("edtVrEntrada", false);
    edtConclusao = new QDateEdit(this);
    edtConclusao->setObjectName(QStringLiteral("edtConclusao"));
    edtConclusao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtConclusao->setCalendarPopup(true);
    edtConclusao->setDate(QDate::currentDate());
    cboFormasPgto = new QComboBox(this);
    cboFormasPgto->setObjectName(QStringLiteral("cboFormasPgto"));
    cboFormasPgto->setMinimumWidth(200);
    auto* totais = new QGridLayout;
    auto linhaTotal = [&](int linha, const QString& rotulo, QWidget* caixa) {
        auto* r = new QLabel(rotulo, this);
        r->setBuddy(caixa);
        totais->addWidget(r, linha, 0);
        totais->addWidget(caixa, linha, 1);
    };
    linhaTotal(0, QStringLiteral("(-) Desconto SubTotal (R$):"), edtVrDescGeral);
    linhaTotal(1, QStringLiteral("(-) Desconto SubTotal (%):"), edtPercDescGeral);
    linhaTotal(2, QStringLiteral("Desc. Adicional"), edtVrDescAdicional);
    linhaTotal(3, QStringLiteral("Total Geral:"), edtTotalGeral);
    linhaTotal(4, QStringLiteral("Valor Entrada:"), edtVrEntrada);
    linhaTotal(5, QStringLiteral("Data Conclusão:"), edtConclusao);
    linhaTotal(6, QStringLiteral("Forma de Pgto:"), cboFormasPgto);

    actHabilitaDescAdicional = new QAction(QStringLiteral("Habilitar desconto adicional"), this);
    actHabilitaDescAdicional->setObjectName(QStringLiteral("actHabilitaDescAdicional"));
    actHabilitaDescAdicional->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The shortcut is off while no order has been accepted; edtPedidoExit turns it on.
    actHabilitaDescAdicional->setEnabled(false);
    addAction(actHabilitaDescAdicional);

    // Installments.
    auto* grupo = new QGroupBox(QStringLiteral("Pagamento / Parcelamento"), this);
    pnlCheques = grupo;
    pnlCheques->setObjectName(QStringLiteral("pnlCheques"));
    grdCheques = new QTableWidget(0, 3, grupo);
    grdCheques->setObjectName(QStringLiteral("grdCheques"));
    grdCheques->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Dias")});
    grdCheques->horizontalHeader()->setStretchLastSection(true);
    grdCheques->verticalHeader()->hide();
    grdCheques->setMinimumHeight(90);
    edtDataCheque = new QDateEdit(grupo);
    edtDataCheque->setObjectName(QStringLiteral("edtDataCheque"));
    edtDataCheque->setDisplayFormat(QStringLiteral("d/M/yyyy"));
    edtDataCheque->setDate(QDate::currentDate());
    edtValorCheque = CaixaValor("edtValorCheque", false);
    // CaixaValor makes the box a child of the dialog, so it is moved into the group to be shown
    // and hidden together with the panel. The same holds for the total of the installments.
    edtValorCheque->setParent(grupo);
    edtPrazo = new TkwEdit(grupo);
    edtPrazo->setObjectName(QStringLiteral("edtPrazo"));
    edtPrazo->SetEditStyle(esInteger);
    edtPrazo->setFixedWidth(50);
    edtPrazo->SetAsInteger(0);
    edtParcelado = CaixaValor("edtParcelado", true);
    edtParcelado->setParent(grupo);
    rbLancarCheques = new QRadioButton(QStringLiteral("Lançar Che&ques"), grupo);
    rbLancarCheques->setObjectName(QStringLiteral("rbLancarCheques"));
    rbLancarCheques->setChecked(true);
    rbCalcularJuros = new QRadioButton(QStringLiteral("Calcular &Juros"), grupo);
    rbCalcularJuros->setObjectName(QStringLiteral("rbCalcularJuros"));
    btnAdicionarChq = new TkwButton(QStringLiteral("+"), grupo);
    btnAdicionarChq->setObjectName(QStringLiteral("btnAdicionarChq"));
    btnLimparCheques = new TkwButton(QStringLiteral("&Limpar"), grupo);
    btnLimparCheques->setObjectName(QStringLiteral("btnLimparCheques"));
    btnGerarParcelas = new TkwButton(QStringLiteral("&Gera Parcelas"), grupo);
    btnGerarParcelas->setObjectName(QStringLiteral("btnGerarParcelas"));
    btnAdicionarChq->setFixedSize(28, 23);
    btnLimparCheques->setMinimumSize(90, 25);
    btnGerarParcelas->setMinimumSize(110, 25);
    auto* entrada = new QGridLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Prazo (dias):"), grupo), 0, 0);
    entrada->addWidget(edtPrazo, 1, 0);
    entrada->addWidget(new QLabel(QStringLiteral("Vencimento:"), grupo), 0, 1);
    entrada->addWidget(edtDataCheque, 1, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Valor:"), grupo), 0, 2);
    entrada->addWidget(edtValorCheque, 1, 2);
    entrada->addWidget(btnAdicionarChq, 1, 3);
    entrada->addWidget(rbLancarCheques, 2, 0, 1, 2);
    entrada->addWidget(rbCalcularJuros, 2, 2, 1, 2);
    entrada->addWidget(btnLimparCheques, 3, 0, 1, 2);
    entrada->addWidget(btnGerarParcelas, 3, 2, 1, 2);
    entrada->addWidget(new QLabel(QStringLiteral("Total Parcelado:"), grupo), 4, 0, 1, 2);
    entrada->addWidget(edtParcelado, 4, 2, 1, 2);
    cboBancos = new QComboBox(grupo);
    cboBancos->setObjectName(QStringLiteral("cboBancos"));
    cboBancos->setMinimumWidth(160);
    entrada->addWidget(new QLabel(QStringLiteral("Banco:"), grupo), 5, 0, 1, 2);
    entrada->addWidget(cboBancos, 5, 2, 1, 2);
    auto* painel = new QHBoxLayout(grupo);
    painel->addWidget(grdCheques, 1);
    painel->addLayout(entrada);

    btnAprovar = new TkwButton(QStringLiteral("&Concluir"), this);
    btnAprovar->setObjectName(QStringLiteral("btnAprovar"));
    btnSalvar = new TkwButton(QStringLiteral("Apenas &Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnImprimir = new TkwButton(QStringLiteral("Im&primir OS"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new TkwButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->SetCancel(true);
    for (TkwButton* b : {btnAprovar, btnSalvar, btnImprimir, btnFechar})
        b->setMinimumSize(110, 27);
    btnAprovar->setEnabled(false);
    btnSalvar->setEnabled(false);

    auto* meio = new QHBoxLayout;
    meio->addLayout(grade, 3);
    meio->addSpacing(12);
    meio->addLayout(totais, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (TkwButton* b : {btnAprovar, btnSalvar, btnImprimir, btnFechar})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(titulo);
    layout->addWidget(aviso);
    layout->addLayout(numero);
    layout->addWidget(memDadosPedido);
    layout->addLayout(meio);
    layout->addWidget(pnlCheques);
    layout->addStretch();
    layout->addLayout(botoes);
    setMinimumSize(900, 560);
    resize(minimumSizeHint().expandedTo(QSize(940, 600)));

    // Leaving the number box loads the order, except when the focus went to Fechar: closing the
    // dialog should not first run a search and perhaps show a warning.
    connect(edtPedido, &TkwCustomEdit::exited, this, [this] {
        if (focusWidget() != btnFechar)
            GuardedCall([this] { edtPedidoExit(); });
    });
    connect(spdFindPedido, &TkwButton::clicked, this, [this] { GuardedCall([this] { BuscarPedido(); }); });
    auto* f3 = new QAction(edtPedido);
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    // Limits F3 to the moments when the number box itself has the focus.
    f3->setShortcutContext(Qt::WidgetShortcut);
    edtPedido->addAction(f3);
    connect(f3, &QAction::triggered, this, [this] { GuardedCall([this] { BuscarPedido(); }); });

    // The discount boxes share this pattern: the typed value goes to the calculation, which
    // answers where the focus should go, and Focar redraws the boxes before moving it.
    connect(edtVrDescGeral, &TkwCustomEdit::exited, this, [this] {
        GuardedCall([this] { Focar(calculo_.SairValorGeral(edtVrDescGeral->GetAsFloat()), edtVrDescGeral); });
    });
    connect(edtPercDescGeral, &TkwCustomEdit::exited, this, [this] {
        GuardedCall([this] { Focar(calculo_.SairPercentualGeral(edtPercDescGeral->GetAsFloat()), edtPercDescGeral); });
    });
    connect(edtVrDescAdicional, &TkwCustomEdit::exited, this, [this] {
        // A closed box must not push its content into the calculation; only an authorized one may
        // set the additional discount.
        if (!edtVrDescAdicional->isEnabled())
            return;
        GuardedCall([this] { Focar(calculo_.SairAdicional(edtVrDescAdicional->GetAsFloat()), edtVrDescAdicional); });
    });
    connect(edtVrEntrada, &TkwCustomEdit::exited, this, [this] {
        calculo_.SetEntrada(edtVrEntrada->GetAsFloat());
        Mostrar();
    });
    connect(actHabilitaDescAdicional, &QAction::triggered, this, [this] { GuardedCall([this] { HabilitarDescAdicional(); }); });
    // activated fires only for a choice made by the user, not for setCurrentIndex. Loading an
    // order therefore selects its payment form without running TrocarFormaPgto on its discounts.
    connect(cboFormasPgto, &QComboBox::activated, this, [this] {
        calculo_.TrocarFormaPgto();
        Mostrar();
        AtualizarPainelCheques();
    });
    // The term counts from today, not from the conclusion date: 30 days typed on 10 March give 9
    // April.
    connect(edtPrazo, &TkwCustomEdit::exited, this, [this] {
        edtDataCheque->setDate(QDate::currentDate().addDays(edtPrazo->GetAsInteger()));
    });
    connect(btnAdicionarChq, &TkwButton::clicked, this, [this] {
        GuardedCall([this] {
            // The answer tells how the entry went. Prazo means the boxes are to be cleared for the
            // next installment, while Data and Valor send the focus back to the box concerned
            // through Focar.
            const TFocoRegra foco = calculo_.AdicionarParcela(FormaPgtoSelecionada(), edtDataCheque->date(),
                                                              edtValorCheque->GetAsFloat(), rbCalcularJuros->isChecked(),
                                                              QDate::currentDate());
            MostrarParcelas();
            if (foco == TFocoRegra::Prazo) {
                edtValorCheque->SetAsFloat(0);
                edtPrazo->SetAsInteger(0);
                edtPrazo->setFocus();
                edtPrazo->selectAll();
            }
            // Focar has no case for Prazo, so the focus given to the term box above stays there.
            // No box is passed, which makes VoltarCaixa move nothing.
            Focar(foco, nullptr);
        });
    });
    connect(btnLimparCheques, &TkwButton::clicked, this, [this] {
        calculo_.LimparParcelas();
        edtVrEntrada->SetAsFloat(0);
        MostrarParcelas();
        Mostrar();
    });
    connect(btnGerarParcelas, &TkwButton::clicked, this, [this] {
        calculo_.GerarParcelas();
        MostrarParcelas();
    });
    connect(grdCheques, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        // MostrarParcelas fills the cells itself and would set off this handler for each one; the
        // flag stops that. Of the three columns only the amount can be edited.
        if (mostrando_ || coluna != 1)
            return;
        // Works on a copy and hands the whole list back, so the calculation gets every change
        // through SetParcelas. Dots are dropped as thousands marks, so "1.234,50" is read as
        // "1234,50", and text that is no number counts as 0.
        std::vector<TParcelaOS> parcelas = calculo_.Parcelas();
        if (linha < static_cast<int>(parcelas.size()))
            parcelas[linha].Valor = StrToFloatDef(grdCheques->item(linha, 1)->text().remove(u'.'), 0);
        calculo_.SetParcelas(std::move(parcelas));
        MostrarParcelas();
    });
    // Both buttons take the same path; the argument only decides whether the order ends with
    // status P or stays at A.
    connect(btnAprovar, &TkwButton::clicked, this, [this] { GuardedCall([this] { ConcluirOS(true); }); });
    connect(btnSalvar, &TkwButton::clicked, this, [this] { GuardedCall([this] { ConcluirOS(false); }); });
    connect(btnImprimir, &TkwButton::clicked, this, [this] { GuardedCall([this] { btnImprimirClick(); }); });
    connect(btnFechar, &TkwButton::clicked, this, [this] { reject(); });

    QWidget::setTabOrder(edtPedido, spdFindPedido);
    // Each setTabOrder links just one pair, so anterior carries the end of the chain from the
    // category rows into the list of the remaining widgets. A new input has to be inserted in this
    // chain to be reached in its visual place.
    QWidget* anterior = spdFindPedido;
    for (const TLinhaCategoria& linha : Linhas) {
        QWidget::setTabOrder(anterior, linha.Percentual);
        QWidget::setTabOrder(linha.Percentual, linha.Valor);
        anterior = linha.Valor;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edtVrDescGeral, edtPercDescGeral, edtVrDescAdicional, edtVrEntrada,
                                                      edtConclusao, cboFormasPgto, edtPrazo, edtDataCheque,
                                                      edtValorCheque, btnAdicionarChq, btnAprovar, btnSalvar,
                                                      btnImprimir, btnFechar}) {
        QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

void TfrmMovOS::LigarCategoria(TCategoriaOS categoria)
{
    const int i = static_cast<int>(categoria);
    TLinhaCategoria& linha = Linhas[i];
    // The value on entry is remembered per category and passed along with the typed one on exit,
    // so the calculation can tell a real change from the focus merely passing through.
    connect(linha.Percentual, &TkwCustomEdit::entered, this, [this, i] { percentualEntrada_[i] = Linhas[i].Percentual->GetAsFloat(); });
    connect(linha.Valor, &TkwCustomEdit::entered, this, [this, i] { valorEntrada_[i] = Linhas[i].Valor->GetAsFloat(); });
    connect(linha.Percentual, &TkwCustomEdit::exited, this, [this, categoria, i] {
        GuardedCall([&] {
            Focar(calculo_.SairPercentual(categoria, Linhas[i].Percentual->GetAsFloat(), percentualEntrada_[i]),
                  Linhas[i].Percentual);
        });
    });
    connect(linha.Valor, &TkwCustomEdit::exited, this, [this, categoria, i] {
        GuardedCall([&] {
            Focar(calculo_.SairValor(categoria, Linhas[i].Valor->GetAsFloat(), valorEntrada_[i]), Linhas[i].Valor);
        });
    });
    // textChanged also fires when the program sets the text, so the amounts written by Mostrar are
    // coloured like typed ones. At zero the colour returns to that of the application.
    for (TkwEdit* caixa : {linha.Percentual, linha.Valor})
        connect(caixa, &QLineEdit::textChanged, this, [caixa] {
            QPalette paleta = caixa->palette();
            paleta.setColor(QPalette::Text, caixa->GetAsFloat() > 0 ? QColor(Qt::red)
                                                                     : QApplication::palette().color(QPalette::Text));
            caixa->setPalette(paleta);
        });
}

// Fills the combo box and the cash table side by side from one reading, so each code on offer also
// has its cash flag. Only active, unrestricted forms are listed.
void TfrmMovOS::CarregarFormasPgto()
{
    cboFormasPgto->clear();
    formasAVista_.clear();
    TFormasPgto formas;
    formas.SomenteAtivas = true;
    formas.OcultarRestritas = true;
    formas.OpenAll(QStringLiteral("codigo"), -1);
    for (formas.First(); !formas.Eof(); formas.Next()) {
        // The code is text in the table and a number here, so "03" becomes 3; that number is the
        // key that FormaAVista and edtPedidoExit look for.
        const int codigo = formas.GetCodigo().trimmed().toInt();
        cboFormasPgto->addItem(formas.GetDescricao().trimmed(), codigo);
        formasAVista_.insert(codigo, formas.GetAVista());
    }
    if (cboFormasPgto->count() > 0)
        cboFormasPgto->setCurrentIndex(0);
}

void TfrmMovOS::CarregarBancos()
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select ACODBANCO, ADESCRICAO from BANCOS order by ADESCRICAO"));
    for (query.ExecQuery(); !query.Eof(); query.Next())
        cboBancos->addItem(query.Fields()[1].AsTrimString(), query.Fields()[0].AsTrimString());
    query.Close();
}

// Gives 0 when nothing is selected, a code that ValidarPagamento lets pass.
int TfrmMovOS::FormaPgtoSelecionada() const
{
    return cboFormasPgto->currentIndex() < 0 ? 0 : cboFormasPgto->currentData().toInt();
}

// A code that is not in the table counts as not being cash, so the installments are asked for.
bool TfrmMovOS::FormaAVista(int codigo) const
{
    return formasAVista_.value(codigo, false);
}

// Has to be called after each change of the payment form, whether by the user or by loading an
// order, since the combo box does not drive the panel by itself.
void TfrmMovOS::AtualizarPainelCheques()
{
    pnlCheques->setVisible(cboFormasPgto->currentIndex() >= 0 && !FormaAVista(FormaPgtoSelecionada()));
}

// Locks by disabling, by refusing the focus and by a grey background. All three are undone
// together, with the background taken from the application's palette, so a box may be locked or
// opened any number of times.
void TfrmMovOS::TravarCaixa(QWidget* caixa, bool travar)
{
    caixa->setEnabled(!travar);
    caixa->setFocusPolicy(travar ? Qt::NoFocus : Qt::StrongFocus);
    QPalette paleta = caixa->palette();
    paleta.setColor(QPalette::Base, travar ? QColor(Qt::lightGray) : QApplication::palette().color(QPalette::Base));
    caixa->setPalette(paleta);
}

// Covers the conclusion date and the discounts per category and in general. The additional
// discount is left out because it depends on a supervisor, and the payment boxes are not touched
// either.
void TfrmMovOS::Travar(bool travar)
{
    TravarCaixa(edtConclusao, travar);
    for (const TLinhaCategoria& linha : Linhas) {
        TravarCaixa(linha.Percentual, travar);
        TravarCaixa(linha.Valor, travar);
    }
    TravarCaixa(edtVrDescGeral, travar);
    TravarCaixa(edtPercDescGeral, travar);
}

void TfrmMovOS::showEvent(QShowEvent* event)
{
    TfrmDlgGeneric::showEvent(event);
    calculo_.SetPercentualGeral(Linhas[0].Percentual->GetAsFloat());
    edtPercDescGeral->SetAsFloat(calculo_.PercentualGeral());
}

void TfrmMovOS::closeEvent(QCloseEvent* event)
{
    // With the number at zero, edtPedidoExit stops right after its reset, so leaving the box
    // during the close does not load the order again.
    edtPedido->SetAsInteger(0);
    TfrmDlgGeneric::closeEvent(event);
}

// Copies in one direction only, from the calculation to the boxes. A typed value that was not
// handed to calculo_ beforehand is overwritten here, so every handler must pass it on before
// calling this.
void TfrmMovOS::Mostrar()
{
    for (int i = 0; i < kCategoriasOS; ++i) {
        const TCategoriaValores& c = calculo_.Categoria(static_cast<TCategoriaOS>(i));
        Linhas[i].Bruto->SetAsFloat(c.Bruto);
        Linhas[i].Percentual->SetAsFloat(c.Percentual);
        Linhas[i].Valor->SetAsFloat(c.Valor);
        Linhas[i].SubTotal->SetAsFloat(c.SubTotal);
    }
    edtSomaVrBruto->SetAsFloat(calculo_.SomaBruto());
    edtSomaDesc->SetAsFloat(calculo_.SomaDesc());
    edtSomaSubTotais->SetAsFloat(calculo_.SomaSubTotais());
    edtSomaDescPercentual->SetAsFloat(calculo_.SomaPercentuais());
    edtVrDescGeral->SetAsFloat(calculo_.ValorGeral());
    edtPercDescGeral->SetAsFloat(calculo_.PercentualGeral());
    edtVrDescAdicional->SetAsFloat(calculo_.Adicional());
    edtTotalGeral->SetAsFloat(calculo_.TotalGeral());
    edtVrEntrada->SetAsFloat(calculo_.Entrada());
}

// Rebuilds the grid from the calculation's list, with row i standing for installment i; the edit
// handler depends on that match. The flag is up while the cells are set.
void TfrmMovOS::MostrarParcelas()
{
    mostrando_ = true;
    const auto& parcelas = calculo_.Parcelas();
    grdCheques->setRowCount(static_cast<int>(parcelas.size()));
    const QDate hoje = QDate::currentDate();
    for (int i = 0; i < static_cast<int>(parcelas.size()); ++i) {
        auto* data = new QTableWidgetItem(FormatDateTime(QStringLiteral("dd/mm/yyyy"), parcelas[i].Data));
        data->setFlags(data->flags() & ~Qt::ItemIsEditable);
        grdCheques->setItem(i, 0, data);
        grdCheques->setItem(i, 1, new QTableWidgetItem(FormatFloat(QStringLiteral("##,###,##0.00"), parcelas[i].Valor)));
        // Counted from today, so a due date two days ago shows -2.
        auto* dias = new QTableWidgetItem(QString::number(hoje.daysTo(parcelas[i].Data)));
        dias->setFlags(dias->flags() & ~Qt::ItemIsEditable);
        grdCheques->setItem(i, 2, dias);
    }
    edtParcelado->SetAsFloat(calculo_.TotalParcelado());
    mostrando_ = false;
}

// Refreshes first, so the box that regains the focus already shows the value the rules settled on.
// Answers without a case of their own leave the focus where it is.
void TfrmMovOS::Focar(TFocoRegra foco, QWidget* caixa)
{
    Mostrar();
    switch (foco) {
    case TFocoRegra::VoltarCaixa:
        if (caixa)
            caixa->setFocus();
        break;
    case TFocoRegra::Concluir:
        btnAprovar->setFocus();
        break;
    case TFocoRegra::Data:
        edtDataCheque->setFocus();
        break;
    case TFocoRegra::Valor:
        edtValorCheque->setFocus();
        break;
    default:
        break;
    }
}

void TfrmMovOS::HabilitarDescAdicional()
{
    QString supervisor;
    const bool autorizado = CheckSupervisor(supervisor);
    // The name is kept for Gravar, which logs the additional discount only when it is not empty. A
    // refusal clears a name from an earlier consent and closes the box.
    supervisorAdicional_ = autorizado ? supervisor : QString();
    edtVrDescAdicional->setEnabled(autorizado);
    if (autorizado)
        edtVrDescAdicional->setFocus();
}

void TfrmMovOS::BuscarPedido()
{
    int id = 0;
    int numero = 0;
    // The launcher may not be installed, and it returns false when nothing was chosen; in both
    // cases the order on screen stays.
    if (!DialogLaunchers().FindOrcamento || !DialogLaunchers().FindOrcamento(true, -1, id, numero))
        return;
    edtPedido->SetAsInteger(numero);
    // Called by hand because writing the number from code does not amount to leaving the box.
    edtPedidoExit();
}

namespace {

// A snapshot of the order's row. When Existe is false the other fields are only defaults, so it
// must be tested first.
struct TPedidoLido {
    bool Existe = false;
    int Id = 0;
    QString Status;
    QString DescStatus;
    bool Faturado = false;
    int Numero = 0;
    double ValorPedido = 0;
    QString Placa;
    QString VeiculoDescr;
    int ClienteId = 0;
    QString NomeCliente;
    QString DataEmissao;
    QString DataAceite;
    QString Obs;
    int FormaPgto = 0;
    double Percentual = 0;
    double ValorDesc = 0;
};

// The most recent service order of that number in the current company.
TPedidoLido LerPedido(int numero)
{
    // Read without taking a lock, so the result may be out of date by the time it is used; the
    // binding status test is the one in Gravar.
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringList{"select first 1 p.*, ", "p.status, ", "case p.status ", "when 'A' then 'Aberto' ",
                             "when 'Y' then 'Ag. Pgto Serviços' ", "when 'B' then 'Baixado' ",
                             "when 'C' then 'Cancelado' ", "when 'X' then 'Bx. no Caixa' ",
                             "when 'P' then 'Ag. Pagamento' end desc_status ", "from pedidos p ",
                             "where numero = :numero and tipo = :tipo and acodempresa = :acodempresa ",
                             "order by id desc "}
                     .join(QString()));
    query.ParamByName(QStringLiteral("numero")).SetAsInteger(numero);
    query.ParamByName(QStringLiteral("tipo")).SetAsString(QStringLiteral("R"));
    query.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    TPedidoLido p;
    if (!query.Eof()) {
        auto texto = [&](const char* campo) { return query.FieldByName(QString::fromLatin1(campo)).AsTrimString(); };
        p.Existe = true;
        p.Id = query.FieldByName(QStringLiteral("ID")).AsInteger();
        p.Numero = query.FieldByName(QStringLiteral("NUMERO")).AsInteger();
        p.Status = texto("STATUS");
        p.DescStatus = texto("DESC_STATUS");
        // An invoice on either flag, the order's own or that of its services, is enough to count
        // as invoiced.
        p.Faturado = texto("LFATURADO") == QLatin1String("T") || texto("LFATURADO_SERVICOS") == QLatin1String("T");
        p.ValorPedido = query.FieldByName(QStringLiteral("VALORPEDIDO")).AsDouble();
        p.Placa = texto("PLACA");
        p.VeiculoDescr = texto("VEICULO_DESCR");
        p.ClienteId = query.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger();
        p.NomeCliente = texto("NOMECLIENTE");
        // A null date gives an empty text, which the memo can leave out, instead of being
        // formatted as if it were a date.
        p.DataEmissao = query.FieldByName(QStringLiteral("DATAEMISSAO")).IsNull()
                            ? QString()
                            : DateTimeToStr(query.FieldByName(QStringLiteral("DATAEMISSAO")).AsDateTime());
        p.DataAceite = query.FieldByName(QStringLiteral("DATA_ACEITE")).IsNull()
                           ? QString()
                           : DateTimeToStr(query.FieldByName(QStringLiteral("DATA_ACEITE")).AsDateTime());
        p.Obs = query.FieldByName(QStringLiteral("OBS_ADICIONAIS")).AsString();
        // Turns the stored two-digit text back into the number that the combo box holds, so "03"
        // matches 3. Empty text gives 0.
        p.FormaPgto = texto("FORMAPGTO").toInt();
        p.Percentual = query.FieldByName(QStringLiteral("PERCENTUALDESCONTO")).AsDouble();
        p.ValorDesc = query.FieldByName(QStringLiteral("NVALORDESC")).AsDouble();
    }
    query.Close();
    return p;
}

// Supplies the calculation with the raw item data, from which it forms the categories. The fields
// are read by position, and not in the order of the select list: the discount needs column 7
// together with column 4.
std::vector<TItemConclusao> LerItensPedido(int pedidoId)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral(
        "select p.tipoproduto, p.alegendaaliquota, i.qtde, i.valorunit, i.vr_desconto, i.servico_terc, i.lpeca_original, "
        "i.acrescimo_desconto "
        "from itemspedido i "
        " inner join pedidos o on (o.id = i.pedido_id)"
        " inner join produtos p on (i.Produto_id = p.acodproduto and p.acodempresa = o.acodempresa)"
        "where i.pedido_id = :pedido_id"));
    query.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    std::vector<TItemConclusao> itens;
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        TItemConclusao item;
        item.TipoProduto = query.Fields()[0].AsTrimString();
        item.LegendaAliquota = query.Fields()[1].AsTrimString();
        item.Qtde = query.Fields()[2].AsDouble();
        item.ValorUnit = query.Fields()[3].AsDouble();
        // LerItens puts the same two columns through the same function, so the discount the dialog
        // starts from and the one Gravar compares it with are measured alike.
        item.VrDesconto = VrDescontoConclusao(query.Fields()[4].AsDouble(), query.Fields()[7].AsTrimString());
        item.ServicoTerc = query.Fields()[5].AsTrimString();
        item.LPecaOriginal = query.Fields()[6].AsTrimString();
        itens.push_back(item);
    }
    query.Close();
    return itens;
}

std::vector<TParcelaOS> LerParcelas(int pedidoId)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    // Sorted by due date, so the grid lists the installments in the order they fall due, whatever
    // order they were entered in.
    query.SetSQL(QStringLiteral("select data, valor from pedidos_cheques where pedido_id = :pedido_id order by data"));
    query.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    std::vector<TParcelaOS> parcelas;
    for (query.ExecQuery(); !query.Eof(); query.Next())
        parcelas.push_back({query.Fields()[0].AsDate(), query.Fields()[1].AsDouble()});
    query.Close();
    return parcelas;
}

}  // namespace

void TfrmMovOS::PreencherMemo()
{
    // Reads the order afresh instead of taking it from the caller, so the status and value shown
    // are those of this moment.
    const TPedidoLido p = LerPedido(static_cast<int>(edtPedido->GetAsInteger()));
    memDadosPedido->clear();
    // The memo is already empty here, so an unknown number leaves no data of an earlier order on
    // screen.
    if (!p.Existe)
        return;
    QStringList linhas;
    // The number is padded to six digits, so 123 appears as 000123; the client's code is treated
    // the same way.
    linhas << Format(QStringLiteral("No. OS      : %.6d, Status: %s, Valor: R$ %s"),
                     {p.Numero, p.DescStatus, FormatFloat(QStringLiteral("#,##0.00"), p.ValorPedido)});
    linhas << Format(QStringLiteral("Veículo     : %s %s"),
                     {p.Placa, p.VeiculoDescr.isEmpty() ? QString() : QStringLiteral("- ") + p.VeiculoDescr});
    linhas << Format(QStringLiteral("Cliente     : %.6d - %s"), {p.ClienteId, p.NomeCliente});
    linhas << Format(QStringLiteral("Data emissão: %s %s"),
                     {p.DataEmissao, p.DataAceite.isEmpty() ? QString() : QStringLiteral(", Data aceite: ") + p.DataAceite});
    linhas << QStringLiteral("Observações : ") + p.Obs;
    memDadosPedido->setPlainText(linhas.join(u'\n'));
}

// Clears and locks everything before it looks at the number, so an empty, unknown or refused order
// leaves no figures of the previous one and no active save button. Only after the status and
// invoice tests are the boxes opened, and the calculation is loaded last.
void TfrmMovOS::edtPedidoExit()
{
    calculo_.Limpar();
    supervisorAdicional_.clear();
    edtVrDescAdicional->setEnabled(false);
    pedidoId_ = 0;
    btnAprovar->setEnabled(false);
    btnSalvar->setEnabled(false);
    Travar(true);
    Mostrar();
    MostrarParcelas();
    const int numero = static_cast<int>(edtPedido->GetAsInteger());
    if (numero == 0 || focusWidget() == btnFechar)
        return;
    const TPedidoLido p = LerPedido(numero);
    pedidoId_ = p.Existe ? p.Id : 0;
    // Warns and puts the clerk back on the number. The dialog is still in the locked state set
    // above.
    auto recusar = [this](const QString& texto) {
        ShowWarning(texto);
        edtPedido->setFocus();
    };
    if (!p.Existe)
        return recusar(QStringLiteral("Ordem de serviço/Orçamento não cadastrado!"));
    if (p.Status == QLatin1String("C"))
        return recusar(QStringLiteral("Não é possível concluir um(a) OS/Orçamento cancelado(a)!"));
    if (p.Status == QLatin1String("X"))
        return recusar(QStringLiteral("Não é possível concluir, a ordem de serviço está sendo baixada no caixa!"));
    if (p.Status == QLatin1String("B"))
        return recusar(QStringLiteral("Não é possível concluir uma ordem de serviço baixada!"));
    if (p.Faturado)
        return recusar(QStringLiteral("Não é possível concluir uma ordem de serviço que já foi faturada!"));
    // The plate is kept from this load because ConcluirOS checks for blocked accounts before it
    // reads the order again.
    status_ = p.Status;
    placa_ = p.Placa;

    const bool originais = TCalculoConclusaoOS::EdicaoComPecasOriginais(calculo_.Regras().CodCliente);
    Travar(false);
    for (int i : {3, 4}) {
        TravarCaixa(Linhas[i].Percentual, originais);
        TravarCaixa(Linhas[i].Valor, originais);
    }
    // Where the edition has the genuine parts' row, the general discount stays closed. Nothing
    // below opens it again, unlike the category boxes, which get their final state in the loop
    // further down.
    TravarCaixa(edtVrDescGeral, originais);
    TravarCaixa(edtPercDescGeral, originais);
    btnAprovar->setEnabled(true);
    btnSalvar->setEnabled(true);

    if (p.Status == QLatin1String("P")) {
        actHabilitaDescAdicional->setEnabled(true);
        if (UsuariosAssigned() && Usuarios().GetLSupervisor()) {
            actHabilitaDescAdicional->setEnabled(false);
        } else {
            QString supervisor;
            if (!CheckSupervisor(supervisor)) {
                edtPedido->setFocus();
                return;
            }
        }
        // An order with status P is shown for reading and printing, with both save buttons off and
        // the boxes locked again. The loop further down keeps the rows locked too, as it opens
        // them only for status A.
        btnAprovar->setEnabled(false);
        btnSalvar->setEnabled(false);
        Travar(true);
    } else {
        actHabilitaDescAdicional->setEnabled(true);
    }
    PreencherMemo();

    // Looks for the order's form by its code. A form that is not on offer leaves the current
    // choice as it is.
    for (int i = 0; i < cboFormasPgto->count(); ++i)
        if (cboFormasPgto->itemData(i).toInt() == p.FormaPgto)
            cboFormasPgto->setCurrentIndex(i);
    // Needed here because setCurrentIndex does not fire the signal that otherwise updates the
    // panel.
    AtualizarPainelCheques();

    // Must come before the loop below, which decides by the gross values that this call works out.
    calculo_.Carregar(LerItensPedido(pedidoId_), p.Percentual, p.ValorDesc);
    if (!edtConclusao->date().isValid())
        edtConclusao->setDate(QDate::currentDate());
    for (int i = 0; i < kCategoriasOS; ++i) {
        // A row opens only when it has a gross value and the order has status A. Row 3 stays shut
        // in editions with genuine parts and row 4 in all others: in edition 5, genuine parts of
        // 80.00 open row 4, while outside services of 80.00 stay locked.
        const bool aberta = std::fabs(calculo_.Categoria(static_cast<TCategoriaOS>(i)).Bruto) > 0.0001
            && p.Status == QLatin1String("A") && !(originais && i == 3) && (i != 4 || originais);
        TravarCaixa(Linhas[i].Percentual, !aberta);
        TravarCaixa(Linhas[i].Valor, !aberta);
    }
    calculo_.SetParcelas(LerParcelas(pedidoId_));
    Mostrar();
    MostrarParcelas();
}

// Asks first and writes last: blocked accounts, payment, current status and the pending warehouse
// check come before any data is gathered. An abort in one of them leaves this method at once, with
// the order unchanged in the database and the entries still on screen.
void TfrmMovOS::ConcluirOS(bool concluir)
{
    const int numero = static_cast<int>(edtPedido->GetAsInteger());
    const int forma = FormaPgtoSelecionada();
    TConclusaoOS conclusao(calculo_.Regras().CodCliente);
    // The abort is caught only to put the focus back on the number, then passed on, because
    // swallowing it would let the conclusion continue.
    try {
        if (numero != 0)
            conclusao.ValidarContasBloqueadas(placa_, FormaAVista(forma));
    } catch (const EAbort&) {
        edtPedido->setFocus();
        throw;
    }
    conclusao.ValidarPagamento(forma, FormaAVista(forma), calculo_.ParcelasCorretas());
    if (numero == 0)
        return;
    // The order is read again because another station may have changed it since it was loaded.
    // Gravar tests the status once more under its lock, which covers the time spent on the
    // questions in between.
    const TPedidoLido p = LerPedido(numero);
    pedidoId_ = p.Existe ? p.Id : 0;
    if (!p.Existe) {
        ShowWarning(QStringLiteral("OS/Orçamento não cadastrada!"));
        edtPedido->setFocus();
        return;
    }
    if (p.Status == QLatin1String("P")) {
        ShowWarning(QStringLiteral("Não é possível concluir uma OS já concluida!"));
        return;
    }
    if (p.Status == QLatin1String("C")) {
        ShowWarning(QStringLiteral("Não é possível concluir um(a) OS/Orçamento cancelado(a)!"));
        edtPedido->setFocus();
        return;
    }
    // The setting is tested first, so shops that do not use the check are spared the query. No is
    // the default answer, and anything but Yes stops the conclusion.
    if (Config().GetUsaConferenciaWms() && TConclusaoOS::TemConferenciaPendente(pedidoId_)) {
        if (ShowMessageBox({QStringLiteral("Conferência de mercadorias"),
                            QStringLiteral("Existem conferências de entrada pendente. Deseja continuar mesmo assim?"),
                            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
            != QMessageBox::Yes)
            Abort();
    }
    PreencherMemo();

    TDadosConclusao dados;
    dados.PedidoId = pedidoId_;
    dados.NumeroTexto = edtPedido->text();
    dados.Concluir = concluir;
    // The box holds only a date, so the present time of day is added: an order dated yesterday and
    // saved at 14:30 gets yesterday at 14:30.
    dados.DataConclusao = QDateTime(edtConclusao->date(), QTime::currentTime());
    // Takes the amounts from the calculation and not from the boxes. Percentages are not passed
    // on, since Ratear works them out again for each item.
    for (int i = 0; i < kCategoriasOS; ++i)
        dados.DescontoCategoria[i] = calculo_.Categoria(static_cast<TCategoriaOS>(i)).Valor;
    dados.Parcelas = calculo_.Parcelas();
    dados.Entrada = calculo_.Entrada();
    dados.ValorGeral = calculo_.ValorGeral();
    dados.Adicional = calculo_.Adicional();
    dados.TotalGeral = calculo_.TotalGeral();
    dados.SomaBruto = calculo_.SomaBruto();
    dados.SomaDesc = calculo_.SomaDesc();
    dados.SomaSubTotais = calculo_.SomaSubTotais();
    // Pads to two digits, so 3 is stored as "03" and read back as 3 by LerPedido.
    dados.FormaPgto = QStringLiteral("%1").arg(forma, 2, 10, QLatin1Char('0'));
    dados.SupervisorAdicional = supervisorAdicional_;
    // Raises on any refusal or failure, so the message of success, the print and the clearing
    // below happen only once the conclusion is committed.
    conclusao.Gravar(dados);
    edtVrDescAdicional->SetAsFloat(0);
    ShowMessageBox({QStringLiteral("Informação"), QStringLiteral("OS Concluída com Sucesso!"), QMessageBox::Information,
                    QMessageBox::Ok});

    QCoreApplication::processEvents();
    btnImprimir->setFocus();
    // The print needs the number and the figures still on screen, so the question comes before
    // Esvaziar.
    if (AskYesNo(QStringLiteral("Deseja imprimir a OS?"), QStringLiteral("Concluir OS / Orçamento")))
        btnImprimirClick();
    Esvaziar();
}

// Goes back to an empty number, ready for the next order. The row and the list to be kept are
// copied before Limpar, which would otherwise take them along.
void TfrmMovOS::Esvaziar()
{
    edtPedido->SetAsInteger(0);
    // The genuine parts' row and the installments keep their contents until the next order.
    const TCategoriaValores originais = calculo_.Categoria(TCategoriaOS::PecasOriginais);
    std::vector<TParcelaOS> parcelas = calculo_.Parcelas();
    calculo_.Limpar();
    calculo_.SetParcelas(std::move(parcelas));
    Mostrar();
    // Written straight into the boxes after Mostrar, which has just emptied them. The calculation
    // itself no longer holds this row, so the next Mostrar clears it from the screen.
    Linhas[4].Bruto->SetAsFloat(originais.Bruto);
    Linhas[4].Percentual->SetAsFloat(originais.Percentual);
    Linhas[4].Valor->SetAsFloat(originais.Valor);
    Linhas[4].SubTotal->SetAsFloat(originais.SubTotal);
    memDadosPedido->clear();
    pedidoId_ = 0;
    edtPedido->setFocus();
}

// Mixes two sources: the id and status come from the database, the amounts from the calculation.
// Changes not yet saved therefore appear on the print as they stand on screen.
void TfrmMovOS::btnImprimirClick()
{
    const TPedidoLido p = LerPedido(static_cast<int>(edtPedido->GetAsInteger()));
    if (!p.Existe)
        return;
    TResumoImpressaoOS resumo;
    resumo.PedidoId = p.Id;
    // Read after the save, so an order just concluded has status P and prints the category
    // summary, while one only saved still has A and prints the blank grid, except in edition 15.
    resumo.Status = p.Status;
    for (int i = 0; i < kCategoriasOS; ++i) {
        const TCategoriaValores& c = calculo_.Categoria(static_cast<TCategoriaOS>(i));
        resumo.Categorias[i] = {c.Bruto, c.Percentual, c.Valor, c.SubTotal};
    }
    resumo.PercentualGeral = calculo_.PercentualGeral();
    // Both discounts are joined, as Gravar does for the stored value: 10.00 general and 5.50
    // additional print as 15.50.
    resumo.DescontoGeral = static_cast<double>(static_cast<long double>(calculo_.ValorGeral()) + calculo_.Adicional());
    resumo.TotalGeral = calculo_.TotalGeral();
    ImprimirOS(resumo, calculo_.Regras().CodCliente);
}

REGISTER_SCREEN(TfrmMovOS);

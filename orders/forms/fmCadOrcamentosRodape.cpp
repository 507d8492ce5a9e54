/*
 * Builds the order window's footer and keeps it in step with the controller. The figures belong to
 * the controller: MostrarTotais copies them into the boxes, and the user's discount, payment form
 * and shortcut actions reach the rules in totais_ through NoRodape, which redraws afterwards. The
 * order discount boxes start closed, and the rules open or close them through hooks set in
 * MontarRodape. MontarRodape therefore needs Panel2, totais_ and cboFormasPgto to exist before it
 * runs.
 */
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QtMath>

#include "core/config/Config.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/CadOrcamentosTotais.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"

namespace {

using TTipo = TCustomCadOrcamentosController::TTipoDesconto;

// The closed order discount: dark, as the net value box when no order discount is allowed.
const QColor kFechado(56, 56, 56);

// An empty style sheet gives the widget back its normal look, so opening a box needs no memory of
// its earlier colour.
void Colorir(QWidget* widget, bool aberto)
{
    widget->setStyleSheet(aberto ? QString()
                                 : QStringLiteral("background-color: rgb(%1, %2, %3);")
                                       .arg(kFechado.red())
                                       .arg(kFechado.green())
                                       .arg(kFechado.blue()));
}

// Read-only and without focus, so Tab passes over these boxes and MostrarTotais can overwrite them
// at any time without losing typed text.
TkwEdit* Valor(QWidget* parent, const QString& nome)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(nome);
    edit->SetEditStyle(esCurrency);
    edit->SetDisplaySymbol(false);
    edit->SetDecimalPlaces(2);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

}  // namespace

QLayout* TfrmCadOrcamentos::MontarRodape()
{
    lblQtdeItens = new QLabel(QStringLiteral("0"), Panel2);
    lblQtdeItens->setObjectName(QStringLiteral("lblQtdeItens"));
    edtValorPedido = Valor(Panel2, QStringLiteral("edtValorPedido"));
    edtDescontoItems = Valor(Panel2, QStringLiteral("edtDescontoItems"));
    edtVrServicos = Valor(Panel2, QStringLiteral("edtVrServicos"));
    edtValorLiquido = Valor(Panel2, QStringLiteral("edtValorLiquido"));
    QFont negrito = edtValorLiquido->font();
    negrito.setBold(true);
    edtValorLiquido->setFont(negrito);
    // Without any order discount allowed the net value is shown dark.
    if (Config().GetMaiorDescGlobal() == 0)
        edtValorLiquido->setStyleSheet(QStringLiteral("background-color: rgb(56, 56, 56); color: white;"));

    cboTipoDesconto = new QComboBox(Panel2);
    cboTipoDesconto->setObjectName(QStringLiteral("cboTipoDesconto"));
    cboTipoDesconto->addItems({QStringLiteral("Desconto(%)"), QStringLiteral("Desconto($)")});
    // The combo index and TTipo are cast into each other here and in MostrarTotais, so the order
    // of the two texts has to follow the enum's values.
    cboTipoDesconto->setCurrentIndex(static_cast<int>(TTipo::Valor));
    edtDescontoSubtotal = new TkwEdit(Panel2);
    edtDescontoSubtotal->setObjectName(QStringLiteral("edtDescontoSubtotal"));
    edtDescontoSubtotal->SetEditStyle(esCurrency);
    edtDescontoSubtotal->SetDisplaySymbol(false);
    edtDescontoSubtotal->SetDecimalPlaces(2);
    edtDescontoSubtotal->setAlignment(Qt::AlignRight);

    auto* rodape = new QGridLayout;
    // Puts the label at the given column and its box at the next one: por(0, 2, ...) fills columns
    // 2 and 3. That is why the stretched columns below are the odd ones 3, 5 and 7, where the
    // money boxes are.
    const auto por = [&](int linha, int coluna, const QString& titulo, QWidget* campo) {
        auto* label = new QLabel(titulo, Panel2);
        label->setBuddy(campo);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rodape->addWidget(label, linha, coluna);
        rodape->addWidget(campo, linha, coluna + 1);
    };
    por(0, 0, QStringLiteral("Itens:"), lblQtdeItens);
    por(0, 2, QStringLiteral("Valor Bruto:"), edtValorPedido);
    por(0, 4, QStringLiteral("Total de desc. dos Itens($):"), edtDescontoItems);
    por(0, 6, QStringLiteral("Valor Total dos Serviços:"), edtVrServicos);
    rodape->addWidget(cboTipoDesconto, 1, 2);
    rodape->addWidget(edtDescontoSubtotal, 1, 3);
    por(1, 6, QStringLiteral("Valor Líquido:"), edtValorLiquido);
    for (int coluna : {3, 5, 7})
        rodape->setColumnStretch(coluna, 1);

    TCadOrcamentosTotais& totais = *totais_;
    // Through these hooks the totals rules act on the window's widgets. They capture this window,
    // so they must not be called after it is gone.
    totais.BloquearDescontoGlobal = [this] { BloquearDescontoGlobal(); };
    totais.HabilitarDescontoGlobal = [this] { HabilitarDescontoGlobal(); };
    totais.TipoDescontoFocado = [this] { return cboTipoDesconto->hasFocus(); };
    totais.FocarCodigo = [this] { edtCodProduto->setFocus(); };

    // activated comes from the user's choice and not from setCurrentIndex, so the redraw in
    // MostrarTotais does not start this rule again.
    connect(cboTipoDesconto, &QComboBox::activated, this, [this](int tipo) {
        NoRodape([this, tipo] { totais_->MudarTipoDesconto(tipo); });
    });
    cboTipoDesconto->installEventFilter(this);
    connect(edtDescontoSubtotal, &TkwCustomEdit::exited, this, [this] { DescontoSubtotalSaida(); });
    connect(cboFormasPgto, &QComboBox::activated, this, [this](int indice) { FormaPgtoEscolhida(indice); });

    // The action is a direct child of the window with a window shortcut, which is what AcaoDaTecla
    // looks for when it matches a key. With Panel2 hidden there is no order on screen, and the
    // trigger does nothing.
    const auto acao = [this](const QString& texto, const QKeySequence& tecla, const std::function<void()>& fazer) {
        auto* action = new QAction(texto, this);
        action->setShortcut(tecla);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, fazer] {
            if (Panel2->isVisible())
                NoRodape(fazer);
        });
        addAction(action);
        return action;
    };
    actHabilitaDesconto = acao(QStringLiteral("Habilitar Desconto"), QKeySequence(Qt::CTRL | Qt::Key_D),
                               [this] { totais_->HabilitarDesconto(); });
    actDescontoPerc = acao(QStringLiteral("Desconto (%)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                           [this] { totais_->DescontoPorPercentual(); });
    actMudarValorLiq = acao(QStringLiteral("Desconto ($)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                            [this] { totais_->DescontoPorValor(); });
    // The discount starts closed and stays so until a rule calls HabilitarDescontoGlobal.
    BloquearDescontoGlobal();
    return rodape;
}

// Runs one footer rule at a time. A rule may move the focus or change a box, and the events this
// raises can call back in here; such a nested call is dropped, not queued. The refresh sits in a
// destructor so that the flag is cleared and the totals redrawn however the rule ends.
void TfrmCadOrcamentos::NoRodape(const std::function<void()>& regra)
{
    if (noRodape_)
        return;
    noRodape_ = true;
    struct TFim {
        TfrmCadOrcamentos* janela;
        ~TFim()
        {
            janela->noRodape_ = false;
            janela->MostrarTotais();
            janela->AtualizarAcoes();
        }
    } fim{this};
    GuardedCall(regra);
}

// Disabling also matters to DescontoSubtotalSaida, which ignores the exit of a disabled box, so
// closing the discount does not apply its value a second time.
void TfrmCadOrcamentos::BloquearDescontoGlobal()
{
    for (QWidget* widget : {static_cast<QWidget*>(cboTipoDesconto), static_cast<QWidget*>(edtDescontoSubtotal)}) {
        widget->setEnabled(false);
        Colorir(widget, false);
    }
}

void TfrmCadOrcamentos::HabilitarDescontoGlobal()
{
    for (QWidget* widget : {static_cast<QWidget*>(cboTipoDesconto), static_cast<QWidget*>(edtDescontoSubtotal)}) {
        widget->setEnabled(true);
        Colorir(widget, true);
    }
    // Must come before setFocus: MostrarTotais leaves the discount box alone while it has the
    // focus, so the other order could leave an old value in it. The selection then lets the first
    // key typed replace that value.
    MostrarTotais();
    edtDescontoSubtotal->setFocus();
    edtDescontoSubtotal->selectAll();
}

// Applies the typed discount when the box is left. Exits caused by a running rule or by the box
// being closed are ignored.
void TfrmCadOrcamentos::DescontoSubtotalSaida()
{
    if (noRodape_ || !edtDescontoSubtotal->isEnabled())
        return;
    // Read before the rule runs, because the redraw at its end may rewrite the box. An empty box
    // counts as 0, which takes the discount away.
    const double digitado = edtDescontoSubtotal->IsEmpty() ? 0 : edtDescontoSubtotal->GetAsFloat();
    NoRodape([this, digitado] {
        TCustomCadOrcamentosController& form = Controller();
        // The controller needs the new discount before the net value is worked out, and the totals
        // rule runs last, on the recalculated value.
        form.DescontoSubtotal = digitado;
        form.CalcValorLiquido();
        totais_->DescontoSubtotalSaida();
    });
    // Left with nothing typed: closed again, as after a discount applied.
    if (qAbs(digitado) < 1e-9 && !cboTipoDesconto->hasFocus())
        BloquearDescontoGlobal();
}

// activated also fires when the same item is picked again; comparing with the controller's index
// keeps that from running the rule for nothing.
void TfrmCadOrcamentos::FormaPgtoEscolhida(int indice)
{
    if (indice == Controller().FormaPgtoIndex)
        return;
    // The items' discounts follow the maximum of the new payment form.
    NoRodape([this, indice] { totais_->MudarFormaPgto(indice); });
    // The controller has the last word: if the rule did not take the new payment form, the combo
    // goes back to the one still in force.
    cboFormasPgto->setCurrentIndex(Controller().FormaPgtoIndex);
}

// Copies controller to screen and never the other way, so it can be repeated freely after a rule.
void TfrmCadOrcamentos::MostrarTotais()
{
    TCustomCadOrcamentosController& form = Controller();
    lblQtdeItens->setText(QString::number(form.QtdeItensAtual()));
    edtValorPedido->SetAsFloat(form.GetValorBruto());
    edtDescontoItems->SetAsFloat(form.GetValorDescontoItens());
    edtVrServicos->SetAsFloat(form.GetValorServicos());
    edtValorLiquido->SetAsFloat(form.GetValorLiquidoBox());
    const bool percentual = form.TipoDesconto == TTipo::Percentual;
    {
        const QSignalBlocker bloqueio(cboTipoDesconto);
        cboTipoDesconto->setCurrentIndex(static_cast<int>(form.TipoDesconto));
    }
    // The box being typed keeps what the clerk types.
    if (!edtDescontoSubtotal->hasFocus()) {
        // The decimals are set before the value so that it is written in the right format: a
        // percentage such as 3.3333 needs four places, an amount in money two.
        edtDescontoSubtotal->SetDecimalPlaces(percentual ? 4 : 2);
        edtDescontoSubtotal->SetAsFloat(form.DescontoSubtotal);
    }
}

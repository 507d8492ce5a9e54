/*
 * Asks for the description, unit and type of a new product in a modal dialog and hands them back
 * to the caller; nothing is stored here. The constructor creates the fields and fixes the smallest
 * size, and resizeEvent places them by hand, since no layout object is used. InputNovoProduto runs
 * the dialog and reads the getters only after it was accepted.
 */
#include "products/dialogs/fmDlgNovoProduto.h"

#include <QComboBox>
#include <QLabel>

#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwGradient.h"

namespace {

constexpr int kAlturaTitulo = 29;
constexpr int kMargem = 8;
constexpr int kLarguraRotulo = 80;
constexpr int kAlturaLinha = 24;

// Whatever is typed or pasted is kept in capitals, the cursor staying where it was.
void MaiusculasSempre(TkwEdit* edit)
{
    // textEdited fires for user edits but not for setText, so the handler does not call itself
    // again. Text set by code is therefore not converted and must already be in capitals, as "UN"
    // is.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // Read before setText, which moves the cursor to the end.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

}  // namespace

TfrmDlgNovoProduto::TfrmDlgNovoProduto(QWidget* parent)
    : TfrmDlgOkCancelHelp(parent),
      pnlTitulo(new TkwGradient(this)),
      lblTitulo(new QLabel(QStringLiteral("Cadastro de Produtos - Simples"), pnlTitulo)),
      lblDescricao(new QLabel(QStringLiteral("Descrição:"), this)),
      edtDescricao(new TkwEdit(this)),
      lblUnidade(new QLabel(QStringLiteral("Unidade:"), this)),
      edtUnidade(new TkwEdit(this)),
      lblTipo(new QLabel(QStringLiteral("Tipo:"), this)),
      cboTipo(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmDlgNovoProduto"));
    setWindowTitle(QStringLiteral("Novo Produto"));
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    pnlTitulo->SetOrientation(goVertical);
    pnlTitulo->SetColorA(QColor(0, 0, 255));
    pnlTitulo->SetColorB(QColor(211, 211, 211));
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonteTitulo = lblTitulo->font();
    fonteTitulo.setBold(true);
    lblTitulo->setFont(fonteTitulo);
    lblTitulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(100);
    MaiusculasSempre(edtDescricao);
    edtUnidade->setObjectName(QStringLiteral("edtUnidade"));
    edtUnidade->setMaxLength(3);
    MaiusculasSempre(edtUnidade);
    edtUnidade->setText(QStringLiteral("UN"));
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    cboTipo->addItems({QStringLiteral("Produto"), QStringLiteral("Serviço")});
    cboTipo->setCurrentIndex(0);
    lblDescricao->setBuddy(edtDescricao);
    lblUnidade->setBuddy(edtUnidade);
    lblTipo->setBuddy(cboTipo);

    // Each call continues from the control the previous one placed, so the calls must stay in
    // chain order.
    QWidget::setTabOrder(edtDescricao, edtUnidade);
    QWidget::setTabOrder(edtUnidade, cboTipo);
    QWidget::setTabOrder(cboTipo, btnOk);
    QWidget::setTabOrder(btnOk, btnCancela);
    QWidget::setTabOrder(btnCancela, btnAjuda);
    btnAjuda->setEnabled(false);

    // FormCreate: the description starts empty.
    edtDescricao->clear();
    const int linhas = 3;
    // Title, gap, three rows, 25 for the button line and two margins: 29 + 8 + 3 * 32 + 25 + 16 =
    // 174. A new field needs linhas raised here as well as a row in resizeEvent.
    const int altura = kAlturaTitulo + kMargem + linhas * (kAlturaLinha + kMargem) + 25 + 2 * kMargem;
    resize(qMax(420, kLarguraRotulo + 3 * kMargem + fontMetrics().horizontalAdvance(QString(40, QLatin1Char('W')))),
           altura);
    // The initial size is also the minimum, so the rows can widen but never be squeezed below it.
    setMinimumSize(size());
}

QString TfrmDlgNovoProduto::GetDescricao() const
{
    return edtDescricao->text();
}

QString TfrmDlgNovoProduto::GetUnidade() const
{
    return edtUnidade->text();
}

int TfrmDlgNovoProduto::GetTipoProduto() const
{
    // Depends on the order of the combo entries: the first, "Produto", gives 1 and any other index
    // gives 3. Adding or reordering entries means changing this mapping too.
    return cboTipo->currentIndex() == 0 ? 1 : 3;
}

void TfrmDlgNovoProduto::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelp::showEvent(event);
    edtDescricao->setFocus();
}

void TfrmDlgNovoProduto::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelp::resizeEvent(event);
    // The title label is a child of the gradient panel, so its coordinates below are relative to
    // the panel, not to the dialog.
    pnlTitulo->setGeometry(0, 0, width(), kAlturaTitulo);
    lblTitulo->setGeometry(kMargem, 0, width() - 2 * kMargem, kAlturaTitulo);
    int top = kAlturaTitulo + kMargem;
    const int left = kMargem + kLarguraRotulo;
    // At a width of 420 the fields start at 88 and have 420 - 88 - 8 = 324 left.
    const int largura = width() - left - kMargem;
    const struct {
        QLabel* label;
        QWidget* control;
        int width;
    } linhas[] = {{lblDescricao, edtDescricao, largura},
                  {lblUnidade, edtUnidade, qMin(largura, fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 16)},
                  {lblTipo, cboTipo, qMin(largura, cboTipo->sizeHint().width() + 16)}};
    // Rows run from top to bottom in array order, 32 apart, starting at 37, 69 and 101.
    for (const auto& linha : linhas) {
        linha.label->setGeometry(kMargem, top, kLarguraRotulo - kMargem, kAlturaLinha);
        linha.control->setGeometry(left, top, linha.width, kAlturaLinha);
        top += kAlturaLinha + kMargem;
    }
}

// Returns false on any result other than OK and leaves the three arguments untouched, so the
// caller's earlier values survive a cancel.
bool InputNovoProduto(QString& descricao, QString& unidade, int& tipo)
{
    TfrmDlgNovoProduto dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    descricao = dialog.GetDescricao();
    unidade = dialog.GetUnidade();
    tipo = dialog.GetTipoProduto();
    return true;
}

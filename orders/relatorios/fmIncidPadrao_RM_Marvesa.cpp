/*
 * Extends the base incidences dialog with an editable report heading, a percentage that raises or
 * lowers unit prices, and a choice of products, services or both. The constructor inserts these
 * controls into the layout the base class built and fills the heading from the current company
 * when there is one. Printing gathers the controls into one TOpcoesIncidPadrao through Opcoes and
 * hands it, with the base dialog's number and description, to the report's factory.
 */
#include "orders/relatorios/fmIncidPadrao_RM_Marvesa.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/main/FormRegistry.h"

namespace {

TkwEdit* Maiusculas(QWidget* parent, const char* name)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // textEdited fires for typing but not for setText, so rewriting the text here does not call
    // the handler again. Values set by code therefore keep their case until the user edits the
    // field. setText moves the cursor to the end, so the position is saved and put back; otherwise
    // typing in the middle of a text would jump.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const int cursor = edit->cursorPosition();
        edit->setText(texto.toUpper());
        edit->setCursorPosition(cursor);
    });
    return edit;
}

// Masks the value only when it holds exactly 14 digits, ignoring other characters: 12345678000195
// gives 12.345.678/0001-95, and an already masked value gives the same text again. With another
// digit count, or when empty, the input comes back unchanged.
QString FormatarCNPJ(const QString& cnpj)
{
    QString digitos;
    for (const QChar c : cnpj)
        if (c.isDigit())
            digitos += c;
    if (digitos.size() != 14)
        return cnpj;
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digitos.left(2), digitos.mid(2, 3), digitos.mid(5, 3), digitos.mid(8, 4), digitos.mid(12, 2));
}

}  // namespace

TfrmIncidPadrao_RM_Marvesa::TfrmIncidPadrao_RM_Marvesa(QWidget* parent) : TfrmIncidPadrao(parent)
{
    setObjectName(QStringLiteral("frmIncidPadrao_RM_Marvesa"));
    edtEmpresa = Maiusculas(this, "edtEmpresa");
    edtTitulo = Maiusculas(this, "edtTitulo");
    edtEndereco = Maiusculas(this, "edtEndereco");
    edtCNPJ = Maiusculas(this, "edtCNPJ");
    edtFone = Maiusculas(this, "edtFone");
    auto* cabecalho = new QFormLayout;
    cabecalho->addRow(QStringLiteral("Nome da Empresa:"), edtEmpresa);
    cabecalho->addRow(QStringLiteral("Titulo do Relatório:"), edtTitulo);
    cabecalho->addRow(QStringLiteral("Endereço:"), edtEndereco);
    cabecalho->addRow(QStringLiteral("CNPJ:"), edtCNPJ);
    cabecalho->addRow(QStringLiteral("Fone:"), edtFone);

    // Radio buttons exclude each other among siblings, so the two group boxes as parents keep the
    // sign and the kind of item independent.
    auto* preco = new QGroupBox(QStringLiteral("Alterar Valor Unitário em:"), this);
    rbMais = new QRadioButton(QStringLiteral("Mais ( + )"), preco);
    rbMais->setObjectName(QStringLiteral("rbMais"));
    rbMenos = new QRadioButton(QStringLiteral("Menos ( - )"), preco);
    rbMenos->setObjectName(QStringLiteral("rbMenos"));
    rbMais->setChecked(true);
    edtPerc = new TNumEdit(preco);
    edtPerc->setObjectName(QStringLiteral("edtPerc"));
    edtPerc->SetAsFloat(0);
    auto* linhaPreco = new QHBoxLayout(preco);
    linhaPreco->addWidget(rbMais);
    linhaPreco->addWidget(rbMenos);
    linhaPreco->addWidget(edtPerc);
    linhaPreco->addWidget(new QLabel(QStringLiteral("%"), preco));

    auto* tipo = new QGroupBox(QStringLiteral("Exibir..."), this);
    rbProdutosServicos = new QRadioButton(QStringLiteral("Produtos e Serviços"), tipo);
    rbProdutosServicos->setObjectName(QStringLiteral("rbProdutosServicos"));
    rbProdutos = new QRadioButton(QStringLiteral("Produtos"), tipo);
    rbProdutos->setObjectName(QStringLiteral("rbProdutos"));
    rbServicos = new QRadioButton(QStringLiteral("Serviços"), tipo);
    rbServicos->setObjectName(QStringLiteral("rbServicos"));
    rbProdutosServicos->setChecked(true);
    auto* linhaTipo = new QHBoxLayout(tipo);
    linhaTipo->addWidget(rbProdutosServicos);
    linhaTipo->addWidget(rbProdutos);
    linhaTipo->addWidget(rbServicos);

    // The positions count the items the base constructor has already laid out, so a change to that
    // layout moves these groups. Inserting in ascending order keeps the three together as 3, 4 and
    // 5.
    if (auto* principal = qobject_cast<QVBoxLayout*>(layout())) {
        principal->insertLayout(3, cabecalho);
        principal->insertWidget(4, preco);
        principal->insertWidget(5, tipo);
    }
    setMinimumSize(560, 470);
    resize(minimumSizeHint().expandedTo(minimumSize()));
    // Each call places the second widget right after the first, so the pairs must stay chained in
    // this order.
    QWidget::setTabOrder(lblIncidencia, edtEmpresa);
    QWidget::setTabOrder(edtEmpresa, edtTitulo);
    QWidget::setTabOrder(edtTitulo, edtEndereco);
    QWidget::setTabOrder(edtEndereco, edtCNPJ);
    QWidget::setTabOrder(edtCNPJ, edtFone);
    QWidget::setTabOrder(edtFone, rbMais);
    QWidget::setTabOrder(rbMais, rbMenos);
    QWidget::setTabOrder(rbMenos, edtPerc);
    QWidget::setTabOrder(edtPerc, rbProdutosServicos);
    QWidget::setTabOrder(rbProdutosServicos, rbProdutos);
    QWidget::setTabOrder(rbProdutos, rbServicos);
    QWidget::setTabOrder(rbServicos, Button1);

    edtTitulo->setText(QStringLiteral("Relatório de Incidências Padrão"));
    // Without a current company the heading fields stay blank, except for the title, and can still
    // be typed.
    if (EmpresasAssigned()) {
        TEmpresas& empresa = Empresas();
        edtEmpresa->setText(empresa.GetRazaoSocial());
        QStringList endereco = {empresa.GetEndereco(), empresa.GetCidade(), empresa.GetBairro(), empresa.GetUF()};
        edtEndereco->setText(endereco.join(u' '));
        edtFone->setText(empresa.GetFone());
        edtCNPJ->setText(FormatarCNPJ(empresa.GetCGC()));
    }
    edtIncidencia->setFocus();
}

TOpcoesIncidPadrao TfrmIncidPadrao_RM_Marvesa::Opcoes() const
{
    TOpcoesIncidPadrao opcoes;
    // 0 stands for both kinds, 1 for products and 2 for services. The percentage and its direction
    // travel apart: 5 with rbMenos checked gives Percentual 5 and Menos true.
    opcoes.Tipo = rbProdutos->isChecked() ? 1 : rbServicos->isChecked() ? 2 : 0;
    opcoes.Percentual = edtPerc->GetAsFloat();
    opcoes.Menos = rbMenos->isChecked();
    opcoes.Empresa = edtEmpresa->text();
    opcoes.Titulo = edtTitulo->text();
    opcoes.Endereco = edtEndereco->text();
    opcoes.CNPJ = edtCNPJ->text();
    opcoes.Fone = edtFone->text();
    return opcoes;
}

// The inner block destroys the report before pending events are processed.
void TfrmIncidPadrao_RM_Marvesa::Button1Click()
{
    {
        std::unique_ptr<TqrIncidPadrao> report =
            TqrIncidPadrao::CriarAjustado(Numero(), lblIncidencia->text(), Opcoes());
        report->Preview();
    }
    QCoreApplication::processEvents();
}

void RegisterIncidPadrao_RM_Marvesa()
{
    FormRegistry().RegisterDialog(QStringLiteral("TfrmIncidPadrao_RM_Marvesa"),
                                  [] { return std::unique_ptr<QDialog>(new TfrmIncidPadrao_RM_Marvesa()); });
}

REGISTER_SCREEN(TfrmIncidPadrao_RM_Marvesa);

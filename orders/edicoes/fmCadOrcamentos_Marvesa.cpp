#include "orders/edicoes/fmCadOrcamentos_Marvesa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "orders/edicoes/CadOrcamentosMarvesa.h"
#include "orders/edicoes/SaidaCliente.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwDialogs.h"

TfrmCadOrcamentos_Marvesa::TfrmCadOrcamentos_Marvesa(QWidget* parent)
    : TfrmCadOrcamentos_Marvesa(std::make_unique<TCadOrcamentosMarvesaController>(), parent)
{
}

TfrmCadOrcamentos_Marvesa::TfrmCadOrcamentos_Marvesa(std::unique_ptr<TCustomCadOrcamentosController> controller,
                                                     QWidget* parent)
    : TfrmCadOrcamentos(std::move(controller), parent)
{
    setObjectName(QStringLiteral("frmCadOrcamentos_Marvesa"));
    MontarAvisoEmail();
}

void TfrmCadOrcamentos_Marvesa::MontarAvisoEmail()
{
    cboTipoNota = new TkwDbValueCombobox(Panel2);
    cboTipoNota->setObjectName(QStringLiteral("cboTipoNota"));
    cboTipoNota->SetStyle(csDropDownList);
    cboTipoNota->SetItems({QStringLiteral("CF"), QStringLiteral("NF"), QStringLiteral("OR"), QStringLiteral("RO"),
                           QStringLiteral("OU")});
    cboTipoNota->SetValues({QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("R"),
                            QStringLiteral("S")});
    cboTipoNota->SetDataSource(&Controller().DSPedidos);
    cboTipoNota->SetDataField(QStringLiteral("TIPONOTA"));
    lblTipoNota = new QLabel(QStringLiteral("Tipo de Pedido:"), Panel2);
    lblTipoNota->setObjectName(QStringLiteral("lblTipoNota"));
    lblTipoNota->setBuddy(cboTipoNota);
    cboTipoNota->hide();
    lblTipoNota->hide();

    lblAvisoEmail = new QLabel(QStringLiteral("Atenção, o E-mail do cliente não foi informado!"), Panel2);
    lblAvisoEmail->setObjectName(QStringLiteral("lblAvisoEmail"));
    QFont negrito = lblAvisoEmail->font();
    negrito.setBold(true);
    lblAvisoEmail->setFont(negrito);
    QPalette vermelho = lblAvisoEmail->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lblAvisoEmail->setPalette(vermelho);
    // Blinking keeps its place: the foot does not move at every tick.
    QSizePolicy lugar = lblAvisoEmail->sizePolicy();
    lugar.setRetainSizeWhenHidden(true);
    lblAvisoEmail->setSizePolicy(lugar);
    lblAvisoEmail->hide();

    // In the foot, between the order discount and the net value.
    auto* linha = new QHBoxLayout;
    linha->addWidget(lblTipoNota);
    linha->addWidget(cboTipoNota);
    linha->addWidget(lblAvisoEmail, 1, Qt::AlignCenter);
    for (QObject* filho : Panel2->layout()->children())
        if (auto* rodape = qobject_cast<QGridLayout*>(filho); rodape && rodape->indexOf(edtValorLiquido) >= 0)
            rodape->addLayout(linha, 1, 4, 1, 2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(cboTipoNota, &QComboBox::activated, this, [this] { GuardedCall([this] { cboTipoNotaChange(); }); });
}

TCadOrcamentosMarvesaController& TfrmCadOrcamentos_Marvesa::Marvesa()
{
    return static_cast<TCadOrcamentosMarvesaController&>(Controller());
}

void TfrmCadOrcamentos_Marvesa::cboTipoNotaChange()
{
    // The second note type is the invoice.
    const bool mostrar = Config().GetEmiteNFe() && Marvesa().QuerAvisoEmail(cboTipoNota->currentIndex() == 1);
    lblAvisoEmail->setVisible(mostrar);
    if (mostrar)
        Timer1->start();
    else
        Timer1->stop();
}

void TfrmCadOrcamentos_Marvesa::Timer1Timer()
{
    lblAvisoEmail->setVisible(lblAvisoEmail->isHidden());
}

void TfrmCadOrcamentos_Marvesa::edtCodigoProdutoExit()
{
    const QString codigo = edtCodProduto->text().trimmed();
    if (codigo.isEmpty())
        return;
    edtCodProduto->setText(Marvesa().FormatarCodigoProduto(codigo));
    TfrmCadOrcamentos::edtCodigoProdutoExit();
}

void TfrmCadOrcamentos_Marvesa::dbeClienteExit()
{
    TCustomCadOrcamentosController& form = Controller();
    const TField& cliente = form.Pedido.FieldByName(QStringLiteral("CLIENTE_ID"));
    const bool nulo = VarIsNull(cliente.Value()) || VarIsClear(cliente.Value());
    if (!nulo && Edicoes::PreencherCliente(form.Pedido, form.Clientes())) {
        // The client's rules follow below.
    } else if (!nulo && cliente.AsInteger() > 0) {
        ShowWarning(QStringLiteral("Cliente não cadastrado"));
        dbeCliente->setFocus();
        return;
    } else if (cliente.AsInteger() == 0) {
        Edicoes::CadastrarNovoCliente(form.Pedido, form.Clientes());
    }
    TfrmCadOrcamentos::dbeClienteExit();
}

TfrmCadOS_Marvesa::TfrmCadOS_Marvesa(QWidget* parent)
    : TfrmCadOrcamentos_Marvesa(std::make_unique<TCadOSMarvesaController>(), parent)
{
    setObjectName(QStringLiteral("frmCadOS_Marvesa"));
    MontarOS(true);
}

bool TfrmCadOS_Marvesa::CarregarPorNumero(int numero)
{
    return CarregarOS(numero);
}

REGISTER_SCREEN(TfrmCadOrcamentos_Marvesa);
REGISTER_SCREEN(TfrmCadOS_Marvesa);

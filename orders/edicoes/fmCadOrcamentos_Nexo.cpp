#include "orders/edicoes/fmCadOrcamentos_Nexo.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <initializer_list>

#include "core/errors/Errors.h"
#include "orders/edicoes/CadOrcamentosNexo.h"
#include "orders/edicoes/OcultarComRotulo.h"
#include "orders/edicoes/SaidaCliente.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ScreenCatalog.h"
#include "products/produtos-register/dmProdutos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/FieldControls.h"

namespace {

// The box layout below `raiz` that holds the widget itself.
QBoxLayout* LayoutQueContem(QLayout* raiz, QWidget* widget)
{
    for (int i = 0; raiz && i < raiz->count(); ++i) {
        QLayoutItem* item = raiz->itemAt(i);
        if (item->widget() == widget)
            return qobject_cast<QBoxLayout*>(raiz);
        if (QBoxLayout* dentro = LayoutQueContem(item->layout(), widget))
            return dentro;
    }
    return nullptr;
}

}  // namespace

TfrmCadOrcamentos_Nexo::TfrmCadOrcamentos_Nexo(QWidget* parent)
    : TfrmCadOrcamentos_Nexo(std::make_unique<TCadOrcamentosNexoController>(), parent)
{
}

TfrmCadOrcamentos_Nexo::TfrmCadOrcamentos_Nexo(std::unique_ptr<TCustomCadOrcamentosController> controller,
                                               QWidget* parent)
    : TfrmCadOrcamentos(std::move(controller), parent)
{
    setObjectName(QStringLiteral("frmCadOrcamentos_Nexo"));
    // The shop works on goods brought in, not on vehicles.
    OcultarComRotulo(edtPlaca);
    spdFindPlaca->hide();
    OcultarComRotulo(memCaractVeiculo);
    OcultarComRotulo(dbeOdometro);
    OcultarComRotulo(dbeQtdeTanque);
    OcultarComRotulo(dbeLocal);
    MontarLegendas();

    MontarConsultasCabecalho();

    TDataSource* cab = &Controller().DSPedidos;
    // What the customer left with the order is told in a few lines.
    memMatRecebido = new QPlainTextEdit(Panel2);
    memMatRecebido->setObjectName(QStringLiteral("memMatRecebido"));
    memMatRecebido->setTabChangesFocus(true);
    const int margens = memMatRecebido->contentsMargins().top() + memMatRecebido->contentsMargins().bottom()
                        + 2 * static_cast<int>(memMatRecebido->document()->documentMargin());
    memMatRecebido->setFixedHeight(3 * memMatRecebido->fontMetrics().lineSpacing() + margens + 2);
    TFieldControlLink::Memo(memMatRecebido, cab, QStringLiteral("MAT_RECEBIDO"));
    dbeDataEntrega = Campo(Panel2, QStringLiteral("dbeDataEntrega"), cab, QStringLiteral("DATA_ENTREGA"));
    auto* linha = new QHBoxLayout;
    auto* material = new QLabel(QStringLiteral("Material Recebido:"), Panel2);
    material->setBuddy(memMatRecebido);
    auto* entrega = new QLabel(QStringLiteral("Data Entrega:"), Panel2);
    entrega->setBuddy(dbeDataEntrega);
    linha->addWidget(material, 0, Qt::AlignTop);
    linha->addWidget(memMatRecebido, 3);
    linha->addWidget(entrega, 0, Qt::AlignTop);
    linha->addWidget(dbeDataEntrega, 1, Qt::AlignTop);
    static_cast<QVBoxLayout*>(Panel2->layout())->insertLayout(1, linha);
    // Below the header's last box, the clerk tabs into them before the item line.
    QWidget::setTabOrder(memObsMecanico, memMatRecebido);
    QWidget::setTabOrder(memMatRecebido, dbeDataEntrega);

    // The print menu: the technical copy and the client's copy go through the edition's print.
    const QList<QAction*> itens = tbImprimir->menu()->actions();
    if (itens.size() > 1) {
        itens[1]->disconnect(this);
        connect(itens[1], &QAction::triggered, this, [this] {
            GuardedCall([this] {
                Nexo().ImprimirTecnica = true;
                Nexo().ImprimirOS();
            });
        });
    }
    QAction* cliente = tbImprimir->menu()->addAction(QStringLiteral("Imprimir OS Cliente"));
    connect(cliente, &QAction::triggered, this, [this] {
        GuardedCall([this] {
            Nexo().ImprimirViaCliente = true;
            Nexo().ImprimirOS();
        });
    });
}

void TfrmCadOrcamentos_Nexo::MontarLegendas()
{
    Legendar(dbeCodMecanico, QStringLiteral("Técnico:"));
    Legendar(dbeObservacao, QStringLiteral("&Obs. Gerais:"));
    Legendar(memObsMecanico, QStringLiteral("Obs. / Defeito Relatado:"));
    // The stock available in the station's sector.
    Legendar(edtEstDisponivel, QStringLiteral("Setor:"));
    Legendar(edtValorLiquido, QStringLiteral("Total:"));
    tbCheckList->setText(QStringLiteral("Etiqueta"));
    actCheckList->setVisible(true);

    // The stock boxes of the item line framed under one title, where they stood.
    QBoxLayout* linha = LayoutQueContem(Panel2->layout(), lblQtdeSetor);
    if (!linha)
        return;
    const int lugar = linha->indexOf(lblQtdeSetor);
    gbEstoque = new QGroupBox(QStringLiteral("    E S T O Q U E    "), Panel2);
    gbEstoque->setObjectName(QStringLiteral("gbEstoque"));
    auto* estoque = new QHBoxLayout(gbEstoque);
    estoque->setContentsMargins(4, 0, 4, 2);
    for (QWidget* caixa : std::initializer_list<QWidget*>{lblQtdeSetor, edtEstDisponivel, edtEstReservado, lblQtdeTotal,
                                                          edtEstAtual, edtEstReservadoTotal}) {
        linha->removeWidget(caixa);
        estoque->addWidget(caixa, qobject_cast<QLabel*>(caixa) ? 0 : 1);
    }
    linha->insertWidget(lugar, gbEstoque);
}

void TfrmCadOrcamentos_Nexo::MontarConsultasCabecalho()
{
    // The edition names the situation, the client and the receptionist itself, whoever changes
    // them; the standard look-ups and the vehicle's memo give way.
    TDataSet& pedido = Controller().Pedido;
    Controller().DSPedidos.OnDataChange = nullptr;
    pedido.FieldByName(QStringLiteral("SITUACAO")).OnSetText = [this](TField&, const QString& texto) {
        Controller().Cabecalho().SetSituacaoTexto(texto);
    };
    pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).OnSetText = [](TField& campo, const QString& texto) {
        if (texto.trimmed().isEmpty())
            campo.Clear();
        else
            campo.SetAsString(texto.trimmed());
    };
    for (const char* campo : {"SITUACAO", "CLIENTE_ID", "VENDEDOR_ID"})
        pedido.FieldByName(QLatin1String(campo)).OnValidate = [this](TField& field) { Nexo().DescreverCampoNexo(field); };
}

void TfrmCadOrcamentos_Nexo::dbeClienteExit()
{
    TCustomCadOrcamentosController& form = Controller();
    const QVariant codigo = form.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    if (!VarIsNull(codigo) && !VarIsClear(codigo)) {
        if (!Edicoes::PreencherCliente(form.Pedido, form.Clientes())) {
            ShowWarning(QStringLiteral("Cliente não cadastrado"));
            dbeCliente->setFocus();
            return;
        }
    } else if (dbeCliente->text().trimmed().isEmpty()) {
        Edicoes::CadastrarNovoCliente(form.Pedido, form.Clientes());
    }
    TfrmCadOrcamentos::dbeClienteExit();
}

TCadOrcamentosNexoController& TfrmCadOrcamentos_Nexo::Nexo()
{
    return static_cast<TCadOrcamentosNexoController&>(Controller());
}

void TfrmCadOrcamentos_Nexo::LancarItem()
{
    if (!Panel2->isVisible())
        throw EValidationError(QStringLiteral("Operação não permitida, Abra o registro e tente novamente"));
    CopiarParaLinha();
    TCadOrcamentosItens& itens = Itens();
    TProdutos& produtos = itens.Produtos();
    itens.CheckItem(produtos);
    TLancamentoNexo linha;
    linha.CodigoDigitado = edtCodProduto->text().trimmed();
    linha.ProdutoId = produtos.GetCodProduto();
    linha.Descricao = edtDescricao->text();
    linha.Qtde = itens.Linha.Qtde;
    linha.Preco = itens.Linha.PrecoUnit;
    linha.Desconto = itens.Linha.Desconto;
    linha.Referencia = produtos.GetReferencia();
    linha.Unidade = produtos.GetUnidade();
    linha.TipoProduto = produtos.GetTipoProduto();
    linha.ServTerc = itens.Linha.ServTerceiros;
    linha.Mecanico = itens.Linha.Tecnico;
    Nexo().CheckItemNexo(produtos, linha);
    Nexo().LancarItemNexo(linha);
    LimparLinha();
    AtualizarAcoes();
    edtCodProduto->setFocus();
}

TfrmCadOS_Nexo::TfrmCadOS_Nexo(QWidget* parent) : TfrmCadOrcamentos_Nexo(std::make_unique<TCadOSNexoController>(), parent)
{
    setObjectName(QStringLiteral("frmCadOS_Nexo"));
    MontarOS(false);
    // The item line's discount.
    Legendar(edtDesconto, QStringLiteral("Desc"));
    // The clerk may type the order's value and the services' value over the items' sums.
    for (TkwEdit* valor : {edtValorPedido, edtVrServicos}) {
        valor->setReadOnly(false);
        valor->setFocusPolicy(Qt::StrongFocus);
    }
    connect(edtValorPedido, &TkwCustomEdit::exited, this, [this] { GuardedCall([this] { ValorBrutoDigitado(); }); });
}

void TfrmCadOS_Nexo::ValorBrutoDigitado()
{
    TCustomCadOrcamentosController& form = Controller();
    if (!Panel2->isVisible() || !form.Pedido.Active() || form.Pedido.IsEmpty())
        return;
    const double digitado = edtValorPedido->IsEmpty() ? 0 : edtValorPedido->GetAsFloat();
    if (qAbs(digitado - form.GetValorBruto()) < 0.005)
        return;
    // A value typed is a change of the order: the save stores it.
    if (form.Pedido.State() != TDataSetState::dsEdit && form.Pedido.State() != TDataSetState::dsInsert)
        form.Pedido.Edit();
    form.SetValorBruto(digitado);
    AtualizarAcoes();
}

bool TfrmCadOS_Nexo::CarregarPorNumero(int numero)
{
    return CarregarOS(numero);
}

REGISTER_SCREEN(TfrmCadOrcamentos_Nexo);
REGISTER_SCREEN(TfrmCadOS_Nexo);

#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QRect>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "orders/forms/CadOSController.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "orders/forms/fmDlgCheckList.h"
#include "orders/forms/fmDlgCheckList_MOTO.h"
#include "orders/forms/fmDlgMsgVeiculoNaoCadastrado.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/auth/CamposCredenciais.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

// The text of the one column a look-up of the header reads; empty and false when no row.
bool Consultar(const QString& sql, const QVariant& valor, QString& texto)
{
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(sql);
    consulta.Params()[0].SetAsVariant(valor);
    consulta.ExecQuery();
    if (consulta.Eof())
        return false;
    texto = consulta.Fields()[0].AsString();
    return true;
}

}  // namespace

void TfrmCadOrcamentos::MontarRegrasCabecalho()
{
    TCustomCadOrcamentosController& form = Controller();
    TCadOrcamentosCabecalho& cabecalho = form.Cabecalho();
    // The situation typed as a number is kept two digits wide; it and the receptionist show their
    // names, and a code of none is refused where it was typed.
    form.Pedido.FieldByName(QStringLiteral("SITUACAO")).OnSetText = [this](TField&, const QString& texto) {
        Controller().Cabecalho().SetSituacaoTexto(texto);
        DescreverCabecalho(QStringLiteral("SITUACAO"));
    };
    form.Pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).OnSetText = [this](TField& campo, const QString& texto) {
        if (texto.trimmed().isEmpty())
            campo.Clear();
        else
            campo.SetAsString(texto.trimmed());
        DescreverCabecalho(QStringLiteral("VENDEDOR_ID"));
    };
    // A plate typed is checked before it is kept; a refusal keeps the plate the order had.
    form.Pedido.FieldByName(QStringLiteral("PLACA")).OnSetText = [this](TField& campo, const QString& texto) {
        QString placa = texto.trimmed().toUpper();
        if (!Controller().Salvando && !PlacaAceita(placa))
            throw EAbort(QString());
        campo.SetAsString(placa);
    };
    cabecalho.EscolherVeiculoNaoCadastrado = [] {
        int opcao = 0;
        return TfrmDlgMsgVeiculoNaoCadastrado::Execute(opcao) ? opcao : 0;
    };
    connect(edtPlaca, &TkwCustomEdit::exited, this, [this] {
        // A refused plate keeps the focus in its box: the clerk has not left it.
        if (Panel2->isVisible() && !edtPlaca->hasFocus())
            GuardedCall([this] { edtPlacaExit(); });
    });

    // The technician of inspection must be active: an unknown code keeps the clerk in the box.
    connect(dbeCodMecanico, &TkwCustomEdit::exited, this, [this] {
        if (!Panel2->isVisible() || dbeCodMecanico->hasFocus())
            return;
        try {
            Controller().Cabecalho().CheckMecanico(
                Controller().Pedido.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger());
        } catch (const Exception& e) {
            dbeCodMecanico->selectAll();
            dbeCodMecanico->setFocus(Qt::OtherFocusReason);
            ApplicationShowException(e);
        }
    });

    // The check-list of the vehicle, for the car or the motorcycle.
    auto* menu = new QMenu(this);
    mnuAuto = menu->addAction(QStringLiteral("Automóvel"));
    mnuMoto = menu->addAction(QStringLiteral("Moto"));
    connect(mnuAuto, &QAction::triggered, this, [this] { GuardedCall([this] { CheckList(false); }); });
    connect(mnuMoto, &QAction::triggered, this, [this] { GuardedCall([this] { CheckList(true); }); });
    tbCheckList = new QToolButton(ToolBar1);
    tbCheckList->setObjectName(QStringLiteral("tbCheckList"));
    tbCheckList->setText(QStringLiteral("CheckList"));
    tbCheckList->setMenu(menu);
    tbCheckList->setPopupMode(QToolButton::MenuButtonPopup);
    // A tool-bar button: clicked, never reached by Tab from the header's boxes.
    tbCheckList->setFocusPolicy(Qt::NoFocus);
    connect(tbCheckList, &QToolButton::clicked, mnuAuto, &QAction::trigger);

    edtOrcamento->installEventFilter(this);
}

bool TfrmCadOrcamentos::PlacaAceita(QString& placa)
{
    if (recusarPlacaTemporaria_ && !OrdemServico::ValidarPlaca(Controller().Pedido, placa))
        return false;
    return Controller().Cabecalho().ValidarPlaca(placa);
}

void TfrmCadOrcamentos::DescreverCabecalho(const QString& campo)
{
    TDataSet& pedido = Controller().Pedido;
    if (pedido.State() != TDataSetState::dsEdit && pedido.State() != TDataSetState::dsInsert)
        return;
    struct TConsulta {
        const char* Campo;
        const char* Descricao;
        const char* Sql;
        const char* Erro;
    };
    static const TConsulta consultas[] = {
        {"SITUACAO", "DESC_SITUACAO", "select descricao from situacoes where id = :id", "Situação não cadastrada"},
        {"VENDEDOR_ID", "NOME_VEND", "select anome from vendedores where acodvendedor = :id", "Vendedor não cadastrado"},
    };
    for (const TConsulta& consulta : consultas) {
        if (campo.compare(QLatin1String(consulta.Campo), Qt::CaseInsensitive) != 0)
            continue;
        const QVariant valor = pedido.FieldByName(QLatin1String(consulta.Campo)).Value();
        TField& descricao = pedido.FieldByName(QLatin1String(consulta.Descricao));
        if (VarIsNull(valor) || VarIsClear(valor) || valor.toString().trimmed().isEmpty()) {
            descricao.Clear();
            return;
        }
        QString texto;
        if (!Consultar(QLatin1String(consulta.Sql), valor.toString().trimmed(), texto)) {
            descricao.Clear();
            throw EValidationError(QString::fromUtf8(consulta.Erro));
        }
        descricao.SetAsString(texto);
    }
}

void TfrmCadOrcamentos::CheckList(bool moto)
{
    if (moto) {
        if (!Panel2->isVisible()) {
            ShowWarning(QStringLiteral("Operação não permitida, Abra o registro e tente novamente"));
            return;
        }
        TfrmDlgCheckList_MOTO::Execute(Controller());
    } else {
        TfrmDlgCheckList::Execute(Controller());
    }
}

void TfrmCadOrcamentos::BuscarNumero()
{
    // Quotes by the open states; service orders by the states chosen in the search.
    const bool os = !Controller().ModoOrcamento;
    const int opcoes = os ? -1 : 31;
    const int edicao = Config().GetCodCliente();
    int id = 0;
    int numero = 0;
    const bool achou = edicao == 10 || edicao == 22 ? FindOrcamentoNexo(os, opcoes, id, numero)
                                                    : FindOrcamento(os, opcoes, id, numero);
    if (achou)
        edtOrcamento->setText(QString::number(numero));
}

QToolButton* TfrmCadOrcamentos::BotaoPesquisaCabecalho(const char* nome, void (TfrmCadOrcamentos::*clique)())
{
    // The box's layout places the button; it never takes the focus from the box being typed.
    QToolButton* botao = CriarBotaoPesquisa(Panel2, QLatin1String(nome), QRect());
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(QStringLiteral("Pesquisar"));
    connect(botao, &QToolButton::clicked, this, [this, clique] { GuardedCall([this, clique] { (this->*clique)(); }); });
    return botao;
}

TkwDbValueCombobox* TfrmCadOrcamentos::MontarListaTecnicos()
{
    auto* lista = new TkwDbValueCombobox(Panel2);
    lista->setObjectName(QStringLiteral("dlcbMecanico"));
    lista->SetStyle(csDropDownList);
    // The technician's whole name in sight: the list is as wide as its longest entry.
    lista->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QStringList itens;
    QStringList codigos;
    for (const TItemLista& tecnico : Controller().TecnicosVistoria) {
        itens << QStringLiteral("%1 - %2").arg(tecnico.Codigo).arg(tecnico.Descricao);
        codigos << QString::number(tecnico.Codigo);
    }
    lista->SetItems(itens);
    lista->SetValues(codigos);
    lista->SetDataSource(&Controller().DSPedidos);
    lista->SetDataField(QStringLiteral("MECANICO_ID"));
    // The technician chosen is written at once, as if his code were typed, and the code box shows it.
    connect(lista, &QComboBox::activated, this,
            [lista] { GuardedCall([lista] { lista->DataLink().UpdateRecord(); }); });
    return lista;
}

void TfrmCadOrcamentos::EscreverCabecalho(const QString& campo, const QString& texto)
{
    TDataSet& pedido = Controller().Pedido;
    if (pedido.State() != TDataSetState::dsEdit && pedido.State() != TDataSetState::dsInsert)
        pedido.Edit();
    pedido.FieldByName(campo).SetText(texto);
}

void TfrmCadOrcamentos::spdFindClienteClick()
{
    int codigo = 0;
    QString tipo, nome, documento;
    if (!FindCliente(codigo, tipo, nome, documento))
        return;
    EscreverCabecalho(QStringLiteral("CLIENTE_ID"), QString::number(codigo));
    // Leaving the box runs the client's checks, as after typing the code.
    dbeCliente->setFocus();
}

void TfrmCadOrcamentos::spdFindVendedorClick()
{
    int codigo = 0;
    QString nome;
    if (FindVendedor(3, codigo, nome))
        EscreverCabecalho(QStringLiteral("VENDEDOR_ID"), QString::number(codigo));
}

void TfrmCadOrcamentos::spdFindSituacoesClick()
{
    QString codigo, descricao;
    if (FindSituacao(codigo, descricao))
        EscreverCabecalho(QStringLiteral("SITUACAO"), codigo);
}

void TfrmCadOrcamentos::spdFindPlacaClick()
{
    int id = 0;
    QString placa, modelo, descricao, nome, chassi, ano;
    if (FindVeiculo(id, placa, modelo, descricao, nome, chassi, ano))
        EscreverCabecalho(QStringLiteral("PLACA"), placa);
}

void TfrmCadOrcamentos::spdFindMecanicoClick()
{
    int codigo = 0;
    QString nome;
    if (FindMecanico(codigo, nome))
        EscreverCabecalho(QStringLiteral("MECANICO_ID"), QString::number(codigo));
}

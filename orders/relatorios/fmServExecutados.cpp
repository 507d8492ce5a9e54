/*
 * Runs the dialog that collects the filters for the executed-services reports and prints one of
 * three layouts. The constructor builds the widgets and then connects them. Leaving a field runs
 * its Exit slot, which looks the code up and fills the label beside it, while the key handler
 * opens a search for the focused field. btnImprimirClick validates the input, turns the widgets
 * into a TParametros through Parametros(), picks the report class and keeps the finished report in
 * relatorio_. The radio buttons feed TipoTecnico() and Pessoa(), which decide both the query mode
 * and whose code edtTecServico holds.
 */
#include "orders/relatorios/fmServExecutados.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/connection/kwIBQuery.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/repServExecNexo.h"
#include "orders/relatorios/repServExecTecnico.h"
#include "orders/relatorios/repServExecutados.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"

using namespace ServicosExecutados;

TfrmServExecutados::TfrmServExecutados(QWidget* parent) : QDialog(parent)
{
    // IniciarDialogo receives fmePeriodo along with the dialog and returns the main layout, so
    // this call has to come before anything is added to principal.
    QVBoxLayout* principal = ResumoPedidos::IniciarDialogo(
        *this, QStringLiteral("frmServExecutados"), QStringLiteral("Serviços Executados no Período"), fmePeriodo);

    auto* campos = new QGridLayout;
    // Each edit gets its member's name as object name, so it can be found by that name from
    // outside the class.
    const auto edit = [this](const char* nome, const QString& texto) {
        auto* e = new TkwEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setText(texto);
        return e;
    };
    auto* lblCliente = new QLabel(QStringLiteral("Cliente:"), this);
    // The start value reads as 0 through toInt, and edtClienteExit treats 0 as no client chosen.
    edtCliente = edit("edtCliente", QStringLiteral("000000"));
    edtCliente->setMaximumWidth(100);
    SomenteDigitos(*edtCliente, 6);
    lblCliente->setBuddy(edtCliente);
    lblNomeCliente = new QLabel(this);
    lblNomeCliente->setObjectName(QStringLiteral("lblNomeCliente"));
    lblNomeCliente->setMinimumWidth(260);
    campos->addWidget(lblCliente, 0, 0);
    campos->addWidget(edtCliente, 0, 1);
    campos->addWidget(lblNomeCliente, 0, 2);
    lblPlaca = new QLabel(QStringLiteral("Placa:"), this);
    edtPLACA = edit("edtPLACA", QString());
    edtPLACA->setMaximumWidth(100);
    lblPlaca->setBuddy(edtPLACA);
    campos->addWidget(lblPlaca, 1, 0);
    campos->addWidget(edtPLACA, 1, 1);
    // The plate widgets are created in every edition and merely hidden, so Parametros,
    // edtClienteExit and the key handler can use edtPLACA without a null check.
    lblPlaca->setHidden(EdicaoNexo());
    edtPLACA->setHidden(EdicaoNexo());
    auto* lblItem = new QLabel(QStringLiteral("Item:"), this);
    edtItem = edit("edtItem", QString());
    edtItem->setMaximumWidth(100);
    edtItem->setToolTip(QStringLiteral("F3 pesquisa o produto"));
    lblItem->setBuddy(edtItem);
    lblDescItem = new QLabel(this);
    lblDescItem->setObjectName(QStringLiteral("lblDescItem"));
    campos->addWidget(lblItem, 2, 0);
    campos->addWidget(edtItem, 2, 1);
    campos->addWidget(lblDescItem, 2, 2);
    chkFiltrarPorDescricao = new QCheckBox(QStringLiteral("Filtrar pela descrição do produto?"), this);
    chkFiltrarPorDescricao->setObjectName(QStringLiteral("chkFiltrarPorDescricao"));
    edtDescProduto = edit("edtDescProduto", QString());
    // Starts disabled to match the unchecked box. The toggled signal fires on a change of state
    // only, so nothing else would set this first state.
    edtDescProduto->setEnabled(false);
    campos->addWidget(chkFiltrarPorDescricao, 3, 0, 1, 2);
    campos->addWidget(edtDescProduto, 3, 2);
    lblTecServico = new QLabel(QStringLiteral("Técnico:"), this);
    lblTecServico->setObjectName(QStringLiteral("lblTecServico"));
    edtTecServico = edit("edtTecServico", QString());
    edtTecServico->setMaximumWidth(100);
    SomenteDigitos(*edtTecServico, 6);
    edtTecServico->setToolTip(QStringLiteral("F3 pesquisa o técnico"));
    lblTecServico->setBuddy(edtTecServico);
    lblNomeTecnico = new QLabel(this);
    lblNomeTecnico->setObjectName(QStringLiteral("lblNomeTecnico"));
    campos->addWidget(lblTecServico, 4, 0);
    campos->addWidget(edtTecServico, 4, 1);
    campos->addWidget(lblNomeTecnico, 4, 2);
    principal->addLayout(campos);

    auto* grupos = new QHBoxLayout;
    grupos->addWidget(
        GrupoServicosPecas(this, QStringLiteral("Tipo de Relatório"), "rgTipoRel", rbServicos, rbPecas, rbAmbos));
    grupos->addWidget(GrupoOpcoes(this, QStringLiteral("Ordem"), "rgpOrdem",
                                  {{&rbCrescente, "Crecente "}, {&rbDecrescente, "Decrescente"}}));
    grupos->addWidget(GrupoOpcoes(this, QStringLiteral("Tipo de Técnico..."), "rgpTipoTecnico",
                                  {{&rbTecnicoOS, "Orçamento/OS"}, {&rbTecnicoServico, "Serviço Exec."},
                                   {&rbRecepcionista, "Recepcionista"}}));
    // These defaults are set before the signals are connected: descending order, and the person
    // taken from the order itself.
    rbDecrescente->setChecked(true);
    rbTecnicoOS->setChecked(true);
    principal->addLayout(grupos);
    principal->addWidget(
        new QLabel(QStringLiteral("OBS: Informe o código correspondente ou deixe Vazio para listar todos"), this));

    ResumoPedidos::TerminarDialogo(*this, *principal, btnImprimir, "btnImprimir", QStringLiteral("&Imprimir"),
                                   btnFechar, "btnFechar", QStringLiteral("&Fechar"));

    connect(btnImprimir, &QPushButton::clicked, this, &TfrmServExecutados::btnImprimirClick);
    connect(edtCliente, &QLineEdit::editingFinished, this, &TfrmServExecutados::edtClienteExit);
    // The lambda drops the bool result, which matters to btnImprimirClick but not to the signal.
    connect(edtItem, &QLineEdit::editingFinished, this, [this] { edtItemExit(); });
    connect(edtDescProduto, &QLineEdit::editingFinished, this, &TfrmServExecutados::edtDescProdutoExit);
    connect(edtTecServico, &QLineEdit::editingFinished, this, &TfrmServExecutados::edtTecServicoExit);
    connect(chkFiltrarPorDescricao, &QCheckBox::toggled, this, &TfrmServExecutados::chkFiltrarPorDescricaoClick);
    // clicked comes from the user and not from setChecked, so code that sets a button does not
    // wipe the technician field through TipoTecnicoClick.
    for (QRadioButton* rb : {rbTecnicoOS, rbTecnicoServico, rbRecepcionista})
        connect(rb, &QRadioButton::clicked, this, &TfrmServExecutados::TipoTecnicoClick);
    // The callback gets the focused widget and returns true when that field has a search of its
    // own, false for every other widget.
    new ResumoPedidos::TTeclasDialogo(*this, [this](QWidget* focado) {
        if (focado == edtCliente) {
            int codigo = 0;
            QString tipo, nome, documento;
            // The launcher may be unset, so it is tested before the call; an unset launcher ends
            // up like a search that returned false.
            const bool ok = DialogLaunchers().FindCliente && DialogLaunchers().FindCliente(codigo, tipo, nome, documento);
            // Without a result the field falls back to 0 and the name is emptied, so the earlier
            // client does not stay selected. setText does not emit editingFinished, which is why
            // the name is filled in here too.
            edtCliente->setText(QString::number(ok ? codigo : 0));
            lblNomeCliente->setText(ok ? nome : QString());
        } else if (focado == edtPLACA) {
            // Unlike the client, a plate already typed survives a search that returns false.
            QString placa;
            if (PesquisarPlaca(placa))
                edtPLACA->setText(placa);
        } else if (focado == edtItem) {
            PesquisarItem(*edtItem, *lblDescItem);
        } else if (focado == edtTecServico) {
            // Pessoa() is asked at the moment of the search, so the list follows the radio button
            // checked right now.
            PesquisarTecnico(*edtTecServico, *lblNomeTecnico, QString(), Pessoa());
        } else {
            return false;
        }
        return true;
    });
}

// Defined here because the header only forward-declares TReport, and unique_ptr needs the complete
// type to delete it.
TfrmServExecutados::~TfrmServExecutados() = default;

bool TfrmServExecutados::EdicaoNexo()
{
    // The edition is recognised by the client code in the configuration, read again at each call.
    // The constructor and btnImprimirClick both depend on it, so a new edition number belongs here
    // and not at the callers.
    const int edicao = Config().GetCodCliente();
    return edicao == 10 || edicao == 22;
}

TTipoTecnico TfrmServExecutados::TipoTecnico() const
{
    // Pedido doubles as the fallback: it is the answer for rbTecnicoOS and also if no button were
    // checked.
    return rbRecepcionista->isChecked()    ? TTipoTecnico::Recepcionista
           : rbTecnicoServico->isChecked() ? TTipoTecnico::Item
                                           : TTipoTecnico::Pedido;
}

TPessoaServico TfrmServExecutados::Pessoa() const
{
    // Both technician modes look up the same kind of person; they differ only in the TipoTecnico
    // passed to the report.
    return TipoTecnico() == TTipoTecnico::Recepcionista ? TPessoaServico::Recepcionista : TPessoaServico::Tecnico;
}

// Takes a snapshot of the widgets without validating it; btnImprimirClick does the checks first
// and sets Titulo afterwards where a layout needs it. Codes go through toInt, so "000012" becomes
// 12, and empty or non-numeric text becomes 0.
TParametros TfrmServExecutados::Parametros() const
{
    TParametros parametros;
    parametros.Inicio = fmePeriodo->GetDataIni().toDate();
    parametros.Fim = fmePeriodo->GetDataFin().toDate();
    parametros.Tecnico = edtTecServico->text().trimmed().toInt();
    parametros.Item = edtItem->text().trimmed();
    // With the box unchecked Descricao keeps its default, so text left over in the disabled edit
    // does not filter.
    if (chkFiltrarPorDescricao->isChecked())
        parametros.Descricao = edtDescProduto->text().trimmed();
    parametros.TipoTecnico = TipoTecnico();
    parametros.Cliente = edtCliente->text().trimmed().toInt();
    // rbAmbos is not in the list, since Ambos is already the value passed for when neither listed
    // button is checked.
    parametros.TipoProduto =
        Escolha({{rbServicos, TTipoProduto::Servicos}, {rbPecas, TTipoProduto::Pecas}}, TTipoProduto::Ambos);
    parametros.Placa = edtPLACA->text().trimmed().toUpper();
    parametros.Crescente = rbCrescente->isChecked();
    return parametros;
}

// The order of the tests is the rule for choosing the layout: the edition goes first, then the
// technician code, then the general report. In edition 10 with technician 5 the edition's layout
// is printed, not the technician one.
void TfrmServExecutados::btnImprimirClick()
{
    if (!ResumoPedidos::ValidarPeriodo(*fmePeriodo))
        return;
    // Repeats the item check and stops the print when it fails. With the description filter on,
    // edtItem is disabled and its code is not checked.
    if (!chkFiltrarPorDescricao->isChecked() && !edtItemExit())
        return;
    TParametros parametros = Parametros();
    if (EdicaoNexo()) {
        parametros.Titulo = QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO");
        auto relatorio = std::make_unique<TqrServicosExecutados_Nexo>();
        relatorio->Montar(parametros);
        // The new report replaces the old one after Montar has finished, so an exception while it
        // is being built leaves the previous report in place. The member keeps the report alive
        // after this method returns, for Relatorio().
        relatorio_ = std::move(relatorio);
        relatorio_->Preview();
        return;
    }
    if (parametros.Tecnico > 0) {
        parametros.Titulo = QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO - POR TÉCNICO");
        auto relatorio = std::make_unique<TqrServExec_Tecnico>();
        relatorio->Montar(parametros);
        relatorio_ = std::move(relatorio);
        relatorio_->Preview();
        return;
    }
    auto relatorio = std::make_unique<TqrpServExecutados>();
    relatorio->Montar(parametros, ResumoPedidos::LinhaPeriodo(*fmePeriodo));
    // Taken before the move, because afterwards relatorio is null and relatorio_ knows the object
    // only as a TReport, which does not expose this class's qryDados.
    TqrpServExecutados& proprio = *relatorio;
    relatorio_ = std::move(relatorio);
    relatorio_->Preview();
    // The dataset is closed once Preview has returned, while the report object itself stays in
    // relatorio_.
    proprio.qryDados.Close();
}

// Three outcomes: code 0 clears the name and leaves the plate alone, an unknown code clears
// client, name and plate, and a known code fills name and plate.
void TfrmServExecutados::edtClienteExit()
{
    const int codigo = edtCliente->text().trimmed().toInt();
    if (codigo == 0) {
        lblNomeCliente->clear();
        return;
    }
    TkwIBQuery cliente(Connection().GetDatabase(), Connection().GetTransaction());
    // The plate comes from a subselect limited to one row, so a client with several vehicles still
    // gives a single row, and one without vehicles is still found.
    cliente.SetSQL(QStringLiteral(
        "select c.anome, (select first 1 v.placa from veiculos v where v.cliente_id = c.acodcliente) as placa "
        "from cliente c where c.acodcliente = :codigo"));
    cliente.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    cliente.Open();
    if (cliente.Eof()) {
        lblNomeCliente->clear();
        edtPLACA->clear();
        edtCliente->clear();
        return;
    }
    lblNomeCliente->setText(cliente.FieldByName(QStringLiteral("ANOME")).AsString());
    edtPLACA->setText(cliente.FieldByName(QStringLiteral("PLACA")).AsString());
}

bool TfrmServExecutados::edtItemExit()
{
    return BuscarItem(*edtItem, *lblDescItem, false);
}

void TfrmServExecutados::edtDescProdutoExit()
{
    // Leaving the edit with text keeps the filter on. Leaving it blank warns and unchecks the box,
    // and that change fires toggled, so chkFiltrarPorDescricaoClick gives edtItem back to the
    // user.
    if (!edtDescProduto->text().trimmed().isEmpty()) {
        chkFiltrarPorDescricao->setChecked(true);
        return;
    }
    TMessageRequest request;
    request.Title = QStringLiteral("Filtrar pela descrição");
    request.Text = QStringLiteral("Descrição inválida!");
    request.Icon = QMessageBox::Warning;
    ShowMessageBox(request);
    chkFiltrarPorDescricao->setChecked(false);
}

void TfrmServExecutados::chkFiltrarPorDescricaoClick()
{
    // Keeps the two product filters exclusive: exactly one of edtItem and edtDescProduto is
    // enabled at a time.
    const bool descricao = chkFiltrarPorDescricao->isChecked();
    edtItem->setEnabled(!descricao);
    lblDescItem->setEnabled(!descricao);
    edtDescProduto->setEnabled(descricao);
}

void TfrmServExecutados::TipoTecnicoClick()
{
    lblTecServico->setText(TipoTecnico() == TTipoTecnico::Recepcionista ? QStringLiteral("Recepcionista:")
                                                                         : QStringLiteral("Técnico:"));
    // A code is only meaningful for one kind of person: 7 may be one technician and a different
    // receptionist. The field is therefore emptied at each click, even between the two technician
    // modes.
    edtTecServico->clear();
    lblNomeTecnico->clear();
}

void TfrmServExecutados::edtTecServicoExit()
{
    // The lookup and the warning text both ask Pessoa(), so the message names the kind of person
    // that was searched.
    if (!BuscarApelido(*edtTecServico, *lblNomeTecnico, Pessoa()))
        ShowWarning(Pessoa() == TPessoaServico::Recepcionista
                        ? QStringLiteral("Recepcionista não cadastrado, ou inativo!")
                        : QStringLiteral("Técnico/Mecânico não cadastrado, ou inativo!"));
}

REGISTER_SCREEN(TfrmServExecutados);

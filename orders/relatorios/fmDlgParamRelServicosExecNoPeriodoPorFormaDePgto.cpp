/*
 * Lets the user narrow a report of services executed in a period by client, item, kind and form of
 * payment, and passes the choices to ReportProc. The constructor fills the list of payment forms
 * from the database, and the code at the start of each row's text is later read back as the filter
 * value. Leaving the client or item field checks the code at once, while OK validates the period
 * first and then lets GetFiltros gather everything. GetFiltros throws when no payment form is
 * ticked, so ReportProc is not reached in that case.
 */
#include "orders/relatorios/fmDlgParamRelServicosExecNoPeriodoPorFormaDePgto.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"

TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto(QWidget* parent)
    : QDialog(parent)
{
    // This call supplies both the outer layout and fmePeriodo1, so it comes before anything is
    // added to the dialog and before the period is read.
    QVBoxLayout* principal = ResumoPedidos::IniciarDialogo(
        *this, QStringLiteral("frmDlgParamRelServicosExecNoPeriodoPorFormaDePgto"), QString(), fmePeriodo1,
        QStringLiteral("Serviços executados no periodo por forma de pagamento"), QStringLiteral("fmePeriodo1"));
    auto* campos = new QGridLayout;
    auto* lblCliente = new QLabel(QStringLiteral("&Cliente:"), this);
    edtCliente = new TkwEdit(this);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    // Six zeros stand for no client, the same text that edtClienteExit and a cancelled search
    // write back.
    edtCliente->setText(QStringLiteral("000000"));
    edtCliente->setMaximumWidth(100);
    SomenteDigitos(*edtCliente, 6);
    lblCliente->setBuddy(edtCliente);
    edtNomeCliente = new QLabel(this);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente->setMinimumWidth(260);
    auto* lblItem = new QLabel(QStringLiteral("&Item:"), this);
    edtCodProduto = new TkwEdit(this);
    edtCodProduto->setObjectName(QStringLiteral("edtCodProduto"));
    edtCodProduto->setMaximumWidth(100);
    lblItem->setBuddy(edtCodProduto);
    edtDescricaoProduto = new QLabel(this);
    edtDescricaoProduto->setObjectName(QStringLiteral("edtDescricaoProduto"));
    spdFindCliente = BotaoPesquisa(this, "spdFindCliente", edtCliente, [this] { GuardedCall([this] { spdFindClienteClick(); }); });
    spdFindProduto =
        BotaoPesquisa(this, "spdFindProduto", edtCodProduto, [this] { GuardedCall([this] { spdFindProdutoClick(); }); });
    campos->addWidget(lblCliente, 0, 0);
    campos->addWidget(edtCliente, 0, 1);
    campos->addWidget(spdFindCliente, 0, 2);
    campos->addWidget(edtNomeCliente, 0, 3);
    campos->addWidget(lblItem, 1, 0);
    campos->addWidget(edtCodProduto, 1, 1);
    campos->addWidget(spdFindProduto, 1, 2);
    campos->addWidget(edtDescricaoProduto, 1, 3);
    campos->setColumnStretch(3, 1);
    principal->addLayout(campos);
    principal->addWidget(
        new QLabel(QStringLiteral("OBS: Informe o código correspondente ou deixe Vazio para listar todos"), this));

    auto* linha = new QHBoxLayout;
    linha->addWidget(
        GrupoServicosPecas(this, QStringLiteral("Tipo de Relatório"), "rgTipoRel", rbTipo[0], rbTipo[1], rbTipo[2]));
    auto* pagamento = new QVBoxLayout;
    pagamento->addWidget(new QLabel(QStringLiteral("Pagamento:"), this));
    ckbFormasPgto = new QListWidget(this);
    ckbFormasPgto->setObjectName(QStringLiteral("ckbFormasPgto"));
    // With wrapping on, the rows run down and continue in a new column when the height is used up.
    ckbFormasPgto->setFlow(QListView::TopToBottom);
    ckbFormasPgto->setWrapping(true);
    ckbFormasPgto->setMinimumSize(420, 120);
    // With this policy Qt builds the right-click menu from the widget's own actions, so addAction
    // below is all that is needed to make an entry appear.
    ckbFormasPgto->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Builds one menu entry from a rule that maps an item's old check state to its new one. The
    // rule is captured by value because it must outlive the constructor.
    const auto acao = [this](const QString& texto, std::function<Qt::CheckState(Qt::CheckState)> novo) {
        auto* action = new QAction(texto, ckbFormasPgto);
        // The rows are counted when the entry is chosen, so the actions can be created before the
        // query fills the list.
        connect(action, &QAction::triggered, this, [this, novo] {
            for (int i = 0; i < ckbFormasPgto->count(); ++i)
                ckbFormasPgto->item(i)->setCheckState(novo(ckbFormasPgto->item(i)->checkState()));
        });
        ckbFormasPgto->addAction(action);
    };
    acao(QStringLiteral("Marcar Todos"), [](Qt::CheckState) { return Qt::Checked; });
    acao(QStringLiteral("Desmarcar Todos"), [](Qt::CheckState) { return Qt::Unchecked; });
    acao(QStringLiteral("Inverter Seleção"),
         [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
    // The active forms that are not restricted, by code; only the first ticked.
    TkwIBQuery formas(Connection().GetDatabase(), Connection().GetTransaction());
    // A null linativo counts as active and null flags count as 0. The bit test drops forms whose
    // flags contain the value 2: flags 3 gives bin_and(3, 2) = 2 and is left out, flags 5 gives 0
    // and stays.
    formas.SetSQL(QStringLiteral(
        "select codigo, descricao from formas_pgto where coalesce(linativo, 'F') <> 'T' "
        "and bin_and(coalesce(flags, 0), 2) = 0 order by codigo"));
    formas.Open();
    for (; !formas.Eof(); formas.Next()) {
        const QString codigo = formas.FieldByName(QStringLiteral("CODIGO")).AsString().left(2);
        const QString descricao = formas.FieldByName(QStringLiteral("DESCRICAO")).AsString().left(30);
        // The negative widths pad on the right, so a one-character code such as 1 still takes two
        // positions and the row reads "1  - ...". GetFiltros cuts the code back out of those two
        // positions, so this format and that cut must change together.
        auto* item = new QListWidgetItem(QStringLiteral("%1 - %2").arg(codigo, -2).arg(descricao, -30), ckbFormasPgto);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The item joined the list in its constructor, so the count is already 1 for the first row
        // and higher for the later ones.
        item->setCheckState(ckbFormasPgto->count() == 1 ? Qt::Checked : Qt::Unchecked);
    }
    pagamento->addWidget(ckbFormasPgto);
    linha->addLayout(pagamento, 1);
    principal->addLayout(linha);

    // The two buttons come from this call, so their connections have to follow it.
    ResumoPedidos::TerminarDialogo(*this, *principal, btnOk, "btnOk", QStringLiteral("OK"),
                                   btnCancela, "btnCancela", QStringLiteral("Cancela"));
    connect(btnOk, &QPushButton::clicked, this, [this] { GuardedCall([this] { btnOkClick(); }); });
    connect(edtCodProduto, &QLineEdit::editingFinished, this,
            &TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::edtCodProdutoExit);
    // Focus has already moved when the field is left, so this test lets the user leave for the
    // cancel button without a lookup or a warning about the client.
    connect(edtCliente, &QLineEdit::editingFinished, this, [this] {
        if (focusWidget() != btnCancela)
            GuardedCall([this] { edtClienteExit(); });
    });
    new ResumoPedidos::TTeclasDialogo(*this, {});
}

void TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::Execute()
{
    // The dialog lives on the stack, so its choices are lost when the modal call returns and the
    // next opening starts from the defaults.
    TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto dialog;
    ExecModal(dialog);
}

// Returns the code as stored in the product table, or an empty string both for a blank field and
// for a code the current company does not have. Callers that must tell those two apart test the
// field first, as edtCodProdutoExit does.
QString TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::ProdutoDoCodigo() const
{
    const QString codigo = edtCodProduto->text().trimmed();
    if (codigo.isEmpty())
        return QString();
    TkwIBQuery produto(Connection().GetDatabase(), Connection().GetTransaction());
    // The company is part of the condition, so a code that exists only under another company is
    // not found.
    produto.SetSQL(QStringLiteral(
        "select acodproduto, adescricao from produtos where acodproduto = :codigo and acodempresa = :acodempresa"));
    produto.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    produto.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtualText());
    produto.Open();
    return produto.Eof() ? QString() : produto.FieldByName(QStringLiteral("ACODPRODUTO")).AsString();
}

void TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::edtClienteExit()
{
    const int codigo = edtCliente->text().trimmed().toInt();
    // Rewrites the field in its six-digit form before the lookup: 42 becomes 000042, and blank
    // text becomes 000000.
    edtCliente->setText(QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')));
    // No client is a valid choice, so it clears the name without a query or a warning.
    if (codigo <= 0) {
        edtNomeCliente->clear();
        return;
    }
    TkwIBQuery cliente(Connection().GetDatabase(), Connection().GetTransaction());
    cliente.SetSQL(QStringLiteral("select anome from cliente where acodcliente = :codigo"));
    cliente.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo);
    cliente.Open();
    if (cliente.Eof()) {
        edtNomeCliente->clear();
        ShowWarning(QStringLiteral("Cliente não cadastrado"));
        return;
    }
    edtNomeCliente->setText(cliente.FieldByName(QStringLiteral("ANOME")).AsString().trimmed());
}

void TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::spdFindClienteClick()
{
    int codigo = 0;
    QString tipo, nome, documento;
    // An unset launcher is not called and counts as a cancelled search.
    const bool ok = DialogLaunchers().FindCliente && DialogLaunchers().FindCliente(codigo, tipo, nome, documento);
    // The code is padded to six digits here too, so a chosen client 42 looks the same as one typed
    // and normalised by edtClienteExit.
    edtCliente->setText(QStringLiteral("%1").arg(ok ? codigo : 0, 6, 10, QLatin1Char('0')));
    edtNomeCliente->setText(ok ? nome : QString());
    if (ok)
        edtCliente->setFocus();
}

void TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::spdFindProdutoClick()
{
    PesquisarItem(*edtCodProduto, *edtDescricaoProduto);
}

void TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::edtCodProdutoExit()
{
    // Blank means all items, so it must be caught before the lookup, which would return the same
    // empty string as for an unknown code.
    if (edtCodProduto->text().trimmed().isEmpty()) {
        edtDescricaoProduto->clear();
        return;
    }
    if (ProdutoDoCodigo().isEmpty()) {
        edtDescricaoProduto->clear();
        ShowWarning(QStringLiteral("Produto não cadastrado"));
    }
}

TqrServicosExecNoPeriodoPorFormaDePgto::TFiltros TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::GetFiltros() const
{
    TFiltros filtros;
    filtros.Inicio = fmePeriodo1->GetDataIni().toDate();
    filtros.Fim = fmePeriodo1->GetDataFin().toDate();
    // rbTipo[2] has no pair of its own; the last argument, 2, stands for it.
    filtros.Tipo = Escolha({{rbTipo[0], 0}, {rbTipo[1], 1}}, 2);
    // The code is the first two characters of the row without padding: "1  - ..." gives "1 " and
    // then "1".
    for (int i = 0; i < ckbFormasPgto->count(); ++i)
        if (ckbFormasPgto->item(i)->checkState() == Qt::Checked)
            filtros.Formas << ckbFormasPgto->item(i)->text().left(2).trimmed();
    // Thrown before the product query. The exception leaves btnOkClick too, so ReportProc is not
    // called and the dialog stays open for a correction.
    if (filtros.Formas.isEmpty())
        throw EValidationError(QStringLiteral("Selecione pelo menos uma forma de pgto."));
    // Uses the code found in the table rather than the typed text, at the cost of one more query
    // on each run.
    filtros.Produto = ProdutoDoCodigo();
    // The leading zeros vanish in the conversion: 000042 gives 42, and 000000 gives 0 for no
    // client.
    filtros.Cliente = edtCliente->text().trimmed().toInt();
    return filtros;
}

void TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::btnOkClick()
{
    // The period is checked first, so a rejected one stops here before the filters are read or the
    // database is queried.
    if (!ResumoPedidos::ValidarPeriodo(*fmePeriodo1))
        return;
    const TFiltros filtros = GetFiltros();
    // ReportProc is a public, replaceable member. Calling an empty std::function throws, hence the
    // test.
    if (ReportProc)
        ReportProc(filtros);
}

REGISTER_SCREEN(TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto);

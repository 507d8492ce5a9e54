/*
 * Dialog that lists the orders and quotations of the current company by period, client,
 * receptionist, situation, type and status. The constructor builds the controls, loads the
 * situations and opens the salespeople query, which stays open for later lookups. Leaving a code
 * field or using its search button fills in the name beside it. The OK button checks the period,
 * assembles the SQL from the filters in use and reopens Pedidos, which the grid shows through
 * dsPedidos_.
 */
#include "orders/aprovacao/fmDlgVisualizarOS.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "platform/data/DataLink.h"
#include "platform/ib/IBSQL.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

QToolButton* PesquisaVisualizar(QWidget* parent, const char* name, const QString& dica)
{
    auto* botao = new QToolButton(parent);
    botao->setObjectName(QLatin1String(name));
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(dica);
    return botao;
}

// Shows a name found by a lookup: the user can neither type in it nor reach it by Tab.
TkwEdit* NomeVisualizar(QWidget* parent, const char* name)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// A button's id is its position in `textos`, and btnOkClick switches on these ids, so reordering
// the texts changes the filters. `marcado` has to be a valid position, because the button it names
// is used directly.
QButtonGroup* OpcoesVisualizar(QWidget* parent, QGroupBox* caixa, const QStringList& textos, int marcado)
{
    auto* grupo = new QButtonGroup(parent);
    auto* layout = new QVBoxLayout(caixa);
    for (int i = 0; i < textos.size(); ++i) {
        auto* botao = new QRadioButton(textos.at(i), caixa);
        grupo->addButton(botao, i);
        layout->addWidget(botao);
    }
    grupo->button(marcado)->setChecked(true);
    return grupo;
}

}  // namespace

// dsPedidos_ holds the address of Pedidos, so the query object must stay in place while the grid
// uses it; btnOkClick reopens that same object instead of making a new one.
TfrmDlgVisualizarOS::TfrmDlgVisualizarOS(QWidget* parent)
    : TfrmDlgOkCancelHelp(parent),
      Pedidos(Connection().GetDatabase(), Connection().GetTransaction()),
      qryVendedores_(Connection().GetDatabase(), Connection().GetTransaction()),
      dsPedidos_(std::make_unique<TDataSource>(&Pedidos))
{
    setObjectName(QStringLiteral("frmDlgVisualizarOS"));
    setWindowTitle(QStringLiteral("Visualização de OS's Personalizada"));

    edtCliente = new TkwEdit(this);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->SetEditStyle(esInteger);
    // Zero, however many digits it is written with, means no client filter; the salesperson field
    // works the same way.
    edtCliente->setText(QStringLiteral("000000"));
    edtCliente->setFixedWidth(80);
    spdFindCliente = PesquisaVisualizar(this, "spdFindCliente", QStringLiteral("Pesquisar cliente"));
    edtNomeCliente = NomeVisualizar(this, "edtNomeCliente");
    edtVendedor = new TkwEdit(this);
    edtVendedor->setObjectName(QStringLiteral("edtVendedor"));
    edtVendedor->SetEditStyle(esInteger);
    edtVendedor->setText(QStringLiteral("0"));
    edtVendedor->setFixedWidth(80);
    spdFindVendedor = PesquisaVisualizar(this, "spdFindVendedor", QStringLiteral("Pesquisar recepcionista"));
    edtNomeVendedor = NomeVisualizar(this, "edtNomeVendedor");
    edtSituacao = new TkwEdit(this);
    edtSituacao->setObjectName(QStringLiteral("edtSituacao"));
    edtSituacao->setMaxLength(2);
    edtSituacao->setFixedWidth(80);
    dlcbSituacoes = new QComboBox(this);
    dlcbSituacoes->setObjectName(QStringLiteral("dlcbSituacoes"));
    // The blank first entry carries an empty id, which btnOkClick takes as no situation filter.
    dlcbSituacoes->addItem(QString(), QString());
    fmePeriodo = new TfmePeriodo(this);
    fmePeriodo->setObjectName(QStringLiteral("fmePeriodo"));
    auto* caixaTipo = new QGroupBox(QStringLiteral("Tipo de Relatorio "), this);
    // Starts on the third option, which covers both types; the status group below likewise starts
    // on its last option.
    rgTipo = OpcoesVisualizar(this, caixaTipo, {QStringLiteral("Ordem de Servico"), QStringLiteral("Orcamentos"), QStringLiteral("Ambos")}, 2);
    auto* caixaStatus = new QGroupBox(QStringLiteral("Status"), this);
    rgStatus = OpcoesVisualizar(this, caixaStatus,
                      {QStringLiteral("Pendentes"), QStringLiteral("Concluidas"), QStringLiteral("Faturadas"), QStringLiteral("Todos")}, 3);
    grdPedidos = new TkwDBGrid(dsPedidos_.get(), this);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdPedidos->SetReadOnly(true);

    auto* campos = new QGridLayout;
    // Adds one labelled row below the existing ones. The buddy sends the label's Alt shortcut to
    // the code field, and a row without a search button leaves column 2 empty.
    auto linha = [this, campos](const QString& texto, QWidget* codigo, QWidget* botao, QWidget* nome) {
        const int n = campos->rowCount();
        auto* rotulo = new QLabel(texto, this);
        rotulo->setBuddy(codigo);
        campos->addWidget(rotulo, n, 0);
        campos->addWidget(codigo, n, 1);
        if (botao)
            campos->addWidget(botao, n, 2);
        campos->addWidget(nome, n, 3);
    };
    linha(QStringLiteral("&Cliente:"), edtCliente, spdFindCliente, edtNomeCliente);
    linha(QStringLiteral("&Recepcionista:"), edtVendedor, spdFindVendedor, edtNomeVendedor);
    linha(QStringLiteral("Situação:"), edtSituacao, nullptr, dlcbSituacoes);
    campos->setColumnStretch(3, 1);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(fmePeriodo);
    opcoes->addWidget(caixaTipo);
    opcoes->addWidget(caixaStatus);
    opcoes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 8 + 25 + 12);
    layout->addLayout(campos);
    layout->addLayout(opcoes);
    layout->addWidget(grdPedidos, 1);
    setMinimumSize(760, 560);
    resize(900, 600);

    QWidget::setTabOrder(edtCliente, edtVendedor);
    QWidget::setTabOrder(edtVendedor, edtSituacao);
    QWidget::setTabOrder(edtSituacao, dlcbSituacoes);
    btnAjuda->setEnabled(false);

    // The situations and the salespeople, read once.
    TIBSQL situacoes(Connection().GetDatabase(), Connection().GetTransaction());
    situacoes.SetSQL(QStringLiteral("SELECT * FROM SITUACOES order by ID"));
    for (situacoes.ExecQuery(); !situacoes.Eof(); situacoes.Next()) {
        // The trimmed id is stored as the item's data; the typed code is compared with it, and it
        // later becomes the query parameter.
        const QString id = situacoes.FieldByName(QStringLiteral("ID")).AsTrimString();
        dlcbSituacoes->addItem(id + QStringLiteral(" - ") + situacoes.FieldByName(QStringLiteral("DESCRICAO")).AsTrimString(), id);
    }
    // Opened once and kept open, because edtVendedorExit walks these rows on each lookup.
    // Salespeople of another type are not found there.
    qryVendedores_.SetSQL(QStringLiteral(
        "SELECT ACODVENDEDOR, ANOME, AAPELIDO FROM VENDEDORES WHERE ATIPO_VENDEDOR = 'V' ORDER BY AAPELIDO"));
    qryVendedores_.Open();

    // The code field and the list follow each other without looping: textEdited fires for typing,
    // not for setText, and activated fires for the user's choice, not for setCurrentIndex.
    connect(edtSituacao, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int indice = dlcbSituacoes->findData(texto.trimmed());
        if (indice >= 0)
            dlcbSituacoes->setCurrentIndex(indice);
    });
    connect(dlcbSituacoes, qOverload<int>(&QComboBox::activated), this,
            [this](int indice) { edtSituacao->setText(dlcbSituacoes->itemData(indice).toString()); });
    LookUpOnExit(edtCliente, [this] { edtClienteExit(); });
    LookUpOnExit(edtVendedor, [this] { edtVendedorExit(); });
    connect(spdFindCliente, &QToolButton::clicked, this, [this] { GuardedCall([this] { spdFindClienteClick(); }); });
    connect(spdFindVendedor, &QToolButton::clicked, this, [this] { GuardedCall([this] { spdFindVendedorClick(); }); });
    // Without a modal result, OK runs the search in btnOkClick instead of answering the dialog, so
    // the filters can be changed and searched again.
    btnOk->SetModalResult(mrNone);
    GuardOkClick([this] { btnOkClick(); });
    edtCliente->setFocus();
}

TfrmDlgVisualizarOS::~TfrmDlgVisualizarOS() = default;

void TfrmDlgVisualizarOS::edtClienteExit()
{
    // Leading zeros do not matter ("000042" is 42), and a text that is no number reads 0.
    const qint64 codigo = edtCliente->text().toLongLong();
    TIBSQL cliente(Connection().GetDatabase(), Connection().GetTransaction());
    cliente.SetSQL(QStringLiteral("select anome from cliente where acodcliente = :codigo"));
    cliente.ParamByName(QStringLiteral("codigo")).SetAsInt64(codigo);
    cliente.ExecQuery();
    // An unknown code clears the name but leaves the typed code, which btnOkClick would still use
    // as a filter.
    edtNomeCliente->setText(cliente.Eof() ? QString() : cliente.Fields()[0].AsTrimString());
}

void TfrmDlgVisualizarOS::edtVendedorExit()
{
    const int codigo = edtVendedor->text().toInt();
    QString nome;
    // Starts from the first row each time, since the previous search left the cursor where it
    // stopped. A code not found, 0 included, ends with an empty name.
    for (qryVendedores_.First(); !qryVendedores_.Eof(); qryVendedores_.Next()) {
        if (qryVendedores_.FieldByName(QStringLiteral("ACODVENDEDOR")).AsInteger() == codigo) {
            nome = qryVendedores_.FieldByName(QStringLiteral("ANOME")).AsString().trimmed();
            break;
        }
    }
    edtNomeVendedor->setText(nome);
}

void TfrmDlgVisualizarOS::spdFindClienteClick()
{
    int codigo = 0;
    QString tipo, nome, documento;
    if (FindCliente(codigo, tipo, nome, documento)) {
        edtCliente->setFocus();
        // Padded to six digits like the initial text: 42 becomes "000042". Longer codes are not
        // cut.
        edtCliente->setText(QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')));
        edtNomeCliente->setText(nome);
    } else {
        // Giving up the search removes the client filter, whatever was typed before.
        edtCliente->setText(QStringLiteral("000000"));
        edtNomeCliente->clear();
    }
}

void TfrmDlgVisualizarOS::spdFindVendedorClick()
{
    int codigo = 0;
    QString nome;
    // Giving up here keeps the present salesperson, unlike the client search.
    if (!FindVendedor(0, codigo, nome))
        return;
    edtVendedor->setText(QString::number(codigo));
    edtNomeVendedor->setText(nome);
}

void TfrmDlgVisualizarOS::btnOkClick()
{
    const QVariant inicio = fmePeriodo->GetDataIni();
    const QVariant fim = fmePeriodo->GetDataFin();
    if (inicio.isNull() || fim.isNull()) {
        ShowWarning(QStringLiteral("Informe o período!"));
        return;
    }
    // The same day at both ends is accepted and covers that one day.
    if (fim.toDate() < inicio.toDate()) {
        ShowWarning(QStringLiteral("A data inicial não pode ser maior do que a final!"));
        return;
    }
    const qint64 cliente = edtCliente->text().toLongLong();
    const int vendedor = edtVendedor->text().toInt();
    // The filter comes from the list's item data, not from the text of the code field.
    const QString situacao = dlcbSituacoes->currentData().toString().trimmed();
    // The left joins keep orders whose situation or salesperson has no matching row; inner joins
    // would drop them from the list.
    QString sql = QStringLiteral(
        "select p.id pedido_id, p.*, s.descricao desc_situacao, v.anome nome_vend "
        "from pedidos p "
        " left join situacoes s on (p.situacao = s.id) "
        " left join vendedores v on (p.vendedor_id = v.acodvendedor) "
        "where dataemissao between :dt_ini and :dt_fin "
        "and p.acodempresa = :empresa ");
    // Each optional condition has a matching parameter assignment further down under the same
    // test. The two have to change together, or a parameter is left unset or is looked up without
    // being in the SQL.
    if (cliente != 0)
        sql += QStringLiteral("and p.cliente_id = :cliente ");
    if (vendedor != 0)
        sql += QStringLiteral("and p.vendedor_id = :vendedor ");
    if (!situacao.isEmpty())
        sql += QStringLiteral("and p.situacao = :situacao ");
    // The ids follow the option order set in the constructor: 0 service orders, 1 quotations,
    // otherwise both.
    switch (rgTipo->checkedId()) {
    case 0:
        sql += QStringLiteral("and p.tipo = 'R' ");
        break;
    case 1:
        sql += QStringLiteral("and p.tipo = 'X' ");
        break;
    default:
        sql += QStringLiteral("and p.tipo in ('X', 'R') ");
        break;
    }
    switch (rgStatus->checkedId()) {
    case 0:
        sql += QStringLiteral("and p.status = 'A' ");
        break;
    case 1:
        sql += QStringLiteral("and p.status = 'P' ");
        break;
    case 2:
        sql += QStringLiteral("and p.status = 'B' ");
        break;
    default:
        sql += QStringLiteral("and p.status <> 'C' ");
        break;
    }
    sql += QStringLiteral("order by p.numero ");
    // The text of the query changes with the filters, so it is closed, given the new SQL and its
    // parameters, and opened again.
    Pedidos.Close();
    Pedidos.SetSQL(sql);
    Pedidos.ParamByName(QStringLiteral("dt_ini")).SetAsDateTime(QDateTime(inicio.toDate(), QTime(0, 0)));
    // The end of the last day, because BETWEEN with midnight would lose orders issued later on
    // that day: a period from the 1st to the 31st includes the 31st at 18:00.
    Pedidos.ParamByName(QStringLiteral("dt_fin")).SetAsDateTime(QDateTime(fim.toDate(), QTime(23, 59, 59, 999)));
    Pedidos.ParamByName(QStringLiteral("empresa")).SetAsVariant(GetCodEmpresaAtual());
    if (cliente != 0)
        Pedidos.ParamByName(QStringLiteral("cliente")).SetAsLargeInt(cliente);
    if (vendedor != 0)
        Pedidos.ParamByName(QStringLiteral("vendedor")).SetAsInteger(vendedor);
    if (!situacao.isEmpty())
        Pedidos.ParamByName(QStringLiteral("situacao")).SetAsString(situacao);
    // Opening comes after the last parameter is set; the grid is bound to this query and needs no
    // call of its own here.
    Pedidos.Open();
}

REGISTER_SCREEN(TfrmDlgVisualizarOS);

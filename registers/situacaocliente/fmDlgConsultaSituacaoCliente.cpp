/*
 * Shows everything known about one client in a modal, read-only dialog: a header with the
 * registration data on top and six pages below it. The constructor builds all widgets through the
 * Criar* methods and then hides what the user has no right to see; no client data is read until
 * Carregar runs. Carregar sets the client and the date in the data module first, because its
 * queries take both from there, and then fills the pages one after the other. Plain values are
 * copied into edits, a table and a chart, while the five grids stay bound to the module's open
 * data sets. In the products and orders pages the upper grid drives the record of its data set, on
 * which the lower grid depends.
 */
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"

#include <algorithm>


#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/settings/LocalConfig.h"
#include "core/text/TString.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/MaskText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "registers/situacaocliente/ClienteCabecalho.h"
#include "registers/situacaocliente/SituacaoClienteTextos.h"
#include "shell/controls/GuardedCall.h"
#include "registers/situacaocliente/BotaoSituacao.h"
#include "shell/controls/kwButton.h"
#include "shell/regsearch/RowColors.h"
#include "shell/regsearch/fmDlgPesquisaCliente.h"
#include "shell/search/SearchGrid.h"

namespace {

// In these patterns "#" is an optional digit and "0" a forced one, so a zero amount still shows a
// digit before the separator and two decimals instead of an empty text.
const QString kMoeda = QStringLiteral("##,###,##0.00");
const QString kValor = QStringLiteral("###,###,##0.00");
// Minutes are "nn" here, because "mm" already stands for the month in this notation.
const QString kDataHora = QStringLiteral("dd/mm/yyyy hh:nn:ss");

// The minimum width is the font's average character width times minChars, plus 12 pixels of
// allowance; with an average of 7 pixels, 10 characters give 82. It is only a lower bound, so a
// layout may still stretch the edit.
QLineEdit* Campo(QWidget* parent, int minChars = 10)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * minChars + 12);
    return edit;
}

// Right alignment keeps the decimals of amounts that stand in one column under each other. The
// width of 12 characters is a default that CriarFinanceiro lowers for its row of ten fields.
QLineEdit* CampoNumero(QWidget* parent)
{
    QLineEdit* edit = Campo(parent, 12);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// An invalid date, as for a client without a birth date or an account without movement, gives an
// empty text, so the field stays blank instead of showing a made-up day.
QString Data(const QDate& date)
{
    return date.isValid() ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), date) : QString();
}

// A grid of a page: read-only, its rows fetched ten at a time.
TSearchGrid* Grade(TDataSource* source, QWidget* parent, const TSearchColumns& columns)
{
    auto* grid = new TSearchGrid(source, parent);
    grid->DataModel()->BatchSize = 10;
    grid->Columns = columns;
    grid->setMinimumHeight(110);
    return grid;
}

// The master data set follows the grid's current row.
void Seguir(TSearchGrid* grid, TDataSet* dataSet)
{
    // The link hangs on the selection model the grid has at this moment. Qt gives a view a new
    // selection model when its model is replaced, so setting another model on the grid later would
    // silently end the link.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [dataSet](const QModelIndex& current) {
                         // Grid rows count from 0 and RecNo from 1, so row 4 is record 5. An
                         // invalid index comes when the grid loses its current row, for instance
                         // on an empty result, and then the data set stays where it is. Comparing
                         // first avoids a needless move when the data set is already on that
                         // record.
                         if (current.isValid() && dataSet->Active() && dataSet->RecNo() != current.row() + 1)
                             dataSet->SetRecNo(current.row() + 1);
                     });
}

// A field that the data set does not have is skipped without an error, so a misspelled name shows
// up only as an unformatted column. Call it once the query is open and its fields exist.
void Formatar(TDataSet& dataSet, const QString& field, const QString& format)
{
    if (TField* f = dataSet.FindField(field))
        f->DisplayFormat = format;
}

}  // namespace

// The data module is created in the initializer list because the Criar* methods below take the
// addresses of its data sources. Nothing is read about the client here; whoever constructs the
// dialog has to call Carregar before showing it.
TfrmDlgConsultaSituacaoCliente::TfrmDlgConsultaSituacaoCliente(int codCliente, QWidget* parent)
    : TfrmDlgGeneric(parent), codCliente_(codCliente), dados_(std::make_unique<TdmSituacaoCliente>())
{
    setObjectName(QStringLiteral("frmDlgConsultaSituacaoCliente"));
    setWindowTitle(QStringLiteral("Consulta Situação do Cliente"));
    // Enter moves to the next control, as in the program's other dialogs.
    SetKeyPreview(true);
    resize(980, 720);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CriarCabecalho());
    // The order of the addTab calls is the page index that actPaginas, SelecionarPagina and the
    // pg* constants work with. A page inserted in between shifts all later indexes, and the
    // function keys written in the captions with them.
    pgcPaginas = new QTabWidget(this);
    pgcPaginas->addTab(CriarFinanceiro(), QStringLiteral("F2 - Financeiro"));
    pgcPaginas->addTab(CriarProdutos(), QStringLiteral("F3 - Produtos Comprados"));
    pgcPaginas->addTab(CriarComprasPgto(), QStringLiteral("F4 - Compras por Pgto"));
    pgcPaginas->addTab(CriarPedidos(), QStringLiteral("F5 - DAV's/PV Pendentes"));
    pgcPaginas->addTab(CriarObservacoes(), QStringLiteral("F6 - Observações"));
    pgcPaginas->addTab(CriarResumo(), QStringLiteral("F7 - Resumo das Compras"));
    layout->addWidget(pgcPaginas, 1);

    // These are narrow literals with accented letters, hence fromUtf8 below; reading them as
    // Latin-1 would garble "Observações". There must be one caption for each tab, in the same
    // order.
    const char* const captions[] = {"Financeiro", "Produtos Comprados", "Compras por pagamento",
                                    "Dav's / PV Pendentes", "Observações", "Resumo das Compras"};
    for (int i = 0; i < 6; ++i) {
        actPaginas[i] = new QAction(QString::fromUtf8(captions[i]), this);
        // The function keys have consecutive codes in Qt, so i = 0 gives F2 and i = 5 gives F7,
        // the keys named in the tab captions.
        actPaginas[i]->setShortcut(QKeySequence(Qt::Key_F2 + i));
        actPaginas[i]->setShortcutContext(Qt::WindowShortcut);
        connect(actPaginas[i], &QAction::triggered, this, [this, i] { SelecionarPagina(i); });
        // An action that sits in no menu or toolbar gets its shortcut only by being added to a
        // widget. Together with the window context this makes the key work whichever control of
        // the dialog has the focus.
        addAction(actPaginas[i]);
    }

    auto* botoes = new QHBoxLayout();
    btnImprimir = BotaoSituacao(QStringLiteral("&Imprimir"), this);
    btnImprimir->setToolTip(QStringLiteral("Clique aqui para imprimir a situação do cliente."));
    connect(btnImprimir, &QAbstractButton::clicked, this, &TfrmDlgConsultaSituacaoCliente::Imprimir);
    btnFechar = BotaoSituacao(QStringLiteral("&Fechar"), this);
    btnFechar->SetModalResult(mrCancel);
    btnFechar->SetCancel(true);
    botoes->addWidget(btnImprimir);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    // Must come last: it reaches into the header fields, the tabs and the page actions, which all
    // have to exist by now.
    AplicarDireitos();
}

// Defined in this file, where TdmSituacaoCliente is a complete type, as the unique_ptr needs in
// order to delete it.
TfrmDlgConsultaSituacaoCliente::~TfrmDlgConsultaSituacaoCliente() = default;

// Lays the fields out in a grid of eight columns, that is four label and edit pairs to a row. The
// edits are kept by name in Campos for CarregarCabecalho, and the labels in Rotulos so that
// AplicarDireitos can hide both halves of a pair.
QWidget* TfrmDlgConsultaSituacaoCliente::CriarCabecalho()
{
    auto* box = new QGroupBox(QStringLiteral("Informações gerais"), this);
    auto* grid = new QGridLayout(box);
    int linha = 0, coluna = 0;
    // The span counts pairs, not columns: with span 2 the label takes one column and the edit 2 *
    // 2 - 1 = 3, and the position moves on by 4. The first row is thus code at 0, name at 2 and
    // nickname at 6, which reaches 8 and wraps. Wrapping is tested only after placing, so a wide
    // field must be put where it still fits in the row.
    const auto add = [&](const QString& nome, const QString& rotulo, int chars, int span = 1) {
        auto* label = new QLabel(rotulo, box);
        QLineEdit* edit = Campo(box, chars);
        label->setBuddy(edit);
        grid->addWidget(label, linha, coluna);
        grid->addWidget(edit, linha, coluna + 1, 1, span * 2 - 1);
        // The name is the only key to the edit. Looking up a name that was never added would yield
        // a null pointer, so names used in CarregarCabecalho and AplicarDireitos must match these
        // exactly.
        Campos[nome] = edit;
        Rotulos[nome] = label;
        coluna += span * 2;
        if (coluna >= 8) {
            coluna = 0;
            ++linha;
        }
    };
    add(QStringLiteral("ACODCLIENTE"), QStringLiteral("Código"), 8);
    add(QStringLiteral("ANOME"), QStringLiteral("Nome"), 30, 2);
    add(QStringLiteral("AAPELIDO"), QStringLiteral("Apelido"), 20);
    add(QStringLiteral("ACGC"), QStringLiteral("CNPJ"), 18);
    add(QStringLiteral("ACPF"), QStringLiteral("CPF"), 14);
    add(QStringLiteral("ARG"), QStringLiteral("RG"), 12);
    add(QStringLiteral("ACGF"), QStringLiteral("IE"), 14);
    add(QStringLiteral("ATIPO"), QStringLiteral("Tipo de Cadastro"), 10);
    add(QStringLiteral("DCADASTRO"), QStringLiteral("Data Cadastro"), 10);
    add(QStringLiteral("AFONE"), QStringLiteral("Telefone"), 14);
    add(QStringLiteral("AFAX"), QStringLiteral("Fax"), 14);
    add(QStringLiteral("ACELULAR"), QStringLiteral("Celular"), 14);
    // Narrower than a long address, so the header fits a 1024-pixel screen; the box scrolls.
    add(QStringLiteral("AEMAIL"), QStringLiteral("E-mail"), 18);
    add(QStringLiteral("EMAIL_NFE"), QStringLiteral("E-mail NF-e"), 18);
    add(QStringLiteral("DNASCIMENTO"), QStringLiteral("Data Nasc."), 10);
    // The fifteen fields above, one of them double, fill sixteen pairs and so exactly four rows,
    // which leaves the column at 0 already. The test closes a partly filled row once fields are
    // added or removed, without leaving an empty row when there is none.
    if (coluna != 0) {
        coluna = 0;
        ++linha;
    }
    auto* lblCrt = new QLabel(QStringLiteral("CRT"), box);
    cboCrt = new QComboBox(box);
    // The position in the list is not the code: code 1 is index 0 and code 3 is index 1.
    // CarregarCabecalho translates by these positions, so a new entry or another order has to be
    // carried over there.
    cboCrt->addItems({QStringLiteral("1 - Simples Nacional"), QStringLiteral("3 - Regime Normal")});
    // Index -1 shows an empty box, so no regime is claimed before the client is read. The box is
    // disabled because a combo box, unlike a line edit, has no read-only mode.
    cboCrt->setCurrentIndex(-1);
    cboCrt->setEnabled(false);
    lblCrt->setBuddy(cboCrt);
    grid->addWidget(lblCrt, linha, 0);
    grid->addWidget(cboCrt, linha, 1);
    chkOrgaoPublico = new QCheckBox(QStringLiteral("Órgao Público"), box);
    chkOrgaoPublico->setEnabled(false);
    grid->addWidget(chkOrgaoPublico, linha, 2, 1, 2);
    auto* lblCredito = new QLabel(QStringLiteral("Crédito Disponível"), box);
    edtCredito = CampoNumero(box);
    lblCredito->setBuddy(edtCredito);
    grid->addWidget(lblCredito, linha, 4);
    grid->addWidget(edtCredito, linha, 5);
    return box;
}

// Arranges four boxes in two columns: title summary and account side by side, then the situation
// and the overdue titles, each across both. Only the row of the overdue titles stretches, so extra
// height goes to its grid.
QWidget* TfrmDlgConsultaSituacaoCliente::CriarFinanceiro()
{
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);

    auto* resumo = new QGroupBox(QStringLiteral("Resumo dos Títulos"), page);
    auto* gr = new QGridLayout(resumo);
    gr->addWidget(new QLabel(QStringLiteral("Qtde"), resumo), 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Valor"), resumo), 0, 2);
    // The table holds the addresses of the member pointers, so the loop below can create each edit
    // and store it in its member in one step. Row i belongs to titulos[i], and the first of each
    // pair is the count, the second the value.
    QLineEdit** pares[3][2] = {{&edtQtdPagosEmDia, &edtVrPagosEmDia},
                               {&edtQtdPagosEmAtraso, &edtVrPagosEmAtraso},
                               {&edtQtdAVencer, &edtVrAVencer}};
    const char* const titulos[] = {"Pagos em dia", "Pagos em atraso", "Titulos à vencer"};
    for (int i = 0; i < 3; ++i) {
        gr->addWidget(new QLabel(QString::fromUtf8(titulos[i]), resumo), i + 1, 0);
        *pares[i][0] = CampoNumero(resumo);
        *pares[i][1] = CampoNumero(resumo);
        gr->addWidget(*pares[i][0], i + 1, 1);
        gr->addWidget(*pares[i][1], i + 1, 2);
    }
    layout->addWidget(resumo, 0, 0);

    auto* conta = new QGroupBox(QStringLiteral("Dados da conta"), page);
    auto* gc = new QGridLayout(conta);
    // The edit is taken as a reference to the member pointer, so creating the field also sets the
    // member. The label goes to the given column and the edit to the next one, which is why the
    // calls use columns 0 and 2.
    const auto linhaConta = [&](int row, int col, const QString& rotulo, QLineEdit*& edit, bool numero) {
        gc->addWidget(new QLabel(rotulo, conta), row, col);
        edit = numero ? CampoNumero(conta) : Campo(conta, 10);
        gc->addWidget(edit, row, col + 1);
    };
    linhaConta(0, 0, QStringLiteral("Limite de Crédito"), edtLimite, true);
    linhaConta(1, 0, QStringLiteral("Saldo Devedor"), edtSaldo, true);
    linhaConta(2, 0, QStringLiteral("Saldo Disponível"), edtSaldoDisponivel, true);
    linhaConta(0, 2, QStringLiteral("Data da Criação"), edtDataCriacao, false);
    linhaConta(1, 2, QStringLiteral("Data do Ult. Mov."), edtDataUltMov, false);
    linhaConta(2, 2, QStringLiteral("Motivo Bloqueio"), edtMotivo, false);
    chkChecaLimite = new QCheckBox(QStringLiteral("Checa Limite"), conta);
    chkBloqueada = new QCheckBox(QStringLiteral("Bloqueada"), conta);
    chkPermiteSaldoNeg = new QCheckBox(QStringLiteral("Permite Saldo Negativo"), conta);
    for (QCheckBox* check : {chkChecaLimite, chkBloqueada, chkPermiteSaldoNeg})
        check->setEnabled(false);
    gc->addWidget(chkChecaLimite, 3, 0);
    gc->addWidget(chkBloqueada, 3, 1);
    gc->addWidget(chkPermiteSaldoNeg, 3, 2, 1, 2);
    layout->addWidget(conta, 0, 1);

    auto* situacao = new QGroupBox(QStringLiteral("Situação Financeira"), page);
    auto* gs = new QGridLayout(situacao);
    const char* const rotulos[] = {"Dias Atraso", "Em Atraso", "Em Protesto", "Em Advogado", "Devolvidos"};
    // The first five captions are fixed; the other five come from the configuration, where i = 5
    // asks for situation 1 and i = 9 for situation 5. Without a configuration those captions stay
    // empty. The index must agree with TSituacaoFinanceira::Valores, since CarregarFinanceiro
    // copies by position.
    for (int i = 0; i < 10; ++i) {
        QString caption;
        if (i < 5)
            caption = QString::fromUtf8(rotulos[i]);
        else if (ConfigAssigned())
            caption = TString::Capitalize(Config().GetSituacao(i - 4));
        lblSituacao[i] = new QLabel(caption, situacao);
        edtSituacao[i] = CampoNumero(situacao);
        // All ten fields stand in a single row, so the width of 12 characters set by CampoNumero
        // is cut to 8 to keep the page from growing too wide.
        edtSituacao[i]->setMinimumWidth(edtSituacao[i]->fontMetrics().averageCharWidth() * 8 + 12);
        gs->addWidget(lblSituacao[i], 0, i);
        gs->addWidget(edtSituacao[i], 1, i);
    }
    layout->addWidget(situacao, 1, 0, 1, 2);

    auto* atraso = new QGroupBox(QStringLiteral("Titulos em Atraso"), page);
    auto* ga = new QGridLayout(atraso);
    TdmSituacaoCliente& d = *dados_;
    // The grid is bound while its query is still closed; CarregarFinanceiro opens the query and
    // then has the grid show the result. The column names have to be fields of that query.
    grdTitulosAtraso = Grade(&d.dsTitulosAtraso, atraso,
                             {{QStringLiteral("DOCUMENTO"), QStringLiteral("Doc Nº"), 90},
                              {QStringLiteral("DESDOBRAMENTO"), QStringLiteral("Parc"), 40},
                              {QStringLiteral("TIPODOC"), QStringLiteral("Tipo Doc"), 90},
                              {QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão"), 75},
                              {QStringLiteral("DATA_VENCTO"), QStringLiteral("Vencto"), 75},
                              {QStringLiteral("VALOR_NOMINAL"), QStringLiteral("Vr. Nominal"), 85},
                              {QStringLiteral("DIASATRASO"), QStringLiteral("Atraso"), 50},
                              {QStringLiteral("VR_JUROS"), QStringLiteral("Vr_Juros"), 75},
                              {QStringLiteral("VR_MULTA"), QStringLiteral("Vr_Multa"), 75},
                              {QStringLiteral("VR_EMABERTO"), QStringLiteral("Vr. A Pagar"), 85},
                              {QStringLiteral("PEDIDO_NUMERO"), QStringLiteral("Nº Pedido"), 80},
                              {QStringLiteral("NOTA_DOCUMENTO"), QStringLiteral("Nº Nota"), 70},
                              {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"), 200}});
    ga->addWidget(grdTitulosAtraso, 0, 0, 1, 5);
    ga->addWidget(new QLabel(QStringLiteral("Qtde"), atraso), 1, 1);
    edtQtdeAtraso = CampoNumero(atraso);
    ga->addWidget(edtQtdeAtraso, 1, 2);
    ga->addWidget(new QLabel(QStringLiteral("Total"), atraso), 1, 3);
    edtTotalAtraso = CampoNumero(atraso);
    ga->addWidget(edtTotalAtraso, 1, 4);
    // Column 0 holds nothing in the second row and takes all spare width, which pushes the count
    // and the total to the right edge under the grid.
    ga->setColumnStretch(0, 1);
    layout->addWidget(atraso, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);
    return page;
}

// Builds a master grid of products above a detail grid of documents. Both are bound to data sets
// that stay closed until Carregar calls AbrirProdutos.
QWidget* TfrmDlgConsultaSituacaoCliente::CriarProdutos()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    TdmSituacaoCliente& d = *dados_;
    grdProdutos = Grade(&d.dsProdutos, page,
                        {{QStringLiteral("ACODPRODUTO"), QStringLiteral("Código"), 90},
                         {QStringLiteral("AREFERENCIA"), QStringLiteral("Referência"), 110},
                         {QStringLiteral("ACODBARRAS"), QStringLiteral("Cód. Barras"), 110},
                         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300},
                         {QStringLiteral("NPRECO"), QStringLiteral("Preço Unit."), 90},
                         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), 70}});
    // Without this link a click in the grid would leave the product query on its old record, and
    // the documents below are those of the query's current product.
    Seguir(grdProdutos, &d.qryProdutos);
    layout->addWidget(grdProdutos, 3);
    auto* label = new QLabel(
        QStringLiteral("Documento referentes aos produtos comprados (apenas os 15 primeiros registros são exibidos)"), page);
    label->setWordWrap(true);
    layout->addWidget(label);
    grdDocsProduto = Grade(&d.dsDocsProduto, page,
                           {{QStringLiteral("DVENDA"), QStringLiteral("Data Compra"), 130},
                            {QStringLiteral("DOCUMENTO"), QStringLiteral("No. Documento"), 100},
                            {QStringLiteral("PEDIDO_NUMERO"), QStringLiteral("Pedido No."), 100},
                            {QStringLiteral("DESC_MODELO"), QStringLiteral("Modelo"), 170},
                            {QStringLiteral("NPRECO"), QStringLiteral("Preço Unit."), 90},
                            {QStringLiteral("NQTDE"), QStringLiteral("Qtde"), 70}});
    layout->addWidget(grdDocsProduto, 2);
    return page;
}

// Only an empty chart is set up; CarregarComprasPgto adds series and axes. The view takes
// ownership of the chart, which is why the chart is created without a parent.
QWidget* TfrmDlgConsultaSituacaoCliente::CriarComprasPgto()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* chart = new QChart();
    chart->setTitle(QStringLiteral("Compras por pagamento"));
    chart->legend()->setVisible(false);
    chtComprasPgto = new QChartView(chart, page);
    chtComprasPgto->setRenderHint(QPainter::Antialiasing);
    chtComprasPgto->setMinimumHeight(200);
    serComprasPgto = nullptr;
    layout->addWidget(chtComprasPgto);
    return page;
}

// Builds the orders grid with coloured rows and, below it, the items of the current order. The
// colours are computed while painting, from the loaded rows of qryPedidos.
QWidget* TfrmDlgConsultaSituacaoCliente::CriarPedidos()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    TdmSituacaoCliente& d = *dados_;
    grdPedidos = Grade(&d.dsPedidos, page,
                       {{QStringLiteral("DESC_TIPO"), QStringLiteral("Tipo"), 110},
                        {QStringLiteral("NUMERO"), QStringLiteral("Número"), 95},
                        {QStringLiteral("NOMECLIENTE"), QStringLiteral("Nome"), 200},
                        {QStringLiteral("VENDEDOR"), QStringLiteral("Vendedor"), 90},
                        {QStringLiteral("DATAEMISSAO"), QStringLiteral("Emissão"), 130},
                        {QStringLiteral("VALORPEDIDO"), QStringLiteral("Valor"), 90},
                        {QStringLiteral("DESC_STATUS"), QStringLiteral("Status"), 150},
                        {QStringLiteral("FORMA_PGTO"), QStringLiteral("Forma de Pagamento"), 130},
                        {QStringLiteral("OBSERVACOES"), QStringLiteral("Observações"), 200}});
    // A view does not take ownership of its delegate, so the grid is also passed to the delegate's
    // constructor, after the colour function.
    grdPedidos->setItemDelegate(new TRowColorDelegate(
        [this](int row) -> TRowColors {
            // The cells are read by row number rather than by moving the query. Painting goes
            // through many rows, and moving the record for each would change the current order and
            // with it the items below. A closed query or a row outside the result gets no colours.
            TIBQuery& q = dados_->qryPedidos;
            if (!q.Active() || row < 0 || row >= q.RecordCount())
                return {};
            const QString status = q.ValueAt(row, q.FieldByName(QStringLiteral("STATUS"))).toString().trimmed();
            // This status returns at once, so an invoiced order with "I" is blue without a green
            // background. With "P" the two rules combine: dark green text, and a light green
            // background as well when LFATURADO is "T".
            if (status == QStringLiteral("I"))
                return {QColor(Qt::blue), QColor()};
            TRowColors colors;
            if (status == QStringLiteral("P"))
                colors.Text = QColor(Qt::darkGreen);
            if (q.ValueAt(row, q.FieldByName(QStringLiteral("LFATURADO"))).toString().trimmed() == QStringLiteral("T"))
                colors.Background = QColor(0xCC, 0xFF, 0xCC);
            return colors;
        },
        grdPedidos));
    Seguir(grdPedidos, &d.qryPedidos);
    layout->addWidget(grdPedidos, 3);
    grdItensPedido = Grade(&d.dsItensPedido, page,
                           {{QStringLiteral("PRODUTO_ID"), QStringLiteral("Produto"), 90},
                            {QStringLiteral("AREFERENCIA"), QStringLiteral("REF"), 90},
                            {QStringLiteral("ADESCRICAO"), QStringLiteral("Descrição"), 230},
                            {QStringLiteral("QTDE"), QStringLiteral("Qtde"), 60},
                            {QStringLiteral("AUNIDADE"), QStringLiteral("Un"), 35},
                            {QStringLiteral("VALOR_UNIT"), QStringLiteral("Valor Unit"), 85},
                            {QStringLiteral("ACRESCIMO_DESCONTO"), QStringLiteral("A/D"), 35},
                            {QStringLiteral("NPERCDESC"), QStringLiteral("(%) Desc"), 65},
                            {QStringLiteral("NVALORDESC"), QStringLiteral("($) Desc"), 75},
                            {QStringLiteral("TOTAL"), QStringLiteral("Total"), 85}});
    layout->addWidget(grdItensPedido, 2);
    return page;
}

// This page has no loader of its own: the notes come with the client's record, and
// CarregarCabecalho puts them here.
QWidget* TfrmDlgConsultaSituacaoCliente::CriarObservacoes()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    memObservacoes = new QPlainTextEdit(page);
    memObservacoes->setReadOnly(true);
    layout->addWidget(memObservacoes);
    return page;
}

// Builds the four months with their average, the largest, smallest and average purchase, and the
// history table. CarregarResumoCompras fills the first two boxes and CarregarHistorico the table.
QWidget* TfrmDlgConsultaSituacaoCliente::CriarResumo()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* meses = new QGroupBox(QStringLiteral("Compras dos últimos 4 meses"), page);
    auto* gm = new QGridLayout(meses);
    // Columns 0 to 3 are the months, with labels left empty and kept in lblMeses until the dates
    // are known. Column 4 is the average; its caption is fixed, so only its edit is kept.
    for (int i = 0; i < 5; ++i) {
        QLabel* label = new QLabel(i < 4 ? QString() : QStringLiteral("Média"), meses);
        if (i < 4)
            lblMeses[i] = label;
        edtMeses[i] = CampoNumero(meses);
        gm->addWidget(label, 0, i);
        gm->addWidget(edtMeses[i], 1, i);
    }
    layout->addWidget(meses);
    auto* compras = new QGroupBox(QStringLiteral("Compras"), page);
    auto* gc = new QGridLayout(compras);
    const auto par = [&](int col, const QString& rotulo, QLineEdit*& edit) {
        gc->addWidget(new QLabel(rotulo, compras), 0, col);
        edit = CampoNumero(compras);
        gc->addWidget(edit, 1, col);
    };
    par(0, QStringLiteral("Maior Compra"), edtMaior);
    par(1, QStringLiteral("Menor Compra"), edtMenor);
    par(2, QStringLiteral("Média de Compras"), edtMedia);
    layout->addWidget(compras);
    auto* historico = new QGroupBox(QStringLiteral("Histórico de Compras"), page);
    auto* gh = new QVBoxLayout(historico);
    // The history arrives as a vector and not as an open data set, so a plain table is used
    // instead of a TSearchGrid. Such a table is editable by default, hence the switch of the edit
    // triggers.
    grdHistorico = new QTableWidget(0, 4, historico);
    grdHistorico->setHorizontalHeaderLabels(
        {QStringLiteral("No. Documento"), QStringLiteral("Data"), QStringLiteral("Modelo"), QStringLiteral("Vr. Contábil")});
    grdHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHistorico->horizontalHeader()->setStretchLastSection(true);
    // Takes the larger of 100 pixels and what the header caption needs, so the caption is not cut
    // off with a large font; a hint of 120 gives 120.
    grdHistorico->setColumnWidth(0, std::max(100, grdHistorico->horizontalHeader()->sectionSizeHint(0)));
    grdHistorico->setColumnWidth(1, 140);
    grdHistorico->setColumnWidth(2, 230);
    grdHistorico->setMinimumHeight(120);
    gh->addWidget(grdHistorico);
    layout->addWidget(historico, 1);
    return page;
}

// Applies the rights once, at construction; nothing later shows a hidden field or page again, not
// even Carregar, which only sets texts.
void TfrmDlgConsultaSituacaoCliente::AplicarDireitos()
{
    if (!DireitosSituacao::PodeAcessar(DireitosSituacao::VerFones))
        for (const char* nome : {"AFONE", "AFAX", "ACELULAR"}) {
            Campos[QString::fromLatin1(nome)]->setVisible(false);
            Rotulos[QString::fromLatin1(nome)]->setVisible(false);
        }
    // Sets the starting page before the rights are tested, since hiding a page below changes it.
    pgcPaginas->setCurrentIndex(pgFinanceiro);
    // Hiding the tab alone would leave its function key working, so the action is disabled too.
    // The current page then becomes the products page, which no right can hide. This happens for
    // either page: a user who may see the finances but not the purchases by payment form also
    // starts on the products.
    const auto ocultar = [this](int pagina) {
        pgcPaginas->setTabVisible(pagina, false);
        pgcPaginas->setTabEnabled(pagina, false);
        actPaginas[pagina]->setVisible(false);
        actPaginas[pagina]->setEnabled(false);
        pgcPaginas->setCurrentIndex(pgProdutos);
    };
    if (!DireitosSituacao::PodeAcessar(DireitosSituacao::Financeiro))
        ocultar(pgFinanceiro);
    if (!DireitosSituacao::PodeAcessar(DireitosSituacao::ComprasPorPgto))
        ocultar(pgComprasPgto);
}

// Repeats the test on the tab itself, so a hidden or disabled page cannot be reached through this
// method even if its action is triggered.
void TfrmDlgConsultaSituacaoCliente::SelecionarPagina(int pagina)
{
    if (pgcPaginas->isTabEnabled(pagina) && pgcPaginas->isTabVisible(pagina))
        pgcPaginas->setCurrentIndex(pagina);
}

// Cliente and Hoje are set before the first read because the data module uses them as parameters
// of its statements. For the grids the order is open, format, show: Formatar needs the fields of
// an open query, and the grid should draw with the formats already in place.
void TfrmDlgConsultaSituacaoCliente::Carregar()
{
    TdmSituacaoCliente& d = *dados_;
    d.Cliente = codCliente_;
    d.Hoje = HojeSituacao();
    CarregarCabecalho(codCliente_);
    CarregarResumoCompras();
    CarregarHistorico();
    CarregarFinanceiro();
    d.AbrirPedidos();
    // Pads the number with zeros to eleven digits, so 123 shows as 00000000123.
    Formatar(d.qryPedidos, QStringLiteral("NUMERO"), QStringLiteral("00000000000"));
    Formatar(d.qryPedidos, QStringLiteral("DATAEMISSAO"), kDataHora);
    Formatar(d.qryPedidos, QStringLiteral("VALORPEDIDO"), kValor);
    // The items have no opening call of their own here; they belong to the current order and are
    // expected to be ready after AbrirPedidos.
    for (const char* f : {"VALOR_UNIT", "NVALORDESC", "TOTAL"})
        Formatar(d.qryItensPedido, QString::fromLatin1(f), kValor);
    grdPedidos->ShowNewResult();
    grdItensPedido->ShowNewResult();
    CarregarComprasPgto();
    d.AbrirProdutos();
    Formatar(d.qryProdutos, QStringLiteral("NPRECO"), kValor);
    Formatar(d.qryDocsProduto, QStringLiteral("DVENDA"), kDataHora);
    Formatar(d.qryDocsProduto, QStringLiteral("PEDIDO_NUMERO"), QStringLiteral("00000000000"));
    Formatar(d.qryDocsProduto, QStringLiteral("NPRECO"), kValor);
    grdProdutos->ShowNewResult();
    grdDocsProduto->ShowNewResult();
}

// Reads the client's record once and spreads it over the header, the notes page and the credit
// field. For a client that is not found the code stays blank and the credit shows zero.
void TfrmDlgConsultaSituacaoCliente::CarregarCabecalho(int codCliente)
{
    const TCabecalhoCliente c = LerCabecalhoCliente(codCliente);
    Campos[QStringLiteral("ACODCLIENTE")]->setText(c.Encontrado ? QString::number(c.Codigo) : QString());
    Campos[QStringLiteral("ANOME")]->setText(c.Nome);
    Campos[QStringLiteral("AAPELIDO")]->setText(c.Apelido);
    // The middle part "0" of the mask means that the stored value carries no separators; they are
    // added for display only. An empty number skips the mask, which would otherwise leave bare
    // dots and slashes in the field. For the CPF, 00011122233 becomes 000.111.222-33.
    Campos[QStringLiteral("ACGC")]->setText(c.Cnpj.isEmpty() ? QString() : TEditMask(QStringLiteral("99.999.999/9999-99;0;_")).Format(c.Cnpj));
    Campos[QStringLiteral("ACPF")]->setText(c.Cpf.isEmpty() ? QString() : TEditMask(QStringLiteral("999.999.999-99;0;_")).Format(c.Cpf));
    Campos[QStringLiteral("ARG")]->setText(c.Rg);
    Campos[QStringLiteral("ACGF")]->setText(c.Ie);
    // Only "F" and "J" are spelled out; another value is shown as stored, so unexpected data stays
    // visible.
    Campos[QStringLiteral("ATIPO")]->setText(c.TipoPessoa == QStringLiteral("F")   ? QStringLiteral("Física")
                                             : c.TipoPessoa == QStringLiteral("J") ? QStringLiteral("Jurídica")
                                                                                   : c.TipoPessoa);
    Campos[QStringLiteral("DCADASTRO")]->setText(Data(c.Cadastro));
    Campos[QStringLiteral("AFONE")]->setText(c.Fone);
    Campos[QStringLiteral("AFAX")]->setText(c.Fax);
    Campos[QStringLiteral("ACELULAR")]->setText(c.Celular);
    Campos[QStringLiteral("AEMAIL")]->setText(c.Email);
    Campos[QStringLiteral("EMAIL_NFE")]->setText(c.EmailNFe);
    Campos[QStringLiteral("DNASCIMENTO")]->setText(Data(c.Nascimento));
    // Translates the code to the position in the list built by CriarCabecalho: "1" to 0, "3" to 1.
    // Other codes, and an empty one, clear the box.
    cboCrt->setCurrentIndex(c.Crt == QStringLiteral("1") ? 0 : c.Crt == QStringLiteral("3") ? 1 : -1);
    chkOrgaoPublico->setChecked(c.OrgaoPublico);
    memObservacoes->setPlainText(c.Observacoes);
    // The credit is looked up by document number and not by client code, so the query is skipped
    // when no record supplied one.
    edtCredito->setText(FormatFloat(kMoeda, c.Encontrado ? dados_->CreditoDisponivel(c.Cpf, c.Cnpj) : 0));
}

void TfrmDlgConsultaSituacaoCliente::CarregarResumoCompras()
{
    const TMediaUltimosMeses meses = dados_->MediaUltimosMeses();
    for (int i = 0; i < 4; ++i) {
        // The captions come from the same result as the values, oldest month first, so the two
        // cannot drift apart. In May they are February, March, April and May.
        lblMeses[i]->setText(FormatDateTime(QStringLiteral("mmm/yy"), meses.Meses[i]));
        edtMeses[i]->setText(FormatFloat(kMoeda, meses.Valores[i]));
    }
    edtMeses[4]->setText(FormatFloat(kMoeda, meses.Media));
    const TMaiorMenor mm = dados_->MaiorMenor();
    edtMaior->setText(FormatFloat(kMoeda, mm.Maior));
    edtMenor->setText(FormatFloat(kMoeda, mm.Menor));
    edtMedia->setText(FormatFloat(kMoeda, mm.Media));
}

void TfrmDlgConsultaSituacaoCliente::CarregarHistorico()
{
    // The number of documents is a local setting, 10 when it is absent. The false in the next call
    // keeps documents with status "D" in the list, unlike the report.
    const int limite = GetLocalConfig().ReadIntegerDef(QStringLiteral("performance.max_reg_hist_cli_compras"), 10);
    const std::vector<THistoricoCompra> historico = dados_->HistoricoCompras(limite, false);
    // The rows must exist before setItem is called, because a table ignores items outside its row
    // count. Setting the exact count also drops surplus rows of an earlier, longer list.
    grdHistorico->setRowCount(static_cast<int>(historico.size()));
    for (int row = 0; row < static_cast<int>(historico.size()); ++row) {
        const THistoricoCompra& h = historico[row];
        auto* valor = new QTableWidgetItem(FormatFloat(QStringLiteral(",0.00"), h.Valor));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdHistorico->setItem(row, 0, new QTableWidgetItem(h.Documento));
        grdHistorico->setItem(row, 1, new QTableWidgetItem(FormatDateTime(kDataHora, h.Data)));
        grdHistorico->setItem(row, 2, new QTableWidgetItem(TextosSituacao::ModeloHistorico(h.Modelo)));
        grdHistorico->setItem(row, 3, valor);
    }
}

// Fills the four boxes of the page in turn: title summary, account, situation and overdue titles.
// Only the last one leaves a data set open, for its grid.
void TfrmDlgConsultaSituacaoCliente::CarregarFinanceiro()
{
    TdmSituacaoCliente& d = *dados_;
    const TResumoTitulos r = d.ResumoTitulos();
    edtQtdPagosEmDia->setText(QString::number(r.QtdPagosEmDia));
    edtVrPagosEmDia->setText(FormatFloat(kMoeda, r.VrPagosEmDia));
    edtQtdPagosEmAtraso->setText(QString::number(r.QtdPagosEmAtraso));
    edtVrPagosEmAtraso->setText(FormatFloat(kMoeda, r.VrPagosEmAtraso));
    edtQtdAVencer->setText(QString::number(r.QtdAVencer));
    edtVrAVencer->setText(FormatFloat(kMoeda, r.VrAVencer));

    const TDadosConta c = d.DadosConta();
    const QString conta = QStringLiteral("###,###,##0.00");
    // Without an account the three amounts stay blank instead of showing 0.00, which would look
    // like an account with no limit and no debt.
    edtLimite->setText(c.Existe ? FormatFloat(conta, c.Limite) : QString());
    edtSaldo->setText(c.Existe ? FormatFloat(conta, c.Saldo) : QString());
    // The balance is what the client owes, so it is taken off the limit: 1000 with 250 owed leaves
    // 750, and with 1200 owed the field shows -200.
    edtSaldoDisponivel->setText(c.Existe ? FormatFloat(conta, c.Limite - c.Saldo) : QString());
    chkChecaLimite->setChecked(c.ChecaLimite);
    chkBloqueada->setChecked(c.Bloqueada);
    chkPermiteSaldoNeg->setChecked(c.PermiteSaldoNegativo);
    edtMotivo->setText(c.Motivo);
    edtDataCriacao->setText(Data(c.DataCriacao));
    edtDataUltMov->setText(Data(c.DataUltMov));

    const TSituacaoFinanceira s = d.SituacaoFinanceira();
    // When the client has no row, all ten fields are emptied. The loop relies on the values having
    // the same order as the captions in CriarFinanceiro.
    for (int i = 0; i < 10; ++i)
        edtSituacao[i]->setText(s.Existe ? VarToStr(s.Valores[i]) : QString());

    int qtde = 0;
    double total = 0;
    // Count and total come from walking the whole result while opening it. They could not be taken
    // from the grid, which fetches its rows in batches.
    d.AbrirTitulosAtraso(qtde, total);
    Formatar(d.qryTitulosAtraso, QStringLiteral("VALOR_NOMINAL"), kMoeda);
    Formatar(d.qryTitulosAtraso, QStringLiteral("VR_JUROS"), kMoeda);
    Formatar(d.qryTitulosAtraso, QStringLiteral("VR_MULTA"), kMoeda);
    Formatar(d.qryTitulosAtraso, QStringLiteral("VR_EMABERTO"), kMoeda);
    Formatar(d.qryTitulosAtraso, QStringLiteral("DATA_EMISSAO"), QStringLiteral("dd/mm/yyyy"));
    Formatar(d.qryTitulosAtraso, QStringLiteral("DATA_VENCTO"), QStringLiteral("dd/mm/yyyy"));
    grdTitulosAtraso->ShowNewResult();
    edtQtdeAtraso->setText(QString::number(qtde));
    edtTotalAtraso->setText(FormatFloat(kMoeda, total));
}

// Rebuilds the chart from nothing, so it can run again with other data. Labels and bars are filled
// in one loop, because the axis matches them by position.
void TfrmDlgConsultaSituacaoCliente::CarregarComprasPgto()
{
    const auto compras = dados_->ComprasPorFormaPgto();
    QChart* chart = chtComprasPgto->chart();
    // This also deletes the old series and the bar set in it, after which serComprasPgto points to
    // nothing valid until it is assigned anew below. Axes are not removed with the series and
    // would pile up, so they are taken off separately; axes() returns a list of its own, which the
    // removal does not disturb.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    ComprasPgtoRotulos.clear();
    serComprasPgto = new QBarSet(QStringLiteral("Compras"));
    serComprasPgto->setColor(Qt::red);
    double maior = 0;
    for (const auto& [descricao, total] : compras) {
        ComprasPgtoRotulos << descricao;
        *serComprasPgto << total;
        maior = std::max(maior, total);
    }
    auto* series = new QBarSeries();
    series->append(serComprasPgto);
    series->setLabelsVisible(true);
    // The series has to be in the chart before axes can be attached to it, and each axis has to be
    // added before its attachAxis call. The chart takes ownership of the series and the axes, and
    // the series of its bar set.
    chart->addSeries(series);
    auto* eixoX = new QBarCategoryAxis();
    eixoX->append(ComprasPgtoRotulos);
    chart->addAxis(eixoX, Qt::AlignBottom);
    series->attachAxis(eixoX);
    auto* eixoY = new QValueAxis();
    // Leaves a tenth of headroom for the labels over the highest bar: a maximum of 200 gives an
    // axis up to 220. Without sales the maximum stays 0, and the range 0 to 1 avoids an axis of no
    // height.
    eixoY->setRange(0, maior > 0 ? maior * 1.1 : 1);
    chart->addAxis(eixoY, Qt::AlignLeft);
    series->attachAxis(eixoY);
}

// The report is reached through a function variable, so this dialog does not depend on the report
// itself. While none is assigned, the button does nothing.
void TfrmDlgConsultaSituacaoCliente::Imprimir()
{
    if (ImprimirSituacao)
        GuardedCall([this] { ImprimirSituacao(codCliente_); });
}

// The data is loaded before the dialog appears, so it opens already filled. ShowModal returns only
// after the dialog closes, which is why the object can live on the stack.
void TfrmDlgConsultaSituacaoCliente::Execute(int codCliente)
{
    TfrmDlgConsultaSituacaoCliente dialog(codCliente);
    dialog.Carregar();
    dialog.ShowModal();
}

// Gives the client search dialog a function that opens this one for a client code, so it has to
// run before the search dialog needs that function.
void RegisterSituacaoCliente()
{
    TfrmDlgPesquisaCliente::ShowSituacaoCliente = [](int codigo) { TfrmDlgConsultaSituacaoCliente::Execute(codigo); };
}

// The catalog entry builds the dialog for client 1 and loads it, which takes a working database
// connection. The dialog is returned without being shown, and the caller takes over the pointer.
REGISTER_SCREEN_WITH("TfrmDlgConsultaSituacaoCliente", []() -> QWidget* {
    auto* dialog = new TfrmDlgConsultaSituacaoCliente(1);
    dialog->Carregar();
    return dialog;
});

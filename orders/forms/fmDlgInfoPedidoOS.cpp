/*
 * Shows all the details of one order or service order on read-only pages. The constructor makes
 * the frame and the empty pages; Carregar then loads the queries held in Dados and builds the
 * fields and grids on them, so it has to run before the dialog is shown, and once per dialog
 * because it creates the layouts. Fields are found again by object name, "edt" plus a column name,
 * sometimes with a page prefix between. Grids pass their rows from the data set through a model
 * and a sorting proxy, so a grid row has to be translated before it is used on the data set.
 */
#include "orders/forms/fmDlgInfoPedidoOS.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "orders/forms/CabecalhoGrupos.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/kwButton.h"

// Sorts by the data set's values (not the texts shown) and paints the rows of item grids.
class TGridInfoPedido::Proxy : public QSortFilterProxyModel {
public:
    // The flag says whether the rows are items, which are painted by status; without it the
    // background is left to the base class.
    Proxy(TDataSetTableModel* model, bool itens, QObject* parent)
        : QSortFilterProxyModel(parent), model_(model), itens_(itens)
    {
        setSourceModel(model);
    }

    // Answers the two colour roles itself and leaves the rest to the base class. The index belongs
    // to the sorted view, so it is mapped to the source before the status is read; otherwise the
    // colours would stay in place while the rows move under them.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (role == Qt::BackgroundRole && itens_)
            return QBrush(TInfoPedidoOS::CorItem(Status(mapToSource(index).row())));
        // The text colour is the application palette's window text in every grid, whether or not
        // its rows are items.
        if (role == Qt::ForegroundRole)
            return QBrush(QPalette().color(QPalette::WindowText));
        return QSortFilterProxyModel::data(index, role);
    }

    // Takes a row of the data set, not of the grid. The status is read from the data set because
    // the grids don't show that column, only its description. Without a data set or a status
    // column, or with a row out of range, the text is empty.
    QString Status(int row) const
    {
        TDataSet* dataSet = model_->DataSet();
        TField* status = dataSet ? dataSet->FindField(QStringLiteral("status")) : nullptr;
        return status && row >= 0 && row < dataSet->RecordCount() ? dataSet->ValueAt(row, *status).toString() : QString();
    }

protected:
    // Both indexes are source indexes, so their rows can be used on the data set directly. Values
    // of one column are compared by the field's kind: numbers, then dates, then text without
    // regard to case.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        TDataSet* dataSet = model_->DataSet();
        TField* field = model_->FieldOfColumn(left.column());
        const QVariant a = dataSet->ValueAt(left.row(), *field);
        const QVariant b = dataSet->ValueAt(right.row(), *field);
        // Empty values come before filled ones, so they open an ascending sort and close a
        // descending one. Two empties give false both ways, which makes them equal; answering true
        // both ways would break the ordering the sort relies on.
        if (VarIsNull(a) || VarIsClear(a))
            return !(VarIsNull(b) || VarIsClear(b));
        if (VarIsNull(b) || VarIsClear(b))
            return false;
        // As text "10" would come before "9"; as numbers 9 comes first.
        if (field->IsNumeric())
            return a.toDouble() < b.toDouble();
        if (a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate)
            return a.toDateTime() < b.toDateTime();
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
    }

private:
    TDataSetTableModel* model_;
    bool itens_;
};

// Binds the query's data set to a model and puts the sorting proxy between the model and the view.
// The grid keeps using the data set after this call, so the query must outlive it. The model, the
// proxy and the header are children of the grid and go with it.
TGridInfoPedido::TGridInfoPedido(IConsulta& consulta, const QStringList& campos, const QStringList& titulos,
                                 bool itens, QWidget* parent)
    : QTableView(parent)
{
    TDataSet& dados = consulta.DataSet();
    // The two lists are matched by position, and the loop stops at the end of the shorter one. A
    // column the query lacks is skipped. The title is written on the field itself, so it stays
    // with the query's data set.
    for (int i = 0; i < campos.size() && i < titulos.size(); ++i)
        if (TField* field = dados.FindField(campos[i]))
            field->DisplayLabel = titulos[i];
    source_.SetDataSet(&dados);
    model_ = new TDataSetTableModel(&source_, this);
    model_->SetColumns(campos);
    // Every row is in memory: the sort sees them all.
    while (model_->canFetchMore(QModelIndex()))
        model_->fetchMore(QModelIndex());
    proxy_ = new Proxy(model_, itens, this);
    // Replaced before the header settings below, which would otherwise go to the header being
    // discarded. AgruparColunas also counts on this type when it casts.
    setHorizontalHeader(new TCabecalhoGrupos(this));
    setModel(proxy_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    // No arrow until the first click: the rows start in the order the query gave them.
    horizontalHeader()->setSortIndicatorShown(false);
    // Sections have to be clickable for sectionClicked to fire, and that signal is what starts a
    // sort here.
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGridInfoPedido::OrdenarPorColuna);
    resizeColumnsToContents();
    // Widths follow the contents but don't go under 100: a column that fits in 60 becomes 100, one
    // that needs 180 keeps it.
    for (int column = 0; column < model_->columnCount(); ++column)
        setColumnWidth(column, std::max(columnWidth(column), 100));
}

void TGridInfoPedido::OrdenarPorColuna(int coluna)
{
    // A second click on the same column reverses it, and a click on another starts ascending.
    // Clicking column 2, 2, 2 and then 5 gives ascending, descending, ascending, ascending. The
    // test needs the previous column, so colunaOrdem_ is updated only afterwards.
    ordem_ = coluna == colunaOrdem_ && ordem_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    colunaOrdem_ = coluna;
    proxy_->sort(coluna, ordem_);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(coluna, ordem_);
}

// Translates a row as the grid shows it to the row of the data set, which differ once the grid is
// sorted. A row outside the grid gives -1, so callers check the range before reading.
int TGridInfoPedido::LinhaDados(int linhaGrade) const
{
    return proxy_->mapToSource(proxy_->index(linhaGrade, 0)).row();
}

// The trimmed text of a cell as the grid shows it, with the row counted in the current sort order.
// A field that isn't among the grid's columns gives an empty text.
QString TGridInfoPedido::Texto(int linhaGrade, const QString& campo) const
{
    const int coluna = model_->ColumnOfField(campo);
    return coluna < 0 ? QString() : proxy_->data(proxy_->index(linhaGrade, coluna)).toString().trimmed();
}

// The cast holds because the constructor installed a header of this type. The group is given by
// its first and last fields, so the columns between them in the field list fall under the title
// too.
void TGridInfoPedido::AgruparColunas(const QString& titulo, const QString& primeiro, const QString& ultimo)
{
    static_cast<TCabecalhoGrupos*>(horizontalHeader())
        ->Agrupar(titulo, model_->ColumnOfField(primeiro), model_->ColumnOfField(ultimo));
}

QColor TGridInfoPedido::CorLinha(int linhaGrade) const
{
    // Column 0 stands for the whole row, since the proxy chooses the background by row and not by
    // column.
    return proxy_->data(proxy_->index(linhaGrade, 0), Qt::BackgroundRole).value<QBrush>().color();
}

// --- the dialog

namespace {

// The object name is more than a label: Preencher cuts the "edt" off to learn which column to
// show, and Valor puts it back to find the edit.
QLineEdit* NovoValor(QWidget* parent, const QString& campo)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edt") + campo);
    edit->setReadOnly(true);
    edit->setMinimumWidth(120);
    return edit;
}

// Fields and titles are parallel lists of 14 entries, so an insertion in one needs the same
// position in the other. The order also matters to the group titles: product data runs from
// position 1 to 9 and the mechanic's from 10 to 11.
const QStringList kCamposItensPedido = {"item_id",     "tipoproduto", "acodproduto", "areferencia",  "acodbarras",
                                        "descr_servico", "qtde",      "valorunit",   "vr_desconto",  "subtotal",
                                        "mecanico_id", "nome_mecanico", "descr_status", "e_terceiro"};
const QStringList kTitulosItensPedido = {"#",         "Tipo",       "Código",    "Referência", "Cód. Barras",
                                         "Descrição", "Qtde",       "Vr. Unit.", "Vr. Desc.",  "Sub Total",
                                         "Código",    "Nome",       "Status",    "Serviço Terceiro"};
// The items of the invoiced documents use their own column names for quantity, discount and price,
// and here the discount stands before the unit price. Their 13 titles keep the same order.
const QStringList kCamposItensDoc = {"item_id",      "tipoproduto", "acodproduto", "areferencia", "acodbarras",
                                     "descr_servico", "nqtde",      "nvalordesc",  "npreco",      "subtotal",
                                     "mecanico_id",  "nome_mecanico", "descr_status"};
const QStringList kTitulosItensDoc = {"#",         "Tipo",      "Código",    "Referência", "Cód. Barras",
                                      "Descrição", "Qtde",      "Vr. Desc.", "Vr. Unit.",  "Sub total",
                                      "Código",    "Nome",      "Status"};

}  // namespace

TfrmDlgInfoPedidoOS::TfrmDlgInfoPedidoOS(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgInfoPedidoOS"));
    setWindowTitle(QStringLiteral("Informações gerais sobre o pedido/ordem de serviço"));
    // There is nothing to cancel, so only Ok is left.
    btnCancela->hide();
    btnAjuda->hide();
    connect(btnOk, &TkwButton::clicked, this, [this] { ::SetModalResult(this, mrOk); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 42 + 8, 12, 8 + 25 + 8);
    auto* cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    // Installed as the panel's layout straight away, because Campo fetches the grid from the
    // widget it is given.
    new QGridLayout(cabecalho);
    layout->addWidget(cabecalho);
    pgcInfo = new QTabWidget(this);
    pgcInfo->setObjectName(QStringLiteral("pgcInfo"));
    layout->addWidget(pgcInfo, 1);
    const auto pagina = [this](const QString& nome, const QString& titulo) {
        auto* page = new QWidget(pgcInfo);
        page->setObjectName(nome);
        pgcInfo->addTab(page, titulo);
        return page;
    };
    // The tabs appear in the order of these calls. The pages stay empty until Carregar fills them.
    tsRomaneio = pagina(QStringLiteral("tsRomaneio"), QStringLiteral("Faturamento (Rom)"));
    tsVeiculo = pagina(QStringLiteral("tsVeiculo"), QStringLiteral("Veículo"));
    tsReservas = pagina(QStringLiteral("tsReservas"), QStringLiteral("Reservas de estoque"));
    tsDocFiscal = pagina(QStringLiteral("tsDocFiscal"), QStringLiteral("Faturamento (DF)"));
    tsItens = pagina(QStringLiteral("tsItens"), QStringLiteral("Itens"));
    tsHistorico = pagina(QStringLiteral("tsHistorico"), QStringLiteral("Histórico"));
    tsEntrega = pagina(QStringLiteral("tsEntrega"), QStringLiteral("Entrega"));
    // The dialog opens on the items, although that isn't the first tab.
    pgcInfo->setCurrentWidget(tsItens);
    setMinimumSize(900, 600);
    resize(980, 660);
}

TfrmDlgInfoPedidoOS::~TfrmDlgInfoPedidoOS() = default;

// Adds a label and its read-only edit at the next free place, three pairs to a row. The widget
// must already have a grid layout holding nothing but such pairs, since the place is worked out
// from the number of items in it.
QLineEdit* TfrmDlgInfoPedidoOS::Campo(QWidget* pagina, const QString& titulo, const QString& campo)
{
    auto* grid = static_cast<QGridLayout*>(pagina->layout());
    // Each pair adds two items, so half the count is the number of pairs so far. For the fifth
    // field the count is 8 and the index 4: row 4 / 3 = 1, label in column (4 % 3) * 2 = 2, edit
    // in column 3.
    const int index = grid->count() / 2;
    const int colunas = 3;
    auto* label = new QLabel(titulo, pagina);
    QLineEdit* edit = NovoValor(pagina, campo);
    label->setBuddy(edit);
    grid->addWidget(label, index / colunas, (index % colunas) * 2);
    grid->addWidget(edit, index / colunas, (index % colunas) * 2 + 1);
    return edit;
}

// Fills each edit from the column its object name carries. It works only while the name is still
// "edt" plus the column, so edits renamed with a page prefix are filled by their own loops in
// Carregar. A missing column or an empty query leaves the edit blank.
void TfrmDlgInfoPedidoOS::Preencher(IConsulta& consulta, const std::vector<QLineEdit*>& campos)
{
    for (QLineEdit* edit : campos) {
        const QString campo = edit->objectName().mid(3);
        TField* field = consulta.FindField(campo);
        edit->setText(field && !consulta.IsEmpty() ? field->DisplayText().trimmed() : QString());
        // Puts the start of a long text in view instead of its end.
        edit->setCursorPosition(0);
    }
}

// Looks through the whole dialog by object name. Fields on pages with a prefix need it in the
// argument: "Veiculo_placa" finds "edtVeiculo_placa". An unknown name gives an empty text.
QString TfrmDlgInfoPedidoOS::Valor(const QString& campo) const
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("edt") + campo);
    return edit ? edit->text() : QString();
}

// Loads the order and builds the content of every page from it. The queries come first, because
// the grids read their columns and rows while being constructed.
void TfrmDlgInfoPedidoOS::Carregar(int pedidoId)
{
    Dados.Carregar(pedidoId);

    // Header: the values of the order above the pages.
    QWidget* cabecalho = findChild<QWidget*>(QStringLiteral("pnlCabecalho"));
    // The order of the pairs below is the order on screen, since Campo places each one after the
    // last. The titles are UTF-16 literals to carry their accents.
    std::vector<QLineEdit*> campos;
    for (auto [titulo, campo] : std::initializer_list<std::pair<const char16_t*, const char16_t*>>{
             {u"Número", u"numero"},
             {u"Tipo", u"tipo"},
             {u"Status", u"descr_status"},
             {u"Data", u"dataemissao"},
             {u"Valor", u"valorpedido"},
             {u"Forma de pagamento", u"formapgto"},
             {u"Cliente", u"cliente_id"},
             {u"Nome", u"nomecliente"},
             {u"Tipo de Entrega", u"descr_tipo_entrega"}})
        campos.push_back(Campo(cabecalho, QString::fromUtf16(titulo), QString::fromUtf16(campo)));
    Preencher(*Dados.qryPedidoOS, campos);
    edtFatServicos = Campo(cabecalho, QStringLiteral("Fat. Seviços"), QStringLiteral("descr_lfat_servicos"));
    edtFatProdutos = Campo(cabecalho, QStringLiteral("Fat. Produtos"), QStringLiteral("descr_lfat"));
    Preencher(*Dados.qryPedidoOS, {edtFatServicos, edtFatProdutos});
    // These two names aren't columns of the order: the texts come from the item counts, so
    // Preencher isn't used for them.
    QLineEdit* temServicos = Campo(cabecalho, QStringLiteral("Tem Serviços"), QStringLiteral("TemServicos"));
    QLineEdit* temProdutos = Campo(cabecalho, QStringLiteral("Tem Produtos"), QStringLiteral("TemProdutos"));
    temServicos->setText(TInfoPedidoOS::SimNao(Dados.QtdeServicos));
    temProdutos->setText(TInfoPedidoOS::SimNao(Dados.QtdeProdutos));
    // Changes a copy of the edit's own palette, so its other colours stay as they are. Base is the
    // role a line edit fills its background with.
    const auto pintar = [](QLineEdit* edit, const QColor& cor) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, cor);
        edit->setPalette(palette);
        edit->setAutoFillBackground(true);
    };
    // The colour depends on both the number of items of that kind and the flag saying whether they
    // were invoiced. Products and services each have their own count and flag, so one can differ
    // from the other.
    pintar(edtFatProdutos, TInfoPedidoOS::CorFaturamento(Dados.QtdeProdutos,
                                                         Dados.qryPedidoOS->FieldByName(QStringLiteral("lfaturado")).AsString()));
    pintar(edtFatServicos,
           TInfoPedidoOS::CorFaturamento(Dados.QtdeServicos,
                                         Dados.qryPedidoOS->FieldByName(QStringLiteral("lfaturado_servicos")).AsString()));

    // Items with their counts.
    {
        auto* layout = new QVBoxLayout(tsItens);
        // The true turns on the row colours by status. The grid reads the query kept in Dados, a
        // member of the dialog, so the data stays there while the grid shows it.
        grdItens = new TGridInfoPedido(*Dados.qryItensPedidoOS, kCamposItensPedido, kTitulosItensPedido, true, tsItens);
        grdItens->setObjectName(QStringLiteral("grdItens"));
        grdItens->AgruparColunas(QStringLiteral("Informações do Produto"), QStringLiteral("tipoproduto"),
                                 QStringLiteral("subtotal"));
        grdItens->AgruparColunas(QStringLiteral("Informações do Mecânico"), QStringLiteral("mecanico_id"),
                                 QStringLiteral("nome_mecanico"));
        layout->addWidget(grdItens, 1);
        auto* contagens = new QWidget(tsItens);
        new QGridLayout(contagens);
        // Counts, not columns: the names only let Valor find them, and the texts are set by hand.
        // With 2 services and 3 products the total shows 5.
        edtQtdeServicos = Campo(contagens, QStringLiteral("Serviços"), QStringLiteral("QtdeServicos"));
        edtQtdeProdutos = Campo(contagens, QStringLiteral("Produtos"), QStringLiteral("QtdeProdutos"));
        edtQtdeTotal = Campo(contagens, QStringLiteral("Total"), QStringLiteral("QtdeTotal"));
        edtQtdeServicos->setText(QString::number(Dados.QtdeServicos));
        edtQtdeProdutos->setText(QString::number(Dados.QtdeProdutos));
        edtQtdeTotal->setText(QString::number(Dados.QtdeServicos + Dados.QtdeProdutos));
        layout->addWidget(contagens);
    }

    // The vehicle.
    {
        new QGridLayout(tsVeiculo);
        std::vector<QLineEdit*> veiculo;
        for (auto [titulo, campo] : std::initializer_list<std::pair<const char16_t*, const char16_t*>>{
                 {u"Placa", u"placa"},
                 {u"Tipo", u"tipo_veiculo"},
                 {u"Modelo", u"modelo"},
                 {u"Ano", u"ano"},
                 {u"Número Chassi", u"num_chassi"},
                 {u"Combustível", u"descr_tipo_combustivel"},
                 {u"Descrição", u"descr_veiculo"},
                 {u"Cor", u"cor"},
                 {u"Observações", u"observacoes"}})
            veiculo.push_back(Campo(tsVeiculo, QString::fromUtf16(titulo), QString::fromUtf16(campo)));
        // The vehicle's fields share names with the delivery's: these are told apart by the page.
        for (QLineEdit* edit : veiculo)
            edit->setObjectName(QStringLiteral("edtVeiculo_") + edit->objectName().mid(3));
        // The prefix "edtVeiculo_" has 11 characters, so cutting them from "edtVeiculo_placa"
        // leaves the column "placa". Preencher would cut only three and look for "Veiculo_placa".
        // An order without a vehicle leaves the boxes blank.
        for (QLineEdit* edit : veiculo) {
            TField* field = Dados.qryDadosVeiculo->FindField(edit->objectName().mid(11));
            edit->setText(field && !Dados.qryDadosVeiculo->IsEmpty() ? field->DisplayText().trimmed() : QString());
        }
        // The nine fields take rows 0 to 2. Giving the stretch to the empty row 4 lets it absorb
        // the spare height, which keeps the fields together at the top.
        static_cast<QGridLayout*>(tsVeiculo->layout())->setRowStretch(4, 1);
    }

    // The voucher and the fiscal documents, each with the items of the current one.
    for (auto [pagina, documento, itens, prefixo] :
         {std::tuple{tsRomaneio, Dados.qryRomaneio.get(), Dados.qryRomaneioItens.get(), QStringLiteral("Rom_")},
          std::tuple{tsDocFiscal, Dados.qryDocFiscal.get(), Dados.qryDocFiscalItens.get(), QStringLiteral("DF_")}}) {
        // Both pages are built by the same body. The queries are passed as plain pointers and
        // remain owned by Dados; the prefix keeps the two sets of edits apart.
        auto* layout = new QVBoxLayout(pagina);
        auto* valores = new QWidget(pagina);
        new QGridLayout(valores);
        // The column is kept beside its edit because the edit is about to be renamed, and the two
        // prefixes differ in length, so no single cut would recover it.
        std::vector<std::pair<QLineEdit*, QString>> doc;
        for (auto [titulo, campo] : std::initializer_list<std::pair<const char16_t*, const char16_t*>>{
                 {u"Número", u"documento"},
                 {u"Espécie", u"especie"},
                 {u"Status", u"descr_status"},
                 {u"Modelo", u"descr_modelo"},
                 {u"Data", u"dvenda"},
                 {u"Valor", u"valor_contabil"},
                 {u"Cliente", u"acodcliente"},
                 {u"Nome", u"anomecliente"}})
            doc.push_back({Campo(valores, QString::fromUtf16(titulo), QString::fromUtf16(campo)), QString::fromUtf16(campo)});
        // Only the fiscal document has an access key. It is the ninth field, so it closes the
        // third row.
        if (pagina == tsDocFiscal)
            doc.push_back({Campo(valores, QStringLiteral("Chave de Acesso"), QStringLiteral("chave_acesso")),
                           QStringLiteral("chave_acesso")});
        for (auto& [edit, campo] : doc) {
            // Both pages show the same columns, so without the prefix Valor could not tell them
            // apart: "documento" becomes "edtRom_documento" on one and "edtDF_documento" on the
            // other.
            edit->setObjectName(QStringLiteral("edt") + prefixo + campo);
            TField* field = documento->FindField(campo);
            edit->setText(field && !documento->IsEmpty() ? field->DisplayText().trimmed() : QString());
        }
        layout->addWidget(valores);
        layout->addWidget(new QLabel(QStringLiteral("Itens"), pagina));
        auto* grade = new TGridInfoPedido(*itens, kCamposItensDoc, kTitulosItensDoc, true, pagina);
        grade->setObjectName(pagina == tsRomaneio ? QStringLiteral("grdRomaneioItens") : QStringLiteral("grdDocFiscalItens"));
        (pagina == tsRomaneio ? grdRomaneioItens : grdDocFiscalItens) = grade;
        // Here the group starts at the product code, position 2, so the number and the type stay
        // outside it, unlike in the order's items.
        grade->AgruparColunas(QStringLiteral("Informações dos Itens"), QStringLiteral("acodproduto"),
                              QStringLiteral("subtotal"));
        grade->AgruparColunas(QStringLiteral("Informações do Mecânico"), QStringLiteral("mecanico_id"),
                              QStringLiteral("nome_mecanico"));
        layout->addWidget(grade, 1);
    }

    // Reservations.
    {
        auto* layout = new QVBoxLayout(tsReservas);
        const QStringList campos = {"acodproduto", "acodbarras", "areferencia", "adescricao", "aunidade", "quant"};
        const QStringList titulos = {"Código", "Cód. Barras", "Referência", "Descrição", "UND", "Qtde"};
        // Reservations aren't painted by status, hence the false.
        grdReservas = new TGridInfoPedido(*Dados.qryReservasPedidoOS, campos, titulos, false, tsReservas);
        grdReservas->setObjectName(QStringLiteral("grdReservas"));
        layout->addWidget(grdReservas);
    }

    // The journal with the remark of the selected row.
    {
        auto* layout = new QVBoxLayout(tsHistorico);
        const QStringList campos = {"data_hora", "observacoes", "descr_status", "cod_usuario", "nome_usuario"};
        const QStringList titulos = {"Data/Hora", "Observações", "Status", "Código", "Nome"};
        grdHistorico = new TGridInfoPedido(*Dados.qryHistPedidoOS, campos, titulos, false, tsHistorico);
        grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
        grdHistorico->AgruparColunas(QStringLiteral("Usuário"), QStringLiteral("cod_usuario"), QStringLiteral("nome_usuario"));
        memObservacoes = new QPlainTextEdit(tsHistorico);
        memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
        memObservacoes->setReadOnly(true);
        layout->addWidget(grdHistorico, 2);
        layout->addWidget(memObservacoes, 1);
        // The selection model belongs to the model set in the grid's constructor, so setting
        // another model later would lose this connection. It is made before the first row is
        // selected below, so that selection already fills the remark.
        connect(grdHistorico->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    TDataSet& dados = Dados.qryHistPedidoOS->DataSet();
                    // The current row is the grid's, and after a sort it can be a different row of
                    // the data set. With no current row the result is -1 and the remark is
                    // cleared.
                    const int row = grdHistorico->LinhaDados(current.row());
                    memObservacoes->setPlainText(row >= 0 && row < dados.RecordCount()
                                                     ? dados.ValueAt(row, dados.FieldByName(QStringLiteral("observacoes"))).toString()
                                                     : QString());
                });
        // Opens with the first entry's remark in view. An empty journal selects nothing and leaves
        // the box blank.
        if (grdHistorico->model()->rowCount() > 0)
            grdHistorico->setCurrentIndex(grdHistorico->model()->index(0, 0));
    }

    // The delivery.
    {
        auto* layout = new QVBoxLayout(tsEntrega);
        auto* valores = new QWidget(tsEntrega);
        new QGridLayout(valores);
        std::vector<QLineEdit*> entrega;
        for (auto [titulo, campo] : std::initializer_list<std::pair<const char16_t*, const char16_t*>>{
                 {u"Número", u"numero"},
                 {u"Data/Hora Criação", u"dh_criacao"},
                 {u"Data/Hora Saída", u"dh_saida"},
                 {u"Data/Hora Conclusão", u"dh_conclusao"},
                 {u"Estação", u"cod_estacao"},
                 {u"Nome", u"nome_estacao"},
                 {u"Status", u"descr_status"},
                 {u"Vr. Troco", u"vr_troco"},
                 {u"Vr. à Receber", u"vr_a_receber"},
                 {u"Entregador", u"cod_entregador"},
                 {u"Nome", u"nome_entregador"},
                 {u"Tempo Decorrido", u"tempo_decorrido"},
                 {u"Minutos", u"minutos"},
                 {u"Observações", u"observacoes"}})
            entrega.push_back(Campo(valores, QString::fromUtf16(titulo), QString::fromUtf16(campo)));
        // Several of these columns, such as "numero" and "descr_status", also appear in the
        // header, so the prefix keeps the names distinct for Valor.
        for (QLineEdit* edit : entrega)
            edit->setObjectName(QStringLiteral("edtEntrega_") + edit->objectName().mid(3));
        layout->addWidget(valores);
        grpMovitra = new QGroupBox(QStringLiteral("Informações Movitra"), tsEntrega);
        grpMovitra->setObjectName(QStringLiteral("grpMovitra"));
        new QGridLayout(grpMovitra);
        // Created after the renaming loop, these two already carry the prefix in the name passed
        // to Campo. Added before it, they would get the prefix twice and no longer match their
        // columns.
        entrega.push_back(Campo(grpMovitra, QStringLiteral("Transação Id"), QStringLiteral("Entrega_movitra_transacao_id")));
        entrega.push_back(
            Campo(grpMovitra, QStringLiteral("Transação Cancelamento Id"), QStringLiteral("Entrega_movitra_transacao_canc_id")));
        // Shown only when the integration is configured. The edits inside exist and are filled
        // either way.
        grpMovitra->setVisible(Config().GetTemIntegracaoMovitra());
        layout->addWidget(grpMovitra);
        layout->addStretch(1);
        for (QLineEdit* edit : entrega) {
            // "edtEntrega_" also has 11 characters: "edtEntrega_numero" gives "numero", and the
            // two integration edits give "movitra_transacao_id" and "movitra_transacao_canc_id".
            TField* field = Dados.qryDadosEntrega->FindField(edit->objectName().mid(11));
            edit->setText(field && !Dados.qryDadosEntrega->IsEmpty() ? field->DisplayText().trimmed() : QString());
            edit->setCursorPosition(0);
        }
    }
    // Keeps the focus on the button rather than in one of the read-only boxes.
    btnOk->setFocus();
}

// Loads the order before showing the dialog, so the pages are complete when it appears. The
// dialog, and the queries with it, goes when the user closes it.
void TfrmDlgInfoPedidoOS::Execute(int pedidoId)
{
    TfrmDlgInfoPedidoOS dialog;
    dialog.Carregar(pedidoId);
    dialog.ShowModal();
}

REGISTER_SCREEN_WITH("TfrmDlgInfoPedidoOS", [] {
    // Loaded but not shown here: the caller receives the dialog ready to display.
    auto* dialog = new TfrmDlgInfoPedidoOS;
    // The demo's service order.
    dialog->Carregar(2);
    return dialog;
});

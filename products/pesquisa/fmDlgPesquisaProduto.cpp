/*
 * Searches products and shows the result in one grid, the similar products of the current row in a
 * second, and the row's details and photos on the right. RunSearch freezes the controls into a
 * filter, from which BuildSQL and SQLBuilt make the query; row changes then refill the detail
 * boxes and start two timers that load similar products and photos after a pause. The flag
 * emSemelhantes_ says which grid supplies the current product to the getters, photos and commands.
 * Execute runs the dialog modally and returns the chosen product in a bundle.
 */
#include "products/pesquisa/fmDlgPesquisaProduto.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <qdrawutil.h>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOption>
#include <QTimer>

#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataPacket.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/data/RecordStore.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "core/connection/kwIBQuery.h"
#include "products/pesquisa/fmDlgConfiguracoesPesquisaProduto.h"
#include "products/pesquisa/fmeProductThumbnailsView.h"
#include "products/pesquisa/uPesquisaProdutoConfig.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/main/FormRegistry.h"
#include "shell/search/SearchCellDelegate.h"
#include "shell/search/SearchGrid.h"
#include "shell/users/dmUsuarios.h"

namespace {

// The dialog's width on a 1366-pixel screen, and the narrowest station screen it is laid out for.
constexpr int kLarguraPadrao = 1180;
constexpr int kLarguraMinima = 1024;

// The static lives inside the function, so it is constructed at the first call and a loader can be
// registered during program start-up, whatever the initialisation order of other files. Until one
// is registered it is empty, and CarregarSemelhantes tests for that.
TCarregarSemelhantes& Carregador()
{
    static TCarregarSemelhantes carregador;
    return carregador;
}

// The cell colours of a grid come from the dialog; selected and focused cells keep the grid's.
class TCoresDelegate : public TSearchCellDelegate {
public:
    using TCores = std::function<TCoresCelula(int row, int column)>;
    // The callback is kept for the delegate's whole life, and both uses capture the dialog. Each
    // delegate is therefore parented to its grid, which goes away with the dialog.
    TCoresDelegate(TCores cores, QObject* parent) : TSearchCellDelegate(parent), cores_(std::move(cores)) {}

protected:
    // Runs for each cell about to be painted, so the callback has to be cheap; the result grid's
    // callback caches its colours per row for that reason. A colour left unset keeps what the base
    // class chose.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TSearchCellDelegate::initStyleOption(option, index);
        if (option->state & (QStyle::State_Selected | QStyle::State_HasFocus))
            return;
        const TCoresCelula cores = cores_(index.row(), index.column());
        if (cores.Fundo)
            option->backgroundBrush = *cores.Fundo;
        if (cores.Fonte)
            option->palette.setColor(QPalette::Text, *cores.Fonte);
        if (cores.Negrito)
            option->font.setBold(true);
    }

private:
    TCores cores_;
};

// The detail panel's boxes: silver inside a plain sunken frame, painted at every product without the
// rounded, anti-aliased frame of the edits the clerk types in. Sizes and margins stay the style's.
class TEstiloCaixaDetalhe : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Only the line edit's panel is replaced. Every other primitive goes on to the proxied
        // style, so the rest of the box is drawn as usual.
        if (element == PE_PanelLineEdit) {
            painter->fillRect(option->rect, kPrataCaixaDetalhe);
            qDrawShadePanel(painter, option->rect, option->palette, true, 1);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    static inline const QColor kPrataCaixaDetalhe{192, 192, 192};
};

// Builds a packet with columns and no rows. Loading it gives the similar list its structure before
// any product is loaded, so the grid can lay out its columns and FieldByName finds the names used
// by the colours and getters. A column read from the similar list elsewhere in this code has to be
// declared here.
std::shared_ptr<TDataPacket> PacoteSemelhantes()
{
    auto packet = std::make_shared<TDataPacket>();
    const auto add = [&](const char* name, TFieldType type, int size = 0) {
        TFieldDef def;
        def.Name = QString::fromLatin1(name);
        def.DataType = type;
        def.Size = size;
        packet->Fields.push_back(def);
    };
    using T = TFieldType;
    add("PAI", T::ftString, 14);
    add("FILHO", T::ftString, 14);
    add("FILHO_MATRIZ", T::ftString, 14);
    add("AREFERENCIA", T::ftString, 32);
    add("ADESCRICAO", T::ftString, 45);
    for (const char* name : {"NPRECOVENDA", "NIPI_VENDA", "VR_IPI", "NPRECOVENDA_IPI", "NESTOQATUAL"})
        add(name, T::ftFloat);
    add("FABRICANTE", T::ftString, 45);
    add("UNIDADE", T::ftString, 6);
    add("MARCA", T::ftString, 60);
    add("QTDE_SOLICITADA", T::ftFloat);
    add("ACODBARRAS", T::ftString, 14);
    add("AOBSERVACAO", T::ftMemo);
    add("TIPOPRODUTO", T::ftString, 1);
    add("ALOCALIZACAO", T::ftString, 20);
    add("E_TABELA", T::ftString, 1);
    add("PRODUCT_ID", T::ftString, 36);
    add("MEDIA", T::ftFloat);
    add("QTDE_AG_CHEGADA", T::ftFloat);
    add("DIAS_LIMITE_VENDA_PROD_DESAT", T::ftInteger);
    return packet;
}

// Null counts as zero, so a product without a stock or price value is treated like one with 0.
double AsDouble(const QVariant& value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// Accepts the flag either as a real boolean or as text. Padding is removed first, so "T " is true,
// while "F", a lower-case "t" and null are false.
bool PrecoDeTabela(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString().trimmed() == u"T";
}

void Informar(const QString& texto, const QString& titulo)
{
    ShowMessageBox({titulo, texto, QMessageBox::Information});
}

struct TDetalhe {
    const char* coluna;
    const char* legenda;
};

}  // namespace

// Replaces the loader for the whole process, not for one dialog. Passing an empty function turns
// the loading off, since CarregarSemelhantes then returns before it touches the list.
void SetCarregadorSemelhantes(TCarregarSemelhantes carregador)
{
    Carregador() = std::move(carregador);
}

TfrmDlgPesquisaProduto::TfrmDlgPesquisaProduto(QWidget* parent, TIBDatabase* database, TLocalConfig* settings)
    : TfrmDlgPesquisa(parent, database),
      semelhantes_(std::make_unique<TClientDataSet>()),
      semelhantesSource_(std::make_unique<TDataSource>())
{
    // Has to be set before the controls are built: the thumbnails view receives this pointer, and
    // LocalSettings falls back to the process-wide settings while it is null.
    Settings = settings;
    setObjectName(QStringLiteral("frmDlgPesquisaProduto"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
    Semelhantes = semelhantes_.get();
    // The similar products, from however many levels they come, by stock, the largest first.
    Semelhantes->AddIndex(QStringLiteral("IdxEstoqDesc"), QStringLiteral("NESTOQATUAL"), ixDescending);
    Semelhantes->SetIndexName(QStringLiteral("IdxEstoqDesc"));
    Semelhantes->SetData(PacoteSemelhantes());
    semelhantesSource_->SetDataSet(Semelhantes);
    SetSearchFields(CamposPesquisaProduto());
    SetColumns({{"ACODPRODUTO", "Código", 90},
                {"AREFERENCIA", "Referência", 100},
                {"ADESCRICAO", "Descrição", 260},
                {"NESTOQATUAL_DISP_VENDAS", "Estoq. Disp.", 80},
                {"NPRECOVENDA", "Preço Venda", 80},
                {"NESTOQBLOQ", "Ag. Marc. Prç.", 80},
                {"AUNIDADE", "Un.", 40},
                {"ACODBARRAS", "Cód. Barras", 100},
                {"MARCA_ID", "Cód. Marca", 70},
                {"DESCR_MARCA", "Descrição Marca", 120},
                {"NOME_FABRICANTE", "Fabricante", 150},
                {"QTDE_SOLICITADA", "Qtde Solicitada", 80, false},
                {"DESC_CLASSE", "Grupo", 120},
                {"DESC_SUBCLASSE", "Subgrupo", 120}});
    // The controls come first because the next steps use what they create: UpdatePrecoFields looks
    // up the detail boxes, and the interval goes to a timer made in there.
    BuildControls();
    UpdatePrecoFields();
    // The pause before photos load is at least 200 ms: a stored 50 becomes 200, a stored 800 stays
    // 800, and 500 is used when nothing is stored.
    tmrFotos->setInterval(std::max(200, LocalSettings().ReadIntegerDef(QString::fromLatin1(kChaveTempoFotos), 500)));
    chkRefAdicionais->setChecked(LocalSettings().ReadBoolDef(QString::fromLatin1(kChavePesquisarRefAdic), false));

    // The handler already installed is kept and called from the new one, so the base dialog's own
    // work at opening still happens. The caches go first, because they hold field pointers and row
    // colours of the previous result.
    auto baseAfterOpen = Query1->AfterOpen;
    Query1->AfterOpen = [this, baseAfterOpen](TDataSet& dataSet) {
        camposCores_.reset();
        coresLinhas_.clear();
        camposDetalheAchados_ = false;
        // The formats must be on the fields before RefreshDetail, which copies each field's
        // display text into the boxes.
        AplicarFormatos();
        if (baseAfterOpen)
            baseAfterOpen(dataSet);
        // During RunSearch the flag is true and this refresh is skipped; RunSearch does it once at
        // the end. When the query is opened in another way the boxes are filled here.
        if (!novoResultado_)
            RefreshDetail();
        UpdateActions();
    };
    // A search shows its first product once its result is complete.
    Query1->AfterScroll = [this](TDataSet&) {
        if (!novoResultado_)
            RefreshDetail();
    };
    auto baseAfterClose = Query1->AfterClose;
    Query1->AfterClose = [this, baseAfterClose](TDataSet& dataSet) {
        // The cached field pointers are dropped as soon as the result closes, so neither the
        // colours nor the detail boxes use them afterwards.
        camposCores_.reset();
        coresLinhas_.clear();
        camposDetalheAchados_ = false;
        if (baseAfterClose)
            baseAfterClose(dataSet);
        // A new search fills the boxes when its result comes; emptied now, they would be painted
        // empty while the engine works, then painted again.
        if (!novoResultado_)
            RefreshDetail();
        UpdateActions();
    };
    // A 1366x768 screen less its task bar; a narrower station screen (1024x768) gets the dialog at
    // its own width, so Ok, Cancela and Ajuda at the bottom right stay on the screen.
    const int larguraTela = screen() ? screen()->availableGeometry().width() : kLarguraPadrao;
    // A width of 1366 gives 1180, 1100 gives 1100, and 800 gives 1024. Without a screen the
    // standard width is used.
    resize(std::clamp(larguraTela, kLarguraMinima, kLarguraPadrao), 700);
}

// Takes apart by hand what depends on this class's own members. Those members are destroyed before
// the base class deletes the child widgets, so a grid left to the base would outlive the data
// source it shows.
TfrmDlgPesquisaProduto::~TfrmDlgPesquisaProduto()
{
    tmrSemelhantes->stop();
    tmrFotos->stop();
    // The column layout is read from the grid, so it has to be saved before the grid is deleted.
    SaveSimilarColumns();
    delete grdSemelhantes;
    grdSemelhantes = nullptr;
    // These handlers capture the dialog and refresh boxes and caches; they are removed so that
    // later scrolling or opening of the query no longer reaches them.
    Query1->AfterScroll = nullptr;
    Query1->AfterOpen = nullptr;
}

// Single point of access to the station settings: those given to the constructor, or else the
// process-wide ones. Reading them through here keeps this dialog and its configuration dialog on
// the same object.
TLocalConfig& TfrmDlgPesquisaProduto::LocalSettings() const
{
    return Settings ? *Settings : GetLocalConfig();
}

// ---------------------------------------------------------------- building

void TfrmDlgPesquisaProduto::BuildControls()
{
    // Two rows, so the options and the button fit narrow screens too.
    barra_ = new QWidget(this);
    auto* linhas = new QVBoxLayout(barra_);
    linhas->setContentsMargins(0, 0, 0, 0);
    linhas->setSpacing(4);
    auto* barra = new QHBoxLayout;
    auto* aplicacao = new QHBoxLayout;
    linhas->addLayout(barra);
    linhas->addLayout(aplicacao);
    chkRefAdicionais = new QCheckBox(QStringLiteral("Pesquisar também nas referências adicionais"), barra_);
    chkRefAdicionais->setObjectName(QStringLiteral("chkRefAdicionais"));
    lblAplicacao = new QLabel(QStringLiteral("Aplicação / Observação:"), barra_);
    edtAplicacao = new TkwEdit(barra_);
    edtAplicacao->setObjectName(QStringLiteral("edtAplicacao"));
    edtAplicacao->setMinimumWidth(180);
    lblAplicacao->setBuddy(edtAplicacao);
    chkOcultarSemEstoque = new QCheckBox(QStringLiteral("Ocultar Produtos Sem &Estoque"), barra_);
    chkOcultarSemEstoque->setObjectName(QStringLiteral("chkOcultarSemEstoque"));
    // Hidden unless Execute is asked for the option. Filtro tests the visibility too, so a hidden
    // box never filters the search.
    chkOcultarSemEstoque->hide();
    btnConfiguracao = new TkwButton(QStringLiteral("&Configuração"), barra_);
    btnConfiguracao->setObjectName(QStringLiteral("btnConfiguracao"));
    // The program's button has no size hint of its own: the layout needs its size.
    btnConfiguracao->setMinimumSize(btnConfiguracao->fontMetrics().horizontalAdvance(QStringLiteral("Configuração")) + 24,
                                    25);
    barra->addWidget(chkRefAdicionais);
    barra->addSpacing(12);
    barra->addWidget(chkOcultarSemEstoque);
    barra->addStretch(1);
    barra->addWidget(btnConfiguracao);
    aplicacao->addWidget(lblAplicacao);
    aplicacao->addWidget(edtAplicacao, 1);
    // The configuration dialog writes to the settings only. Nothing is read back here, so the
    // additional-references box of this open dialog keeps its present state.
    connect(btnConfiguracao, &TkwButton::clicked, this, [this] {
        TfrmDlgConfiguracoesPesquisaProduto::Execute(&LocalSettings());
    });
    connect(btnAjuda, &TkwButton::clicked, this,
            [] { Informar(LegendaCoresPesquisaProduto(), QStringLiteral("Pesquisa de Produtos")); });

    // Typing a new search clears the application text; both make "Pesquisar" the default.
    connect(edtWhat, &QLineEdit::textEdited, this, [this] { edtAplicacao->clear(); });
    connect(edtAplicacao, &QLineEdit::textEdited, this, [this] { SetPesquisarDefault(true); });
    connect(edtAplicacao, &TkwCustomEdit::entered, this, [this] { SetPesquisarDefault(true); });
    connect(edtAplicacao, &TkwCustomEdit::exited, this, [this] { SetOkDefault(true); });
    PassGridKeys(edtAplicacao);
    // Turns what is typed into capitals. The signal textEdited comes only from the user's editing
    // and not from setText, so the handler does not call itself; setText moves the caret to the
    // end, which is why its position is saved and put back.
    connect(edtAplicacao, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = edtAplicacao->cursorPosition();
            edtAplicacao->setText(upper);
            edtAplicacao->setCursorPosition(caret);
        }
    });

    DBGrid1->setToolTip(QStringLiteral("Pressione as teclas Ctrl+F12 para ver mais informações do produto"));
    // A view does not take ownership of its delegate, so the grid is also given as parent and
    // deletes it.
    DBGrid1->setItemDelegate(new TCoresDelegate(
        [this](int row, int column) { return CoresCelulaResultado(row, column); }, DBGrid1));

    lblSemelhantes_ = new QLabel(QStringLiteral("(Alt+S) selecionar os semelhantes"), this);
    grdSemelhantes = new TSearchGrid(semelhantesSource_.get(), this);
    grdSemelhantes->setObjectName(QStringLiteral("grdSemelhantes"));
    grdSemelhantes->setToolTip(QStringLiteral("Aqui são exibidos os produtos que são semelhantes ao original"));
    grdSemelhantes->Columns = {{"FILHO", "Código", 90},
                               {"AREFERENCIA", "Referência", 100},
                               {"ADESCRICAO", "Descrição", 220},
                               {"NESTOQATUAL", "Estoq. Disp.", 80},
                               {"MEDIA", "Méd 4m", 60},
                               {"QTDE_AG_CHEGADA", "Ag. Cheg", 60},
                               {"UNIDADE", "UN", 40},
                               {"NPRECOVENDA", "Preço Venda", 80},
                               {"NIPI_VENDA", "%IPI", 50},
                               {"VR_IPI", "Vr. IPI", 60},
                               {"NPRECOVENDA_IPI", "Pr Vda + IPI", 80},
                               {"MARCA", "Marca", 100},
                               {"FABRICANTE", "Fabricante", 120},
                               {"ALOCALIZACAO", "Localização", 90},
                               {"QTDE_SOLICITADA", "Qtde Solicitada", 80}};
    grdSemelhantes->ApplyColumns();
    // Only the three values the similar list supplies for the colours are filled in; the other
    // members keep their defaults. The fields are looked up at each call, so no pointer survives a
    // change of the list's data.
    grdSemelhantes->setItemDelegate(new TCoresDelegate(
        [this](int row, int) {
            TLinhaProdutoCores linha;
            linha.EstoqueAtual = AsDouble(Semelhantes->ValueAt(row, Semelhantes->FieldByName("NESTOQATUAL")));
            linha.QtdeAgChegada = AsDouble(Semelhantes->ValueAt(row, Semelhantes->FieldByName("QTDE_AG_CHEGADA")));
            linha.TipoProduto = Semelhantes->ValueAt(row, Semelhantes->FieldByName("TIPOPRODUTO")).toString();
            // Without a loaded configuration the client code is passed as 0, as it is for the
            // result grid.
            return CoresSemelhante(linha, ConfigAssigned() ? Config().GetCodCliente() : 0);
        },
        grdSemelhantes));
    connect(grdSemelhantes, &TSearchGrid::entered, this, [this] { EnterGrid(true); });
    connect(grdSemelhantes, &TSearchGrid::exited, this, [this] { SetOkDefault(false); });
    connect(DBGrid1, &TSearchGrid::entered, this, [this] { EnterGrid(false); });
    // Double-clicking a similar product chooses it, but an empty list must not close the dialog
    // with OK. The qualified name calls that class's version directly instead of the most derived
    // override.
    connect(grdSemelhantes, &TSearchGrid::gridDoubleClicked, this, [this] {
        if (!Semelhantes->IsEmpty())
            TfrmDlgGeneric::SetModalResult(mrOk);
    });
    // Typing over the similar grid begins a new search text with that character. The caret goes
    // behind it so that the next keys follow on. Because setText does not emit textEdited, the
    // application text is not cleared here.
    connect(grdSemelhantes, &TSearchGrid::printableKey, this, [this](const QString& text) {
        edtWhat->setFocus(Qt::OtherFocusReason);
        edtWhat->setText(text);
        edtWhat->setCursorPosition(text.size());
    });
    // Keeps the dataset's record in step with the grid's selected row. Rows count from 0 and
    // records from 1, so row 0 is record 1; the comparison avoids a move when the dataset is
    // already there.
    connect(grdSemelhantes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && Semelhantes->Active() && Semelhantes->RecNo() != current.row() + 1)
                    Semelhantes->SetRecNo(current.row() + 1);
                // Selection changes also happen while the other grid is in use, and then the
                // photos have to stay with the result row.
                if (emSemelhantes_)
                    tmrFotos->start();
            });

    // Single-shot with one second of wait. ResultRowChanged restarts it at each row, so moving
    // quickly through the result loads similar products only for the row where the movement stops.
    tmrSemelhantes = new QTimer(this);
    tmrSemelhantes->setSingleShot(true);
    tmrSemelhantes->setInterval(1000);
    connect(tmrSemelhantes, &QTimer::timeout, this, &TfrmDlgPesquisaProduto::CarregarSemelhantes);
    // Repeats until stopped, and AtualizarFotos stops it before loading. A call to start() while
    // it is running begins the wait again, so quick row changes share one load; the constructor
    // sets the interval.
    tmrFotos = new QTimer(this);
    connect(tmrFotos, &QTimer::timeout, this, &TfrmDlgPesquisaProduto::AtualizarFotos);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ResultRowChanged(); });

    lblFotos_ = new QLabel(QStringLiteral("Fotos (Ctrl+Shift+F)"), this);
    fmeThumbnails = new TfmeProductThumbnailsView(this, Settings);
    connect(fmeThumbnails, &TfmeProductThumbnailsView::imageClicked, this, [this](int posicao) { ShowImages(posicao); });
    auto* limparCache = new QAction(QStringLiteral("Limpar cache"), fmeThumbnails);
    limparCache->setToolTip(
        QStringLiteral("Use essa opção para o cache de fotos locais e carregar as fotos atualizadas do servidor"));
    // Acts only when photos come from the WMS server. The current product's data tells the view
    // whose photos to drop, and the second argument tells it whether a server address is
    // configured.
    connect(limparCache, &QAction::triggered, this, [this] {
        if (!Config().GetUsaFotosServidorWms())
            return;
        TProductImageData data;
        GetProductImageData(data);
        fmeThumbnails->ClearCache(data, !Config().GetEndPointWms().isEmpty());
    });
    fmeThumbnails->setContextMenuPolicy(Qt::ActionsContextMenu);
    fmeThumbnails->addAction(limparCache);

    lblEstatisticas_ = new QLabel(QStringLiteral("Tecle CTRL-F12 para Visualizar as Estatísticas do Produto"), this);
    lblTeclas = new QLabel(this);
    {
        // The list of search fields has to have at least eight names in key order: index 0 is
        // labelled F2 and index 7 is labelled F9. FormKeyDown uses the same offset, so the label
        // and the key select the same field.
        QStringList teclas;
        const QStringList campos = CamposPesquisaProduto();
        for (int i = 0; i < 8; ++i)
            teclas << QStringLiteral("F%1 - %2").arg(i + 2).arg(campos[i]);
        lblTeclas->setText(teclas.join(QStringLiteral("   ")));
    }

    // Makes an action that is owned by the dialog and added to it. A shortcut works only once its
    // action belongs to a widget, and the chosen context makes it respond wherever the focus is
    // inside this dialog.
    const auto action = [this](const QString& text, const QKeySequence& key, auto slot) {
        auto* made = new QAction(text, this);
        made->setShortcut(key);
        made->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(made, &QAction::triggered, this, slot);
        addAction(made);
        return made;
    };
    auto* mudar = action(QStringLiteral("Mudar de Grid"), QKeySequence(Qt::ALT | Qt::Key_S), [this] { MudarDeGrid(); });
    (void)mudar;
    actAuditoria = action(QStringLiteral("Auditoria"), QKeySequence(Qt::CTRL | Qt::Key_F11), [this] { Auditoria(); });
    actEstoqueLojas = action(QStringLiteral("Consultar estoque das lojas"), QKeySequence(Qt::ALT | Qt::Key_E),
                             [this] { EstoqueLojas(); });
    actVisualizarFotos = action(QStringLiteral("Visualizar Fotos"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                                [this] { ShowImages(1); });
    // The refresh goes through the timer, so pressing the key repeatedly only begins the wait
    // again and does not load each time.
    actAtualizarFotos = action(QStringLiteral("Atualizar Fotos"), QKeySequence(Qt::Key_F10), [this] { tmrFotos->start(); });
    actEstatisticas = action(QStringLiteral("Estatísticas do Produto"), QKeySequence(Qt::CTRL | Qt::Key_F12),
                             [this] { Estatisticas(emSemelhantes_); });
    // Made without the helper because it has no shortcut and is checkable: its slot needs the new
    // state, which toggled passes on.
    actApenasComEstoque = new QAction(QStringLiteral("Exibir apenas produtos com estoque"), this);
    actApenasComEstoque->setCheckable(true);
    connect(actApenasComEstoque, &QAction::toggled, this, [this](bool ativo) { ApenasComEstoque(ativo); });

    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addActions({actAuditoria, actEstoqueLojas, actAtualizarFotos, actApenasComEstoque});
    grdSemelhantes->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The stock filter is left out of this menu because it works on the search result and not on
    // the similar list.
    grdSemelhantes->addActions({actAuditoria, actEstoqueLojas, actAtualizarFotos});

    // Comes after the other widgets on purpose: resizeEvent takes the existence of the detail
    // panel as the sign that all the widgets it places are there.
    BuildDetailPanel();
    QWidget::setTabOrder(edtWhat, btnPesquisar);
    QWidget::setTabOrder(btnPesquisar, edtAplicacao);
    QWidget::setTabOrder(edtAplicacao, DBGrid1);
    QWidget::setTabOrder(DBGrid1, grdSemelhantes);
    // Gives the actions their first state. It needs all of them to exist, so it stays at the end.
    UpdateActions();
}

void TfrmDlgPesquisaProduto::BuildDetailPanel()
{
    // On a short screen the details scroll rather than crowd each other.
    detailScroll_ = new QScrollArea(this);
    detailScroll_->setObjectName(QStringLiteral("scbDetalhe"));
    detailScroll_->setFrameShape(QFrame::NoFrame);
    // The panel follows the width of the scroll area, so only its height can exceed the space;
    // together with the policy below there is no sideways scrolling.
    detailScroll_->setWidgetResizable(true);
    detailScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detail_ = new QWidget(detailScroll_);
    detail_->setObjectName(QStringLiteral("pnlDetalhe"));
    detailScroll_->setWidget(detail_);
    auto* grid = new QGridLayout(detail_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    int row = 0;
    // Adds a label and a read-only box to the current row and registers them under the column
    // name. It does not advance the row, because two calls may share one; pair, single or the
    // caller does that.
    const auto edit = [&](const TDetalhe& d, int column, int span) {
        const QString key = QString::fromLatin1(d.coluna);
        auto* label = new QLabel(QString::fromUtf8(d.legenda), detail_);
        auto* line = new QLineEdit(detail_);
        line->setReadOnly(true);
        // The boxes take no focus, so tabbing and clicking leave the keyboard with the search
        // fields and grids.
        line->setFocusPolicy(Qt::NoFocus);
        line->setObjectName(QStringLiteral("edt") + key);
        label->setBuddy(line);
        grid->addWidget(label, row, column);
        // The grid has four columns, label and box twice. A span of 1 fills half a row, and a span
        // of 3 stretches one box over columns 1 to 3.
        grid->addWidget(line, row, column + 1, 1, span);
        // The keys are stored as written here, and the lookups turn their argument into capitals,
        // so column names in this panel have to be in capitals.
        detailEdits_.insert(key, line);
        detailLabels_.insert(key, label);
        // RefreshDetail walks this list, so a box has to be entered here to be filled. Its query
        // field is looked up later, once a result has rows.
        caixas_.push_back({key, line});
    };
    const auto pair = [&](TDetalhe a, TDetalhe b) {
        edit(a, 0, 1);
        edit(b, 2, 1);
        ++row;
    };
    const auto single = [&](TDetalhe a) {
        edit(a, 0, 3);
        ++row;
    };
    pair({"ACODPRODUTO", "Código:"}, {"ACODBARRAS", "Código de Barras"});
    single({"ADESCRICAO", "Descrição:"});
    pair({"AREFERENCIA", "Referência:"}, {"AUNIDADE", "Un."});
    single({"ALOCALIZACAO", "Localização:"});
    single({"NOME_FABRICANTE", "Fabricante:"});
    single({"MARCA", "Marca:"});
    {
        auto* label = new QLabel(QStringLiteral("Aplicação / Observações gerais:"), detail_);
        auto* memo = new QPlainTextEdit(detail_);
        memo->setReadOnly(true);
        memo->setFocusPolicy(Qt::NoFocus);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
        memo->setFixedHeight(48);
        grid->addWidget(label, row++, 0, 1, 4);
        grid->addWidget(memo, row++, 0, 1, 4);
        // The notes box is registered by hand because it is a multi-line widget and fills two rows
        // of the grid, its label and then itself.
        detailEdits_.insert(QStringLiteral("AOBSERVACAO"), memo);
        caixas_.push_back({QStringLiteral("AOBSERVACAO"), memo});
        detailLabels_.insert(QStringLiteral("AOBSERVACAO"), label);
    }
    pair({"DULTIMACOMPRA", "Ult. Compra"}, {"DULT_ATLZ_PRECO", "Ult. Atlz Preço"});
    auto* estoque = new QLabel(QStringLiteral("ESTOQUE"), detail_);
    grid->addWidget(estoque, row++, 0, 1, 4);
    pair({"NESTOQATUAL", "Disp. Total"}, {"NESTOQATUAL_DISP_VENDAS", "Disp Vda"});
    pair({"NESTOQBLOQ", "Ag. Marc."}, {"QTDE_AG_CHEGADA", "Ag. Cheg."});
    pair({"NPRECOVENDALIQ", "Pr. Varejo AV"}, {"NPRECOVENDA", "Pr. Varejo AP"});
    pair({"NPRECO_A", "Pr. A"}, {"NPRECO_B", "Pr. B"});
    pair({"NPRECOATACADO_AV", "Pr. Atacado AV"}, {"NPRECOATACADO_AP", "Pr. Atacado AP"});
    // Stands alone in the left half of its row, which neither helper does, so the row is advanced
    // by hand.
    edit({"NIPI_VENDA", "IPI %"}, 0, 1);
    ++row;
    pair({"NPRECO_VV_IPI", "Pr. Vr AV + IPI"}, {"NPRECO_VP_IPI", "Pr. Vr AP + IPI"});
    pair({"NPRECO_A_IPI", "Pr. A + IPI"}, {"NPRECO_B_IPI", "Pr. B + IPI"});
    pair({"NPRECO_AV_IPI", "Pr. At AV + IPI"}, {"NPRECO_AP_IPI", "Pr. At AP + IPI"});
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Made after the boxes, among the panel's children: it goes after them.
    auto* estilo = new TEstiloCaixaDetalhe;
    estilo->setParent(detail_);
    // The notes box is not a QLineEdit, so the cast gives null and it is passed over; its silver
    // background comes from its style sheet.
    for (const TCaixaDetalhe& caixa : caixas_)
        if (auto* line = qobject_cast<QLineEdit*>(caixa.Caixa))
            line->setStyle(estilo);
}

// Finds a box by column name in either letter case and gives null for a column the panel does not
// show. UpdateEstoqueFields and UpdatePrecoFields use the result without a test, so the names they
// list have to exist in BuildDetailPanel.
QWidget* TfrmDlgPesquisaProduto::DetailEdit(const QString& column) const
{
    return detailEdits_.value(column.toUpper());
}

QLabel* TfrmDlgPesquisaProduto::DetailLabel(const QString& column) const
{
    return detailLabels_.value(column.toUpper());
}

// The field row and the option bar on top; result grid with the similar one under it on the
// left; the detail panel and the photos on the right.
void TfrmDlgPesquisaProduto::resizeEvent(QResizeEvent* event)
{
    TfrmDlgPesquisa::resizeEvent(event);
    // A resize that comes before the detail panel exists gets the base layout only, since the
    // widgets placed below may not have been made yet.
    if (!detail_)
        return;
    const int w = width();
    const int rightWidth = 380;
    // The right side has a fixed width and the grids take the rest, with 8 pixels at both edges
    // and between them. At a width of 1180 the grids get 776 and the right side runs from 792 to
    // 1172.
    const int left = w - 16 - rightWidth - 8;
    lblTeclas->setGeometry(8, 88, w - 16, lblTeclas->sizeHint().height());
    const int barTop = lblTeclas->geometry().bottom() + 4;
    const int barHeight = barra_->sizeHint().height();
    barra_->setGeometry(8, barTop, w - 16, barHeight);
    const int top = barTop + barHeight + 6;
    const int bottom = btnOk->y() - 6;
    // Never less than 120 pixels are shared out, even when the window is lower than that. The
    // result grid gets 55 percent: of 400 pixels, 220.
    const int available = std::max(120, bottom - top);
    const int resultHeight = available * 55 / 100;
    DBGrid1->setGeometry(8, top, left, resultHeight);
    const int labelHeight = lblSemelhantes_->sizeHint().height();
    lblSemelhantes_->setGeometry(8, top + resultHeight + 4, left, labelHeight);
    const int similarTop = top + resultHeight + 4 + labelHeight + 2;
    const int estatHeight = lblEstatisticas_->sizeHint().height();
    // The similar grid takes what is left above the statistics hint, but keeps at least 40 pixels.
    grdSemelhantes->setGeometry(8, similarTop, left, std::max(40, bottom - similarTop - estatHeight - 4));
    lblEstatisticas_->setGeometry(8, bottom - estatHeight, left, estatHeight);
    const int rightLeft = 8 + left + 8;
    const QSize thumbs = fmeThumbnails->sizeHint();
    const int fotosLabel = lblFotos_->sizeHint().height();
    // Photos keep their full height and the details take the remainder. With 480 pixels available,
    // 110 for photos and 16 for the label, the details get 346; when nothing remains they get 0.
    const int detailHeight = std::max(0, available - thumbs.height() - fotosLabel - 8);
    detailScroll_->setGeometry(rightLeft, top, rightWidth, detailHeight);
    lblFotos_->setGeometry(rightLeft, top + detailHeight + 4, rightWidth, fotosLabel);
    fmeThumbnails->setGeometry(rightLeft, top + detailHeight + 4 + fotosLabel + 2, thumbs.width(), thumbs.height());
}

// ---------------------------------------------------------------- fields and settings

void TfrmDlgPesquisaProduto::showEvent(QShowEvent* event)
{
    // The options arrive after construction, through SetOpcoes, so the visibility of the stock
    // boxes is settled here and not in the constructor.
    UpdateEstoqueFields(opcoes_);
    TfrmDlgPesquisa::showEvent(event);
    // The search field may have been set without passing through FieldChanged, so the box is
    // brought into line with it at each showing.
    chkRefAdicionais->setEnabled(Campo() == cpReferencia);
    // The hint is presented once per dialog object, even if the dialog is hidden and shown again.
    if (dicaCampoMostrada_)
        return;
    dicaCampoMostrada_ = true;
    // The product search names what each key searches, in place of the generic list.
    PresentFieldHint(QStringLiteral("Campo de Pesquisa. Use as teclas:\n"
                                    "<F2> - Código interno do produto\n"
                                    "<F3> - Descrição + Descrição Fiscal + Observação + Obs. complementar do produto\n"
                                    "<F4> - Código de Barras (GTIN)\n"
                                    "<F5> - Referência do fabricante\n"
                                    "<F6> - Observacao + Obs. complementar do produto\n"
                                    "<F7> - Código da Marca do produto\n"
                                    "<F8> - Descrição da Marca do produto\n"
                                    "<F9> - Fabricante do Produto"));
}

void TfrmDlgPesquisaProduto::closeEvent(QCloseEvent* event)
{
    TfrmDlgPesquisa::closeEvent(event);
}

// Adapts the search box to the chosen field. It first admits letters, digits and other characters,
// then sets the field's maximum length, and finally narrows the input to digits where the field is
// purely numeric. Starting from the widest setting removes the limits of the field chosen before.
void TfrmDlgPesquisaProduto::FieldChanged()
{
    edtWhat->SetAcceptChars(QString());
    edtWhat->SetOptions(foAlpha | foNumeric | foChar);
    const int campo = Campo();
    edtWhat->setMaxLength(TamanhoMaximoCampoPesquisaProduto(campo));
    bool digitos = campo == cpCodMarca;
    if (campo == cpCodigo && ConfigAssigned()) {
        bool codBarras = false;
        try {
            codBarras = LocalSettings().GetUsarCodBarras();
        } catch (const Exception&) {
        }
        // A product code is restricted to digits only when products are not identified by
        // reference or by bar code and a number of code digits is configured. If the bar code
        // setting cannot be read it counts as off; without a configuration this restriction is not
        // applied.
        digitos = !Config().GetReferenciaOuCodigo() && !codBarras && Config().GetQtdeDigCodProduto() > 0;
    }
    if (digitos)
        edtWhat->SetOptions(foNumeric);
    // Additional references belong to a search by reference, so the box can be changed only on
    // that field; its check mark is kept while it is disabled.
    chkRefAdicionais->setEnabled(campo == cpReferencia);
}

// Handles the dialog's own keys and returns true for them, leaving the rest to the base class. The
// keypad modifier is masked out so that it does not spoil the comparison with plain or Alt keys.
bool TfrmDlgPesquisaProduto::FormKeyDown(QKeyEvent& event)
{
    const int key = event.key();
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (key >= Qt::Key_F2 && key <= Qt::Key_F9 && modifiers == Qt::NoModifier) {
        // The key's distance from F2 is the field index: F2 gives 0, F5 gives 3 and F9 gives 7.
        SetCampo(key - Qt::Key_F2);
        FieldChanged();
        SetPesquisarDefault(true);
        return true;
    }
    if (key == Qt::Key_A && modifiers == Qt::AltModifier) {
        AlternarTextoPesquisa();
        return true;
    }
    return TfrmDlgPesquisa::FormKeyDown(event);
}

// Switches between the two text boxes. From a third place, such as a grid, the focus goes to the
// main search text.
void TfrmDlgPesquisaProduto::AlternarTextoPesquisa()
{
    if (edtWhat->hasFocus())
        edtAplicacao->setFocus(Qt::OtherFocusReason);
    else
        edtWhat->setFocus(Qt::OtherFocusReason);
}

// Only clicks that no child widget has taken arrive here, so a left click on the bare dialog
// surface moves the focus between the text boxes.
void TfrmDlgPesquisaProduto::mousePressEvent(QMouseEvent* event)
{
    TfrmDlgPesquisa::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        AlternarTextoPesquisa();
}

// Restores the last search and then lets the station setting override its field. A setting of -1
// keeps the restored field, and so does an index beyond the list. If the setting cannot be read,
// field 1 is used.
void TfrmDlgPesquisaProduto::LoadLastSearch()
{
    int indice = 1;
    try {
        indice = LocalSettings().GetIndiceCampoPesquisaProduto();
    } catch (const Exception&) {
    }
    TfrmDlgPesquisa::LoadLastSearch();  // the saved field and text
    // Has to follow the base call, which would otherwise put the saved field back over the
    // configured one.
    if (indice != -1 && indice >= 0 && indice < cboCampo->count())
        SetCampo(indice);
    // With the old text selected, the first key typed replaces it.
    edtWhat->selectAll();
}

// Shows or hides the total and available stock with their labels, according to one bit of the
// options. The boxes for blocked and incoming stock are not affected.
void TfrmDlgPesquisaProduto::UpdateEstoqueFields(int opcoes)
{
    const bool visivel = opcoes & opExibirEstoque;
    for (const char* coluna : {"NESTOQATUAL", "NESTOQATUAL_DISP_VENDAS"}) {
        DetailEdit(QString::fromLatin1(coluna))->setVisible(visivel);
        DetailLabel(QString::fromLatin1(coluna))->setVisible(visivel);
    }
}

// Decides which price boxes appear, from the company, the configuration and the user's rights. The
// constructor calls it once, so later changes to these show in the next dialog.
void TfrmDlgPesquisaProduto::UpdatePrecoFields()
{
    const auto mostrar = [this](std::initializer_list<const char*> colunas, bool visivel) {
        for (const char* coluna : colunas) {
            DetailEdit(QString::fromLatin1(coluna))->setVisible(visivel);
            DetailLabel(QString::fromLatin1(coluna))->setVisible(visivel);
        }
    };
    // A right that cannot be read counts as not granted, so a failure hides prices instead of
    // showing them.
    const auto pode = [](const char* direito) {
        try {
            return Usuarios().Permissoes().CanAcessar(QString::fromLatin1(direito));
        } catch (const Exception&) {
            return false;
        }
    };
    // A company that cannot be read is treated as not equated to industry, which hides the IPI
    // boxes.
    bool industria = false;
    try {
        industria = Empresas().GetEquiparadaIndustria();
    } catch (const Exception&) {
    }
    if (!industria)
        mostrar({"NIPI_VENDA", "NPRECO_VV_IPI", "NPRECO_VP_IPI", "NPRECO_A_IPI", "NPRECO_B_IPI", "NPRECO_AV_IPI",
                 "NPRECO_AP_IPI"},
                false);
    // The user's right is asked for only when the configuration does not show these prices to
    // everyone. Without a loaded configuration this step changes nothing.
    if (ConfigAssigned() && !Config().GetExibirPrecosAB())
        mostrar({"NPRECO_A", "NPRECO_B", "NPRECO_A_IPI", "NPRECO_B_IPI"}, pode("VER_PRC_AB_PSQ"));
    if (ConfigAssigned() && !Config().GetExibirPrecosAtacado())
        mostrar({"NPRECOATACADO_AV", "NPRECOATACADO_AP", "NPRECO_AV_IPI", "NPRECO_AP_IPI"}, pode("VER_PRC_ATC_PSQ"));
}

// ---------------------------------------------------------------- searching

TFiltroPesquisaProduto TfrmDlgPesquisaProduto::Filtro() const
{
    // Copies the state of the controls and of the configuration into one value. RunSearch keeps it
    // in filtro_, and the query is built from that copy.
    TFiltroPesquisaProduto filtro;
    filtro.Opcoes = opcoes_;
    filtro.Campo = Campo();
    filtro.Texto = edtWhat->text();
    filtro.Aplicacao = edtAplicacao->text();
    filtro.ReferenciasAdicionais = chkRefAdicionais->isChecked();
    // Asks whether the box has been shown relative to the dialog, which is independent of the
    // dialog itself being on the screen. The cast is needed because isVisibleTo takes a non-const
    // widget.
    filtro.OcultarSemEstoque = chkOcultarSemEstoque->isVisibleTo(const_cast<TfrmDlgPesquisaProduto*>(this)) &&
                               chkOcultarSemEstoque->isChecked();
    // Without the company (a station not yet set up) prices go without the IPI.
    if (EmpresasAssigned()) {
        try {
            filtro.PrecosComIpi = Empresas().GetEquiparadaIndustria();
        } catch (const Exception&) {
        }
    }
    if (ConfigAssigned()) {
        filtro.SetoresSeparados = Config().GetPermiteEmissaoRomaneio();
        filtro.CodCliente = Config().GetCodCliente();
    }
    return filtro;
}

// Fills the query's parts from filtro_, which RunSearch must have set. The conditions are cleared
// first, or those of the previous search would still apply. The parameter values wait in
// parametros_ until SQLBuilt has the final text.
void TfrmDlgPesquisaProduto::BuildSQL()
{
    const TPesquisaProdutoSQL sql = MontarPesquisaProdutoSQL(filtro_);
    Query1->SelectFields = sql.SelectFields;
    Query1->Table = sql.Table;
    Query1->Where.clear();
    if (!sql.Where.isEmpty())
        Query1->Where << sql.Where;
    parametros_ = sql.Params;
}

// Finishes the statement after its parts are joined: it adjusts the order, puts the marker in
// front and then binds the values collected by BuildSQL.
void TfrmDlgPesquisaProduto::SQLBuilt()
{
    const QString ordem = OrdemPesquisaProdutoSQL(filtro_, Query1->OrderBy);
    // The text is built again only if the order really changed. This has to happen before the
    // marker is added, because a rebuild works from the parts and the marker is not one of them.
    if (ordem != Query1->OrderBy) {
        Query1->OrderBy = ordem;
        Query1->BuildSQL();
    }
    Query1->SetSQL(QString::fromLatin1(kMarcaPesquisaProdutoSQL) + Query1->SQL());
    // Values are bound last and by name, on the final text; each name in the list has to occur in
    // it as a parameter.
    for (int i = 0; i < parametros_.Count(); ++i)
        Query1->ParamByName(parametros_.Name(i)).Value = parametros_.Value(i);
}

// Each search reads its result, with what the purchase orders bring per product, in one read-only
// transaction; closing the result rolls it back.
void TfrmDlgPesquisaProduto::RunSearch()
{
    tmrSemelhantes->stop();
    // The controls are read once, so the statement, its order and its parameters all come from the
    // same state.
    filtro_ = Filtro();
    // Closed inside the new result: the grid keeps its columns laid out until the new rows come.
    BeginNewResult();
    // Silences the detail refresh in the open, close and scroll handlers. Both ways out of this
    // method set it back to false; left true, the boxes would no longer follow the current row.
    novoResultado_ = true;
    try {
        Query1->Close();
        // Closing the previous result normally ends its transaction, so a new one starts here and
        // the search reads current data. One that is still active is used as it is.
        if (!IBTransaction1->InTransaction())
            IBTransaction1->StartTransaction();
        // A code search reads the code's index in its order; the others list by description.
        if (!ordemEscolhida_ || OrderText().isEmpty())
            SetOrderText(Campo() == cpCodigo ? QStringLiteral("p.acodproduto") : QStringLiteral("p.adescricao"));
        TfrmDlgPesquisa::RunSearch();
    } catch (...) {
        // A failed search leaves no transaction open. The grid and the flag are then put back in
        // their normal state before the error goes on to the caller.
        if (IBTransaction1->InTransaction())
            IBTransaction1->Rollback();
        EndNewResult();
        novoResultado_ = false;
        RefreshDetail();  // no result: the boxes of the last one go
        throw;
    }
    EndNewResult();
    novoResultado_ = false;
    RefreshDetail();
    // A bar code is removed after its search, so the next code read does not get appended to it.
    // OrderByColumn depends on this and saves the text around its call.
    if (Campo() == cpCodBarras)
        edtWhat->clear();
    EsvaziarSemelhantes();
    // Called directly because a new result need not change the current row, and then the grid's
    // signal would not start the timers for similar products and photos.
    ResultRowChanged();
}

void TfrmDlgPesquisaProduto::OrderByColumn(int column)
{
    // Without a result there is nothing to sort, so the click neither changes the order nor starts
    // a search.
    if (!HasResult())
        return;
    ToggleOrder(column);
    // From now on RunSearch keeps the order chosen by the user and no longer sets its default of
    // code or description.
    ordemEscolhida_ = true;
    const QString title = DBGrid1->TitleOfColumn(column);
    // Sorting runs the search again on the server. The grid is disabled meanwhile, so a second
    // click cannot start another one, and it is enabled again on success and on failure.
    DBGrid1->setEnabled(false);
    try {
        // RunSearch empties the box after a bar code search; the text is put back so that the user
        // can still see what the sorted result belongs to.
        const QString texto = edtWhat->text();
        RunSearch();
        edtWhat->setText(texto);
    } catch (...) {
        DBGrid1->setEnabled(true);
        throw;
    }
    DBGrid1->setEnabled(true);
    SetStatusText(2, QStringLiteral("Ordernado por: ") + title);
}

// The open result (and the next ones) shows only the products whose total stock is above zero.
void TfrmDlgPesquisaProduto::ApenasComEstoque(bool ativo)
{
    coresLinhas_.clear();  // judged by row: the rows move
    if (!ativo) {
        Query1->SetFilter(nullptr);
        return;
    }
    // The filter looks the stock field up for each row, so it goes on working when a new search
    // replaces the fields. A result without that column keeps all its rows. A stock of 0.0001 is
    // hidden and 0.001 is shown.
    Query1->SetFilter([this](const TRecordStore& store, int row) {
        const TField* estoque = Query1->FindField(QStringLiteral("NESTOQATUAL"));
        return !estoque || store.Get(row, estoque->Index()).toDouble() > 0.0001;
    });
}

// Runs at each opening and skips columns the result does not have. Prices show two decimals, stock
// up to four (3 stays 3, 2.5 stays 2.5), and brand codes are padded to six digits, so 42 shows as
// 000042.
void TfrmDlgPesquisaProduto::AplicarFormatos()
{
    for (const char* nome : {"NPRECOVENDALIQ", "NPRECOVENDA", "NPRECO_A", "NPRECO_B", "NPRECOATACADO_AV",
                             "NPRECOATACADO_AP", "NPRECO_VV_IPI", "NPRECO_VP_IPI", "NPRECO_A_IPI", "NPRECO_B_IPI",
                             "NPRECO_AV_IPI", "NPRECO_AP_IPI"})
        if (TField* field = Query1->FindField(QString::fromLatin1(nome)))
            field->DisplayFormat = QStringLiteral(",0.00");
    if (TField* field = Query1->FindField(QStringLiteral("NESTOQATUAL")))
        field->DisplayFormat = QStringLiteral(",0.####");
    if (TField* field = Query1->FindField(QStringLiteral("MARCA_ID")))
        field->DisplayFormat = QStringLiteral("000000");
}

// A box is set only when its text changes: the same text is not laid out and painted again.
void TfrmDlgPesquisaProduto::RefreshDetail()
{
    // Without an open result that has rows, all boxes become empty and no field pointer is used.
    const bool com = Query1->Active() && !Query1->IsEmpty();
    // The fields are looked up once per result, at its first row, and not at each row change. The
    // open and close handlers reset the flag, so pointers of an earlier result are never used with
    // a new one.
    if (com && !camposDetalheAchados_) {
        for (TCaixaDetalhe& caixa : caixas_)
            caixa.Campo = Query1->FindField(caixa.Coluna);
        camposDetalheAchados_ = true;
    }
    for (const TCaixaDetalhe& caixa : caixas_) {
        const QString texto = com && caixa.Campo ? caixa.Campo->DisplayText() : QString();
        if (auto* line = qobject_cast<QLineEdit*>(caixa.Caixa)) {
            if (line->text() != texto)
                line->setText(texto);
            // Returns to the beginning of the text, so a long description shows its start and not
            // its end.
            if (line->cursorPosition() != 0 || line->hasSelectedText())
                line->setCursorPosition(0);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(caixa.Caixa)) {
            if (memo->toPlainText() != texto)
                memo->setPlainText(texto);
        }
    }
}

// Looks up once per result the fields the colours depend on; the open and close handlers discard
// them. The time and client code are taken at the same moment, so all rows of a result are judged
// against the same instant. A missing column is kept as null.
const TfrmDlgPesquisaProduto::TCamposCores& TfrmDlgPesquisaProduto::CamposCores() const
{
    if (!camposCores_) {
        const auto campo = [this](const char* nome) { return Query1->FindField(QString::fromLatin1(nome)); };
        TCamposCores campos;
        campos.UltAtlzPreco = campo("DULT_ATLZ_PRECO");
        campos.DiasLimite = campo("DIAS_LIMITE_VENDA_PROD_DESAT");
        campos.DispVendas = campo("NESTOQATUAL_DISP_VENDAS");
        campos.SituacaoTrib = campo("ASITUACAOTRIB");
        campos.AgChegada = campo("QTDE_AG_CHEGADA");
        campos.TipoProduto = campo("TIPOPRODUTO");
        campos.Tabela = campo("E_TABELA");
        campos.EstoqueBloqueado = campo("NESTOQBLOQ");
        campos.Agora = QDateTime::currentDateTime();
        campos.CodCliente = ConfigAssigned() ? Config().GetCodCliente() : 0;
        camposCores_ = campos;
    }
    return *camposCores_;
}

// Gives the colours of one cell, computing them the first time its row is painted and reading them
// from the cache afterwards. The cache is indexed by visible row, so whatever moves rows has to
// clear it, as the handlers and ApenasComEstoque do.
TCoresCelula TfrmDlgPesquisaProduto::CoresCelulaResultado(int row, int column) const
{
    if (!Query1->Active() || row < 0)
        return {};
    const TCamposCores& campos = CamposCores();
    // The cache grows on demand: painting row 7 first makes eight entries, seven of them still
    // without colours. The reference taken below is valid because nothing resizes the cache after
    // it.
    if (static_cast<size_t>(row) >= coresLinhas_.size())
        coresLinhas_.resize(static_cast<size_t>(row) + 1);
    std::optional<TCoresLinha>& cores = coresLinhas_[static_cast<size_t>(row)];
    if (!cores) {
        const auto valor = [&](TField* field) { return field ? Query1->ValueAt(row, *field) : QVariant(); };
        TLinhaProdutoCores linha;
        // A null date or limit leaves the member as it was created, which keeps "unknown" apart
        // from a real date or a limit of 0 days.
        const QVariant atualizacao = valor(campos.UltAtlzPreco);
        if (!atualizacao.isNull())
            linha.UltAtlzPreco = atualizacao.toDateTime();
        const QVariant limite = valor(campos.DiasLimite);
        if (!limite.isNull())
            linha.DiasLimite = limite.toInt();
        linha.EstoqueDispVendas = AsDouble(valor(campos.DispVendas));
        linha.SituacaoTrib = valor(campos.SituacaoTrib).toString();
        linha.QtdeAgChegada = AsDouble(valor(campos.AgChegada));
        linha.TipoProduto = valor(campos.TipoProduto).toString();
        linha.PrecoDeTabela = PrecoDeTabela(valor(campos.Tabela));
        TCoresLinha feitas;
        // Two sets of colours are kept per row, the second for the blocked stock column. The flag
        // is set between the two calls, so their order matters.
        feitas.Comum = CoresResultado(linha, campos.Agora, campos.CodCliente);
        linha.ColunaEstoqueBloqueado = true;
        feitas.EstoqueBloqueado = CoresResultado(linha, campos.Agora, campos.CodCliente);
        cores = feitas;
    }
    // The null test comes first so that, in a result without blocked stock, a column that has no
    // field is not taken for it.
    const bool bloqueado = campos.EstoqueBloqueado && DBGrid1->FieldOfColumn(column) == campos.EstoqueBloqueado;
    return bloqueado ? cores->EstoqueBloqueado : cores->Comum;
}

// ---------------------------------------------------------------- similar products and grids

// A list already empty is left as it is: no new layout of its grid at every search.
void TfrmDlgPesquisaProduto::EsvaziarSemelhantes()
{
    if (Semelhantes->Active() && Semelhantes->IsEmpty())
        return;
    // A fresh empty packet keeps the columns, so the grid and the getters still find their fields
    // while there are no rows.
    Semelhantes->SetData(PacoteSemelhantes());
    grdSemelhantes->ShowNewResult();
}

// Starts the work that follows the current product. What belongs to the previous row is removed at
// once, and the new similar products and photos come only after their timers, so the user never
// sees them beside the wrong product.
void TfrmDlgPesquisaProduto::ResultRowChanged()
{
    tmrSemelhantes->stop();
    EsvaziarSemelhantes();
    if (!HasResult())
        return;
    tmrSemelhantes->start();
    fmeThumbnails->ClearThumbnails();
    // While the similar grid is the active one, the photos follow its rows, and a change in the
    // result does not start them.
    if (!emSemelhantes_)
        tmrFotos->start();
}

// Fills the similar list for the current result row through the registered loader. The list was
// emptied when the row changed, so leaving early, without a result or a loader, leaves it empty.
void TfrmDlgPesquisaProduto::CarregarSemelhantes()
{
    tmrSemelhantes->stop();
    if (!HasResult() || !Carregador())
        return;
    const QString codigo = Query1->FieldByName(QStringLiteral("ACODPRODUTO")).AsString();
    IBundlePtr opcoes;
    // Client 4 gets a null options bundle, and all others, including a station without
    // configuration, ask only for products that go on the price list. The first test also keeps
    // Config from being used before it is assigned.
    if (!ConfigAssigned() || Config().GetCodCliente() != 4) {
        opcoes = TBundle::Create();
        opcoes->SetBoolean(QStringLiteral("apenas_sai_lista_precos"), true);
    }
    // The grid is cut off from the dataset while rows are added and is told once at the end. Both
    // the normal and the failing way out have to enable the controls again, or the grid would stay
    // frozen.
    Semelhantes->DisableControls();
    try {
        Carregador()(*Semelhantes, codigo, opcoes, GetCodEmpresaAtualText());
    } catch (...) {
        Semelhantes->EnableControls();
        grdSemelhantes->ShowNewResult();
        throw;
    }
    Semelhantes->EnableControls();
    grdSemelhantes->ShowNewResult();
}

// Makes one grid the current one: it gets the coloured header, the other a grey background, and
// emSemelhantes_ decides from here on which dataset the getters read.
void TfrmDlgPesquisaProduto::EnterGrid(bool semelhantes)
{
    TSearchGrid* ativo = semelhantes ? grdSemelhantes : DBGrid1;
    TSearchGrid* outro = semelhantes ? DBGrid1 : grdSemelhantes;
    ativo->setStyleSheet(QStringLiteral("QHeaderView::section { color: white; background: rgb(0,134,198); }"));
    outro->setStyleSheet(QStringLiteral("QTableView { background: rgb(221,221,221); } "
                                        "QHeaderView::section { color: black; }"));
    // Set before UpdateActions, which uses it to judge whether the photos can be refreshed.
    emSemelhantes_ = semelhantes;
    SetOkDefault(true);
    UpdateActions();
}

// Moves to the other grid only if that one has rows, so the current product does not become empty
// through the switch.
void TfrmDlgPesquisaProduto::MudarDeGrid()
{
    if (!emSemelhantes_ && !Semelhantes->IsEmpty()) {
        grdSemelhantes->setFocus(Qt::ShortcutFocusReason);
        // Called as well as setFocus, so the switch is complete even if the focus event has not
        // been delivered yet; a second run sets the same state.
        EnterGrid(true);
    } else if (emSemelhantes_ && HasResult()) {
        DBGrid1->setFocus(Qt::ShortcutFocusReason);
        EnterGrid(false);
    }
    tmrFotos->start();
}

// Saves the similar grid's columns beside those of the result grid, in a file of its own: a name
// ending in X.col becomes XSemelhantes.col. The destructor calls it, so an Exception must not
// leave it.
void TfrmDlgPesquisaProduto::SaveSimilarColumns()
{
    try {
        QString file = ColumnsFileName(objectName());
        file.replace(QStringLiteral(".col"), QStringLiteral("Semelhantes.col"));
        SaveColumns(file, grdSemelhantes->CurrentColumns());
    } catch (const Exception&) {
        // A folder that cannot be written keeps the layout of the next time as it was.
    }
}

// ---------------------------------------------------------------- the current product

bool TfrmDlgPesquisaProduto::SemProdutoAtual() const
{
    // Answers for the active grid only: a full result does not count while the similar grid is
    // active and empty.
    return emSemelhantes_ ? Semelhantes->IsEmpty() : !HasResult();
}

// Reads a value of the current product from the active grid. It takes two column names because the
// datasets differ, as with FILHO and ACODPRODUTO for the code. Without a current product it gives
// a null value, which the getters turn into empty text or 0.
QVariant TfrmDlgPesquisaProduto::ValorAtual(const char* campoSemelhante, const char* campoResultado) const
{
    if (emSemelhantes_)
        return Semelhantes->IsEmpty() ? QVariant() : Semelhantes->FieldByName(QString::fromLatin1(campoSemelhante)).Value();
    return HasResult() ? Query1->FieldByName(QString::fromLatin1(campoResultado)).Value() : QVariant();
}

// Codes and the reference are trimmed, because they are compared, tested for emptiness and passed
// on as keys; description and location stay as stored.
QString TfrmDlgPesquisaProduto::GetCodProduto() const { return ValorAtual("FILHO", "ACODPRODUTO").toString().trimmed(); }
QString TfrmDlgPesquisaProduto::GetCodBarras() const { return ValorAtual("ACODBARRAS", "ACODBARRAS").toString().trimmed(); }
QString TfrmDlgPesquisaProduto::GetDescricao() const { return ValorAtual("ADESCRICAO", "ADESCRICAO").toString(); }
QString TfrmDlgPesquisaProduto::GetReferencia() const { return ValorAtual("AREFERENCIA", "AREFERENCIA").toString().trimmed(); }
double TfrmDlgPesquisaProduto::GetEstoqAtual() const { return AsDouble(ValorAtual("NESTOQATUAL", "NESTOQATUAL")); }
QString TfrmDlgPesquisaProduto::GetLocalizacao() const { return ValorAtual("ALOCALIZACAO", "ALOCALIZACAO").toString(); }
double TfrmDlgPesquisaProduto::GetPrecoVenda() const { return AsDouble(ValorAtual("NPRECOVENDA", "NPRECOVENDA")); }

// Collects what the photo code needs about the current product. The previous content is always
// discarded, and an empty Codigo tells the caller that there is no product; the identification
// type is set even then.
void TfrmDlgPesquisaProduto::GetProductImageData(TProductImageData& data) const
{
    data = TProductImageData();
    data.TipoIdentificacao = ConfigAssigned() ? Config().GetCodIdentServidorFotos() : 0;
    if (SemProdutoAtual())
        return;
    data.Codigo = GetCodProduto();
    data.Descricao = GetDescricao();
    data.Referencia = GetReferencia();
    data.CodBarras = GetCodBarras();
    data.Preco = GetPrecoVenda();
    data.Aplicacao = ValorAtual("AOBSERVACAO", "AOBSERVACAO").toString();
    data.ProductId = ValorAtual("PRODUCT_ID", "PRODUCT_ID").toString().trimmed();
}

void TfrmDlgPesquisaProduto::AtualizarFotos()
{
    if (!ConfigAssigned() || !Config().GetUsaFotosServidorWms())
        return;
    // The timer repeats, so it is stopped before the load; one start then leads to one load.
    tmrFotos->stop();
    fmeThumbnails->ClearThumbnails();
    TProductImageData data;
    GetProductImageData(data);
    // Without a product code the thumbnails stay empty, as they were just cleared.
    if (!data.Codigo.isEmpty())
        fmeThumbnails->LoadImages(data, Config().GetTemIntegracaoWms() && Config().GetUsaFotosServidorWms());
}

// ---------------------------------------------------------------- actions

void TfrmDlgPesquisaProduto::UpdateActions()
{
    // Some commands belong to screens that register themselves by name, so each one is offered
    // only if its screen is registered. Auditing and store stock also need a search result, while
    // the photo refresh follows the active grid.
    const bool comResultado = HasResult();
    const TFormRegistry& registro = FormRegistry();
    actAuditoria->setEnabled(comResultado && registro.HasCommand(QStringLiteral("TqrAuditoria.VisualizarAuditoria")));
    actEstoqueLojas->setEnabled(comResultado && registro.HasDialog(QStringLiteral("TfrmDlgConEstoqueLojas")));
    actVisualizarFotos->setEnabled(registro.HasCommand(QStringLiteral("TfrmDlgProductImageView")));
    actEstatisticas->setEnabled(registro.HasCommand(QStringLiteral("TfrmDlgEstatisticaProduto.Execute")));
    actAtualizarFotos->setEnabled(emSemelhantes_ ? !Semelhantes->IsEmpty() : comResultado);
}

void TfrmDlgPesquisaProduto::Auditoria()
{
    // The right is checked before the product, and a right that cannot be read counts as refused.
    // A refusal is thrown as an error, whereas a missing product only shows a message.
    bool pode = false;
    try {
        pode = Usuarios().Permissoes().CanAcessar(QStringLiteral("RAUDITORIA"));
    } catch (const Exception&) {
    }
    if (!pode)
        throw ESecurityError(QStringLiteral("Acesso negado"));
    if (SemProdutoAtual()) {
        Informar(QStringLiteral("Escolha um produto para ver a auditoria"), QStringLiteral("Auditoria do Produto"));
        return;
    }
    IBundlePtr args = TBundle::Create();
    args->SetString(QStringLiteral("codigo"), GetCodProduto());
    args->SetString(QStringLiteral("empresa"), GetCodEmpresaAtualText());
    FormRegistry().RunCommand(QStringLiteral("TqrAuditoria.VisualizarAuditoria"), args);
}

void TfrmDlgPesquisaProduto::EstoqueLojas()
{
    if (SemProdutoAtual()) {
        Informar(QStringLiteral("Escolha um produto para consultar o estoque das lojas"),
                 QStringLiteral("Consulta de estoque"));
        return;
    }
    // The screen is created by its registered name, so this code does not depend on its class. The
    // product code is handed over as a dynamic property, set before the dialog is shown, and the
    // dialog is destroyed on return.
    std::unique_ptr<QDialog> dialog = FormRegistry().CreateDialog(QStringLiteral("TfrmDlgConEstoqueLojas"));
    dialog->setProperty("codigo", GetCodProduto());
    ExecModal(*dialog);
}

// The parameter chooses which grid is tested, but GetCodProduto goes by emSemelhantes_. The action
// passes that same flag, so both speak of the same product; another caller has to do likewise.
void TfrmDlgPesquisaProduto::Estatisticas(bool semelhante)
{
    if (semelhante ? Semelhantes->IsEmpty() : !HasResult()) {
        Informar(QStringLiteral("Escolha um produto para ver as estatísticas"), QStringLiteral("Estatísticas do Produto"));
        return;
    }
    IBundlePtr args = TBundle::Create();
    args->SetString(QStringLiteral("codigo"), GetCodProduto());
    FormRegistry().RunCommand(QStringLiteral("TfrmDlgEstatisticaProduto.Execute"), args);
}

void TfrmDlgPesquisaProduto::ShowImages(int posicao)
{
    TProductImageData data;
    GetProductImageData(data);
    // Without a product this throws, unlike the other commands, which show a message. The
    // thumbnails and the shortcut both come through here, the shortcut with position 1.
    if (data.Codigo.trimmed().isEmpty())
        throw ERecNotFoundError(QStringLiteral("Informe um item válido e tente novamente"));
    IBundlePtr args = TBundle::Create();
    args->SetString(QStringLiteral("codigo"), data.Codigo);
    args->SetString(QStringLiteral("descricao"), data.Descricao);
    args->SetString(QStringLiteral("referencia"), data.Referencia);
    args->SetString(QStringLiteral("codigo_barras"), data.CodBarras);
    args->SetFloat(QStringLiteral("preco"), data.Preco);
    args->SetString(QStringLiteral("aplicacao"), data.Aplicacao);
    args->SetInteger(QStringLiteral("tipo_identificacao"), data.TipoIdentificacao);
    args->SetString(QStringLiteral("product_id"), data.ProductId);
    args->SetInteger(QStringLiteral("primeira_foto"), posicao);
    FormRegistry().RunCommand(QStringLiteral("TfrmDlgProductImageView"), args);
}

// ---------------------------------------------------------------- Execute

bool TfrmDlgPesquisaProduto::Execute(IBundlePtr& produto, int opcoes)
{
    // The caller's bundle is replaced at once, so after Cancel it holds an empty bundle and not
    // the product of an earlier call.
    produto = TBundle::Create();
    TfrmDlgPesquisaProduto dialog;
    int efetivas = opcoes;
    try {
        // For a supervisor of client 4 a fixed set of options replaces the caller's inside the
        // dialog. If user or configuration cannot be read, the caller's options stand. The tests
        // further down still use the original options.
        if (Usuarios().GetLSupervisor() && Config().GetCodCliente() == 4)
            efetivas = 7;
    } catch (const Exception&) {
    }
    dialog.SetOpcoes(efetivas);
    TLocalConfig& settings = dialog.LocalSettings();
    const QString chaveOcultar = QString::fromLatin1(kChaveOcultarEstoqueZero);
    // The box is shown only for callers that ask for it, and starts as it was left the last time
    // on this station.
    if (opcoes & opOcultarSemEstoque) {
        dialog.chkOcultarSemEstoque->show();
        dialog.chkOcultarSemEstoque->setChecked(settings.ReadBoolDef(chaveOcultar, false));
    }
    const bool ok = dialog.ShowModal() == mrOk;
    if (ok) {
        bool porReferencia = false;
        bool porCodBarras = false;
        if (ConfigAssigned())
            porReferencia = Config().GetReferenciaOuCodigo();
        try {
            porCodBarras = settings.GetUsarCodBarras();
        } catch (const Exception&) {
        }
        // The identifier follows the way the station identifies products: the reference wins over
        // the bar code, and the product code is used when neither applies. The separate entries
        // are filled in any case.
        const QString ident = porReferencia ? dialog.GetReferencia()
                              : porCodBarras ? dialog.GetCodBarras()
                                             : dialog.GetCodProduto();
        produto->SetString(QStringLiteral("ident"), ident);
        produto->SetString(QStringLiteral("codigo"), dialog.GetCodProduto());
        produto->SetString(QStringLiteral("referencia"), dialog.GetReferencia());
        produto->SetString(QStringLiteral("codigo_barras"), dialog.GetCodBarras());
        produto->SetString(QStringLiteral("descricao"), dialog.GetDescricao());
        produto->SetFloat(QStringLiteral("estoque"), dialog.GetEstoqAtual());
        produto->SetFloat(QStringLiteral("preco"), dialog.GetPrecoVenda());
        produto->SetString(QStringLiteral("localizacao"), dialog.GetLocalizacao());
        // A product to be sold must have the identifier in use, so an empty reference or bar code
        // is refused. The bundle is already filled at this point, so the caller has to go by the
        // exception and not by the bundle's content.
        if (opcoes & opApenasVendaveis) {
            if (porReferencia && dialog.GetReferencia().trimmed().isEmpty())
                throw EValidationError(QStringLiteral("Atenção! O produto selecionado foi cadastrado sem referência, "
                                                      "portanto não é possível incluí-lo"));
            if (porCodBarras && dialog.GetCodBarras().trimmed().isEmpty())
                throw EValidationError(QStringLiteral("Atenção! O produto selecionado foi cadastrado sem código de "
                                                      "barras, portanto não é possível incluí-lo"));
        }
    }
    // The state of the box is kept after Cancel as well as after OK.
    if (opcoes & opOcultarSemEstoque)
        settings.WriteBool(chaveOcultar, dialog.chkOcultarSemEstoque->isChecked());
    return ok;
}

REGISTER_SCREEN(TfrmDlgPesquisaProduto);

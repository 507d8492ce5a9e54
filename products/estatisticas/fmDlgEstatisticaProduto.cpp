/*
 * Shows a modal statistics window for one product: prices, charts, averages, stock, reservations
 * and latest invoices. The first show event reads the product row and then starts a refresh. A
 * refresh runs the stock, reservation and pending purchase queries itself and hands the slower
 * statistics to background tasks, whose completion handlers fill the boxes and charts. A
 * generation counter ties a completion to the refresh that started it, and a step counter drives
 * the progress bar. Closing or destroying the window raises the generation, then stops and waits
 * for the tasks.
 */
#include "products/estatisticas/fmDlgEstatisticaProduto.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <algorithm>
#include <QVBoxLayout>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConsultaFactory.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/users/dmUsuarios.h"

namespace {

const QString kFormatoMoeda = QStringLiteral("###,###,##0.00");

// The column names of this select double as keys: the boxes in edtProduto are registered under
// them and ExibirProduto looks them up by that key, so a renamed alias must be renamed in
// CriarControles too. The prices come from a selectable procedure whose arguments already tie it
// to the product, hence the (1=1) condition; as an inner join, it drops the product when the
// procedure returns no row. A price of 100.00 with nipi_venda 10 gives npreco_vp_ipi 110.00.
const QStringList kSQLProduto = {
    QStringLiteral("select"),
    QStringLiteral(" p.id, p.acodproduto, p.adescricao, p.areferencia, p.acodbarras, p.aobservacao, p.nprecocusto, p.nprecocompra,"),
    QStringLiteral(" p.nprecocontabil, pr.nprecovenda, pr.nprecovendaliq, pr.npreco_a, pr.npreco_b, p.nestoqinicial, p.nestoquemin,"),
    QStringLiteral(" p.nestoquemax, p.npontoressup, p.dencerramento, p.aunidade, p.aobs_complementar, pr.nprecoatacado_ap, pr.nprecoatacado_av,"),
    QStringLiteral(" lpad(p.aclasse, 3, '0')||' - '|| c.adescricao classe,"),
    QStringLiteral(" lpad(p.asubclasse, 3, '0')||' - '|| s.adescricao subclasse,"),
    QStringLiteral(" lpad(p.icodforn, 6, '0')||' - '|| fn.arazaosocial fornecedor,"),
    QStringLiteral(" lpad(p.fabricante_id, 6, '0')||' - '|| fb.arazaosocial fabricante,"),
    QStringLiteral(" lpad(p.marca_id, 5, '0')||' - '|| m.descricao marca, p.nprecousuario1, p.nprecousuario2,"),
    QStringLiteral(" p.alocalizacao, p.npeso_bruto, p.npeso_liq, p.asituacaotrib, p.cst_ipi, p.nicmsvenda, p.nipi_venda,"),
    QStringLiteral(" cast(pr.nprecovenda * (1 + p.nipi_venda / 100) as numeric(15,2)) npreco_vp_ipi, p.dult_atlz_preco"),
    QStringLiteral("from produtos p"),
    QStringLiteral(" inner join sp_get_precos_produto(p.acodproduto, p.acodempresa) pr on (1=1)"),
    QStringLiteral(" left join classes c on (p.aclasse = c.acodclasse)"),
    QStringLiteral(" left join subclasses s on (p.asubclasse = s.acodsubclasse)"),
    QStringLiteral(" left join fornecedor fn on (p.icodforn = fn.acodfornecedor)"),
    QStringLiteral(" left join fornecedor fb on (p.fabricante_id = fb.acodfornecedor)"),
    QStringLiteral(" left join marcas m on (p.marca_id = m.id)"),
    QStringLiteral("where p.acodproduto = :ident_produto and p.acodempresa = :acodempresa"),
};

// Columns of kSQLProduto that Atualizar formats with two decimals. They are looked up with
// FindField, so a name that no longer matches the query is skipped without an error and its box
// simply loses the money format.
const char* const kCamposMoeda[] = {"nprecocusto", "nprecocontabil", "nprecocompra", "nprecovenda", "nprecovendaliq",
                                    "nprecoatacado_av", "nprecoatacado_ap", "npreco_a", "npreco_b"};

// Answers whether the current user holds a right. With no users module assigned, or when the check
// raises an Exception, the answer is false, so a failing lookup hides or locks things and does not
// stop the window from opening.
bool Pode(const char* direito)
{
    try {
        return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(QString::fromLatin1(direito));
    } catch (const Exception&) {
        return false;
    }
}

QLineEdit* Caixa(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    // Click focus keeps the many read-only boxes out of the Tab order while their text can still
    // be selected and copied with the mouse.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QString Numero(double valor, const QString& formato = QStringLiteral("#,##0.###"))
{
    return FormatFloat(formato, valor);
}

// An empty in-memory table with the history's columns, so the grid shows them before the task ends.
std::shared_ptr<TDataPacket> PacoteVazio(const std::vector<std::pair<const char*, TFieldType>>& campos)
{
    auto packet = std::make_shared<TDataPacket>();
    for (const auto& [nome, tipo] : campos) {
        TFieldDef def;
        def.Name = QString::fromLatin1(nome);
        def.DataType = tipo;
        // Only text columns carry a length here; the numeric and date types get size 0. The real
        // packet of the task later replaces this one together with its field definitions.
        def.Size = tipo == TFieldType::ftString ? 60 : 0;
        packet->Fields.push_back(def);
    }
    return packet;
}

// Turns a raw query result into a readable grid: all fields are hidden first, then the listed ones
// are shown with their captions. A column added to a query therefore stays invisible until it is
// also listed by the caller. Names the data set does not have are skipped. The data set must
// already have its fields, so callers run this after Open or SetData.
void Rotular(TDataSet& dataSet, const std::vector<std::pair<const char*, const char*>>& rotulos)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Visible = false;
    for (const auto& [campo, rotulo] : rotulos)
        if (TField* field = dataSet.FindField(QString::fromLatin1(campo))) {
            field->Visible = true;
            field->DisplayLabel = QString::fromUtf8(rotulo);
        }
    // Announced once, after the last change, so that whatever shows the data set sees the finished
    // layout and not the moment when all fields are hidden.
    dataSet.FieldLayoutChanged();
}

void Formatar(TDataSet& dataSet, const char* campo, const QString& formato)
{
    if (TField* field = dataSet.FindField(QString::fromLatin1(campo)))
        field->DisplayFormat = formato;
}

// Adds up one column by walking the whole data set, so it moves the current row and leaves it on
// the first one, not where it was. A closed data set gives 0, and so does an open one without
// rows.
double Soma(TDataSet& dataSet, const char* campo)
{
    double soma = 0;
    if (!dataSet.Active())
        return soma;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        soma += dataSet.FieldByName(QString::fromLatin1(campo)).AsFloat();
    dataSet.First();
    return soma;
}

QTableView* Grade(QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

QChartView* Grafico(QWidget* parent, const QString& titulo)
{
    // The chart is created without a parent because the QChartView built from it takes ownership.
    // The series and axes added later belong to the chart in the same way, so the pointers the
    // dialog keeps to them must not be deleted.
    auto* chart = new QChart();
    chart->setTitle(titulo);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(170);
    return view;
}

// Switches one box or chart between the loading look (grey, wait cursor) and the ready look
// (white, inherited cursor). MarkLoading turns the grey on and Branco turns it off once the result
// has been written.
void Cinza(QWidget* caixa, bool cinza)
{
    caixa->setAutoFillBackground(true);
    QPalette paleta = caixa->palette();
    const QColor cor = cinza ? QColor(192, 192, 192) : QColor(Qt::white);
    // Line edits paint their background from the Base role and plain widgets from Window, so both
    // are set and one function serves either kind.
    paleta.setColor(QPalette::Base, cor);
    paleta.setColor(QPalette::Window, cor);
    caixa->setPalette(paleta);
    // A chart paints its own background over the view, so the palette alone would not show in the
    // plot; the brush has to be set on the chart as well.
    if (auto* view = qobject_cast<QChartView*>(caixa))
        view->chart()->setBackgroundBrush(cor);
    if (cinza)
        caixa->setCursor(Qt::WaitCursor);
    else
        caixa->unsetCursor();
}

}  // namespace

// Three-month moving average over the current year, started with the last three months of the
// previous one. The 15 values (October to December, then January to December) give 13 averages:
// index 0 is the mean of last year's October, November and December, index 1 that of November,
// December and January, index 12 that of this year's last quarter. With 3, 6 and 9 in last year's
// final months, index 0 is 6. Months missing from a shorter vector count as 0.
std::vector<double> MediaMovelTresMeses(const std::vector<double>& passado, const std::vector<double>& corrente)
{
    std::vector<double> valores;
    for (int mes = 9; mes < 12; ++mes)
        valores.push_back(mes < static_cast<int>(passado.size()) ? passado[mes] : 0.0);
    for (int mes = 0; mes < 12; ++mes)
        valores.push_back(mes < static_cast<int>(corrente.size()) ? corrente[mes] : 0.0);
    std::vector<double> media;
    for (int k = 0; k <= 12; ++k)
        media.push_back((valores[k] + valores[k + 1] + valores[k + 2]) / 3.0);
    return media;
}

TfrmDlgEstatisticaProduto::TfrmDlgEstatisticaProduto(QWidget* parent, TRelogioEstatistica relogio)
    : TfrmDlgOkCancelHelpApp(parent), relogio_(std::move(relogio)), runner_(std::make_unique<TBackgroundTaskRunner>())
{
    setObjectName(QStringLiteral("frmDlgEstatisticaProduto"));
    setWindowTitle(QStringLiteral("Estatísticas do Produto"));
    // The inherited help button is reused as the refresh button and the OK button as the close
    // button, so a change to those buttons in the base dialog also reaches this window.
    btnAjuda->setText(QStringLiteral("&Atualizar"));
    btnCancela->hide();
    btnOk->setText(QStringLiteral("&Fechar"));
    connect(btnAjuda, &TkwButton::clicked, this, [this] { Atualizar(); });
    // The controls must exist before the calls below: ExibirProduto writes to the boxes and the
    // characteristics memo, AplicarDireitos works on pages and grids, and resizeEvent places
    // pnlConteudo.
    CriarControles();

    qryProduto = ConsultaFactory()->CreateConsulta();
    qryProduto->SetSQL(kSQLProduto);
    qryProduto->ParamByName(QStringLiteral("ident_produto")).SetAsString(QString());
    qryProduto->Open();
    ExibirProduto();
    AplicarDireitos();
    resize(980, 700);
}

TfrmDlgEstatisticaProduto::~TfrmDlgEstatisticaProduto()
{
    // No completion may reach a dialog that is going away.
    ++geracao_;
    // The same shutdown as in done(), needed for a dialog that is destroyed without being closed
    // through it. Waiting here, in the body, matters because the handlers use members that are
    // destroyed right after it ends.
    runner_->TerminateAll();
    runner_->WaitAll();
    if (qryProduto)
        qryProduto->Close();
}

// Opens the window for one product code and returns when the user closes it. The code must be set
// before ShowModal, because the first show event starts the loading and reads it.
void TfrmDlgEstatisticaProduto::Execute(const QString& codigoProduto)
{
    TfrmDlgEstatisticaProduto dialog;
    dialog.SetCodigoProduto(codigoProduto);
    dialog.ShowModal();
}

// The clock passed to the constructor, or the system time when none was given. The tasks receive
// the same relogio_, so month labels and the choice of current and previous year follow the same
// source as the figures.
QDateTime TfrmDlgEstatisticaProduto::Agora() const
{
    return relogio_ ? relogio_() : QDateTime::currentDateTime();
}

void TfrmDlgEstatisticaProduto::CriarControles()
{
    pnlConteudo = new QWidget(this);
    auto* principal = new QVBoxLayout(pnlConteudo);
    principal->setContentsMargins(0, 0, 0, 0);

    // Header: general information and prices.
    auto* topo = new QHBoxLayout();
    auto* gbInfo = new QGroupBox(QStringLiteral("Informações gerais"), pnlConteudo);
    auto* infoLayout = new QGridLayout(gbInfo);
    // Places a caption and its read-only box side by side and registers the box under its column
    // name, which is all ExibirProduto needs to fill it. The box goes one column to the right of
    // the caption: the description, at column 0 with span 5, covers columns 1 to 5. Registering
    // one name twice would leave the first box without a text.
    const auto campo = [this](QGridLayout* layout, QWidget* box, int linha, int coluna, const char* rotulo,
                              const char* nome, int span = 1) {
        layout->addWidget(new QLabel(QString::fromUtf8(rotulo), box), linha, coluna);
        QLineEdit* edit = Caixa(box);
        layout->addWidget(edit, linha, coluna + 1, 1, span);
        edtProduto[QString::fromLatin1(nome)] = edit;
    };
    campo(infoLayout, gbInfo, 0, 0, "Codigo", "acodproduto");
    campo(infoLayout, gbInfo, 0, 2, "Referência", "areferencia");
    campo(infoLayout, gbInfo, 0, 4, "Und", "aunidade");
    campo(infoLayout, gbInfo, 1, 0, "Descrição", "adescricao", 5);
    campo(infoLayout, gbInfo, 2, 0, "Grupo", "classe", 2);
    campo(infoLayout, gbInfo, 2, 3, "Subgrupo", "subclasse", 2);
    campo(infoLayout, gbInfo, 3, 0, "Observações", "aobservacao", 5);
    topo->addWidget(gbInfo, 3);
    auto* gbPrecos = new QGroupBox(QStringLiteral("PREÇOS"), pnlConteudo);
    auto* precosLayout = new QGridLayout(gbPrecos);
    campo(precosLayout, gbPrecos, 0, 0, "Varejo à Prazo", "nprecovenda");
    campo(precosLayout, gbPrecos, 0, 2, "Varejo à Vista", "nprecovendaliq");
    campo(precosLayout, gbPrecos, 1, 0, "Cliente A", "npreco_a");
    campo(precosLayout, gbPrecos, 1, 2, "Cliente B", "npreco_b");
    campo(precosLayout, gbPrecos, 2, 0, "Contábil", "nprecocontabil");
    campo(precosLayout, gbPrecos, 2, 2, "Custo", "nprecocusto");
    campo(precosLayout, gbPrecos, 3, 0, "Atacado à Vista", "nprecoatacado_av");
    campo(precosLayout, gbPrecos, 3, 2, "Atacado à Prazo", "nprecoatacado_ap");
    topo->addWidget(gbPrecos, 2);
    principal->addLayout(topo);

    pgcPaginas = new QTabWidget(pnlConteudo);
    principal->addWidget(pgcPaginas, 1);

    // F2: purchases and sales.
    tabComprasVendas = new QWidget();
    auto* cvLayout = new QVBoxLayout(tabComprasVendas);
    chtComprasVendas = Grafico(tabComprasVendas, QStringLiteral("Comparativo das Compras X Vendas (Últimos 12 Meses)"));
    {
        auto* series = new QBarSeries();
        serCompras = new QBarSet(QStringLiteral("Compras"));
        serVendas = new QBarSet(QStringLiteral("Vendas"));
        series->append(serCompras);
        series->append(serVendas);
        series->setLabelsVisible(true);
        // The series has to be in the chart before an axis can be attached to it, and the axis has
        // to be added as well; attachAxis does nothing useful in any other order. The same order
        // is kept for the other two charts.
        chtComprasVendas->chart()->addSeries(series);
        axComprasVendas = new QBarCategoryAxis();
        chtComprasVendas->chart()->addAxis(axComprasVendas, Qt::AlignBottom);
        series->attachAxis(axComprasVendas);
        auto* eixo = new QValueAxis();
        chtComprasVendas->chart()->addAxis(eixo, Qt::AlignLeft);
        series->attachAxis(eixo);
    }
    cvLayout->addWidget(chtComprasVendas, 1);
    auto* resumo = new QHBoxLayout();
    auto* gbResumo = new QGroupBox(QStringLiteral("Resumo das últimas movimentações"), tabComprasVendas);
    auto* resumoLayout = new QGridLayout(gbResumo);
    resumoLayout->addWidget(new QLabel(QStringLiteral("Data"), gbResumo), 0, 1);
    resumoLayout->addWidget(new QLabel(QStringLiteral("Qtde"), gbResumo), 0, 2);
    // The two box pointers are taken by reference so that the lambda creates the boxes and stores
    // them in the dialog's members in one step; the handlers and MarkLoading use those members
    // later.
    const auto linhaResumo = [&](int linha, const QString& rotulo, QLineEdit*& data, QLineEdit*& qtde) {
        resumoLayout->addWidget(new QLabel(rotulo, gbResumo), linha, 0);
        data = Caixa(gbResumo);
        qtde = Caixa(gbResumo);
        resumoLayout->addWidget(data, linha, 1);
        resumoLayout->addWidget(qtde, linha, 2);
    };
    linhaResumo(1, QStringLiteral("Pedido de Compra"), edtDataPedCompra, edtQtdePedCompra);
    linhaResumo(2, QStringLiteral("NF de Entrada"), edtDataNFEntrada, edtQtdeNFEntrada);
    linhaResumo(3, QStringLiteral("Pedido de Venda"), edtDataPedVenda, edtQtdePedVenda);
    linhaResumo(4, QStringLiteral("NF de Saída"), edtDataNFSaida, edtQtdeNFSaida);
    resumo->addWidget(gbResumo, 2);
    const auto media = [&](const QString& titulo, QLabel** rotulos, QLineEdit** caixas, QLineEdit*& mediaBox) {
        auto* gb = new QGroupBox(titulo, tabComprasVendas);
        auto* layout = new QGridLayout(gb);
        for (int i = 0; i < 4; ++i) {
            // Placeholder captions. PreencherMedia replaces them with real months when the
            // averages arrive.
            rotulos[i] = new QLabel(QStringLiteral("Mês %1").arg(i + 1), gb);
            caixas[i] = Caixa(gb);
            layout->addWidget(rotulos[i], 0, i);
            layout->addWidget(caixas[i], 1, i);
        }
        layout->addWidget(new QLabel(QStringLiteral("Média: "), gb), 2, 2, Qt::AlignRight);
        mediaBox = Caixa(gb);
        layout->addWidget(mediaBox, 2, 3);
        resumo->addWidget(gb, 2);
    };
    media(QStringLiteral("Media de Compras"), lblMesCompras, edtMesCompras, edtMediaCompras);
    media(QStringLiteral("Media de Vendas"), lblMesVendas, edtMesVendas, edtMediaVendas);
    cvLayout->addLayout(resumo);
    pgcPaginas->addTab(tabComprasVendas, QStringLiteral("F2 - Compras X Vendas"));

    // F3: price history.
    tabHistPrecos = new QWidget();
    auto* hpLayout = new QVBoxLayout(tabHistPrecos);
    chtHistPrecos = Grafico(tabHistPrecos, QStringLiteral("Histórico de alteração de preços"));
    serPrecoCompra = new QLineSeries();
    serPrecoCompra->setName(QStringLiteral("Preço Compra"));
    serPrecoVenda = new QLineSeries();
    serPrecoVenda->setName(QStringLiteral("Preco Venda"));
    for (QLineSeries* serie : {serPrecoCompra, serPrecoVenda}) {
        serie->setPointsVisible(true);
        serie->setPointLabelsVisible(true);
        chtHistPrecos->chart()->addSeries(serie);
    }
    {
        auto* eixoX = new QCategoryAxis();
        // Puts a label exactly on its value instead of in the middle of a range.
        // OnGraficoHistPrecos gives price number i the x value i, so its date then stands under
        // its point.
        eixoX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        auto* eixoY = new QValueAxis();
        eixoY->setTitleText(QStringLiteral("Valor"));
        chtHistPrecos->chart()->addAxis(eixoX, Qt::AlignBottom);
        chtHistPrecos->chart()->addAxis(eixoY, Qt::AlignLeft);
        for (QLineSeries* serie : {serPrecoCompra, serPrecoVenda}) {
            serie->attachAxis(eixoX);
            serie->attachAxis(eixoY);
        }
    }
    hpLayout->addWidget(chtHistPrecos);
    pgcPaginas->addTab(tabHistPrecos, QStringLiteral("F3 - Histórico de Preços"));

    // F4: consumption.
    tabConsumo = new QWidget();
    auto* coLayout = new QVBoxLayout(tabConsumo);
    chtConsumo = Grafico(tabConsumo, QStringLiteral("Evolução do Consumo"));
    {
        auto* barras = new QBarSeries();
        serAnoPassado = new QBarSet(QStringLiteral("Ano passado"));
        serAnoCorrente = new QBarSet(QStringLiteral("Ano corrente"));
        barras->append(serAnoPassado);
        barras->append(serAnoCorrente);
        serMediaConsumo = new QLineSeries();
        serMediaConsumo->setName(QStringLiteral("Media de Consumo (MM3)"));
        serMediaConsumo->setColor(Qt::red);
        chtConsumo->chart()->addSeries(barras);
        chtConsumo->chart()->addSeries(serMediaConsumo);
        auto* meses = new QBarCategoryAxis();
        meses->append(FormatSettings().ShortMonthNames);
        auto* eixoY = new QValueAxis();
        eixoY->setTitleText(QStringLiteral("Quantidade"));
        chtConsumo->chart()->addAxis(meses, Qt::AlignBottom);
        chtConsumo->chart()->addAxis(eixoY, Qt::AlignLeft);
        barras->attachAxis(meses);
        barras->attachAxis(eixoY);
        // The average line needs numeric x values between the months, which a category axis cannot
        // give. This hidden axis covers the same width as the twelve month categories: a bar group
        // is centred on its index 0 to 11, so the plot runs from -0.5 to 11.5. Changing the range
        // would shift the line against the bars.
        auto* pontos = new QValueAxis();
        pontos->setRange(-0.5, 11.5);
        pontos->setVisible(false);
        chtConsumo->chart()->addAxis(pontos, Qt::AlignTop);
        serMediaConsumo->attachAxis(pontos);
        serMediaConsumo->attachAxis(eixoY);
    }
    coLayout->addWidget(chtConsumo);
    pgcPaginas->addTab(tabConsumo, QStringLiteral("F4 - Consumo"));

    // F5: stock.
    tabEstoque = new QWidget();
    auto* esLayout = new QGridLayout(tabEstoque);
    auto* gbEstoque = new QGroupBox(QStringLiteral("Informações do Estoque"), tabEstoque);
    auto* estLayout = new QGridLayout(gbEstoque);
    const char* const estoque[][2] = {{"Estoque Inicial", "nestoqinicial"},
                                      {"Estoque Mínimo", "nestoquemin"},
                                      {"Estoque Máximo", "nestoquemax"},
                                      {"Ponto de Ressup.", "npontoressup"}};
    for (int i = 0; i < 4; ++i) {
        estLayout->addWidget(new QLabel(QString::fromUtf8(estoque[i][0]), gbEstoque), i, 0);
        QLineEdit* edit = Caixa(gbEstoque);
        edtProduto[QString::fromLatin1(estoque[i][1])] = edit;
        estLayout->addWidget(edit, i, 1);
        QLineEdit* unidade = Caixa(gbEstoque);
        // The unit is repeated beside the four stock figures, but a map key can hold only one box.
        // The keys aunidade_0 to aunidade_3 keep them apart from each other and from the plain
        // aunidade box in the header; ExibirProduto maps them back to the one column.
        edtProduto[QStringLiteral("aunidade_%1").arg(i)] = unidade;
        unidade->setMaximumWidth(60);
        estLayout->addWidget(unidade, i, 2);
    }
    esLayout->addWidget(gbEstoque, 0, 0);
    auto* gbReservas = new QGroupBox(QStringLiteral("Lista de Reservas "), tabEstoque);
    auto* resLayout = new QVBoxLayout(gbReservas);
    grdReservas = Grade(gbReservas);
    resLayout->addWidget(grdReservas);
    esLayout->addWidget(gbReservas, 0, 1);
    auto* gbSetor = new QGroupBox(QStringLiteral("Estoque por Setor"), tabEstoque);
    auto* setLayout = new QVBoxLayout(gbSetor);
    grdEstoqueSetor = Grade(gbSetor);
    lblTotalEstoque = new QLabel(gbSetor);
    setLayout->addWidget(grdEstoqueSetor);
    setLayout->addWidget(lblTotalEstoque);
    esLayout->addWidget(gbSetor, 1, 0);
    auto* gbAguardando = new QGroupBox(QStringLiteral("Estoque Aguardando Chegada"), tabEstoque);
    auto* agLayout = new QVBoxLayout(gbAguardando);
    grdAguardando = Grade(gbAguardando);
    lblTotalAguardando = new QLabel(gbAguardando);
    agLayout->addWidget(grdAguardando);
    agLayout->addWidget(lblTotalAguardando);
    esLayout->addWidget(gbAguardando, 1, 1);
    pgcPaginas->addTab(tabEstoque, QStringLiteral("F5 - Estoque"));

    // F6: characteristics.
    tabCaracteristicas = new QWidget();
    auto* caLayout = new QVBoxLayout(tabCaracteristicas);
    memCaracteristicas = new QPlainTextEdit(tabCaracteristicas);
    memCaracteristicas->setReadOnly(true);
    caLayout->addWidget(memCaracteristicas);
    pgcPaginas->addTab(tabCaracteristicas, QStringLiteral("F6 - Características"));

    // F7: latest invoices.
    tabUltimas = new QWidget();
    auto* ulLayout = new QVBoxLayout(tabUltimas);
    auto* gbCompras = new QGroupBox(QStringLiteral("Histórico de Compras"), tabUltimas);
    auto* hcLayout = new QVBoxLayout(gbCompras);
    grdHistCompras = Grade(gbCompras);
    hcLayout->addWidget(grdHistCompras);
    ulLayout->addWidget(gbCompras);
    auto* gbVendas = new QGroupBox(QStringLiteral("Histórico de Vendas"), tabUltimas);
    auto* hvLayout = new QVBoxLayout(gbVendas);
    grdHistVendas = Grade(gbVendas);
    hvLayout->addWidget(grdHistVendas);
    ulLayout->addWidget(gbVendas);
    pgcPaginas->addTab(tabUltimas, QStringLiteral("F7 - Ultimas Compras/Vendas"));

    // Progress.
    auto* rodape = new QHBoxLayout();
    lblCarregando = new QLabel(pnlConteudo);
    pbCarregando = new QProgressBar(pnlConteudo);
    pbCarregando->setTextVisible(false);
    pbCarregando->hide();
    rodape->addWidget(lblCarregando);
    rodape->addWidget(pbCarregando, 1);
    principal->addLayout(rodape);

    // Grids over their data sets; the histories have their columns from the start.
    const auto ligar = [this](QTableView* grid, TDataSet* dataSet) {
        fontes_.push_back(std::make_unique<TDataSource>(dataSet));
        grid->setModel(new TDataSetTableModel(fontes_.back().get(), grid));
        KeepColumnsSizedToFields(*grid);
    };
    cdsHistCompras.SetData(PacoteVazio({{"nqtde", TFieldType::ftFloat},
                                        {"npreco", TFieldType::ftFloat},
                                        {"vr_unit_ipi_frt", TFieldType::ftFloat},
                                        {"nprecocusto", TFieldType::ftFloat},
                                        {"dentsaid", TFieldType::ftDateTime},
                                        {"documento", TFieldType::ftInteger},
                                        {"arazaosocial", TFieldType::ftString}}));
    cdsHistVendas.SetData(PacoteVazio({{"nqtde", TFieldType::ftFloat},
                                       {"npreco", TFieldType::ftFloat},
                                       {"dvenda", TFieldType::ftDateTime},
                                       {"documento", TFieldType::ftInteger},
                                       {"anome", TFieldType::ftString}}));
    ligar(grdHistCompras, &cdsHistCompras);
    ligar(grdHistVendas, &cdsHistVendas);

    qryEstoqueSetor = ConsultaFactory()->CreateConsulta();
    qryEstoqueSetor->SetSQL({QStringLiteral("SELECT E.ID, S.NOME, E.NESTOQATUAL, E.NESTOQRESERV, E.ALOCALIZACAO, E.NESTOQBLOQ"),
                             QStringLiteral("FROM PRODUTOS_ESTOQUE E "), QStringLiteral("  INNER JOIN SETORES_EMP S"),
                             QStringLiteral("  ON (E.SETOR_ID = S.ID)"),
                             QStringLiteral("WHERE (E.ACODPRODUTO = :ACODPRODUTO) AND (E.ACODEMPRESA = :ACODEMPRESA)"),
                             QStringLiteral("ORDER BY S.tipo, s.id")});
    // These two get their SQL later, in AbrirGrades. The grids are bound to the data set objects
    // once, here, so a refresh can close and reopen a query without touching the grid.
    qryReservas = ConsultaFactory()->CreateConsulta();
    qryAguardando = ConsultaFactory()->CreateConsulta();
    ligar(grdEstoqueSetor, &qryEstoqueSetor->DataSet());
    ligar(grdReservas, &qryReservas->DataSet());
    ligar(grdAguardando, &qryAguardando->DataSet());

    // A key per page.
    const std::pair<int, QWidget*> teclas[] = {{Qt::Key_F2, tabComprasVendas}, {Qt::Key_F3, tabHistPrecos},
                                               {Qt::Key_F4, tabConsumo},       {Qt::Key_F5, tabEstoque},
                                               {Qt::Key_F6, tabCaracteristicas}, {Qt::Key_F7, tabUltimas}};
    for (const auto& [tecla, pagina] : teclas) {
        auto* acao = new QAction(this);
        acao->setShortcut(QKeySequence(tecla));
        acao->setShortcutContext(Qt::WindowShortcut);
        // The page is copied into the capture by name because C++17 does not let a lambda capture
        // a structured binding directly. The index is looked up at the key press, and a page
        // locked by AplicarDireitos ignores its key just as it ignores a click.
        connect(acao, &QAction::triggered, this, [this, pagina = pagina] {
            const int indice = pgcPaginas->indexOf(pagina);
            if (pgcPaginas->isTabEnabled(indice))
                pgcPaginas->setCurrentIndex(indice);
        });
        // A shortcut works only while its action belongs to a widget; being a child of the dialog
        // is not enough.
        addAction(acao);
    }
    setTabOrder(pgcPaginas, btnOk);
    setTabOrder(btnOk, btnAjuda);
}

void TfrmDlgEstatisticaProduto::AplicarDireitos()
{
    // The two history rights are stored because Atualizar counts the steps with them and RunTasks
    // chooses the tasks with them. Both must see the same values, or the progress bar would end
    // too early or not at all.
    podeHistCompras_ = Pode("VER_HIST_CP_PRD");
    podeHistVendas_ = Pode("VER_HIST_VD_PRD");
    grdHistCompras->setVisible(podeHistCompras_);
    grdHistVendas->setVisible(podeHistVendas_);
    // The page with both histories stays open as long as one of them is allowed; the grid of the
    // other is hidden. The stock and characteristics pages are not tied to a right, so showEvent
    // finds at least one enabled page.
    pgcPaginas->setTabEnabled(pgcPaginas->indexOf(tabUltimas), podeHistCompras_ || podeHistVendas_);
    pgcPaginas->setTabEnabled(pgcPaginas->indexOf(tabHistPrecos), Pode("VER_HIST_PR_PRD"));
    pgcPaginas->setTabEnabled(pgcPaginas->indexOf(tabConsumo), Pode("VER_CONSUMO_PRD"));
    pgcPaginas->setTabEnabled(pgcPaginas->indexOf(tabComprasVendas), Pode("VER_CV_PRD"));
}

// Writes the current product row into the boxes, or clears them when the query is closed or has no
// row. It reads DisplayText, so the money formats must be set on the fields before this call, as
// Atualizar does.
void TfrmDlgEstatisticaProduto::ExibirProduto()
{
    const bool podeCusto = Pode("PRODUTOS");
    const bool vazio = !qryProduto->DataSet().Active() || qryProduto->IsEmpty();
    for (auto& [nome, edit] : edtProduto) {
        const QString coluna = nome.startsWith(QLatin1String("aunidade_")) ? QStringLiteral("aunidade") : nome;
        // Without the PRODUTOS right the cost and accounting prices are left blank while the other
        // prices remain visible. The test is on the column, so another box showing one of these
        // two columns would be covered too.
        if (vazio || (!podeCusto && (coluna == QLatin1String("nprecocusto") || coluna == QLatin1String("nprecocontabil")))) {
            edit->clear();
            continue;
        }
        edit->setText(qryProduto->FieldByName(coluna).DisplayText());
        // Shows a long text from its beginning; setText leaves the cursor, and with it the visible
        // part, at the end.
        edit->setCursorPosition(0);
    }
    memCaracteristicas->setPlainText(vazio ? QString() : qryProduto->FieldByName(QStringLiteral("aobs_complementar")).AsString());
}

void TfrmDlgEstatisticaProduto::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelpApp::showEvent(event);
    // Qt can send a show event more than once, for example when the window is restored after being
    // minimised. The flag keeps such an event from loading everything again and from moving the
    // user back to the first page.
    if (mostrado_)
        return;
    mostrado_ = true;
    // The first page the user may see: a locked page is never the one shown.
    for (int i = 0; i < pgcPaginas->count(); ++i)
        if (pgcPaginas->isTabEnabled(i)) {
            pgcPaginas->setCurrentIndex(i);
            break;
        }
    pgcPaginas->setFocus();
    LoadProduto();
}

void TfrmDlgEstatisticaProduto::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelpApp::resizeEvent(event);
    // The panel starts 50 pixels from the top, has 8 pixels at either side and leaves 41 (8 + 25 +
    // 8) at the bottom for the button row of the base dialog. At the initial 980 by 700 it
    // measures 964 by 609.
    pnlConteudo->setGeometry(8, 50, width() - 16, height() - 50 - 8 - 25 - 8);
}

void TfrmDlgEstatisticaProduto::done(int result)
{
    // Stop what has not begun and wait for what runs: no completion outlives the dialog.
    ++geracao_;
    // Has to finish before the base class closes the dialog. Since the generation is already
    // raised, a completion that still arrives during the wait is dropped by the check in Criar.
    runner_->TerminateAll();
    runner_->WaitAll();
    TfrmDlgOkCancelHelpApp::done(result);
}

// Returns the window to its loading state and closes the product query, so that LoadProduto can
// set new parameters and open it again. The step counters become meaningful again only when
// Atualizar sets the total.
void TfrmDlgEstatisticaProduto::ResetLoad()
{
    passosTotal_ = 0;
    passosFeitos_ = 0;
    lblCarregando->clear();
    MarkLoading();
    qryProduto->Close();
}

// Reads the product row for the current code and company, then runs a refresh. The refresh button
// calls Atualizar alone, which displays the row already held in qryProduto and renews the rest.
void TfrmDlgEstatisticaProduto::LoadProduto()
{
    ResetLoad();
    qryProduto->ParamByName(QStringLiteral("ident_produto")).SetAsString(GetCodigoProduto());
    qryProduto->ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    qryProduto->Open();
    Atualizar();
}

void TfrmDlgEstatisticaProduto::Atualizar()
{
    // A new refresh: what the previous one still has running no longer counts.
    ++geracao_;
    passosFeitos_ = 0;
    // The fixed 3 are the calls of Avancar in this method, the 7 are the tasks RunTasks creates in
    // every case, and a permitted history adds one each. With both rights the total is 12, of
    // which 9 are tasks. A task or step added elsewhere must be counted here, or the progress bar
    // ends at the wrong moment.
    passosTotal_ = 3 + 7 + (podeHistCompras_ ? 1 : 0) + (podeHistVendas_ ? 1 : 0);
    tarefasIniciadas_ = 0;
    Avancar();

    // The formats belong to the fields of the open query and are set again at each refresh, before
    // ExibirProduto takes the formatted texts.
    if (qryProduto->DataSet().Active())
        for (const char* campo : kCamposMoeda)
            Formatar(qryProduto->DataSet(), campo, QStringLiteral(",0.00"));
    ExibirProduto();

    // The tasks start before the queries below so that they can work while this thread waits for
    // its own results. The generation has to be raised earlier, because Criar copies its value
    // into the completions.
    RunTasks();

    // Closed before the parameters change, so that Open runs the query again and a refresh shows
    // the present stock.
    qryEstoqueSetor->Close();
    qryEstoqueSetor->ParamByName(QStringLiteral("ACODPRODUTO")).SetAsString(GetCodigoProduto());
    qryEstoqueSetor->ParamByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
    qryEstoqueSetor->Open();
    Rotular(qryEstoqueSetor->DataSet(), {{"NOME", "Estoque"},
                                         {"NESTOQATUAL", "Disponível"},
                                         {"NESTOQRESERV", "Reservado"},
                                         {"NESTOQBLOQ", "Ag. Marc. Preço"}});
    // The three sums walk the data set one after the other, each rewinding to the first row, so
    // the grid ends on its first row. One call of arg with three values fills the places together.
    lblTotalEstoque->setText(QStringLiteral("TOTAL   Disponível: %1   Reservado: %2   Ag. Marc. Preço: %3")
                                 .arg(Numero(Soma(qryEstoqueSetor->DataSet(), "NESTOQATUAL")),
                                      Numero(Soma(qryEstoqueSetor->DataSet(), "NESTOQRESERV")),
                                      Numero(Soma(qryEstoqueSetor->DataSet(), "NESTOQBLOQ"))));
    Avancar();

    AbrirGrades();
    Avancar();
}

// Opens the two stock page lists that are queried on this thread: reservations of the product and
// purchase orders still to arrive. The total under the second list is computed from the rows just
// opened, so it has to come last.
void TfrmDlgEstatisticaProduto::AbrirGrades()
{
    // The order number is shown with a prefix for its type and padded to 11 digits: type P with
    // number 123 becomes PV00000000123. Types O and X share the prefix OCP. The order is joined
    // with a left join, so a reservation without a matching order is still listed, with an empty
    // number.
    qryReservas->SetSQL({QStringLiteral("select "), QStringLiteral(" case pe.tipo"),
                         QStringLiteral("  when 'P' then 'PV' || lpad(pe.numero, 11, '0') "),
                         QStringLiteral("  when 'V' then 'DAV' || lpad(pe.numero, 11, '0')"),
                         QStringLiteral("  when 'T' then 'DAT' || lpad(pe.numero, 11, '0')"),
                         QStringLiteral("  when 'C' then 'C' || lpad(pe.numero, 11, '0')"),
                         QStringLiteral("  when 'S' then 'OSP' || lpad(pe.numero, 11, '0')"),
                         QStringLiteral("  when 'O' then 'OCP' || lpad(pe.numero, 11, '0')"),
                         QStringLiteral("  when 'R' then 'OSS' || lpad(pe.numero, 11, '0')"),
                         QStringLiteral("  when 'X' then 'OCP' || lpad(pe.numero, 11, '0')"),
                         QStringLiteral("  end numero, "),
                         QStringLiteral("p.acodproduto, p.adescricao, e.quant, pe.dataemissao, pe.vendedor_id,"),
                         QStringLiteral("v.anome nome_vendedor, pe.cliente_id, pe.nomecliente "),
                         QStringLiteral("from estoq_reserv e "),
                         QStringLiteral("  inner join produtos p on (e.acodempresa = p.acodempresa and e.acodproduto = p.acodproduto) "),
                         QStringLiteral("  left join pedidos pe on (e.pedido_id = pe.id) "),
                         QStringLiteral("  left join vendedores v on (pe.vendedor_id = v.acodvendedor) "),
                         QStringLiteral("where e.acodproduto = :acodproduto and e.acodempresa = :acodempresa "),
                         QStringLiteral("order by pe.numero, p.adescricao ")});
    qryReservas->ParamByName(QStringLiteral("acodproduto")).SetAsString(GetCodigoProduto());
    qryReservas->ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    qryReservas->Open();
    Rotular(qryReservas->DataSet(), {{"NUMERO", "Pedido"},
                                     {"DATAEMISSAO", "Data"},
                                     {"VENDEDOR_ID", "Vendedor"},
                                     {"NOME_VENDEDOR", "Nome"},
                                     {"QUANT", "Quant"}});
    Formatar(qryReservas->DataSet(), "DATAEMISSAO", QStringLiteral("dd/mm/yyyy"));
    Formatar(qryReservas->DataSet(), "VENDEDOR_ID", QStringLiteral("000"));
    Formatar(qryReservas->DataSet(), "QUANT", QStringLiteral("#########0.###"));

    QStringList sql = {QStringLiteral("select"),
                       QStringLiteral(" p.id id_ped, p.numero num_ped, ip.produto_id acodproduto, p.acodfornecedor cod_forn,"),
                       QStringLiteral(" f.arazaosocial nome_forn, p.dataemissao, p.data_entrega, datediff(day from p.dataemissao to "
                                      "p.data_entrega) prazo_entrega,"),
                       QStringLiteral(" p.transp_id cod_transp, t.arazaosocial nome_transp,"),
                       QStringLiteral(" case p.tipo_frete ")};
    const char* const fretes[][2] = {{"0", "0. Remetente (CIF)"},
                                     {"1", "1. Destinatário (FOB)"},
                                     {"2", "2. Terceiros"},
                                     {"3", "3. Transporte Próprio por conta do Remetente"},
                                     {"4", "4. Transporte Próprio por conta do Destinatário"},
                                     {"9", "9. Sem frete"}};
    // Builds one case branch per freight code from the table above. The texts go into the SQL
    // between single quotes, so a label added there must not contain one. A code that is not in
    // the table gives an empty description, since the case has no else.
    for (const auto& frete : fretes)
        sql << QStringLiteral("   when '%1' then '%2' ").arg(QString::fromLatin1(frete[0]), QString::fromUtf8(frete[1]));
    // Items are summed per order, so a product entered twice in one order gives a single row; 3
    // packages of 12 units count as 36. The group by list refers to the eleven columns before the
    // sum by position, so a column added to or removed from the select must change that list too.
    sql << QStringLiteral(" end descr_tipo_frete, ") << QStringLiteral(" sum(ip.qtde * ip.nunid_trans) qtde")
        << QStringLiteral("from") << QStringLiteral(" pedidos p")
        << QStringLiteral(" inner join itemspedido ip on (p.id = ip.pedido_id and ip.status = 'E')")
        << QStringLiteral(" inner join fornecedor f on (p.acodfornecedor = f.acodfornecedor)")
        << QStringLiteral(" left join fornecedor t on (p.transp_id = t.acodfornecedor)") << QStringLiteral("where")
        << QStringLiteral(" (p.tipo = 'C') and") << QStringLiteral(" (p.status = 'P') and")
        << QStringLiteral(" (p.acodempresa = :acodempresa) and")
        << QStringLiteral(" (ip.produto_id = :acodproduto)")
        << QStringLiteral("group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
    qryAguardando->SetSQL(sql);
    qryAguardando->ParamByName(QStringLiteral("acodproduto")).SetAsString(GetCodigoProduto());
    qryAguardando->ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    qryAguardando->Open();
    Rotular(qryAguardando->DataSet(), {{"NUM_PED", "No. Pedido"},
                                       {"DATAEMISSAO", "Data"},
                                       {"COD_FORN", "Código"},
                                       {"NOME_FORN", "Nome"},
                                       {"QTDE", "Qtde"},
                                       {"PRAZO_ENTREGA", "Dias"},
                                       {"DATA_ENTREGA", "Data Prevista"},
                                       {"COD_TRANSP", "Código"},
                                       {"NOME_TRANSP", "Nome"},
                                       {"DESCR_TIPO_FRETE", "Tipo de Frete"}});
    Formatar(qryAguardando->DataSet(), "NUM_PED", QStringLiteral("00000000000"));
    Formatar(qryAguardando->DataSet(), "COD_FORN", QStringLiteral("000000"));
    Formatar(qryAguardando->DataSet(), "COD_TRANSP", QStringLiteral("000000"));
    Formatar(qryAguardando->DataSet(), "DATA_ENTREGA", QStringLiteral("dd/mm/yyyy"));
    lblTotalAguardando->setText(QStringLiteral("Qtde: %1").arg(Numero(Soma(qryAguardando->DataSet(), "QTDE"))));
}

// Greys the boxes and charts that are filled by background tasks. The product boxes and the stock
// grids are not in the list because they are filled directly. A box added to a task's list in
// RunTasks should be added here as well, so that it shows that it is loading.
void TfrmDlgEstatisticaProduto::MarkLoading()
{
    for (QWidget* caixa : std::initializer_list<QWidget*>{
             edtDataPedCompra, edtQtdePedCompra, edtDataNFEntrada, edtQtdeNFEntrada, edtDataPedVenda, edtQtdePedVenda,
             edtDataNFSaida, edtQtdeNFSaida, edtMesCompras[0], edtMesCompras[1], edtMesCompras[2], edtMesCompras[3],
             edtMediaCompras, edtMesVendas[0], edtMesVendas[1], edtMesVendas[2], edtMesVendas[3], edtMediaVendas,
             chtComprasVendas, chtHistPrecos, chtConsumo})
        Cinza(caixa, true);
}

void TfrmDlgEstatisticaProduto::Branco(const std::vector<QWidget*>& caixas)
{
    for (QWidget* caixa : caixas)
        Cinza(caixa, false);
}

template <class T>
TCustomTask* TfrmDlgEstatisticaProduto::Criar(void (TfrmDlgEstatisticaProduto::*handler)(TCustomTaskEstatistica&),
                                               std::vector<QWidget*> caixas)
{
    // Creates a task for the current company and product and connects it to its handler. T must
    // derive from TCustomTaskEstatistica, because the completion casts to that type. The pointer
    // returned is owned by the caller until the runner accepts it.
    auto* task = new T(GetCodEmpresaAtualText(), GetCodigoProduto(), relogio_);
    QPointer<TfrmDlgEstatisticaProduto> dialogo(this);
    const int geracao = geracao_;
    // Completions of an earlier refresh, or after the dialog went away, are dropped.
    const auto vale = [dialogo, geracao] { return dialogo && dialogo->geracao_ == geracao; };
    // The order is fixed: the handler writes the result, then the boxes turn white, then the step
    // is counted. A handler that returns early, as the history ones do on an empty result, still
    // gets its boxes released, since the last two steps happen here.
    task->SetOnComplete([dialogo, vale, handler, caixas](TCustomTask* feita) {
        if (!vale())
            return;
        (dialogo->*handler)(static_cast<TCustomTaskEstatistica&>(*feita));
        dialogo->Branco(caixas);
        dialogo->Avancar();
    });
    // A failed task shows its error and still counts its step, so the gauge ends; its boxes stay grey.
    task->SetOnError([dialogo, vale](TCustomTask*, const Exception& error) {
        if (!vale())
            return;
        ApplicationShowException(error);
        dialogo->Avancar();
    });
    return task;
}

void TfrmDlgEstatisticaProduto::RunTasks()
{
    // LoadProduto has already greyed the boxes through ResetLoad, but a refresh from the button
    // comes straight here, so they are marked again.
    MarkLoading();
    using D = TfrmDlgEstatisticaProduto;
    std::vector<TCustomTask*> tasks = {
        Criar<TCarregarMediaVendasTask>(&D::OnMediaVendas,
                                        {edtMesVendas[0], edtMesVendas[1], edtMesVendas[2], edtMesVendas[3], edtMediaVendas}),
        Criar<TCarregarDadosUltPedCompraTask>(&D::OnUltPedCompra, {edtDataPedCompra, edtQtdePedCompra}),
        Criar<TCarregarDadosUltPedVendaTask>(&D::OnUltPedVenda, {edtDataPedVenda, edtQtdePedVenda}),
        Criar<TCarregarGraficoMovEstoqueTask>(&D::OnGraficoMovEstoque, {chtConsumo}),
        Criar<TCarregarGraficoComprasVendasTask>(&D::OnGraficoComprasVendas, {chtComprasVendas}),
        Criar<TCarregarGraficoHistPrecosTask>(&D::OnGraficoHistPrecos, {chtHistPrecos}),
        Criar<TCarregarMediaComprasTask>(&D::OnMediaCompras, {edtMesCompras[0], edtMesCompras[1], edtMesCompras[2],
                                                              edtMesCompras[3], edtMediaCompras}),
    };
    // A history that is not permitted is not even queried. The two conditions repeat the ones used
    // for the step total in Atualizar.
    if (podeHistVendas_)
        tasks.push_back(Criar<TCarregarHistVendasTask>(&D::OnHistVendas, {edtDataNFSaida, edtQtdeNFSaida}));
    if (podeHistCompras_)
        tasks.push_back(Criar<TCarregarHistComprasTask>(&D::OnHistCompras, {edtDataNFEntrada, edtQtdeNFEntrada}));
    tarefasIniciadas_ = static_cast<int>(tasks.size());
    // Tasks not handed over stay ours to free; the error goes on to the application.
    const auto liberarDesde = [&tasks](size_t primeira) {
        for (size_t j = primeira; j < tasks.size(); ++j)
            delete tasks[j];
    };
    for (size_t i = 0; i < tasks.size(); ++i) {
        try {
            runner_->Run(tasks[i], true);
        } catch (const EInvalidOperation&) {
            liberarDesde(i);  // refused: the runner did not take it
            throw;
        } catch (...) {
            liberarDesde(i + 1);  // its thread did not start: the runner freed it
            throw;
        }
    }
}

void TfrmDlgEstatisticaProduto::Avancar()
{
    ++passosFeitos_;
    MostrarProgresso();
}

// Shows the bar and its caption while steps remain and hides both when the last one is counted.
// When Atualizar returns, its own three steps are done and the rest wait for completions or
// errors. The value is capped at the total, so an extra step cannot push the bar past its end.
void TfrmDlgEstatisticaProduto::MostrarProgresso()
{
    const bool restam = passosFeitos_ < passosTotal_;
    pbCarregando->setMaximum(passosTotal_);
    pbCarregando->setValue(std::min(passosFeitos_, passosTotal_));
    pbCarregando->setVisible(restam);
    if (restam)
        lblCarregando->setText(QStringLiteral("Carregando informações..."));
    else
        lblCarregando->clear();
    lblCarregando->setVisible(restam);
}

// Replaces the empty starting table with the purchases found by the task and copies the first row
// into the entry invoice boxes of the summary. Those boxes thus depend on the order in which the
// task delivers its rows. Captions and formats are applied again because the packet brings new
// fields.
void TfrmDlgEstatisticaProduto::OnHistCompras(TCustomTaskEstatistica& task)
{
    cdsHistCompras.SetData(task.Packet());
    Rotular(cdsHistCompras, {{"dentsaid", "Data"},
                             {"documento", "NF"},
                             {"arazaosocial", "Fornecedor"},
                             {"nqtde", "Qtde"},
                             {"npreco", "Pr. Unit"},
                             {"vr_unit_ipi_frt", "+IPI+Frete"},
                             {"nprecocusto", "Pr. Custo"}});
    for (const char* campo : {"npreco", "vr_unit_ipi_frt", "nprecocusto"})
        Formatar(cdsHistCompras, campo, kFormatoMoeda);
    Formatar(cdsHistCompras, "dentsaid", QStringLiteral("dd/mm/yyyy"));
    cdsHistCompras.First();
    // Without this test the date and quantity would be read from a row that does not exist.
    // Clearing also removes what an earlier refresh had written.
    if (cdsHistCompras.IsEmpty()) {
        edtDataNFEntrada->clear();
        edtQtdeNFEntrada->clear();
        return;
    }
    edtDataNFEntrada->setText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), cdsHistCompras.FieldByName(QStringLiteral("dentsaid")).AsDateTime()));
    edtQtdeNFEntrada->setText(Numero(cdsHistCompras.FieldByName(QStringLiteral("nqtde")).AsFloat()));
}

// Works like OnHistCompras for the sales: the grid takes the whole packet and the first row fills
// the outgoing invoice boxes.
void TfrmDlgEstatisticaProduto::OnHistVendas(TCustomTaskEstatistica& task)
{
    cdsHistVendas.SetData(task.Packet());
    Rotular(cdsHistVendas, {{"dvenda", "Data"},
                            {"documento", "NF/CF"},
                            {"anome", "Cliente"},
                            {"nqtde", "Qtde"},
                            {"npreco", "Pr. Unit"}});
    Formatar(cdsHistVendas, "npreco", kFormatoMoeda);
    Formatar(cdsHistVendas, "dvenda", QStringLiteral("dd/mm/yyyy"));
    cdsHistVendas.First();
    if (cdsHistVendas.IsEmpty()) {
        edtDataNFSaida->clear();
        edtQtdeNFSaida->clear();
        return;
    }
    edtDataNFSaida->setText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), cdsHistVendas.FieldByName(QStringLiteral("dvenda")).AsDateTime()));
    edtQtdeNFSaida->setText(Numero(cdsHistVendas.FieldByName(QStringLiteral("nqtde")).AsFloat()));
}

void TfrmDlgEstatisticaProduto::OnUltPedCompra(TCustomTaskEstatistica& task)
{
    // The values are shown as the task wrote them. toString gives an empty text for a missing key
    // and also for a JSON number, so the task has to deliver both date and quantity as strings.
    edtDataPedCompra->setText(task.GetResult().value(QStringLiteral("dataemissao")).toString());
    edtQtdePedCompra->setText(task.GetResult().value(QStringLiteral("sum_qtde")).toString());
}

void TfrmDlgEstatisticaProduto::OnUltPedVenda(TCustomTaskEstatistica& task)
{
    edtDataPedVenda->setText(task.GetResult().value(QStringLiteral("dataemissao")).toString());
    edtQtdePedVenda->setText(task.GetResult().value(QStringLiteral("sum_qtde")).toString());
}

namespace {

// Fills one block of four monthly quantities and their mean. The keys m_01 to m_04 are built with
// a two-digit number, and a missing key shows as 0. primeiroMes is the distance of the first label
// from the current month: with the clock in June, -4 labels February to May and -3 labels March to
// June. It must match the months the task puts in m_01 to m_04.
void PreencherMedia(const QJsonObject& media, const QDateTime& agora, int primeiroMes, QLabel** rotulos,
                    QLineEdit** caixas, QLineEdit* mediaBox)
{
    for (int i = 0; i < 4; ++i) {
        caixas[i]->setText(Numero(media.value(QStringLiteral("m_%1").arg(i + 1, 2, 10, QLatin1Char('0'))).toDouble()));
        rotulos[i]->setText(FormatDateTime(QStringLiteral("mmm/yy"), agora.addMonths(primeiroMes + i)));
    }
    mediaBox->setText(Numero(media.value(QStringLiteral("media")).toDouble(), QStringLiteral("#,##0.00")));
}

}  // namespace

void TfrmDlgEstatisticaProduto::OnMediaVendas(TCustomTaskEstatistica& task)
{
    PreencherMedia(task.GetResult(), Agora(), -4, lblMesVendas, edtMesVendas, edtMediaVendas);
}

void TfrmDlgEstatisticaProduto::OnMediaCompras(TCustomTaskEstatistica& task)
{
    PreencherMedia(task.GetResult(), Agora(), -3, lblMesCompras, edtMesCompras, edtMediaCompras);
}

void TfrmDlgEstatisticaProduto::OnGraficoComprasVendas(TCustomTaskEstatistica& task)
{
    // The sets are emptied and kept, not replaced, because the series and the dialog's pointers
    // refer to these same objects. The categories are cleared with them, so that a second refresh
    // does not add its months after the old ones.
    serCompras->remove(0, serCompras->count());
    serVendas->remove(0, serVendas->count());
    axComprasVendas->clear();
    QStringList rotulos;
    // Bars and labels are matched by position only, so both values and the label are added for
    // each month in the same pass, even when a value is missing and counts as 0.
    for (const QJsonValue& valor : task.ResultValue().toArray()) {
        const QJsonObject mes = valor.toObject();
        serCompras->append(mes.value(QStringLiteral("qtde_compras")).toDouble());
        serVendas->append(mes.value(QStringLiteral("qtde_vendas")).toDouble());
        rotulos << mes.value(QStringLiteral("mes_ano")).toString();
    }
    axComprasVendas->append(rotulos);
    // The quantity axis spans the largest bar, so every bar shows.
    double maior = 0;
    for (const QBarSet* set : {serCompras, serVendas})
        for (int i = 0; i < set->count(); ++i)
            maior = std::max(maior, set->at(i));
    if (auto* eixo = qobject_cast<QValueAxis*>(chtComprasVendas->chart()->axes(Qt::Vertical).value(0))) {
        // Leaves a tenth of free space above the highest bar: a maximum of 40 asks for 0 to 44
        // before rounding to even tick values. With no quantities at all the range is 0 to 1,
        // since an axis from 0 to 0 would have no height.
        eixo->setRange(0, maior > 0 ? maior * 1.1 : 1);
        eixo->applyNiceNumbers();
    }
}

void TfrmDlgEstatisticaProduto::OnGraficoHistPrecos(TCustomTaskEstatistica& task)
{
    serPrecoVenda->clear();
    serPrecoCompra->clear();
    auto* eixoX = qobject_cast<QCategoryAxis*>(chtHistPrecos->chart()->axes(Qt::Horizontal).value(0));
    // categoriesLabels returns a copy of the list, so labels can be removed while looping over it.
    // Old labels must go first because the axis does not accept a label it already has.
    if (eixoX)
        for (const QString& rotulo : eixoX->categoriesLabels())
            eixoX->remove(rotulo);
    const QJsonArray precos = task.ResultValue().toArray();
    for (int i = 0; i < precos.size(); ++i) {
        const QJsonObject preco = precos.at(i).toObject();
        serPrecoVenda->append(i, preco.value(QStringLiteral("nprecovenda")).toDouble());
        serPrecoCompra->append(i, preco.value(QStringLiteral("nprecocompra")).toDouble());
        // Two prices of one day keep both points; the label is made unique by its position.
        if (eixoX)
            eixoX->append(preco.value(QStringLiteral("data")).toString() + QString(i, QChar(0x200B)), i);
    }
    // Half a unit of margin keeps the first and last points off the edges: five prices give -0.5
    // to 4.5. With no prices the count is taken as 1, which gives -0.5 to 0.5 and not an axis of
    // no width.
    if (eixoX)
        eixoX->setRange(-0.5, std::max<qsizetype>(precos.size(), 1) - 0.5);
}

// Fills the bars of the previous and current year and the moving average across them. The result
// is an object with the year as key and a list of rows as value; a year that is missing leaves its
// twelve months at 0.
void TfrmDlgEstatisticaProduto::OnGraficoMovEstoque(TCustomTaskEstatistica& task)
{
    const QJsonObject anos = task.ResultValue().toObject();
    const int ano = Agora().date().year();
    std::vector<double> passado(12, 0.0);
    std::vector<double> corrente(12, 0.0);
    const auto ler = [](const QJsonArray& linhas, std::vector<double>& valores) {
        for (const QJsonValue& linha : linhas) {
            const QJsonObject objeto = linha.toObject();
            for (auto it = objeto.begin(); it != objeto.end(); ++it) {
                // The month number is what follows the first four characters of the key: an ending
                // of 03 goes to index 2. A key without a number there converts to 0 and is passed
                // over by the range test. If two rows carry the same month, the later value
                // replaces the earlier one.
                const int mes = it.key().mid(4).toInt();
                if (mes >= 1 && mes <= 12)
                    valores[mes - 1] = it.value().toDouble();
            }
        }
    };
    ler(anos.value(QString::number(ano - 1)).toArray(), passado);
    ler(anos.value(QString::number(ano)).toArray(), corrente);
    serAnoPassado->remove(0, serAnoPassado->count());
    serAnoCorrente->remove(0, serAnoCorrente->count());
    for (int mes = 0; mes < 12; ++mes) {
        serAnoPassado->append(passado[mes]);
        serAnoCorrente->append(corrente[mes]);
    }
    serMediaConsumo->clear();
    const std::vector<double> media = MediaMovelTresMeses(passado, corrente);
    // Average k covers the three months before month index k, so it is drawn at the left edge of
    // that month: k = 0 at -0.5, before January, and k = 12 at 11.5, after December. These are the
    // limits of the hidden axis set up in CriarControles.
    for (size_t k = 0; k < media.size(); ++k)
        serMediaConsumo->append(static_cast<double>(k) - 0.5, media[k]);
}

// Registers the window in the screen catalogue under its class name, with a function that opens it
// without a product code.
REGISTER_MODAL_SCREEN("TfrmDlgEstatisticaProduto", [] { TfrmDlgEstatisticaProduto::Execute(QString()); });

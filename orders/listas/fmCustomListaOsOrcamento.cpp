/*
 * Searches service orders and quotes, lists them with the items of the selected one, and runs
 * commands on that row. btnAtualizarClick turns the chosen field, the user's rights and the
 * salesperson lock into a where clause; AbrirConsulta runs it and remembers it, so that sorting
 * and commands can reopen the same list through Reabrir. The dataset's cursor, not the grid's
 * selection, decides which order a command acts on, and a row change moves it along. Items follow
 * through a short timer, and a second timer locks the list again after idle time.
 */
#include "orders/listas/fmCustomListaOsOrcamento.h"

#include <QAbstractItemView>
#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>

#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "orders/conferencia/uConferenciasEntrada.h"
#include "orders/documentos/uEnviarEmailPedido.h"
#include "orders/listas/uCancelamentoOS.h"
#include "orders/listas/uReservasPedido.h"
#include "orders/model/uValorItem.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"
#include "shell/auth/SupervisorConsent.h"
#include "shell/auth/fmDlgPedeSenhaVendedor.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/dmImageLists.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwDialogs.h"
#include "shell/controls/kwGridExport.h"
#include "shell/main/FormRegistry.h"
#include "shell/search/SearchCellDelegate.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Used twice and meant to agree: as the model's batch size and as the number of rows AbrirConsulta
// reads before the grid is told.
constexpr int kLinhasPorPagina = 30;
const QString kTituloPesquisa = QStringLiteral("Pesquisa de OS/Orçamentos");

// The select list of the order grid; a title click sorts by the field's position in it.
const QStringList kCamposPedidos = {
    QStringLiteral("ENVIAR_EMAIL"), QStringLiteral("PLACA"),    QStringLiteral("DESC_VEICULO"),
    QStringLiteral("NUMERO"),       QStringLiteral("NOMECLIENTE"), QStringLiteral("DATAEMISSAO"),
    QStringLiteral("VALORPEDIDO"),  QStringLiteral("AAPELIDO"), QStringLiteral("DESC_STATUS"),
    QStringLiteral("ID"),           QStringLiteral("PEDIDO_ID"), QStringLiteral("STATUS"),
    QStringLiteral("TIPO"),         QStringLiteral("VENDEDOR_ID"), QStringLiteral("CONF_ENT_PEND")};

// Orders without a salesperson are listed too: they must be reachable to be opened or cancelled.
const QString kSelectPedidos = QStringLiteral(
    "select 'T' as enviar_email, p.placa,\n"
    " (select first 1 trim(coalesce(vt.adescricao, '') || ' ' || coalesce(ve.descr_veiculo, '')) from veiculos ve\n"
    "   left join veiculos_tipos vt on (vt.id = ve.tipo_id) where ve.placa = p.placa) as desc_veiculo,\n"
    " p.numero, p.nomecliente, p.dataemissao, p.valorpedido, v.aapelido,\n"
    " case p.status when 'A' then 'Aberto' when 'B' then 'Baixado' when 'C' then 'Cancelado'\n"
    "   when 'X' then 'Bx. no Caixa' when 'Y' then 'Ag. Pgto Serviço' when 'P' then 'Ag. Pagamento' end as desc_status,\n"
    " p.id, p.id as pedido_id, p.status, p.tipo, p.vendedor_id,\n"
    " (select count(*) from itemspedido i where i.pedido_id = p.id and i.status = 'F'\n"
    "   and i.conferencia_id_ent_wms is not null) as conf_ent_pend\n"
    "from pedidos p\n"
    " left join vendedores v on (v.acodvendedor = p.vendedor_id)\n");

// Must keep the order of the select list below, because a title click sorts by position: QTDE is
// fourth, so it gives "order by 4".
const QStringList kCamposItems = {QStringLiteral("PRODUTO_ID"), QStringLiteral("AREFERENCIA"),
                                  QStringLiteral("DESCRICAO"),  QStringLiteral("QTDE"),
                                  QStringLiteral("VALORUNIT"),  QStringLiteral("DESCONTO")};

// The text ends with a line break so that an order by clause can be appended directly. Products
// are matched in the order's own company, and the left join keeps items that have no product row.
const QString kSelectItems = QStringLiteral(
    "select i.produto_id, pr.areferencia, substring(i.descr_servico from 1 for 100) as descricao, i.qtde,\n"
    " i.valorunit, i.desconto, i.acrescimo_desconto, i.item_id\n"
    "from itemspedido i\n"
    " inner join pedidos o on (o.id = i.pedido_id)\n"
    " left join produtos pr on (pr.acodproduto = i.produto_id and pr.acodempresa = o.acodempresa)\n"
    "where i.pedido_id = :id\n");

// Without the users module the right counts as missing.
bool PodeAcessar(const QString& direito)
{
    return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(direito);
}

// A failing look-up counts as an ordinary user, so the salesperson restriction stays in force
// rather than falling away by accident.
bool Supervisor()
{
    try {
        return UsuariosAssigned() && Usuarios().GetLSupervisor();
    } catch (const Exception&) {
        return false;
    }
}

// The two checks come first because toInt also gives 0 for an invalid or null value, which would
// make "no user" look like user 0.
bool UsuarioZero()
{
    const QVariant codigo = GetCodUsuarioAtual();
    return codigo.isValid() && !codigo.isNull() && codigo.toInt() == 0;
}

bool UsaSenhaVendedor()
{
    return ConfigAssigned() && Config().GetUsarSenhaParaVendedor();
}

// Answers 0 without a configuration, which matches neither of the codes tested in
// AfterConstruction.
int CodCliente()
{
    return ConfigAssigned() ? Config().GetCodCliente() : 0;
}

void Aviso(const QString& titulo, const QString& texto)
{
    ShowMessageBox({titulo, texto, QMessageBox::Warning, QMessageBox::Ok});
}

void Informacao(const QString& titulo, const QString& texto)
{
    ShowMessageBox({titulo, texto, QMessageBox::Information, QMessageBox::Ok});
}

// "No" is the default button, so a hasty Enter does not confirm.
bool Pergunta(const QString& titulo, const QString& texto)
{
    return ShowMessageBox({titulo, texto, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
        == QMessageBox::Yes;
}

// Draws the padlock in code. Qt measures arcs in sixteenths of a degree, so 180 * 16 is the upper
// half circle of the shackle. The open lock lacks the left leg and is green; the closed one has
// both legs and is red.
QPixmap Cadeado(bool fechado)
{
    QPixmap imagem(16, 16);
    imagem.fill(Qt::transparent);
    QPainter painter(&imagem);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor cor = fechado ? QColor(192, 0, 0) : QColor(0, 140, 0);
    painter.setPen(QPen(cor, 2));
    painter.drawArc(QRect(4, 1, 8, 9), 0, 180 * 16);
    if (fechado)
        painter.drawLine(4, 5, 4, 8);
    painter.drawLine(12, 5, 12, 8);
    painter.fillRect(QRect(2, 8, 12, 7), cor);
    return imagem;
}

// The state colours of the order rows (cells not selected), bold for orders with goods awaiting
// their inbound check, and the e-mail picture in the "..." column.
class TDelegateLista : public TSearchCellDelegate {
public:
    // `grade` is the grid whose cells it paints.
    TDelegateLista(TfrmCustomListaOSOrcamento* lista, QAbstractItemView* grade)
        : TSearchCellDelegate(grade), lista_(lista)
    {
        // A view receives its paint events on the viewport, so the filter has to sit there and not
        // on the grid itself.
        grade->viewport()->installEventFilter(this);
    }

    // Each painting of the grid reads its rows anew.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Row -1 matches no cell, so the first cell painted reads its row again. Without this, a
        // row whose status changed would keep its old colours while it remained the last row read.
        if (evento->type() == QEvent::Paint)
            linha_.Row = -1;
        return TSearchCellDelegate::eventFilter(objeto, evento);
    }

protected:
    // paint below draws without calling this method; it serves callers that ask for a cell's style
    // options, such as Qt's own size hint. Both take their colours from CoresDaLinha, so a new
    // colour rule belongs there.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TSearchCellDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            if (const TCores cores = CoresDaLinha(index.row()); cores.Valida) {
                option->palette.setColor(QPalette::Text, cores.Texto);
                option->backgroundBrush = cores.Fundo;
                if (cores.Negrito)
                    option->font.setBold(true);
            }
        if (ColunaEmail(index)) {
            // The field holds the constant 'T', which is replaced by the picture.
            option->text.clear();
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = IconeEmail();
            option->decorationSize = QSize(16, 16);
        }
    }

    // Plain text in one line: the list is read-only, so a cell needs no editor's layout. The cell
    // reads only its text and its row's state, not every role of the model; the cells of a row
    // share their row's colours, read once.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selecionada = option.state & QStyle::State_Selected;
        const TLinha& linha = Linha(index.row(), option);
        // A selected row gets empty colours, so the highlight wins over the state. The conditional
        // yields a temporary in both cases, and the reference keeps it alive until the method
        // ends.
        const TCores& cores = selecionada ? TCores() : linha.Cores;
        const QBrush& base = option.palette.brush(QPalette::Base);
        // The grid has already filled its area with the base colour: most rows need no fill of their own.
        const QBrush fundo = selecionada ? option.palette.brush(QPalette::Highlight)
                             : cores.Valida             ? QBrush(cores.Fundo)
                             : option.backgroundBrush.style() != Qt::NoBrush ? option.backgroundBrush
                                                                             : base;
        if (fundo != base)
            painter->fillRect(option.rect, fundo);
        // The cast is unchecked: the grid's model must be a TDataSetTableModel itself. Putting a
        // proxy model in between would break it here and in ColunaEmail.
        const auto* model = static_cast<const TDataSetTableModel*>(index.model());
        if (ColunaEmail(index)) {
            IconeEmail().paint(painter, QRect(option.rect.topLeft() + QPoint(1, 1), QSize(16, 16)),
                               Qt::AlignLeft | Qt::AlignTop);
        } else if (const QString texto = model->data(index, Qt::DisplayRole).toString(); !texto.isEmpty()) {
            const TField* campo = model->FieldOfColumn(index.column());
            // Every cell sets the pen it writes with, and the table sets its own for its lines.
            painter->setPen(selecionada   ? option.palette.color(QPalette::HighlightedText)
                            : cores.Valida ? cores.Texto
                                           : option.palette.color(QPalette::Text));
            QFont fonte = option.font;
            if (cores.Negrito)
                fonte.setBold(true);
            // Leaves three pixels free at each side, so right-aligned numbers do not touch the
            // line of the next column.
            DrawCellText(*painter, option.rect.adjusted(3, 0, -3, 0),
                            campo && campo->IsNumeric() ? Qt::AlignRight : Qt::AlignLeft, texto, fonte);
        }
        // The grid's lines: the right and bottom edges, where the table would stroke them.
        if (linha.Grade.isValid()) {
            // QRect::right() is the last pixel inside the cell: at left 0 and width 100 it is 99,
            // so the line goes to x = 100, in the pixel the table keeps free between cells. The
            // same holds for bottom().
            const QRect& r = option.rect;
            painter->fillRect(QRect(r.right() + 1, r.top(), 1, r.height() + 1), linha.Grade);
            painter->fillRect(QRect(r.left(), r.bottom() + 1, r.width() + 1, 1), linha.Grade);
        }
    }

private:
    struct TCores {
        // False means that no state colours apply and the cell's own palette is used.
        bool Valida = false;
        QColor Texto;
        QColor Fundo;
        bool Negrito = false;
    };
    // What the cells of one row share: its colours and the colour of the grid's lines.
    struct TLinha {
        // The row the other members were read for; -1 when nothing has been read in this painting.
        int Row = -1;
        TCores Cores;
        QColor Grade;
    };

    // The grid paints a row's cells one after the other: the row last read serves them all, for
    // one painting.
    const TLinha& Linha(int row, const QStyleOptionViewItem& option) const
    {
        if (linha_.Row != row) {
            linha_.Row = row;
            linha_.Cores = CoresDaLinha(row);
            const QWidget* grade = option.widget;
            // The style hands the line colour over as an integer. Without a widget to ask, the
            // colour stays invalid and paint draws no lines.
            linha_.Grade = grade ? QColor::fromRgba(static_cast<QRgb>(grade->style()->styleHint(
                                       QStyle::SH_Table_GridLineColor, &option, grade)))
                                 : QColor();
        }
        return linha_;
    }

    // Text and background by the row's state; bold for pending inbound checks.
    TCores CoresDaLinha(int row) const
    {
        TCores cores;
        TDataSet& dados = lista_->qryPedidos;
        // A row outside the fetched ones, or a closed query, gives colours marked as not valid
        // instead of a read beyond the end.
        if (!dados.Active() || row >= dados.RecordCount())
            return cores;
        // Trimmed because a fixed-length column may come back padded with blanks, and "C " would
        // not equal "C".
        const QString status = dados.ValueAt(row, dados.FieldByName(QStringLiteral("STATUS"))).toString().trimmed();
        cores.Valida = true;
        cores.Texto = Qt::black;
        cores.Fundo = Qt::white;
        if (status == QLatin1String("C")) {
            cores.Texto = Qt::white;
            cores.Fundo = QColor(255, 128, 128);
        } else if (status == QLatin1String("B")) {
            cores.Texto = Qt::yellow;
            cores.Fundo = Qt::gray;
        } else if (status == QLatin1String("P")) {
            cores.Texto = Qt::darkGreen;
        } else if (status == QLatin1String("Y")) {
            cores.Texto = Qt::blue;
        } else {
            // Reached only by states without a colour of their own, such as 'A' and 'X'. A
            // paid-off order 'B' with pending checks therefore stays in plain type.
            cores.Negrito = dados.ValueAt(row, dados.FieldByName(QStringLiteral("CONF_ENT_PEND"))).toInt() > 0;
        }
        return cores;
    }

    // Asks by field name and not by column number, because DefinirColunas decides where the column
    // stands.
    static bool ColunaEmail(const QModelIndex& index)
    {
        const TField* campo = static_cast<const TDataSetTableModel*>(index.model())->FieldOfColumn(index.column());
        return campo && campo->FieldName.compare(QLatin1String("ENVIAR_EMAIL"), Qt::CaseInsensitive) == 0;
    }

    // The picture is the same on every row: made once, not per cell painted.
    const QIcon& IconeEmail() const
    {
        // When the image list has no such picture, the open padlock is drawn in its place, so the
        // cell is not left blank.
        if (iconeEmail_.isNull()) {
            QPixmap imagem = ImageLists().imgMainMenu.Image(35);
            if (imagem.isNull())
                imagem = Cadeado(false);
            iconeEmail_ = QIcon(imagem);
        }
        return iconeEmail_;
    }

    TfrmCustomListaOSOrcamento* lista_;
    mutable QIcon iconeEmail_;
    // Mutable because paint is const and still has to remember the row it read last.
    mutable TLinha linha_;
};

// Letters typed into the box turn to upper case, as the shop's records keep them.
void Maiusculas(TkwEdit* caixa)
{
    // textEdited reports typing only, not setText, so the replacement below does not call this
    // handler again.
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto)
            return;
        // setText moves the cursor to the end, so its place is kept and restored; otherwise typing
        // in the middle of a word would jump away after one letter.
        const int cursor = caixa->cursorPosition();
        caixa->setText(maiusculo);
        caixa->setCursorPosition(cursor);
    });
}

TkwEdit* Caixa(QWidget* pai, const QString& nome, int largura)
{
    auto* caixa = new TkwEdit(pai);
    caixa->setObjectName(nome);
    caixa->setFixedWidth(largura);
    return caixa;
}

QDateEdit* Data(QWidget* pai, const QString& nome)
{
    auto* data = new QDateEdit(QDate::currentDate(), pai);
    data->setObjectName(nome);
    data->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    data->setCalendarPopup(true);
    return data;
}

TkwButton* Botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* botao = new TkwButton(texto, pai);
    botao->setObjectName(nome);
    // Takes the width of the text plus 24 pixels, but never less than 90: a caption of 100 pixels
    // gives 124, one of 40 gives 90.
    botao->setMinimumWidth(std::max(90, botao->fontMetrics().horizontalAdvance(texto) + 24));
    botao->setFixedHeight(25);
    return botao;
}

}  // namespace

// Builds the widgets, datasets and connections but runs no search; the first one waits for
// AfterConstruction, when the object is complete.
TfrmCustomListaOSOrcamento::TfrmCustomListaOSOrcamento(QWidget* parent)
    : TfrmCustomMDI(parent),
      IdleClock(InputIdleClock()),
      qryPedidos(Connection().GetDatabase(), Connection().GetTransaction()),
      dsPedidos(&qryPedidos),
      qryItems(Connection().GetDatabase(), Connection().GetTransaction()),
      dsItems(&qryItems)
{
    setObjectName(QStringLiteral("frmCustomListaOSOrcamento"));
    resize(900, 600);
    qryPedidos.Name = QStringLiteral("cdsPedidos");
    qryItems.Name = QStringLiteral("cdsItems");
    qryItems.SetSQL(kSelectItems);
    // TOTAL is not in the statement: it is added as a field and computed for each item row by the
    // handler below.
    qryItems.AddField(QStringLiteral("TOTAL"), TFieldType::ftFloat);
    qryItems.OnCalcFields = [](TDataSet& itens) {
        itens.FieldByName(QStringLiteral("TOTAL")).SetAsFloat(CalcValorLiquidoItem(itens));
    };

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(6, 6, 6, 0);

    // The filter: the field, its box or boxes, the search and see-all buttons.
    auto* filtro = new QHBoxLayout;
    auto* lblCampo = new QLabel(QStringLiteral("Pesquisar por:"), this);
    cboCampo = new QComboBox(this);
    cboCampo->setObjectName(QStringLiteral("cboCampo"));
    lblCampo->setBuddy(cboCampo);
    edtNome = Caixa(this, QStringLiteral("edtNome"), 260);
    Maiusculas(edtNome);
    edtPedido_ID = Caixa(this, QStringLiteral("edtPedido_ID"), 90);
    edtPedido_ID->SetEditStyle(esInteger);
    edtDataIni = Data(this, QStringLiteral("edtDataIni"));
    lblA = new QLabel(QStringLiteral("&a"), this);
    lblA->setBuddy(edtDataFin = Data(this, QStringLiteral("edtDataFin")));
    edtStatus = Caixa(this, QStringLiteral("edtStatus"), 40);
    Maiusculas(edtStatus);
    // A status is a single letter, and the search compares it for equality.
    edtStatus->setMaxLength(1);
    edtPlaca = Caixa(this, QStringLiteral("edtPlaca"), 90);
    Maiusculas(edtPlaca);
    edtPlaca->setMaxLength(7);
    btnAtualizar = Botao(this, QStringLiteral("btnAtualizar"), QStringLiteral("Pesq&uisar"));
    btnVerTodos = Botao(this, QStringLiteral("btnVerTodos"), QStringLiteral("Ver &Todos..."));
    filtro->addWidget(lblCampo);
    filtro->addWidget(cboCampo);
    // The boxes of all search fields share one row; cboCampoChange leaves visible those of the
    // chosen field.
    for (QWidget* caixa : {static_cast<QWidget*>(edtNome), static_cast<QWidget*>(edtPedido_ID),
                           static_cast<QWidget*>(edtDataIni), static_cast<QWidget*>(lblA),
                           static_cast<QWidget*>(edtDataFin), static_cast<QWidget*>(edtStatus),
                           static_cast<QWidget*>(edtPlaca)})
        filtro->addWidget(caixa);
    filtro->addWidget(btnAtualizar);
    filtro->addWidget(btnVerTodos);
    filtro->addStretch();
    principal->addLayout(filtro);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    modelPedidos_ = new TDataSetTableModel(&dsPedidos, DBGrid1);
    modelPedidos_->BatchSize = kLinhasPorPagina;
    // A new search shows new rows under the same titles: the titles stay as they are.
    modelPedidos_->KeepColumnsOnReopen = true;
    DBGrid1->setModel(modelPedidos_);
    DBGrid1->setItemDelegate(new TDelegateLista(this, DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->verticalHeader()->hide();
    // The cells keep the grid's room and the delegate fills the lines: stroking them pixel by pixel
    // costs more than painting the page's text.
    DBGrid1->setGridStyle(Qt::NoPen);
    KeepColumnsSizedToFields(*DBGrid1);
    // A new set of rows shows the columns anew: the hidden ones are hidden again.
    connect(modelPedidos_, &QAbstractItemModel::modelReset, this, [this] { AplicarColunas(); });
    principal->addWidget(DBGrid1, 3);

    dbgItems = new QTableView(this);
    dbgItems->setObjectName(QStringLiteral("dbgItems"));
    modelItems_ = new TDataSetTableModel(&dsItems, dbgItems);
    // The order here is the grid's column order. TOTAL is added at the end and kept out of
    // kCamposItems, so its title does not sort.
    modelItems_->SetColumns(kCamposItems + QStringList{QStringLiteral("TOTAL")});
    dbgItems->setModel(modelItems_);
    dbgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItems->verticalHeader()->hide();
    KeepColumnsSizedToFields(*dbgItems);
    principal->addWidget(dbgItems, 1);

    // The legend and the buttons.
    barraBotoes_ = new QWidget(this);
    auto* rodape = new QHBoxLayout(barraBotoes_);
    rodape->setContentsMargins(0, 0, 0, 0);
    grpLegenda = new QGroupBox(QStringLiteral("Legenda"), barraBotoes_);
    grpLegenda->setObjectName(QStringLiteral("grpLegenda"));
    auto* legenda = new QHBoxLayout(grpLegenda);
    lblTeclaNumero = new QLabel(QStringLiteral("F5-Nº Pedido"), grpLegenda);
    legenda->addWidget(lblTeclaNumero);
    legenda->addWidget(new QLabel(QStringLiteral("F6-Data Emissão"), grpLegenda));
    legenda->addWidget(new QLabel(QStringLiteral("F7-Nome Cliente"), grpLegenda));
    auto* cancelada = new QLabel(QStringLiteral(" Cancelada "), grpLegenda);
    cancelada->setStyleSheet(QStringLiteral("color: white; background: rgb(255,128,128);"));
    legenda->addWidget(cancelada);
    auto* aguardando = new QLabel(QStringLiteral("Ag. Pagamento"), grpLegenda);
    aguardando->setStyleSheet(QStringLiteral("color: darkgreen;"));
    legenda->addWidget(aguardando);
    rodape->addWidget(grpLegenda);
    rodape->addStretch();
    btnOk = Botao(barraBotoes_, QStringLiteral("btnOk"), QStringLiteral("&Ok"));
    btnProcessarConferencias = Botao(barraBotoes_, QStringLiteral("btnProcessarConferencias"),
                                     QStringLiteral("Processar Conferências de Entrada"));
    btnFechar = Botao(barraBotoes_, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"));
    rodape->addWidget(btnProcessarConferencias);
    rodape->addWidget(btnOk);
    rodape->addWidget(btnFechar);
    principal->addWidget(barraBotoes_);

    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar"));
    barra->setSizeGripEnabled(false);
    pnlCadeado = new QLabel(barra);
    pnlCadeado->setObjectName(QStringLiteral("pnlCadeado"));
    pnlCadeado->setFixedWidth(25);
    pnlCadeado->setContentsMargins(1, 1, 0, 0);
    pnlCadeado->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pnlTexto = new QLabel(barra);
    pnlTexto->setObjectName(QStringLiteral("pnlTexto"));
    barra->addWidget(pnlCadeado);
    barra->addWidget(pnlTexto, 1);
    principal->addWidget(barra);
    // The order matters: MostrarCadeado takes index 0 for unlocked and 1 for locked.
    imgControleSenhaVendedor_ = {Cadeado(false), Cadeado(true)};

    // The grid's commands.
    popPedidos = new QMenu(this);
    // Adds the action to the form as well, so that it does not depend on the popup menu. The
    // object names are what other code can find the actions by.
    auto acao = [this](const QString& nome, const QString& texto) {
        auto* a = new QAction(texto, this);
        a->setObjectName(nome);
        addAction(a);
        return a;
    };
    actAbrir = acao(QStringLiteral("actAbrir"), QStringLiteral("&Abrir"));
    actInfoPedidoOS = acao(QStringLiteral("actInfoPedidoOS"), QStringLiteral("Informações Pedido/OS"));
    actCancelar = acao(QStringLiteral("actCancelar"), QStringLiteral("Cancelar"));
    actEstornar = acao(QStringLiteral("actEstornar"), QStringLiteral("Estornar"));
    actCorrigirReservas = acao(QStringLiteral("actCorrigirReservas"), QStringLiteral("Corrigir reservas de estoque"));
    actExportar = acao(QStringLiteral("Exportar1"), QStringLiteral("Exportar"));
    // Left out of the popup menu on purpose of layout below; btnProcessarConferencias is connected
    // to its trigger.
    actProcessarConferenciasEntrada =
        acao(QStringLiteral("actProcessarConferenciasEntrada"), QStringLiteral("Processar Conferências de Entrada"));
    popPedidos->addAction(actAbrir);
    popPedidos->setDefaultAction(actAbrir);
    popPedidos->addAction(actInfoPedidoOS);
    popPedidos->addSeparator();
    popPedidos->addAction(actCancelar);
    popPedidos->addAction(actEstornar);
    popPedidos->addAction(actCorrigirReservas);
    popPedidos->addSeparator();
    popPedidos->addAction(actExportar);

    // Wraps a member function into a slot that runs inside GuardedCall. The outer lambda copies
    // the member pointer and the form, as the slot outlives this constructor; the inner one may
    // use references because it is called at once.
    auto guardado = [](auto membro, TfrmCustomListaOSOrcamento* self) {
        return [membro, self] { GuardedCall([&] { (self->*membro)(); }); };
    };
    connect(actAbrir, &QAction::triggered, this, guardado(&TfrmCustomListaOSOrcamento::btnOkClick, this));
    connect(actInfoPedidoOS, &QAction::triggered, this, guardado(&TfrmCustomListaOSOrcamento::actInfoPedidoOSExecute, this));
    connect(actCancelar, &QAction::triggered, this, guardado(&TfrmCustomListaOSOrcamento::actCancelarExecute, this));
    connect(actEstornar, &QAction::triggered, this, guardado(&TfrmCustomListaOSOrcamento::actEstornarExecute, this));
    connect(actCorrigirReservas, &QAction::triggered, this,
            guardado(&TfrmCustomListaOSOrcamento::actCorrigirReservasExecute, this));
    connect(actExportar, &QAction::triggered, this, guardado(&TfrmCustomListaOSOrcamento::Exportar1Click, this));
    connect(actProcessarConferenciasEntrada, &QAction::triggered, this,
            guardado(&TfrmCustomListaOSOrcamento::actProcessarConferenciasEntradaExecute, this));
    connect(btnProcessarConferencias, &QAbstractButton::clicked, actProcessarConferenciasEntrada, &QAction::trigger);
    connect(btnAtualizar, &QAbstractButton::clicked, this, guardado(&TfrmCustomListaOSOrcamento::btnAtualizarClick, this));
    // Enter in the box of the chosen field searches (from the first date it moves to the second).
    for (QWidget* caixa : std::initializer_list<QWidget*>{edtNome, edtPedido_ID, edtDataFin, edtStatus, edtPlaca})
        ClaimEnter(caixa, [this] { btnAtualizar->Click(); });
    connect(btnOk, &QAbstractButton::clicked, this, guardado(&TfrmCustomListaOSOrcamento::btnOkClick, this));
    connect(btnVerTodos, &QAbstractButton::clicked, this, guardado(&TfrmCustomListaOSOrcamento::btnVerTodosClick, this));
    connect(btnFechar, &QAbstractButton::clicked, this, &QWidget::close);
    connect(cboCampo, &QComboBox::currentIndexChanged, this, [this] { cboCampoChange(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guardado(&TfrmCustomListaOSOrcamento::btnOkClick, this));
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        GuardedCall([&] { DBGrid1CellClick(index.row(), index.column()); });
    });
    // The actions are brought up to date before the menu opens, so it shows what the current row
    // allows.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        AtualizarAcoes();
        popPedidos->popup(DBGrid1->viewport()->mapToGlobal(ponto));
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { GuardedCall([&] { DBGrid1TitleClick(coluna); }); });
    connect(dbgItems->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { GuardedCall([&] { dbgItemsTitleClick(coluna); }); });
    // Must come after setModel, which creates the selection model connected here. Grid rows count
    // from 0 and RecNo from 1, so row 4 is record 5; the comparison avoids moving a cursor that is
    // already there, as happens when the dataset moved first.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid() && qryPedidos.Active() && atual.row() != qryPedidos.RecNo() - 1)
                    GuardedCall([&] { modelPedidos_->MoveToRow(atual.row()); });
                AtualizarAcoes();
                tmrItens->start();
            });

    tmrItens = new QTimer(this);
    tmrItens->setObjectName(QStringLiteral("tmrItens"));
    tmrItens->setSingleShot(true);
    // Each row change restarts the 150 ms, so running down ten rows with the arrow key held loads
    // items once, for the row where it stops.
    tmrItens->setInterval(150);
    connect(tmrItens, &QTimer::timeout, this, [this] { GuardedCall([this] { CarregarItens(); }); });
    // Closing the orders empties the items at once.
    qryPedidos.AfterClose = [this](TDataSet&) {
        tmrItens->stop();
        qryItems.Close();
    };

    tmrProtecaoSenhaVendedor = new QTimer(this);
    tmrProtecaoSenhaVendedor->setObjectName(QStringLiteral("tmrProtecaoSenhaVendedor"));
    // Checks once a second, but runs only after PedeSenhaVendedor has started it.
    tmrProtecaoSenhaVendedor->setInterval(1000);
    connect(tmrProtecaoSenhaVendedor, &QTimer::timeout, this, &TfrmCustomListaOSOrcamento::tmrProtecaoSenhaVendedorTimer);

    // Labels and formats are set on the fields again after every opening.
    qryPedidos.AfterOpen = [this](TDataSet&) { AplicarFormatos(); };
    qryItems.AfterOpen = [this](TDataSet& itens) {
        const std::pair<const char*, const char*> titulos[] = {
            {"PRODUTO_ID", "Código"}, {"AREFERENCIA", "Referência"}, {"DESCRICAO", "Descrição"}, {"QTDE", "Qtde"},
            {"VALORUNIT", "Vr. Unit."}, {"DESCONTO", "Desc%"}, {"TOTAL", "Total"}};
        // Field names are plain ASCII, while the titles hold accents and must be read as UTF-8.
        for (const auto& [campo, titulo] : titulos)
            if (TField* f = itens.FindField(QString::fromLatin1(campo)))
                f->DisplayLabel = QString::fromUtf8(titulo);
        itens.FieldByName(QStringLiteral("VALORUNIT")).DisplayFormat = QStringLiteral("###,###,##0.00");
        itens.FieldByName(QStringLiteral("DESCONTO")).DisplayFormat = QStringLiteral("##0.00");
        itens.FieldByName(QStringLiteral("TOTAL")).DisplayFormat = QStringLiteral("###,###,##0.00");
    };

    // The position of each text must agree with the cp constants, because the index of the box is
    // compared with them in the search, in cboCampoChange and in CaixaDoCampo.
    DefinirCampos({QStringLiteral("Nome Cliente"), QStringLiteral("Numero Pedido"), QStringLiteral("Data Emissão"),
                   QStringLiteral("Status Pedido"), QStringLiteral("Placa")});
    DefinirColunas({{QStringLiteral("ENVIAR_EMAIL"), QStringLiteral("...")},
                    {QStringLiteral("PLACA"), QStringLiteral("Placa")},
                    {QStringLiteral("DESC_VEICULO"), QStringLiteral("Veículo")},
                    {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                    {QStringLiteral("NOMECLIENTE"), QStringLiteral("Nome")},
                    {QStringLiteral("DATAEMISSAO"), QStringLiteral("Data")},
                    {QStringLiteral("VALORPEDIDO"), QStringLiteral("Vr Pedido")},
                    {QStringLiteral("AAPELIDO"), QStringLiteral("Vendedor")},
                    {QStringLiteral("DESC_STATUS"), QStringLiteral("Status")}});
}

// The close handler uses the timer and the item query. It is removed first, so closing the orders
// during destruction does not run it.
TfrmCustomListaOSOrcamento::~TfrmCustomListaOSOrcamento()
{
    qryPedidos.AfterClose = nullptr;
    qryItems.Close();
    qryPedidos.Close();
}

// Loads the items of the current order, from the timer or directly after a new sort. Stopping the
// timer first keeps a pending run from loading them a second time. Without a current order the
// items stay closed.
void TfrmCustomListaOSOrcamento::CarregarItens()
{
    tmrItens->stop();
    qryItems.Close();
    if (LinhaSelecionada() < 0)
        return;
    qryItems.ParamByName(QStringLiteral("id")).SetAsInteger(ValorSelecionado(QStringLiteral("ID")).toInt());
    qryItems.Open();
}

void TfrmCustomListaOSOrcamento::DefinirCampos(const QStringList& itens)
{
    // Clearing and filling the box would fire the change handler along the way, with indexes that
    // belong to neither list. It is called once by hand at the end, when the date field is chosen.
    const QSignalBlocker bloqueio(cboCampo);
    cboCampo->clear();
    cboCampo->addItems(itens);
    cboCampo->setCurrentIndex(cpData);
    cboCampoChange();
}

// Column i of the model is entry i of colunas_ from here on; AplicarColunas depends on that match.
void TfrmCustomListaOSOrcamento::DefinirColunas(const std::vector<TColunaLista>& colunas)
{
    colunas_ = colunas;
    QStringList campos;
    for (const TColunaLista& coluna : colunas_)
        campos << coluna.Campo;
    modelPedidos_->SetColumns(campos);
    AplicarColunas();
}

// Columns are hidden and not removed, so their indexes stay equal to those of colunas_.
void TfrmCustomListaOSOrcamento::AplicarColunas()
{
    for (int i = 0; i < static_cast<int>(colunas_.size()); ++i)
        DBGrid1->setColumnHidden(i, !colunas_[i].Visivel);
}

// The titles come from the configurable columns, so a field that is not in the query is passed
// over. The fields named below are part of kSelectPedidos and must exist. Number 42 shows as
// 000042.
void TfrmCustomListaOSOrcamento::AplicarFormatos()
{
    for (const TColunaLista& coluna : colunas_)
        if (TField* campo = qryPedidos.FindField(coluna.Campo))
            campo->DisplayLabel = coluna.Titulo;
    qryPedidos.FieldByName(QStringLiteral("NUMERO")).DisplayFormat = QStringLiteral("000000");
    qryPedidos.FieldByName(QStringLiteral("DATAEMISSAO")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
    qryPedidos.FieldByName(QStringLiteral("VALORPEDIDO")).DisplayFormat = QStringLiteral("###,###,##0.00");
    qryPedidos.FieldByName(QStringLiteral("ENVIAR_EMAIL")).DisplayWidth = 3;
    qryPedidos.FieldByName(QStringLiteral("DESC_VEICULO")).DisplayWidth = 24;
}

void TfrmCustomListaOSOrcamento::AfterConstruction()
{
    // While this is true, the search skips the rights check and does not ask for the salesperson's
    // password. The scope guard clears it even when the first search throws.
    construindo_ = true;
    auto fim = qScopeGuard([this] { construindo_ = false; });
    actCorrigirReservas->setVisible(UsuarioZero());
    filtroVendedor_ = 0;
    setWindowTitle(QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"));
    // For these two client codes, the value and salesperson columns are hidden from users who lack
    // the matching right; elsewhere both stay visible.
    if (const int codigo = CodCliente(); codigo == 5 || codigo == 37) {
        for (TColunaLista& coluna : colunas_) {
            if (coluna.Campo.compare(QLatin1String("VALORPEDIDO"), Qt::CaseInsensitive) == 0
                && !PodeAcessar(QStringLiteral("VER_VR_LST_OS")))
                coluna.Visivel = false;
            if (coluna.Campo.compare(QLatin1String("AAPELIDO"), Qt::CaseInsensitive) == 0
                && !PodeAcessar(QStringLiteral("VER_VEND_LST_OS")))
                coluna.Visivel = false;
        }
        AplicarColunas();
    }
    edtDataIni->setDate(QDate::currentDate());
    edtDataFin->setDate(QDate::currentDate());
    // Must be settled before the first search below, which restricts the list to status 'A' when
    // it is false.
    verTodos_ = PodeAcessar(QStringLiteral("P_VER_TODOS_F11"));
    btnVerTodos->setEnabled(verTodos_);
    cboCampoChange();
    btnAtualizarClick();
    // With warehouse checking in use, reversal is hidden and the processing of inbound checks is
    // offered instead. AtualizarAcoes applies the same rule to actEstornar at each row change.
    const bool wms = ConfigAssigned() && Config().GetUsaConferenciaWms();
    actEstornar->setVisible(!wms);
    actProcessarConferenciasEntrada->setVisible(wms);
    btnProcessarConferencias->setVisible(wms);
    MostrarCadeado();
    AtualizarAcoes();
    // Typing starts in the box of the chosen field.
    if (QWidget* caixa = CaixaDoCampo())
        caixa->setFocus();
}

// For a date search this is the first of the two boxes. No chosen field gives null, which callers
// must test.
QWidget* TfrmCustomListaOSOrcamento::CaixaDoCampo() const
{
    switch (cboCampo->currentIndex()) {
    case cpNome: return edtNome;
    case cpNumero: return edtPedido_ID;
    case cpData: return edtDataIni;
    case cpStatus: return edtStatus;
    case cpPlaca: return edtPlaca;
    default: return nullptr;
    }
}

void TfrmCustomListaOSOrcamento::cboCampoChange()
{
    const int campo = cboCampo->currentIndex();
    edtNome->setVisible(campo == cpNome);
    edtPedido_ID->setVisible(campo == cpNumero);
    edtDataIni->setVisible(campo == cpData);
    lblA->setVisible(campo == cpData);
    edtDataFin->setVisible(campo == cpData);
    edtStatus->setVisible(campo == cpStatus);
    edtPlaca->setVisible(campo == cpPlaca);
}

// F5 to F8 pick a search field and put the cursor in its box. With Shift, Ctrl or Alt held, the
// key goes to the base form.
bool TfrmCustomListaOSOrcamento::FormKeyDown(QKeyEvent& event)
{
    if (event.modifiers() & ~Qt::KeypadModifier)
        return TfrmCustomMDI::FormKeyDown(event);
    // A field beyond the end of the list is refused, so a list offering fewer fields ignores that
    // key. cboCampoChange is called explicitly because choosing the index already chosen sends no
    // signal, and the box has to be visible before it gets the focus.
    auto escolher = [this](int campo, QWidget* caixa) {
        if (campo >= cboCampo->count())
            return false;
        cboCampo->setCurrentIndex(campo);
        cboCampoChange();
        caixa->setFocus();
        return true;
    };
    switch (event.key()) {
    case Qt::Key_F5: return escolher(cpNumero, edtPedido_ID);
    case Qt::Key_F6: return escolher(cpData, edtDataIni);
    case Qt::Key_F7: return escolher(cpNome, edtNome);
    case Qt::Key_F8: return escolher(cpPlaca, edtPlaca);
    default: return TfrmCustomMDI::FormKeyDown(event);
    }
}

// Builds the where clause of the search and hands it to AbrirConsulta. Every way out before the
// guard is dismissed, including an exception, closes the orders, and the close handler empties the
// items.
void TfrmCustomListaOSOrcamento::btnAtualizarClick()
{
    // A search that lists nothing empties the grid; one that lists reopens it at once, so the grid
    // shows the new rows once and not an empty grid before them.
    auto vazia = qScopeGuard([this] { qryPedidos.Close(); });
    const int campo = cboCampo->currentIndex();
    if (!construindo_) {
        // Searching by name, date or status needs a right; number and plate are not in the table
        // and are open to everyone. The check is skipped at opening, where the default date search
        // would otherwise greet the user with a warning.
        const std::pair<int, std::pair<const char16_t*, const char16_t*>> direitos[] = {
            {cpNome, {u"S_PESQ_NOME_CLI", u"Usuário sem permissão para pesquisar pelo nome do cliente"}},
            {cpData, {u"S_PESQ_DATA", u"Usuário sem permissão para pesquisar pela data de emissão"}},
            {cpStatus, {u"S_PESQ_STATUS", u"Usuário sem permissão para pesquisar pelo status"}}};
        for (const auto& [c, direito] : direitos)
            if (c == campo && !PodeAcessar(QString::fromUtf16(direito.first))) {
                qryPedidos.Close();
                Aviso(kTituloPesquisa, QString::fromUtf16(direito.second));
                return;
            }
    }

    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    AdicionarRestricaoTipo(*criteria);
    criteria->Add(r.Eq(QStringLiteral("p.acodempresa"), GetCodEmpresaAtualText()));
    // Adds to the chosen field's condition and does not replace it: a user limited to open orders
    // who searches for status 'B' asks for 'A' and 'B' at once and gets an empty list.
    if (!verTodos_)
        criteria->Add(r.Eq(QStringLiteral("p.status"), QStringLiteral("A")));
    switch (campo) {
    case cpNome: criteria->Add(r.Like(QStringLiteral("p.nomecliente"), edtNome->text())); break;
    case cpNumero: criteria->Add(r.Eq(QStringLiteral("p.numero"), static_cast<int>(edtPedido_ID->GetAsInteger()))); break;
    case cpData:
        // The limits run from the first moment of the first day to the last moment of the second,
        // so the same day in both boxes lists that whole day, whatever the time of the orders.
        criteria->Add(r.Ge(QStringLiteral("p.dataemissao"), edtDataIni->date().startOfDay(), TCritDataType::ftDateTime));
        criteria->Add(r.Le(QStringLiteral("p.dataemissao"), edtDataFin->date().endOfDay(), TCritDataType::ftDateTime));
        break;
    case cpStatus: criteria->Add(r.Eq(QStringLiteral("p.status"), edtStatus->text())); break;
    case cpPlaca: criteria->Add(r.Like(QStringLiteral("p.placa"), edtPlaca->text())); break;
    default: break;
    }

    // Supervisors see the orders of every salesperson even when the shop uses salesperson
    // passwords.
    if (!Supervisor() && UsaSenhaVendedor()) {
        // A locked list shows nothing: the first search at opening does not ask, and lists no one's orders.
        qryPedidos.Close();
        if (construindo_ && !desbloqueado_)
            return;
        // Returns at once while the list is unlocked, so the password is not asked for at each
        // search.
        if (!PedeSenhaVendedor()) {
            Aviso(kTituloPesquisa, QStringLiteral("Acesso negado"));
            return;
        }
        // Read after the password step, which sets it: when salesperson 12 has unlocked the list,
        // only orders of 12 are found.
        criteria->Add(r.Eq(QStringLiteral("p.vendedor_id"), filtroVendedor_));
    }
    // From here on the rows are wanted, so the guard must no longer close them when the method
    // ends.
    vazia.dismiss();
    AbrirConsulta(criteria->GetWhere());
}

// indexOf counts from 0 and SQL positions from 1, so NOMECLIENTE, at index 4, gives "order by 5,
// p.numero", or "order by 5 desc, p.numero" when descending. An unknown or empty name gives -1 + 1
// = 0 and falls back to the number. The number as second key keeps equal values in a steady order.
QString TfrmCustomListaOSOrcamento::OrdemSQL() const
{
    const int posicao = kCamposPedidos.indexOf(ordem_.toUpper()) + 1;
    if (posicao <= 0)
        return QStringLiteral("order by p.numero");
    return QStringLiteral("order by %1%2, p.numero").arg(posicao).arg(ordemDesc_ ? QStringLiteral(" desc") : QString());
}

// Runs the order query with the given condition and the current sort. The condition is kept in
// where_ so that Reabrir can repeat it without reading the search boxes, which may have changed
// since.
void TfrmCustomListaOSOrcamento::AbrirConsulta(const QString& where)
{
    where_ = where;
    // The grids and the items follow once, when the rows and their formats are ready.
    qryPedidos.DisableControls();
    // If the query fails, the grid would stay cut off from its dataset; the guard reconnects it.
    auto liberar = qScopeGuard([this] { qryPedidos.EnableControls(); });
    qryPedidos.Close();
    qryPedidos.SetSQL(kSelectPedidos + (where.isEmpty() ? QString() : QStringLiteral("where ") + where + u'\n')
                      + OrdemSQL());
    qryPedidos.Open();
    // The first page is read before the grid hears of the new rows: it lays them out and paints
    // them once, instead of growing from the one row the open read.
    qryPedidos.FetchRows(kLinhasPorPagina - qryPedidos.RecordCount());
    // Dismissed before the call below, so that DisableControls is answered by exactly one
    // EnableControls.
    liberar.dismiss();
    qryPedidos.EnableControls();
    if (!qryPedidos.IsEmpty())
        DBGrid1->selectRow(0);
    AtualizarAcoes();
    // Started by hand, because selecting row 0 need not count as a row change when the grid was
    // there already.
    tmrItens->start();
}

// Repeats the last search and returns to the same order by its id, since its row number may have
// changed. An order that no longer meets the condition, such as one just cancelled in a list of
// open orders, is not found, and the first row stays selected.
void TfrmCustomListaOSOrcamento::Reabrir()
{
    const QVariant id = ValorSelecionado(QStringLiteral("ID"));
    AbrirConsulta(where_);
    if (id.isValid() && qryPedidos.Locate(QStringLiteral("ID"), id))
        DBGrid1->selectRow(qryPedidos.RecNo() - 1);
}

// Reads the remaining rows first, because the grid has loaded them only page by page and orders
// further down would be missed. The rows are then read by index, without walking the cursor
// through them.
std::vector<int> TfrmCustomListaOSOrcamento::IdsListados(const QString& status)
{
    std::vector<int> ids;
    if (!qryPedidos.Active())
        return ids;
    qryPedidos.FetchAll();
    TField& id = qryPedidos.FieldByName(QStringLiteral("ID"));
    TField& estado = qryPedidos.FieldByName(QStringLiteral("STATUS"));
    for (int linha = 0; linha < qryPedidos.RecordCount(); ++linha)
        if (qryPedidos.ValueAt(linha, estado).toString().trimmed() == status)
            ids.push_back(qryPedidos.ValueAt(linha, id).toInt());
    return ids;
}

// Answers whether the list may be shown, asking for the password if it is locked. While unlocked,
// the salesperson who opened it stays the filter.
bool TfrmCustomListaOSOrcamento::PedeSenhaVendedor()
{
    if (desbloqueado_)
        return true;
    // The idle check rests while the password is being asked. A refusal leaves it stopped, which
    // is fine because the list is still locked.
    tmrProtecaoSenhaVendedor->stop();
    int codigo = 0;
    QString nome;
    if (!TfrmDlgPedeSenhaVendedor::Execute(codigo, &nome))
        return false;
    filtroVendedor_ = codigo;
    // The code is padded to three digits: salesperson 7 appears as 007.
    pnlTexto->setText(Format(QStringLiteral("Acesso liberado para: %.3d-%s"), {codigo, nome}));
    // Fifteen seconds, kept in milliseconds; the timer handler divides by 1000 before comparing.
    tempoBloqueioMs_ = 15000;
    desbloqueado_ = true;
    tmrProtecaoSenhaVendedor->start();
    MostrarCadeado();
    return true;
}

// Without a clock the user counts as active, so the list does not lock itself.
int TfrmCustomListaOSOrcamento::IdleSeconds() const
{
    return IdleClock ? IdleClock->IdleSeconds() : 0;
}

// Locks the list once the idle time reaches the limit: 15000 ms gives 15, so 14 idle seconds keep
// it open and 15 lock it. The next search then asks for the password again.
void TfrmCustomListaOSOrcamento::tmrProtecaoSenhaVendedorTimer()
{
    if (!UsaSenhaVendedor())
        return;
    if (bloqueioExpira_ && IdleSeconds() >= tempoBloqueioMs_ / 1000)
        desbloqueado_ = false;
    MostrarCadeado();
}

// Shows no padlock at all when the shop does not use salesperson passwords.
void TfrmCustomListaOSOrcamento::MostrarCadeado()
{
    pnlCadeado->setPixmap(UsaSenhaVendedor() ? imgControleSenhaVendedor_[desbloqueado_ ? 0 : 1] : QPixmap());
}

// The current row counted from 0, or -1 when the query is closed or empty. It comes from the
// dataset's cursor, so it can be trusted only after the cursor has followed the grid.
int TfrmCustomListaOSOrcamento::LinhaSelecionada() const
{
    if (!qryPedidos.Active() || qryPedidos.IsEmpty())
        return -1;
    return qryPedidos.RecNo() - 1;
}

// Selecting a row normally moves the dataset through the row-change handler. The second step
// covers the case where that did not happen, so a command that follows reads the right order.
void TfrmCustomListaOSOrcamento::SelecionarLinha(int row)
{
    DBGrid1->selectRow(row);
    if (qryPedidos.Active() && row >= 0 && row != qryPedidos.RecNo() - 1)
        modelPedidos_->MoveToRow(row);
    AtualizarAcoes();
}

// Without a current row the value is invalid, which turns into 0 or an empty text when converted.
QVariant TfrmCustomListaOSOrcamento::ValorSelecionado(const QString& campo) const
{
    if (LinhaSelecionada() < 0)
        return QVariant();
    return qryPedidos.FieldByName(campo).Value();
}

// Fits the commands to the current row. An empty list gives an empty status, which fails every
// comparison below and so disables cancelling and reversing without a test of its own.
void TfrmCustomListaOSOrcamento::AtualizarAcoes()
{
    const bool vazio = LinhaSelecionada() < 0;
    const QString status = vazio ? QString() : ValorSelecionado(QStringLiteral("STATUS")).toString().trimmed();
    const bool ordemServico = !vazio && ValorSelecionado(QStringLiteral("TIPO")).toString().trimmed() == QLatin1String("R");
    const bool wms = ConfigAssigned() && Config().GetUsaConferenciaWms();
    actAbrir->setEnabled(!vazio);
    btnOk->setEnabled(!vazio);
    // Offered only when the information screen is registered, as a command or as a dialog;
    // actInfoPedidoOSExecute relies on that.
    actInfoPedidoOS->setEnabled(!vazio && (FormRegistry().HasCommand(QStringLiteral("TfrmDlgInfoPedidoOS"))
                                           || FormRegistry().HasDialog(QStringLiteral("TfrmDlgInfoPedidoOS"))));
    actCancelar->setVisible(ordemServico);
    // Status 'P' allows both cancelling and reversing, 'A' only cancelling, 'C' only reversing,
    // and 'B' neither. Both commands are for type 'R'.
    actCancelar->setEnabled(status == QLatin1String("P") || status == QLatin1String("A"));
    actEstornar->setVisible(ordemServico && !wms);
    actEstornar->setEnabled(status == QLatin1String("C") || status == QLatin1String("P"));
    actCorrigirReservas->setEnabled(!vazio);
    actExportar->setEnabled(!vazio);
    const bool pendente = !vazio && ValorSelecionado(QStringLiteral("CONF_ENT_PEND")).toInt() > 0;
    actProcessarConferenciasEntrada->setEnabled(pendente);
    btnProcessarConferencias->setEnabled(pendente);
}

// Shared by the button, the menu's default action and a double click. A missing row raises an
// error that GuardedCall receives, while a cancelled order only brings a warning.
void TfrmCustomListaOSOrcamento::btnOkClick()
{
    if (LinhaSelecionada() < 0)
        throw EOperacaoInvalida(QStringLiteral("Selecione uma O.S"));
    if (ValorSelecionado(QStringLiteral("STATUS")).toString().trimmed() == QLatin1String("C")) {
        ShowWarning(QStringLiteral("Não é possível abrir uma OS já cancelada"));
        return;
    }
    AbrirPedido(ValorSelecionado(QStringLiteral("ID")).toInt());
}

// Changes what later searches may list but does not search by itself, so the rows on show stay as
// they are.
void TfrmCustomListaOSOrcamento::btnVerTodosClick()
{
    QString supervisor;
    verTodos_ = CheckSupervisor(supervisor);
    btnVerTodos->setEnabled(verTodos_);
    edtDataIni->setEnabled(true);
}

void TfrmCustomListaOSOrcamento::DBGrid1CellClick(int row, int column)
{
    TField* campo = modelPedidos_->FieldOfColumn(column);
    if (!campo || campo->FieldName.compare(QLatin1String("ENVIAR_EMAIL"), Qt::CaseInsensitive) != 0)
        return;
    if (row < 0 || LinhaSelecionada() < 0)
        return;
    // The clicked row is made current first, because the id sent on the next line is read from the
    // dataset's cursor.
    SelecionarLinha(row);
    EnviarPedidoPorEmail(ValorSelecionado(QStringLiteral("ID")).toInt());
}

// A first click on a title sorts ascending, a second one on the same title descending, a third
// ascending again; another title starts over with ascending. An empty list ignores the click.
void TfrmCustomListaOSOrcamento::DBGrid1TitleClick(int column)
{
    if (LinhaSelecionada() < 0)
        return;
    TField* campo = modelPedidos_->FieldOfColumn(column);
    if (!campo || !kCamposPedidos.contains(campo->FieldName.toUpper()))
        return;
    const QString nome = campo->FieldName.toUpper();
    // Compares with the previous column, so it must run before ordem_ is overwritten.
    ordemDesc_ = ordem_ == nome && !ordemDesc_;
    ordem_ = nome;
    Reabrir();
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    DBGrid1->horizontalHeader()->setSortIndicator(column, ordemDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Sorts the items the same way, but in their own statement: a click on VALORUNIT, fifth in the
// list, appends "order by 5".
void TfrmCustomListaOSOrcamento::dbgItemsTitleClick(int column)
{
    if (!qryItems.Active() || qryItems.IsEmpty())
        return;
    TField* campo = modelItems_->FieldOfColumn(column);
    if (!campo)
        return;
    const QString nome = campo->FieldName.toUpper();
    const int posicao = kCamposItems.indexOf(nome) + 1;
    if (posicao <= 0)
        return;  // the calculated total is not a column of the statement
    ordemItensDesc_ = ordemItens_ == nome && !ordemItensDesc_;
    ordemItens_ = nome;
    qryItems.Close();
    qryItems.SetSQL(kSelectItems + QStringLiteral("order by %1%2").arg(posicao).arg(ordemItensDesc_ ? QStringLiteral(" desc") : QString()));
    // The statement has been replaced, so the order's id has to be given again before opening;
    // CarregarItens does both.
    CarregarItens();
    dbgItems->horizontalHeader()->setSortIndicatorShown(true);
    dbgItems->horizontalHeader()->setSortIndicator(column, ordemItensDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfrmCustomListaOSOrcamento::actInfoPedidoOSExecute()
{
    if (LinhaSelecionada() < 0)
        return;
    const int id = ValorSelecionado(QStringLiteral("ID")).toInt();
    const QString nome = QStringLiteral("TfrmDlgInfoPedidoOS");
    // A registered command is preferred and gets the id in a bundle. Otherwise the dialog is
    // created here and gets it as a dynamic property, which has to be set before the dialog runs.
    if (FormRegistry().HasCommand(nome)) {
        IBundlePtr argumentos = TBundle::Create();
        argumentos->SetInteger(QStringLiteral("pedido_id"), id);
        FormRegistry().RunCommand(nome, argumentos);
        return;
    }
    std::unique_ptr<QDialog> dialogo = FormRegistry().CreateDialog(nome);
    dialogo->setProperty("PedidoId", id);
    ExecModal(*dialogo);
}

// Runs the cancellation with this list's own question and status window. The callbacks share the
// local status pointer by reference, which holds because the service lives no longer than this
// method. The list is reopened only after a success.
void TfrmCustomListaOSOrcamento::actCancelarExecute()
{
    if (LinhaSelecionada() < 0)
        return;
    TCancelamentoOS servico(TOrigemCancelamento::Lista);
    servico.Confirmar = [] { return Pergunta(QStringLiteral("Cancelar"), QStringLiteral("Confirma o cancelamento?")); };
    TfrmDlgStatus* status = nullptr;
    servico.StatusAbrir = [&status](const QString& texto) { status = ShowStatusDialog(texto); };
    servico.StatusTexto = [&status](const QString& texto) {
        // A text that arrives before the window is open, or after it was closed, is dropped.
        if (status)
            status->SetMessage(texto);
    };
    servico.StatusFechar = [&status] {
        TfrmDlgStatus::CloseDialog(status);
        status = nullptr;
    };
    const TPedidoCancelamento pedido{ValorSelecionado(QStringLiteral("ID")).toInt(),
                                     ValorSelecionado(QStringLiteral("NUMERO")).toInt(),
                                     ValorSelecionado(QStringLiteral("STATUS")).toString().trimmed()};
    if (servico.Cancelar(pedido))
        Reabrir();
}

// Works like the cancellation but without a status window; a reversal that is refused or given up
// leaves the list as it is.
void TfrmCustomListaOSOrcamento::actEstornarExecute()
{
    if (LinhaSelecionada() < 0)
        return;
    TCancelamentoOS servico(TOrigemCancelamento::Lista);
    servico.Confirmar = [] { return Pergunta(QStringLiteral("Estornar"), QStringLiteral("Confirma o estorno?")); };
    const TPedidoCancelamento pedido{ValorSelecionado(QStringLiteral("ID")).toInt(),
                                     ValorSelecionado(QStringLiteral("NUMERO")).toInt(),
                                     ValorSelecionado(QStringLiteral("STATUS")).toString().trimmed()};
    if (servico.Estornar(pedido))
        Reabrir();
}

void TfrmCustomListaOSOrcamento::actCorrigirReservasExecute()
{
    // Asks for the user again although the action is hidden from others, since a hidden action
    // could still be triggered from code.
    if (LinhaSelecionada() < 0 || !UsuarioZero())
        return;
    if (!Pergunta(QStringLiteral("Estoque reservado"),
                  QStringLiteral("Confirma o processo de correção das reservas de estoque?")))
        return;
    TReservasPedido reservas;
    // Progress is written into the status bar, over the text that names the salesperson who
    // unlocked the list.
    reservas.Progresso = [this](const QString& texto) { pnlTexto->setText(texto); };
    reservas.CorrigirReservas(ValorSelecionado(QStringLiteral("ID")).toInt(),
                              ValorSelecionado(QStringLiteral("STATUS")).toString().trimmed());
    Informacao(QStringLiteral("Estoque reservado"), QStringLiteral("Operação finalizado com sucesso!"));
    Reabrir();
}

void TfrmCustomListaOSOrcamento::actProcessarConferenciasEntradaExecute()
{
    if (LinhaSelecionada() < 0)
        return;
    int conferidos = 0;
    int aguardando = 0;
    // Both counters are filled by the call. The summary is shown only if it succeeded and at least
    // one item was checked or is waiting.
    if (ProcessarConferenciasEntrada(ValorSelecionado(QStringLiteral("ID")).toInt(), conferidos, aguardando)
        && (conferidos > 0 || aguardando > 0))
        Informacao(QStringLiteral("Processo conferência de entrada"),
                   Format(QStringLiteral("Processo concluído...\r\nQtde de itens conferidos: %d\r\n"
                                         "Qtde de itens aguardando conferência: %d"),
                          {conferidos, aguardando}));
    // Runs whatever the outcome, so the pending count that drives the bold type and the buttons is
    // read again.
    Reabrir();
}

void TfrmCustomListaOSOrcamento::Exportar1Click()
{
    TfrmDlgExportarGrid::Executar(*modelPedidos_, this);
}

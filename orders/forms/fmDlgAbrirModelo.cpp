/*
 * Lets the user pick an order template and the items of it to launch. Two linked queries drive the
 * two grids: templates in qryModelos_, and the items of the current one in qryModelosItens_.
 * Typing a description only narrows the templates; the items are loaded when a template is fixed
 * by its number, in edtCodigoExit, which EscolherModeloAtual also uses. ExecuteAbrirModelo shows
 * the dialog and, on OK, reads the template number and item codes from the open queries.
 */
#include "orders/forms/fmDlgAbrirModelo.h"

#include <QCheckBox>
#include <algorithm>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/connection/Connection.h"
#include "platform/data/DataLink.h"
#include "platform/data/Field.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

const QString kSqlModelos = QStringLiteral("SELECT * FROM ORCAMENTOS_MODELOS");
// The left joins keep a template item in the list even when its product or manufacturer has no
// record; those columns are then null.
const QString kSqlItens = QStringLiteral(
    "select i.acodproduto item, p.fabricante_id, p.adescricao descricao, p.areferencia referencia, "
    "f.arazaosocial fabricante, cast(p.nprecovenda as numeric(15,2)) as preco_venda "
    "from orcamentos_modelos_items i left join produtos p on (i.acodproduto = p.acodproduto) "
    "left join fornecedor f on (p.fabricante_id = f.acodfornecedor)");
// Kept apart from the select because edtCodigoExit puts a where clause between the two.
const QString kOrdemItens = QStringLiteral(" order by p.tipoproduto desc, p.adescricao");

// A column the query does not return is skipped, and an empty format leaves the field's own format
// in place.
void Rotular(TDataSet& dataSet, const char* campo, const QString& rotulo, const QString& formato = QString())
{
    if (TField* field = dataSet.FindField(QString::fromLatin1(campo))) {
        field->DisplayLabel = rotulo;
        if (!formato.isEmpty())
            field->DisplayFormat = formato;
    }
}

// Shows just the fields named, in the order given. Whole-row selection matters to ItensEscolhidos,
// which asks the grid for its selected rows.
TkwDBGrid* Grade(TDataSource* source, QWidget* parent, const char* name, std::initializer_list<const char*> campos)
{
    auto* grade = new TkwDBGrid(source, parent);
    grade->setObjectName(QString::fromLatin1(name));
    grade->SetReadOnly(true);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    std::vector<TkwDBGridColumn> colunas;
    for (const char* campo : campos) {
        TkwDBGridColumn coluna;
        coluna.FieldName = QString::fromLatin1(campo);
        colunas.push_back(coluna);
    }
    grade->SetColumns(std::move(colunas));
    return grade;
}

}  // namespace

TfrmDlgAbrirModelo::TfrmDlgAbrirModelo(QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent),
      qryModelos_(Connection().GetDatabase(), Connection().GetTransaction()),
      qryModelosItens_(Connection().GetDatabase(), Connection().GetTransaction()),
      dsModelos_(std::make_unique<TDataSource>(&qryModelos_)),
      dsModelosItens_(std::make_unique<TDataSource>(&qryModelosItens_))
{
    setObjectName(QStringLiteral("frmDlgAbrirModelo"));
    setWindowTitle(QString::fromUtf8("Lançamento de Incidências Padrão"));
    btnAjuda->hide();

    // The labels are set after each open because the SQL is changed and the queries reopened while
    // the dialog is in use.
    qryModelos_.AfterOpen = [](TDataSet& modelos) {
        Rotular(modelos, "ID", QString::fromUtf8("Código"), QStringLiteral("000"));
        Rotular(modelos, "ADESCRICAO", QString::fromUtf8("Descrição"));
    };
    qryModelosItens_.AfterOpen = [](TDataSet& itens) {
        Rotular(itens, "ITEM", QStringLiteral("Codigo"));
        Rotular(itens, "DESCRICAO", QStringLiteral("Descricao"));
        Rotular(itens, "REFERENCIA", QStringLiteral("Referencia"));
        Rotular(itens, "FABRICANTE", QStringLiteral("Fabricante"));
        Rotular(itens, "PRECO_VENDA", QStringLiteral("Preco de Venda"), QStringLiteral("###,###,##0.00"));
    };
    // The items follow the current template.
    qryModelosItens_.SetDataSource(dsModelos_.get());

    auto* lblCodigo = new QLabel(QString::fromUtf8("&Incidência:"), this);
    edtCodigo = new TkwEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setFixedWidth(80);
    lblCodigo->setBuddy(edtCodigo);
    auto* lblDescr = new QLabel(QString::fromUtf8("&Descrição:"), this);
    edtDescr = new TkwEdit(this);
    edtDescr->setObjectName(QStringLiteral("edtDescr"));
    edtDescr->setMaxLength(60);
    lblDescr->setBuddy(edtDescr);
    // textEdited fires for the user's typing and not for setText, so neither the upper-casing here
    // nor the text set in edtCodigoExit starts another search. setText sends the cursor to the
    // end, hence the saved position, which lets the user correct the middle of a word.
    connect(edtDescr, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = edtDescr->cursorPosition();
        edtDescr->setText(texto.toUpper());
        edtDescr->setCursorPosition(cursor);
        GuardedCall([this] { FiltrarPorDescricao(); });
    });

    DBGrid1 = Grade(dsModelos_.get(), this, "DBGrid1", {"ID", "ADESCRICAO"});
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* lblItens = new QLabel(QString::fromUtf8("Co&mposição da Incidência:"), this);
    dbgItens = Grade(dsModelosItens_.get(), this, "dbgItens",
                     {"ITEM", "DESCRICAO", "REFERENCIA", "FABRICANTE", "PRECO_VENDA"});
    // Several items can be marked at once, while the template grid above allows a single row.
    dbgItens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblItens->setBuddy(dbgItens);
    chkLancarTodos = new QCheckBox(QString::fromUtf8("&Lançar Todos"), this);
    chkLancarTodos->setObjectName(QStringLiteral("chkLancarTodos"));
    memDica = new QLabel(QString::fromUtf8(
                             "Digite o código da incidência padrão e tecle Enter. Escolha os itens que serão "
                             "lançados no orçamento ou na OS com Ctrl e clique, e confirme com Ok. "
                             "Com o código da incidência em branco todas são listadas."),
                         this);
    memDica->setObjectName(QStringLiteral("memDica"));
    memDica->setWordWrap(true);

    auto* campos = new QGridLayout;
    campos->addWidget(lblCodigo, 0, 0);
    campos->addWidget(lblDescr, 0, 1);
    campos->addWidget(edtCodigo, 1, 0);
    campos->addWidget(edtDescr, 1, 1);
    campos->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 42 + 8, 12, 8 + 25 + 8);
    layout->addLayout(campos);
    layout->addWidget(DBGrid1, 2);
    layout->addWidget(lblItens);
    layout->addWidget(dbgItens, 3);
    layout->addWidget(chkLancarTodos);
    layout->addWidget(memDica);
    setMinimumSize(760, 540);
    resize(minimumSize());

    QWidget::setTabOrder(edtCodigo, edtDescr);
    QWidget::setTabOrder(edtDescr, DBGrid1);
    QWidget::setTabOrder(DBGrid1, dbgItens);
    QWidget::setTabOrder(dbgItens, chkLancarTodos);
    QWidget::setTabOrder(chkLancarTodos, btnOk);

    // Leaving the number box for the Cancel button, or while the dialog is not visible, must not
    // start a search or complain about a half-typed number.
    connect(edtCodigo, &TkwCustomEdit::exited, this, [this] {
        if (isVisible() && focusWidget() != btnCancela)
            GuardedCall([this] { edtCodigoExit(); });
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { GuardedCall([this] { EscolherModeloAtual(); }); });
    connect(dbgItens, &QAbstractItemView::doubleClicked, this, [this] { GuardedCall([this] { EscolherModeloAtual(); }); });

    // Only the templates are opened at the start; the items query stays closed until a template is
    // chosen.
    qryModelos_.SetSQL(kSqlModelos + QStringLiteral(" ORDER BY ADESCRICAO"));
    qryModelos_.Open();
    edtCodigo->setFocus();
}

// The items query is detached by hand because dsModelos_, declared after both queries, is
// destroyed before them, and the query would otherwise still point at it.
TfrmDlgAbrirModelo::~TfrmDlgAbrirModelo()
{
    qryModelosItens_.Close();
    qryModelosItens_.SetDataSource(nullptr);
    qryModelos_.Close();
}

// A number loads that template and its items. A blank number lists every template with the items
// left closed, unless a description is typed.
void TfrmDlgAbrirModelo::edtCodigoExit()
{
    const QString codigo = edtCodigo->text().trimmed();
    // Keeps the list already filtered by description, which a reload of all templates would wipe
    // out.
    if (codigo.isEmpty() && !edtDescr->text().trimmed().isEmpty())
        return;
    // The items depend on the current template, so they are closed first and, below, opened last.
    qryModelosItens_.Close();
    qryModelos_.Close();
    if (codigo.isEmpty()) {
        qryModelos_.SetSQL(kSqlModelos + QStringLiteral(" ORDER BY ADESCRICAO"));
        qryModelosItens_.SetSQL(kSqlItens + kOrdemItens);
        qryModelos_.Open();
    } else {
        // StrToInt raises an error on text that is not a number; both queries are closed by then,
        // so IdModeloAtual gives 0 and ItensEscolhidos an empty list until a new search.
        const int id = StrToInt(codigo);
        qryModelos_.SetSQL(kSqlModelos + QStringLiteral(" WHERE ID = :ID ORDER BY ADESCRICAO"));
        qryModelos_.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        qryModelosItens_.SetSQL(kSqlItens + QStringLiteral(" where orcamento_modelo_id = :id") + kOrdemItens);
        // The items' :id is not set here: it comes from the current template through the data
        // source, so the template has to be open first.
        qryModelos_.Open();
        qryModelosItens_.Open();
    }
    // A number with no template clears the description.
    edtDescr->setText(qryModelos_.IsEmpty() ? QString()
                                            : qryModelos_.FieldByName(QStringLiteral("ADESCRICAO")).AsString());
}

void TfrmDlgAbrirModelo::FiltrarPorDescricao()
{
    QString padrao = edtDescr->text().toUpper();
    // FREIO becomes FREIO% and finds descriptions starting with it. A pattern that already holds a
    // % is used as typed, so %FREIO finds those ending in it.
    if (!padrao.contains(QLatin1Char('%')))
        padrao += QLatin1Char('%');
    // With nothing typed the present list and its loaded items are left untouched.
    if (padrao == QLatin1String("%"))
        return;
    qryModelosItens_.Close();
    qryModelos_.Close();
    qryModelos_.SetSQL(kSqlModelos + QStringLiteral(" WHERE ADESCRICAO LIKE :DESCRICAO ORDER BY ADESCRICAO"));
    qryModelos_.ParamByName(QStringLiteral("DESCRICAO")).SetAsString(padrao);
    qryModelos_.Open();
}

// Goes the same way as a typed number: with template 12 current, the box gets 12 and edtCodigoExit
// reloads that template alone with its items. The number must be read before that call, which
// closes the query.
void TfrmDlgAbrirModelo::EscolherModeloAtual()
{
    if (!qryModelos_.Active() || qryModelos_.IsEmpty())
        return;
    edtCodigo->setText(QString::number(IdModeloAtual()));
    edtDescr->clear();
    edtCodigoExit();
    btnOk->setFocus();
}

// Enter in the template grid chooses the template, and elsewhere it moves to the next control as
// Tab does. On a button, or with Ctrl held, it is not used up here.
bool TfrmDlgAbrirModelo::FormKeyDown(QKeyEvent& event)
{
    const QWidget* foco = focusWidget();
    const bool naGrade = foco == DBGrid1 || foco == dbgItens;
    if (IsEnterKey(event) && !(event.modifiers() & Qt::ControlModifier)) {
        if (foco == DBGrid1) {
            GuardedCall([this] { EscolherModeloAtual(); });
            return true;
        }
        if (!qobject_cast<const TkwButton*>(foco)) {
            focusNextChild();
            return true;
        }
    }
    if (!naGrade && foco != edtDescr && event.key() != Qt::Key_Tab && event.key() != Qt::Key_Escape)
        GuardedCall([this] { FiltrarPorDescricao(); });
    return TfrmDlgOkCancelHelpApp::FormKeyDown(event);
}

// Gives 0 when no template is open or listed. The const_cast is there because the query is read
// through non-const methods.
int TfrmDlgAbrirModelo::IdModeloAtual() const
{
    auto& modelos = const_cast<TIBQuery&>(qryModelos_);
    if (!modelos.Active() || modelos.IsEmpty())
        return 0;
    return modelos.FieldByName(QStringLiteral("ID")).AsInteger();
}

// Returns an empty list while the items are not loaded. Either way of reading moves the query's
// current record.
QStringList TfrmDlgAbrirModelo::ItensEscolhidos() const
{
    auto& itens = const_cast<TIBQuery&>(qryModelosItens_);
    QStringList codigos;
    if (!itens.Active() || itens.IsEmpty())
        return codigos;
    if (chkLancarTodos->isChecked()) {
        itens.First();
        while (!itens.Eof()) {
            codigos << itens.FieldByName(QStringLiteral("ITEM")).AsString();
            itens.Next();
        }
        return codigos;
    }
    QList<int> linhas;
    for (const QModelIndex& indice : dbgItens->selectionModel()->selectedRows())
        linhas << indice.row();
    // The selection comes in no promised order, so the rows are sorted to give the codes in grid
    // order.
    std::sort(linhas.begin(), linhas.end());
    for (int linha : linhas) {
        // Grid rows count from 0 and records from 1: rows 4 and 1 marked with Ctrl are sorted to 1
        // and 4 and read records 2 and 5.
        itens.SetRecNo(linha + 1);
        codigos << itens.FieldByName(QStringLiteral("ITEM")).AsString();
    }
    return codigos;
}

// The two outputs are written only on OK; otherwise the caller's values stay as they were. True
// does not promise any items: the list is empty when no row was marked, and the number is 0 when
// no template was current.
bool ExecuteAbrirModelo(QStringList& itens, int& idModelo)
{
    TfrmDlgAbrirModelo dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    idModelo = dialog.IdModeloAtual();
    itens = dialog.ItensEscolhidos();
    return true;
}

// Other code opens the picker through this launcher entry, without depending on the dialog class,
// so this has to run before the entry is first used.
void RegisterAbrirModelo()
{
    DialogLaunchers().OpenModeloOrcamento = ExecuteAbrirModelo;
}

REGISTER_SCREEN(TfrmDlgAbrirModelo);

#include "shell/search/fmDlgPesquisa.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include "core/connection/Connection.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Criteria.h"
#include "core/logger/ILogger.h"
#include "core/logger/Logger.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/DataLink.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/Hints.h"
#include "shell/controls/StatusPanel.h"
#include "shell/controls/kwButton.h"
#include "shell/search/LastSearch.h"
#include "shell/search/SearchGrid.h"

namespace {

constexpr int kStatusHeight = 20;

// The hourglass while the database works; the normal cursor comes back whatever happens.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QToolButton* NavigatorButton(QWidget* parent, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(25, 25);
    return button;
}

}  // namespace

TfrmDlgPesquisa::TfrmDlgPesquisa(QWidget* parent, TIBDatabase* database)
    : TfrmDlgOkCancelHelpApp(parent),
      dataSource_(std::make_unique<TDataSource>()),
      transaction_(std::make_unique<TIBTransaction>()),
      query1_(std::make_unique<TkwIBQuery>()),
      query2_(std::make_unique<TkwIBQuery>())
{
    IBTransaction1 = transaction_.get();
    Query1 = query1_.get();
    Query2 = query2_.get();
    DataSource1 = dataSource_.get();

    TIBDatabase* shared = database ? database : Connection().GetDatabase();
    IBTransaction1->SetDefaultDatabase(shared);
    // Reads the latest committed rows, never waits for a lock, never writes.
    IBTransaction1->Params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                              QStringLiteral("nowait"), QStringLiteral("read")};
    Query1->Name = QStringLiteral("Query1");
    Query2->Name = QStringLiteral("Query2");
    for (TkwIBQuery* query : {Query1, Query2}) {
        query->SetDatabase(shared);
        query->SetTransaction(IBTransaction1);
    }
    DataSource1->SetDataSet(Query1);
    Query1->AfterOpen = [this](TDataSet& dataSet) {
        btnOk->setEnabled(!dataSet.IsEmpty());
        SetStatusText(0, QString());
        // A search shapes the grid once its new result is complete (EndNewResult).
        if (!dataSet.ControlsDisabled())
            DBGrid1->ApplyColumns();
    };
    Query1->AfterClose = [this](TDataSet&) { QueryClosed(); };

    BuildComponents();
    SetStatusText(-1, QString());
}

TfrmDlgPesquisa::~TfrmDlgPesquisa()
{
    SaveColumnsFile();
    // The grid and the navigator watch the data source: they go before it.
    delete DBGrid1;
    delete DBNavigator1;
    Query1->AfterClose = nullptr;
    Query1->Close();
    Query2->Close();
    if (IBTransaction1->InTransaction())
        IBTransaction1->Rollback();
}

void TfrmDlgPesquisa::BuildComponents()
{
    // Wide enough for the navigator, "Contar registros" and the three buttons on one row.
    setMinimumSize(496, 300);
    resize(496, 353);
    btnOk->setText(QStringLiteral("&Ok"));
    btnCancela->setText(QStringLiteral("Ca&ncela"));
    btnAjuda->setText(QStringLiteral("Aj&uda"));
    btnOk->SetModalResult(mrNone);  // its click decides
    btnOk->setEnabled(false);
    connect(btnOk, &TkwButton::clicked, this, &TfrmDlgPesquisa::Confirm);

    Label7 = new QLabel(QStringLiteral("&Campo:"), this);
    Label8 = new QLabel(QStringLiteral("&Procurar por:"), this);
    cboCampo = new QComboBox(this);
    cboCampo->setObjectName(QStringLiteral("cboCampo"));
    cboCampo->setToolTip(QStringLiteral("Escolha o campo a pesquisar..."));
    Label7->setBuddy(cboCampo);
    connect(cboCampo, qOverload<int>(&QComboBox::activated), this, [this] {
        FieldChanged();
        ApplyFieldLength();
    });
    connect(cboCampo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ApplyFieldLength(); });
    edtWhat = new TkwEdit(this);
    edtWhat->setObjectName(QStringLiteral("edtWhat"));
    // No searched column is longer; a text of thousands of characters would break the engine's index key.
    edtWhat->setMaxLength(kMaxSearchLength);
    edtWhat->SetOptions(foAlpha | foNumeric | foChar);
    edtWhat->setToolTip(QStringLiteral(
        "Digite aqui o que você deseja pesquisar.\n"
        "DICA: Use o caractere % como um caractere coringa. Com ele é possível pesquisar o conteúdo em qualquer parte. Ex:\n"
        "Pesquisando %MAR% você encontraria os registros onde MAR estivesse em qualquer parte (início, meio ou fim)"));
    Label8->setBuddy(edtWhat);
    // Character case upper: what is typed is shown and searched in capitals.
    connect(edtWhat, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = edtWhat->cursorPosition();
            edtWhat->setText(upper);
            edtWhat->setCursorPosition(caret);
        }
    });
    connect(edtWhat, &QLineEdit::textChanged, this, [this] { SetPesquisarDefault(true); });
    connect(edtWhat, &TkwCustomEdit::entered, this, [this] { SetPesquisarDefault(true); });
    edtWhat->installEventFilter(this);

    btnPesquisar = new TkwButton(QStringLiteral("Pes&quisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setToolTip(QStringLiteral(
        "Pressione este botão para efetuar a pesquisa pelo valor digitado no campo 'Procurar por'"));
    connect(btnPesquisar, &TkwButton::clicked, this, &TfrmDlgPesquisa::Search);

    DBGrid1 = new TSearchGrid(DataSource1, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    connect(DBGrid1, &TSearchGrid::titleClicked, this, &TfrmDlgPesquisa::OrderByColumn);
    connect(DBGrid1, &TSearchGrid::gridDoubleClicked, this, &TfrmDlgPesquisa::Confirm);
    connect(DBGrid1, &TSearchGrid::entered, this, [this] { SetOkDefault(true); });
    connect(DBGrid1, &TSearchGrid::exited, this, [this] { SetOkDefault(false); });
    connect(DBGrid1, &TSearchGrid::printableKey, this, [this](const QString& text) {
        edtWhat->setFocus(Qt::OtherFocusReason);
        edtWhat->setText(text);
        edtWhat->setCursorPosition(text.size());
    });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        Query1->SetRecNo(index.row() + 1);
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && Query1->Active() && Query1->RecNo() != current.row() + 1)
                    Query1->SetRecNo(current.row() + 1);
            });

    DBNavigator1 = new QWidget(this);
    auto* navigation = new QHBoxLayout(DBNavigator1);
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->setSpacing(0);
    const auto addMove = [&](const QString& text, const QString& hint, void (TDataSet::*move)()) {
        QToolButton* button = NavigatorButton(DBNavigator1, text, hint);
        navigation->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, move] {
            if (Query1->Active())
                (Query1->*move)();
            if (Query1->RecNo() > 0)
                DBGrid1->selectRow(Query1->RecNo() - 1);
        });
    };
    addMove(QStringLiteral("|<"), QStringLiteral("Primeiro registro"), &TDataSet::First);
    addMove(QStringLiteral("<"), QStringLiteral("Registro anterior"), &TDataSet::Prior);
    addMove(QStringLiteral(">"), QStringLiteral("Próximo registro"), &TDataSet::Next);
    addMove(QStringLiteral(">|"), QStringLiteral("Último registro"), &TDataSet::Last);

    chkContarRegistros = new QCheckBox(QStringLiteral("Con&tar registros"), this);
    chkContarRegistros->setObjectName(QStringLiteral("chkContarRegistros"));
    chkContarRegistros->setToolTip(QStringLiteral(
        "Marque para ver a quantidade de registros encontrados. Desmarque p/ uma pesquisa mais rápida"));

    StatusBar1 = new QWidget(this);
    // Short Portuguese messages need no shaping of their letters: the wait message, painted while
    // the engine works, is laid out faster.
    QFont plain = StatusBar1->font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    StatusBar1->setFont(plain);
    auto* status = new QHBoxLayout(StatusBar1);
    status->setContentsMargins(2, 0, 2, 0);
    for (int width : {130, 120, 0}) {
        auto* panel = new TStatusPanel(StatusBar1);
        panel->setFrameShape(QFrame::StyledPanel);
        // The bar's height; a panel of fixed width too takes a new text (the wait message at every
        // search) without laying the status bar out again.
        panel->setFixedHeight(kStatusHeight);
        if (width > 0)
            panel->setFixedWidth(width);
        status->addWidget(panel, width > 0 ? 0 : 1);
        panels_.append(panel);
    }

    QWidget::setTabOrder(cboCampo, edtWhat);
    QWidget::setTabOrder(edtWhat, btnPesquisar);
    QWidget::setTabOrder(btnPesquisar, DBGrid1);
    QWidget::setTabOrder(DBGrid1, chkContarRegistros);
    QWidget::setTabOrder(chkContarRegistros, btnOk);
}

// Fields row under the header band, the grid filling the middle, navigator and buttons at the
// bottom above the status bar.
void TfrmDlgPesquisa::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelpApp::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int statusHeight = kStatusHeight;
    Label7->setGeometry(8, 48, 130, 14);
    cboCampo->setGeometry(8, 63, 130, 21);
    Label8->setGeometry(144, 48, 200, 14);
    edtWhat->setGeometry(144, 63, std::max(60, w - 144 - 8 - 86), 21);
    btnPesquisar->setGeometry(w - 8 - 80, 61, 80, 25);
    const int buttonsTop = h - statusHeight - 6 - 25;
    DBGrid1->setGeometry(8, 92, w - 16, std::max(40, buttonsTop - 6 - 92));
    DBNavigator1->setGeometry(8, buttonsTop, 100, 25);
    const QSize check = chkContarRegistros->sizeHint();
    chkContarRegistros->setGeometry(114, buttonsTop + (25 - check.height()) / 2, check.width(), check.height());
    for (TkwButton* button : {btnOk, btnCancela, btnAjuda})
        button->move(button->x(), buttonsTop);
    StatusBar1->setGeometry(0, h - statusHeight, w, statusHeight);
}

void TfrmDlgPesquisa::SetSearchFields(const QStringList& captions)
{
    const QSignalBlocker block(cboCampo);
    cboCampo->clear();
    cboCampo->addItems(captions);
}

void TfrmDlgPesquisa::SetColumns(const TSearchColumns& columns)
{
    designColumns_ = columns;
    DBGrid1->Columns = columns;
    columnsLoaded_ = false;
}

int TfrmDlgPesquisa::Campo() const
{
    return cboCampo->currentIndex();
}

void TfrmDlgPesquisa::SetCampo(int index)
{
    const QSignalBlocker block(cboCampo);
    cboCampo->setCurrentIndex(index);
    ApplyFieldLength();
}

bool TfrmDlgPesquisa::HasResult() const
{
    return Query1->Active() && !Query1->IsEmpty();
}

// The panels are painted with the rest of the dialog when the search ends (the new result, the
// message cleared), not each on its own at once.
void TfrmDlgPesquisa::SetStatusText(int index, const QString& text)
{
    for (int i = 0; i < panels_.size(); ++i)
        if ((index == -1 || i == index) && panels_[i]->text() != text)
            panels_[i]->setText(text);
}

QString TfrmDlgPesquisa::StatusText(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_[index]->text() : QString();
}

QString TfrmDlgPesquisa::GetConfigKey() const
{
    return QStringLiteral("Pesquisas.") + objectName().mid(3);
}

void TfrmDlgPesquisa::SetPesquisarDefault(bool value)
{
    btnPesquisar->SetDefault(value);
    if (value)
        btnOk->SetDefault(false);
}

void TfrmDlgPesquisa::SetOkDefault(bool value)
{
    btnOk->SetDefault(value);
    if (value)
        btnPesquisar->SetDefault(false);
}

// ---------------------------------------------------------------- showing and keys

void TfrmDlgPesquisa::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelpApp::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    EnsureColumnsLoaded();
    LoadLastSearch();
    RebuildFieldHint();
    edtWhat->setFocus(Qt::OtherFocusReason);
    FieldChanged();
    ApplyFieldLength();
    edtWhat->selectAll();
}

QString TfrmDlgPesquisa::FieldHint() const
{
    QString hint = QStringLiteral("Campo de Pesquisa. Use as teclas:");
    for (int i = 0; i < cboCampo->count(); ++i)
        hint += QStringLiteral("\n<F%1> - %2").arg(i + 2).arg(cboCampo->itemText(i));
    return hint;
}

void TfrmDlgPesquisa::RebuildFieldHint()
{
    PresentFieldHint(FieldHint());
}

// Any focus change or window activation closes a hint: it shows once the dialog's window has the
// focus and is active, whichever comes last.
void TfrmDlgPesquisa::PresentFieldHint(const QString& hint)
{
    cboCampo->setToolTip(hint);
    fieldHintPending_ = true;
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    QMetaObject::invokeMethod(this, [this] { ShowPendingFieldHint(); }, Qt::QueuedConnection);
}

void TfrmDlgPesquisa::ShowPendingFieldHint()
{
    if (!fieldHintPending_ || !isVisible() || !isActiveWindow() || !windowHandle()
        || QGuiApplication::focusWindow() != windowHandle())
        return;
    fieldHintPending_ = false;
    // The hint lies over the top of the grid: it shows only while the grid holds no result.
    if (HasResult())
        return;
    QToolTip::showText(cboCampo->mapToGlobal(QPoint(2, 2)), WrappedHint(cboCampo->toolTip()), cboCampo);
}

void TfrmDlgPesquisa::HideFieldHint()
{
    fieldHintPending_ = false;
    if (!QToolTip::isVisible() || QToolTip::text() != WrappedHint(cboCampo->toolTip()))
        return;
    QToolTip::hideText();
    // Hiding fades the hint out after a pause; the typing goes on now.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible())
            window->hide();
}

void TfrmDlgPesquisa::changeEvent(QEvent* event)
{
    TfrmDlgOkCancelHelpApp::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && fieldHintPending_)
        QMetaObject::invokeMethod(this, [this] { ShowPendingFieldHint(); }, Qt::QueuedConnection);
}

bool TfrmDlgPesquisa::FormKeyDown(QKeyEvent& event)
{
    // In place of the dialog bases' keys: Enter acts through the default button only.
    HideFieldHint();
    const int key = event.key();
    if (key < Qt::Key_F2 || key > Qt::Key_F8 || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int index = key - Qt::Key_F2;
    if (index >= cboCampo->count())
        return false;
    SetCampo(index);
    FieldChanged();
    ApplyFieldLength();
    SetPesquisarDefault(true);
    return true;
}

void TfrmDlgPesquisa::PassGridKeys(QWidget* edit)
{
    gridKeyEdits_ << edit;
    edit->installEventFilter(this);
}

// Page Up, Page Down, Up and Down in the search text walk the result in the grid.
bool TfrmDlgPesquisa::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::FocusIn && fieldHintPending_)
        QMetaObject::invokeMethod(this, [this] { ShowPendingFieldHint(); }, Qt::QueuedConnection);
    if ((watched == edtWhat || gridKeyEdits_.contains(watched))
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress)
            HideFieldHint();
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (event->type() == QEvent::KeyPress) {
                DBGrid1->setFocus(Qt::OtherFocusReason);
                QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers());
                QKeyEvent release(QEvent::KeyRelease, key->key(), key->modifiers());
                QApplication::sendEvent(DBGrid1, &press);
                QApplication::sendEvent(DBGrid1, &release);
            }
            return true;
        default: break;
        }
    }
    return TfrmDlgOkCancelHelpApp::eventFilter(watched, event);
}

// ---------------------------------------------------------------- searching

void TfrmDlgPesquisa::Search()
{
    HideFieldHint();
    try {
        BeforeSearch();
    } catch (const EAbort&) {
        return;
    }
    try {
        TWaitCursor wait;
        RunSearch();
    } catch (const EIBError& error) {
        // The engine's own text is English and technical: logged, not shown.
        AfterSearch();
        GetLogger()->Error(QStringLiteral("Pesquisa recusada pelo banco de dados em %1: %2").arg(objectName(), error.Message()));
        throw Exception(QStringLiteral("Não foi possível fazer esta pesquisa. Revise o texto digitado e tente de novo."));
    } catch (...) {
        AfterSearch();
        throw;
    }
    AfterSearch();
}

void TfrmDlgPesquisa::SetFieldLengths(const QList<int>& lengths)
{
    fieldLengths_ = lengths;
    ApplyFieldLength();
}

void TfrmDlgPesquisa::ApplyFieldLength()
{
    const int campo = Campo();
    if (campo >= 0 && campo < fieldLengths_.size() && fieldLengths_[campo] > 0)
        edtWhat->setMaxLength(fieldLengths_[campo]);
}

void TfrmDlgPesquisa::RunSearch()
{
    BeginNewResult();
    try {
        // The statement is built again from its parts below; the same text keeps its parameters
        // and its prepared statement.
        Query1->Close();
        Query1->Where.clear();
        searchParams_ = TCritParams();
        BuildSQL();
        Query1->OrderBy = orderText_;
        Query1->BuildSQL();
        BindSearchParams();
        SQLBuilt();
        OpenResult();
    } catch (...) {
        EndNewResult();
        throw;
    }
    EndNewResult();
}

void TfrmDlgPesquisa::AddSearchCriteria(const ICriteria& criteria, int longestText)
{
    TCritParams params = searchParams_;
    QString where = criteria.GetParamWhere(params);
    bool fits = true;
    for (int i = searchParams_.Count(); i < params.Count() && fits; ++i) {
        const QVariant value = params.Value(i);
        fits = value.typeId() != QMetaType::QString || value.toString().size() <= longestText;
    }
    if (fits)
        searchParams_ = params;
    else
        where = criteria.GetWhere();
    if (!where.isEmpty())
        Query1->Where.append(where);
}

void TfrmDlgPesquisa::BindSearchParams()
{
    for (int i = 0; i < searchParams_.Count(); ++i)
        Query1->ParamByName(searchParams_.Name(i)).Value = searchParams_.Value(i);
}

// The grid goes on showing the last result while the new one is read, and then takes it in one
// change: not the empty grid and the lone first row in between, nor its scroll bars going and
// coming back.
void TfrmDlgPesquisa::BeginNewResult()
{
    // Only the outermost change is shown by EndNewResult.
    if (!Query1->ControlsDisabled())
        DBGrid1->ExpectNewResult();
    Query1->DisableControls();
}

void TfrmDlgPesquisa::EndNewResult()
{
    // The grid's rows change once, from the last result's page to the new one's.
    DBGrid1->ReadFirstPage();
    Query1->EnableControls();
    if (!Query1->ControlsDisabled()) {
        // OK kept its state while the result was replaced: it changes, if at all, with the new one.
        btnOk->setEnabled(HasResult());
        DBGrid1->ShowNewResult();
    }
}

void TfrmDlgPesquisa::OpenResult()
{
    TWaitCursor wait;
    // The clerk sees the message while the engine works: no event is handled before the result.
    const QString waiting = QStringLiteral("Aguarde, processando...");
    if (panels_[0]->text() != waiting) {
        SetStatusText(0, waiting);
        // Only its text changed: the frame and the rest of the dialog are not painted again now;
        // the panel copies the picture it kept of the message from the last search.
        panels_[0]->repaint(panels_[0]->contentsRect());
    }
    try {
        if (chkContarRegistros->isChecked())
            CountRecords();
        Query1->Open();
    } catch (...) {
        Query1->Close();
        SetStatusText(0, QString());
        throw;
    }
}

void TfrmDlgPesquisa::CountRecords()
{
    Query2->SelectFields = QStringLiteral("Count(*)");
    Query2->Table = Query1->Table;
    Query2->Where = Query1->Where;
    Query2->GroupBy.clear();
    Query2->Having.clear();
    Query2->OrderBy.clear();
    Query2->BuildSQL();
    Query2->Params().AssignValues(Query1->Params());
    Query2->Open();
    SetStatusText(1, QStringLiteral("Qtd registros: ") + QString::number(Query2->Field(0).AsLargeInt()));
    Query2->Close();
}

void TfrmDlgPesquisa::AfterSearch()
{
    btnPesquisar->SetDefault(false);
    btnOk->SetDefault(HasResult());
}

// The read-only transaction ends with the result, so no search keeps one open.
void TfrmDlgPesquisa::QueryClosed()
{
    // A result being replaced keeps OK as it is until EndNewResult: the wait message painted at
    // once shows the dialog as it was, with nothing else painted in between.
    if (!Query1->ControlsDisabled())
        btnOk->setEnabled(false);
    SetStatusText(-1, QString());
    if (IBTransaction1->InTransaction() && !Query2->Active())
        IBTransaction1->Rollback();
}

QString TfrmDlgPesquisa::OrderFieldOfColumn(int column)
{
    // The field of the result, never a text read from a file.
    TField* field = DBGrid1->FieldOfColumn(column);
    return field ? field->FieldName : QString();
}

void TfrmDlgPesquisa::ToggleOrder(int column)
{
    const QString expression = OrderFieldOfColumn(column);
    if (expression.isEmpty())
        return;
    orderText_ = expression.compare(orderText_, Qt::CaseInsensitive) == 0 ? expression + QStringLiteral(" DESC")
                                                                          : expression;
}

void TfrmDlgPesquisa::OrderByColumn(int column)
{
    if (!HasResult())
        return;
    ToggleOrder(column);
    const QString title = DBGrid1->TitleOfColumn(column);
    BeginNewResult();
    try {
        Query1->Close();
        Query1->OrderBy = orderText_;
        Query1->BuildSQL();
        BindSearchParams();
        SQLBuilt();
        OpenResult();
    } catch (...) {
        EndNewResult();
        throw;
    }
    EndNewResult();
    SetStatusText(2, QStringLiteral("Ordernado por: ") + title);
}

void TfrmDlgPesquisa::Confirm()
{
    if (HasResult())
        TfrmDlgGeneric::SetModalResult(mrOk);
}

void TfrmDlgPesquisa::done(int result)
{
    SaveLastSearch();
    TfrmDlgOkCancelHelpApp::done(result);
}

// ---------------------------------------------------------------- what the station remembers

TLocalConfig* TfrmDlgPesquisa::EffectiveSettings() const
{
    if (Settings)
        return Settings;
    try {
        return &GetLocalConfig();
    } catch (const Exception& error) {
        GetLogger()->Warn(QStringLiteral("Pesquisa sem configurações da estação: ") + error.Message());
        return nullptr;
    }
}

void TfrmDlgPesquisa::LoadLastSearch()
{
    TLastSearch search;
    search.Valor = edtWhat->text();
    search.Campo = Campo();
    try {
        if (TLocalConfig* settings = EffectiveSettings();
            settings && DecodeLastSearch(settings->ReadStringDef(GetConfigKey(), QString()), search)) {
            if (search.Campo >= 0 && search.Campo < cboCampo->count())
                SetCampo(search.Campo);
            edtWhat->setText(search.Valor);
        }
    } catch (const Exception&) {
        // An unreadable remembered search keeps what the dialog had.
    }
    edtWhat->selectAll();
}

void TfrmDlgPesquisa::SaveLastSearch()
{
    try {
        if (TLocalConfig* settings = EffectiveSettings())
            settings->WriteString(GetConfigKey(), EncodeLastSearch({Campo(), edtWhat->text()}));
    } catch (const Exception& error) {
        GetLogger()->Warn(QStringLiteral("Não foi possível guardar a última pesquisa de %1: %2")
                              .arg(objectName(), error.Message()));
    }
}

void TfrmDlgPesquisa::EnsureColumnsLoaded()
{
    if (columnsLoaded_)
        return;
    columnsLoaded_ = true;
    QStringList allowed;
    for (const TSearchColumn& column : designColumns_)
        allowed << column.FieldName;
    TSearchColumns loaded;
    if (LoadColumns(ColumnsFileName(objectName()), allowed, loaded))
        DBGrid1->Columns = MergeColumns(designColumns_, loaded);
}

void TfrmDlgPesquisa::SaveColumnsFile()
{
    if (objectName().size() <= 6)
        return;
    try {
        EnsureColumnsLoaded();
        SaveColumns(ColumnsFileName(objectName()), DBGrid1->CurrentColumns());
    } catch (const Exception& error) {
        GetLogger()->Warn(QStringLiteral("Não foi possível guardar as colunas de %1: %2")
                              .arg(objectName(), error.Message()));
    }
}

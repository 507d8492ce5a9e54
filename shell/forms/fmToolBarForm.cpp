/*
 * Gives the register forms their title, toolbar, shortcuts and closing question, all acting on the
 * data set bound to DSDados. StateLink listens to that data source and calls UpdateActions, which
 * enables actions and buttons from the data set's state. A click triggers an action, the action
 * calls a virtual method such as PostRecord, which descendants override, and the toolbar is then
 * evaluated again. The copy buffer keeps one record's values by field position between CopyRecord
 * and PasteRecord. FormCreate has to run once the data source is bound; it opens the data set and
 * sizes the buffer.
 */
#include "shell/forms/fmToolBarForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/text/DataSetUtils.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/IBQuery.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalSeam.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/RecordAction.h"

// Re-evaluates the toolbar whenever the data set changes state, row or data.
class TfrmToolBarForm::StateLink : public TDataLink {
public:
    explicit StateLink(TfrmToolBarForm& form) : form_(form) {}

protected:
    // All notifications lead to the same full evaluation. UpdateActions here only reads the data
    // set; an override that changed it would be called again from these.
    void ActiveChanged() override { form_.UpdateActions(); }
    void DataSetChanged() override { form_.UpdateActions(); }
    void DataSetScrolled() override { form_.UpdateActions(); }
    void RecordChanged(TField*) override { form_.UpdateActions(); }
    void EditingChanged() override { form_.UpdateActions(); }

private:
    TfrmToolBarForm& form_;
};

TfrmToolBarForm::TfrmToolBarForm(QWidget* parent)
    : TfrmCustomMDI(parent),
      dataSource_(std::make_unique<TDataSource>()),
      stateLink_(std::make_unique<StateLink>(*this))
{
    DSDados = dataSource_.get();
    stateLink_->SetDataSource(DSDados);
    resize(784, 491);
    BuildToolBar();
    // Needs the actions and buttons that BuildToolBar makes, as it uses them without a null check.
    // Called from the constructor, it runs this class's version and not a descendant's override.
    UpdateActions();
}

TfrmToolBarForm::~TfrmToolBarForm()
{
    // Dropped before any other member is destroyed, because the link calls back into the form and
    // a late notification would find it half gone.
    stateLink_.reset();
}

QAction* TfrmToolBarForm::AddAction(const char* name, const QString& caption, const QString& hint)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    return action;
}

QToolButton* TfrmToolBarForm::AddButton(const char* name, const QString& caption, const QString& hint, QAction* action)
{
    auto* button = new QToolButton(MainToolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(56, 36);
    button->setAutoRaise(true);
    // The click is forwarded, but the action is not made the button's default action, so the
    // enabled state is not shared by itself; UpdateActions copies it. Buttons added without an
    // action are connected separately, as Voltar, Avançar and Fechar are.
    if (action)
        connect(button, &QToolButton::clicked, action, [action] {
            if (action->isEnabled())
                action->trigger();
        });
    MainToolBar->addWidget(button);
    return button;
}

void TfrmToolBarForm::BuildToolBar()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlTituloDaJanela = new QLabel(this);
    pnlTituloDaJanela->setObjectName(QStringLiteral("pnlTituloDaJanela"));
    pnlTituloDaJanela->setAutoFillBackground(true);
    QPalette title = pnlTituloDaJanela->palette();
    title.setColor(QPalette::Window, QColor(87, 108, 147));
    title.setColor(QPalette::WindowText, Qt::white);
    pnlTituloDaJanela->setPalette(title);
    layout->addWidget(pnlTituloDaJanela);

    MainToolBar = new QToolBar(this);
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setAutoFillBackground(true);
    QPalette grey = MainToolBar->palette();
    grey.setColor(QPalette::Window, QColor(195, 195, 195));
    MainToolBar->setPalette(grey);
    layout->addWidget(MainToolBar);
    // Descendants add their panels to this same layout, below the toolbar, as TfrmCadBizObj does
    // with pnlDados.
    layout->addStretch(1);

    actDataSetDelete = AddAction("actDataSetDelete", QStringLiteral("&Excluir"), QStringLiteral("Exclui o registro atual"));
    actDataSetCancel = AddAction("actDataSetCancel", QStringLiteral("&Cancelar"), QStringLiteral("Cancela as alterações feitas"));
    actDataSetInsert = AddAction("actDataSetInsert", QStringLiteral("&Incluir"), QStringLiteral("Inclui um novo registro"));
    actDataSetPost = AddAction("actDataSetPost", QStringLiteral("&Gravar"), QStringLiteral("Salva as alterações feitas"));
    actCopiar = AddAction("actCopiar", QStringLiteral("Copiar"), QString());
    actColar = AddAction("actColar", QStringLiteral("Colar"), QString());
    actImprimir = AddAction("actImprimir", QStringLiteral("Im&primir"), QString());

    tbVoltar = AddButton("tbVoltar", QStringLiteral("Voltar"), QStringLiteral("Volta p/ a tela anterior"));
    tbAvancar = AddButton("tbAvancar", QStringLiteral("Avançar"), QStringLiteral("Avança p/ a próxima tela"));
    tbIncluir = AddButton("tbIncluir", actDataSetInsert->text(), actDataSetInsert->toolTip(), actDataSetInsert);
    tbSalvar = AddButton("tbSalvar", actDataSetPost->text(), actDataSetPost->toolTip(), actDataSetPost);
    ToolButton1 = AddButton("ToolButton1", actCopiar->text(), QStringLiteral("Copia os dados"), actCopiar);
    ToolButton2 = AddButton("ToolButton2", actColar->text(), QStringLiteral("Cola os dados copiados"), actColar);
    tbExcluir = AddButton("tbExcluir", QStringLiteral("E&xcluir"), actDataSetDelete->toolTip(), actDataSetDelete);
    tbCancelar = AddButton("tbCancelar", QStringLiteral("Ca&ncelar"), actDataSetCancel->toolTip(), actDataSetCancel);
    tbLocalizar = AddButton("tbLocalizar", QStringLiteral("Localizar"), QString());
    // Possible only after AddButton has put the button on the toolbar, since it is hidden through
    // the action the toolbar made for it.
    SetToolButtonVisible(tbLocalizar, false);
    tbImprimir = AddButton("tbImprimir", actImprimir->text(), QStringLiteral("Clique aqui para imprimir"), actImprimir);
    tbFechar = AddButton("tbFechar", QStringLiteral("Fechar"), QStringLiteral("Fecha esta tela"));
    tbAjuda = AddButton("tbAjuda", QStringLiteral("Ajuda"), QStringLiteral("Abre a ajuda do sistema"));
    // A click on the toolbar thus leaves the focus in the edit being typed into, which means no
    // focus change writes the text to its field; CopyRecord forces one for that reason.
    for (QToolButton* button : MainToolBar->findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::NoFocus);

    // The lambdas call virtual methods, so the descendant's insert, save or delete runs.
    // UpdateActions follows each one because a refused or failed action may change nothing that
    // the data link would report.
    connect(actDataSetInsert, &QAction::triggered, this, [this] { InsertRecord(); UpdateActions(); });
    connect(actDataSetPost, &QAction::triggered, this, [this] { PostRecord(); UpdateActions(); });
    connect(actDataSetDelete, &QAction::triggered, this, [this] { DeleteRecord(); UpdateActions(); });
    connect(actDataSetCancel, &QAction::triggered, this, [this] { CancelRecord(); UpdateActions(); });
    connect(actCopiar, &QAction::triggered, this, [this] { CopyRecord(); UpdateActions(); });
    connect(actColar, &QAction::triggered, this, [this] { Colar(); });
    connect(tbVoltar, &QToolButton::clicked, this, [this] { ActivateSibling(true); });
    connect(tbAvancar, &QToolButton::clicked, this, [this] { ActivateSibling(false); });
    connect(tbFechar, &QToolButton::clicked, this, &QWidget::close);
}

void TfrmToolBarForm::SetToolButtonVisible(QToolButton* button, bool visible)
{
    // addWidget wrapped each button in an action of the toolbar, which is found again here by
    // comparing widgets. A button that is not on the toolbar is shown or hidden directly.
    for (QAction* action : MainToolBar->actions())
        if (MainToolBar->widgetForAction(action) == button) {
            action->setVisible(visible);
            return;
        }
    button->setVisible(visible);
}

void TfrmToolBarForm::FormCreate()
{
    if (created_)
        return;
    // Set before the opening, so a nested or later call returns at once. It also means that an
    // opening that throws is not tried again the next time the form is shown.
    created_ = true;
    OpenDataSet();
    if (TDataSet* dataSet = DataSet())
        copyBuffer_.assign(static_cast<size_t>(dataSet->FieldCount()), QVariant());
    bufferFilled_ = false;
    UpdateActions();
}

void TfrmToolBarForm::showEvent(QShowEvent* event)
{
    // Runs before the base handler, so the data set is open by the time the form appears; on later
    // shows it does nothing.
    FormCreate();
    TfrmCustomMDI::showEvent(event);
}

TDataSet* TfrmToolBarForm::DataSet() const
{
    // Looked up on each call and not stored, so a descendant that binds another data set to
    // DSDados redirects the methods of this class.
    return DSDados->DataSet();
}

void TfrmToolBarForm::OpenDataSet()
{
    if (TDataSet* dataSet = DataSet(); dataSet && !dataSet->Active())
        dataSet->Open();
}

bool TfrmToolBarForm::HasPendingChanges() const
{
    TDataSet* dataSet = DataSet();
    if (!dataSet)
        return false;
    // A row in edit is pending for any kind of data set. After it is posted, changes can still
    // wait in a query's cached updates or in a client data set's change count, and these keep
    // Gravar and Cancelar enabled.
    if (DataSetIsEditing(*dataSet))
        return true;
    if (auto* query = dynamic_cast<TIBQuery*>(dataSet))
        return query->CachedUpdates && query->UpdatesPending();
    if (auto* client = dynamic_cast<TClientDataSet*>(dataSet))
        return client->ChangeCount() > 0;
    return false;
}

void TfrmToolBarForm::UpdateActions()
{
    TDataSet* dataSet = DataSet();
    const bool bound = dataSet != nullptr;
    const bool pending = HasPendingChanges();
    const bool filled = bound && dataSet->Active() && !dataSet->IsEmpty();
    // Pending changes swap the two groups: on a filled data set at rest Incluir, Excluir and
    // Imprimir are enabled, and once an edit starts only Gravar and Cancelar are. An open but
    // empty data set at rest allows Incluir alone of these five.
    actDataSetInsert->setEnabled(bound && !pending);
    actDataSetDelete->setEnabled(filled && !pending);
    actDataSetPost->setEnabled(bound && pending);
    actDataSetCancel->setEnabled(bound && pending);
    tbImprimir->setEnabled(filled && !pending);
    // Pasting needs a record already in edit or insert, because PasteRecord sets the fields
    // without calling Edit.
    actColar->setEnabled(bufferFilled_ && bound && DataSetIsEditing(*dataSet));
    actCopiar->setEnabled(true);
    const std::pair<QToolButton*, QAction*> buttons[] = {
        {tbIncluir, actDataSetInsert}, {tbSalvar, actDataSetPost},   {ToolButton1, actCopiar},
        {ToolButton2, actColar},       {tbExcluir, actDataSetDelete}, {tbCancelar, actDataSetCancel}};
    // The buttons take their state from the actions here, so an override that changes an action
    // after calling this version has to set its button too.
    for (const auto& [button, action] : buttons)
        button->setEnabled(action->isEnabled());
}

// ---------------------------------------------------------------- the data-set actions

void TfrmToolBarForm::InsertRecord()
{
    if (TDataSet* dataSet = DataSet())
        dataSet->Insert();
}

bool TfrmToolBarForm::PostRecord()
{
    // Nothing in edit counts as success, since the result answers whether anything was refused.
    TDataSet* dataSet = DataSet();
    if (!dataSet || !DataSetIsEditing(*dataSet))
        return true;
    return TryRecordAction([dataSet] { dataSet->Post(); });
}

bool TfrmToolBarForm::DeleteRecord()
{
    TDataSet* dataSet = DataSet();
    if (!dataSet)
        return false;
    return TryRecordAction([dataSet] { dataSet->Delete(); });
}

void TfrmToolBarForm::CancelRecord()
{
    TDataSet* dataSet = DataSet();
    if (!dataSet)
        return;
    // Two layers are undone: CancelUpdates drops rows already posted to the cache but not yet
    // applied, and Cancel below drops the row still being edited.
    if (auto* query = dynamic_cast<TIBQuery*>(dataSet); query && query->CachedUpdates && query->UpdatesPending())
        query->CancelUpdates();
    dataSet->Cancel();
}

// ---------------------------------------------------------------- copy and paste

void TfrmToolBarForm::CopyRecord()
{
    TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    // Leaving the focused editor writes what is being typed into its field.
    if (QWidget* focused = focusWidget(); focused && FocusNextControl(this, focused))
        focused->setFocus(Qt::OtherFocusReason);
    // Sized again on each copy, as the fields may differ from those FormCreate saw. It comes after
    // the focus change, so the values read include the text just typed.
    copyBuffer_.assign(static_cast<size_t>(dataSet->FieldCount()), QVariant());
    for (int i = 0; i < dataSet->FieldCount(); ++i)
        copyBuffer_[static_cast<size_t>(i)] = dataSet->Field(i).Value();
    bufferFilled_ = true;
}

void TfrmToolBarForm::Colar()
{
    if (!actColar->isEnabled())
        return;
    if (AskYesNo(QStringLiteral("Quer substituir o registro atual?"), QStringLiteral("Colar")))
        PasteRecord();
    UpdateActions();
}

// Only what the user could type is pasted: the key, read-only, calculated and lookup fields of
// the record keep their own values.
void TfrmToolBarForm::PasteRecord()
{
    TDataSet* dataSet = DataSet();
    if (!dataSet)
        return;
    // Stops at the shorter of the two: with 12 fields in the record and 10 values in the buffer,
    // fields 0 to 9 are considered and the last two stay as they are.
    const int count = std::min(dataSet->FieldCount(), static_cast<int>(copyBuffer_.size()));
    for (int i = 0; i < count; ++i) {
        TField& field = dataSet->Field(i);
        // Fields that hold a nested data set are left out as well, besides those named above.
        const bool writable = field.FieldKind == TFieldKind::fkData && !field.ReadOnly
                              && !(field.ProviderFlags & pfInKey) && field.DataType != TFieldType::ftDataSet;
        if (writable)
            field.SetValue(copyBuffer_[static_cast<size_t>(i)]);
    }
}

// ---------------------------------------------------------------- keys, title, closing

bool TfrmToolBarForm::FormKeyDown(QKeyEvent& event)
{
    // The keypad flag is removed because the modifiers are compared for equality; Ctrl+Shift+S,
    // for instance, is no match and goes to the base class.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    QToolButton* target = nullptr;
    if (modifiers == Qt::ControlModifier && (event.key() == Qt::Key_G || event.key() == Qt::Key_S))
        target = tbSalvar;
    else if (modifiers == Qt::NoModifier && event.key() == Qt::Key_F9)
        target = tbIncluir;
    if (!target)
        return TfrmCustomMDI::FormKeyDown(event);
    // The state may have changed since the last evaluation (a key typed into an edit).
    UpdateActions();
    // The shortcut takes the same path as a mouse click, through the button and its action to the
    // virtual method.
    if (target->isEnabled())
        target->click();
    // The key counts as handled even when the button was disabled, so it is not passed on to the
    // base class.
    return true;
}

void TfrmToolBarForm::changeEvent(QEvent* event)
{
    // The label copies the window title on each change, so a form only needs to set its window
    // title.
    if (event->type() == QEvent::WindowTitleChange)
        pnlTituloDaJanela->setText(windowTitle());
    TfrmCustomMDI::changeEvent(event);
}

void TfrmToolBarForm::closeEvent(QCloseEvent* event)
{
    TDataSet* dataSet = DataSet();
    if (dataSet && DataSetIsEditing(*dataSet)) {
        const QMessageBox::StandardButton answer = ShowMessageBox(
            {QStringLiteral("Fechar"), QStringLiteral("Há dados ainda não gravados. Quer gravá-los agora?"),
             QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel});
        // Stays false unless an answer allows closing: Yes closes only when PostRecord succeeds,
        // No discards the changes and closes, and Cancel keeps the form open with the record as
        // typed.
        bool close = false;
        if (answer == QMessageBox::Yes)
            close = PostRecord();
        else if (answer == QMessageBox::No) {
            CancelRecord();
            close = true;
        }
        if (!close) {
            event->ignore();
            return;
        }
    }
    TfrmCustomMDI::closeEvent(event);
}

void TfrmToolBarForm::ActivateSibling(bool next)
{
    // Only a form placed directly in an MDI subwindow has siblings to move to; anywhere else the
    // buttons do nothing.
    auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = subWindow ? subWindow->mdiArea() : nullptr;
    if (!area)
        return;
    if (next)
        area->activateNextSubWindow();
    else
        area->activatePreviousSubWindow();
}

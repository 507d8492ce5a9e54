/*
 * Ties an edit to one field of a data set through dataLink_. Changes in the data reach the edit
 * through ShowField, and leaving the edit asks the link to update the record, which writes through
 * WriteField. The edit is read-only until the data set is in edit mode, and the event filter
 * requests that mode at the first key that would change the text.
 */
#include "shell/controls/EditFieldLink.h"

#include <algorithm>

#include <QKeyEvent>

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Variants.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/KeyboardRules.h"

TEditFieldLink::TEditFieldLink(TkwCustomEdit* edit) : QObject(edit), edit_(edit)
{
    dataLink_.OnDataChange = [this] { ShowField(); };
    dataLink_.OnEditingChange = [this] { edit_->setReadOnly(!dataLink_.Editing()); };
    dataLink_.OnActiveChange = [this] { edit_->setReadOnly(!dataLink_.Editing()); };
    dataLink_.OnUpdateData = [this] { WriteField(); };
    edit_->setReadOnly(true);
    edit_->installEventFilter(this);
    // textEdited fires for user edits but not for setText, so showing or reformatting a value does
    // not mark the record as changed.
    connect(edit_, &QLineEdit::textEdited, this, [this] { dataLink_.Modified(); });
    connect(edit_, &TkwCustomEdit::exited, this, [this] { Exited(); });
}

void TEditFieldLink::ShowField()
{
    TField* field = dataLink_.Field();
    // A date field is typed in the date edit's way, whatever style the form left on its edit.
    if (field && field->DataType == TFieldType::ftDate && edit_->EditStyle() == esGeneral)
        edit_->SetEditStyle(esDateTime);
    if (!field || field->IsNull()) {
        edit_->setText(QString());
        if (field && field->StoreKind() == TStoreKind::Text && field->Size > 0)
            edit_->setMaxLength(field->Size);
        return;
    }
    switch (edit_->EditStyle()) {
    case esInteger:
        edit_->SetAsInteger(field->AsLargeInt());
        break;
    case esFloat:
    case esCurrency:
    case esPercentage:
        edit_->SetAsFloat(field->AsFloat());  // a percentage field holds the typed number (12,5)
        break;
    case esDateTime:
        edit_->SetAsDateTime(field->AsDateTime());
        break;
    default: {
        // A masked value (CPF, CNPJ) is shown with its literals, longer than what is stored.
        const QString text = field->Text();
        // The limit is set before the text because QLineEdit cuts text to it: a CPF stored as 11
        // digits shows as 14 characters, so the limit becomes 14.
        if (field->StoreKind() == TStoreKind::Text && field->Size > 0)
            edit_->setMaxLength(std::max(field->Size, static_cast<int>(text.size())));
        edit_->setText(text);
        break;
    }
    }
}

void TEditFieldLink::WriteField()
{
    TField* field = dataLink_.Field();
    // An empty box clears the field, where GetAsInteger or TextToFloat would give 0. General and
    // barcode text is written even when empty.
    if (edit_->IsEmpty() && edit_->EditStyle() != esGeneral && edit_->EditStyle() != esBarCode) {
        field->Clear();
        return;
    }
    switch (edit_->EditStyle()) {
    case esInteger:
        field->SetValue(edit_->GetAsInteger());
        break;
    case esFloat:
    case esCurrency:
    case esPercentage:
        // TextToFloat does not divide a percentage, so "12,5%" is stored as 12.5, the number
        // ShowField expects.
        field->SetAsFloat(edit_->TextToFloat(edit_->text()));
        break;
    case esDateTime:
        field->SetAsDateTime(edit_->GetAsDateTime());
        break;
    default:
        field->SetText(edit_->text());
        break;
    }
}

void TEditFieldLink::Exited()
{
    try {
        dataLink_.UpdateRecord();
    } catch (const Exception& e) {
        // A failed write brings the user back to the text. This runs inside the edit's Leave, so a
        // focus change here does not start a second one.
        edit_->selectAll();
        edit_->setFocus(Qt::OtherFocusReason);
        ApplicationShowException(e);
    }
}

bool TEditFieldLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || event->type() != QEvent::KeyPress)
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (key.key() == Qt::Key_Escape) {
        dataLink_.Reset();
        edit_->selectAll();
        return true;
    }
    // Ctrl combinations count only for V and X, so copying with Ctrl+C does not put the data set
    // in edit mode.
    const bool changesText = key.key() == Qt::Key_Delete || key.key() == Qt::Key_Backspace
        || (!key.text().isEmpty() && !IsEnterKey(key) && key.key() != Qt::Key_Tab
            && !(key.modifiers() & Qt::ControlModifier && key.key() != Qt::Key_V && key.key() != Qt::Key_X));
    // Edit() runs before the edit sees the key, so read-only can be lifted in time for that same
    // key to be inserted.
    if (changesText && !dataLink_.Edit())
        return true;  // the data set cannot be edited: the key is dropped
    return false;
}

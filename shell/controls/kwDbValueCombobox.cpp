/*
 * Keeps a combo box and one data set field in step through a field data link. The link's callbacks
 * bring the field's text into the box and write the chosen entry back, while typing, picking or
 * opening the list first asks the link to start editing. Both directions work by position: an
 * entry's index in items_ is also its index in values_. While the code itself fills the box it
 * raises showing_, and UserChanged ignores signals that arrive then.
 */
#include "shell/controls/kwDbValueCombobox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/data/DataSet.h"

TkwDbValueCombobox::TkwDbValueCombobox(QWidget* parent) : QComboBox(parent)
{
    setMaxVisibleItems(8);
    SetStyle(csDropDown);
    dataLink_.OnDataChange = [this] { ShowField(); };
    dataLink_.OnEditingChange = [this] { UpdateReadOnly(); };
    dataLink_.OnActiveChange = [this] { UpdateReadOnly(); };
    dataLink_.OnUpdateData = [this] { WriteField(); };
    connect(this, &QComboBox::activated, this, [this] { UserChanged(); });
    UpdateReadOnly();
}

void TkwDbValueCombobox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    setEditable(style == csDropDown);
    // Only the editable style has a line edit, so its signal is connected here, once setEditable
    // has created it.
    if (QLineEdit* edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, [this] { UserChanged(); });
    UpdateReadOnly();
    ShowField();
}

void TkwDbValueCombobox::SetItems(const QStringList& items)
{
    items_ = items;
    showing_ = true;
    clear();
    addItems(items_);
    showing_ = false;
    // Filling an empty box makes its first entry current, so the field's own entry is shown again.
    ShowField();
}

void TkwDbValueCombobox::SetValues(const QStringList& values)
{
    values_ = values;
    ShowField();
}

void TkwDbValueCombobox::UpdateReadOnly()
{
    if (QLineEdit* edit = lineEdit())
        edit->setReadOnly(!dataLink_.Editing());
}

void TkwDbValueCombobox::ShowField()
{
    showing_ = true;
    TField* field = dataLink_.Field();
    // With items "Sim", "Não" and values "T", "F", a field text of "F" gives index 1 and shows
    // "Não". No field, an unlisted value or a value without an item shows blank.
    const int index = field ? values_.indexOf(field->Text()) : -1;
    if (index >= 0 && index < items_.size()) {
        setCurrentIndex(index);
        setEditText(items_.at(index));
    } else {
        setCurrentIndex(-1);
        setEditText(QString());
    }
    showing_ = false;
}

void TkwDbValueCombobox::WriteField()
{
    // In the editable style the text must equal an item exactly, case included; text that matches
    // none writes an empty string.
    const int index = style_ == csDropDownList ? currentIndex() : items_.indexOf(currentText());
    dataLink_.Field()->SetText(index >= 0 && index < values_.size() ? values_.at(index) : QString());
}

// A change by the user starts editing; when the data set cannot be edited the field shows again.
void TkwDbValueCombobox::UserChanged()
{
    if (showing_)
        return;
    if (dataLink_.Edit()) {
        dataLink_.Modified();
    } else {
        hidePopup();
        ShowField();
    }
}

void TkwDbValueCombobox::showPopup()
{
    // A bound field that refuses editing keeps the list closed; with no field bound the list still
    // opens.
    if (!dataLink_.Edit() && dataLink_.Field())
        return;
    QComboBox::showPopup();
}

void TkwDbValueCombobox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        dataLink_.Reset();
        if (QLineEdit* edit = lineEdit())
            edit->selectAll();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // These keys change the current entry in the base class, so editing has to be granted
        // first.
        if (dataLink_.Field() && !dataLink_.Edit())
            return;
        break;
    default:
        // Only printable characters are stopped; keys such as Ctrl+C go on to the base class.
        if (!event->text().isEmpty() && event->text()[0].isPrint() && dataLink_.Field() && !dataLink_.Edit()) {
            QApplication::beep();
            return;
        }
        break;
    }
    QComboBox::keyPressEvent(event);
}

void TkwDbValueCombobox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Switching to another window or opening the list does not count as leaving the field, so
    // nothing is written yet.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    try {
        dataLink_.UpdateRecord();
    } catch (const Exception& e) {
        if (QLineEdit* edit = lineEdit())
            edit->selectAll();
        setFocus(Qt::OtherFocusReason);
        ApplicationShowException(e);
    }
}

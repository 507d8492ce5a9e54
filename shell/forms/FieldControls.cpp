/*
 * Binds a memo, a check box or a button group to a dataset field through a data link. Field
 * changes reach the widget through OnDataChange, and the widget's value returns through
 * OnUpdateData. A change by the clerk puts the record into edit and marks the link modified; the
 * memo then waits for focus to leave, while the other two write at once.
 */
#include "shell/forms/FieldControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QPlainTextEdit>

#include "platform/data/Field.h"
#include "shell/controls/CustomEdit.h"

// The widget or group is the parent, so Qt destroys the link together with it.
TFieldControlLink::TFieldControlLink(QObject* parent, TDataSource* source, const QString& field) : QObject(parent)
{
    link_.SetDataSource(source);
    link_.SetFieldName(field);
}

void TFieldControlLink::Changed()
{
    // Filling the widget from the field fires its change signal too; without this test, merely
    // scrolling would put the record into edit.
    if (showing_)
        return;
    // When the dataset refuses to go into edit, the link is not marked modified and nothing is
    // written.
    if (!link_.Edit())
        return;
    link_.Modified();
}

bool TFieldControlLink::eventFilter(QObject* watched, QEvent* event)
{
    // A memo left without changes writes nothing. The event is passed on, so the memo still
    // handles its own loss of focus.
    if (event->type() == QEvent::FocusOut && link_.IsModified())
        link_.UpdateRecord();
    return QObject::eventFilter(watched, event);
}

TFieldControlLink* TFieldControlLink::Memo(QPlainTextEdit* memo, TDataSource* source, const QString& field)
{
    auto* link = new TFieldControlLink(memo, source, field);
    link->link_.OnDataChange = [link, memo] {
        link->showing_ = true;
        TField* f = link->link_.Field();
        memo->setPlainText(f ? f->AsString() : QString());
        link->showing_ = false;
    };
    link->link_.OnUpdateData = [link, memo] {
        if (TField* f = link->link_.Field())
            f->SetAsString(memo->toPlainText());
    };
    connect(memo, &QPlainTextEdit::textChanged, link, &TFieldControlLink::Changed);
    memo->installEventFilter(link);
    return link;
}

TFieldControlLink* TFieldControlLink::Check(QCheckBox* box, TDataSource* source, const QString& field,
                                            const QString& checked, const QString& unchecked)
{
    auto* link = new TFieldControlLink(box, source, field);
    link->link_.OnDataChange = [link, box, checked] {
        link->showing_ = true;
        TField* f = link->link_.Field();
        box->setChecked(f && f->AsString() == checked);
        link->showing_ = false;
    };
    link->link_.OnUpdateData = [link, box, checked, unchecked] {
        if (TField* f = link->link_.Field())
            f->SetAsString(box->isChecked() ? checked : unchecked);
    };
    // A tick is a complete value, so it is stored at once and no event filter is needed.
    connect(box, &QCheckBox::toggled, link, [link] {
        link->Changed();
        if (link->link_.IsModified())
            link->link_.UpdateRecord();
    });
    return link;
}

TFieldControlLink* TFieldControlLink::Radio(QButtonGroup* group, TDataSource* source, const QString& field,
                                            const QStringList& values)
{
    auto* link = new TFieldControlLink(group, source, field);
    link->link_.OnDataChange = [link, group, values] {
        link->showing_ = true;
        TField* f = link->link_.Field();
        const int index = f ? values.indexOf(f->AsString()) : -1;
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while the buttons are set. Button ids must run from 0 in the order of values:
        // with A, B, C and a field holding B, button 1 is checked.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons())
            button->setChecked(group->id(button) == index);
        group->setExclusive(true);
        link->showing_ = false;
    };
    link->link_.OnUpdateData = [link, group, values] {
        // checkedId is -1 when no button is on; the field then keeps its value.
        const int index = group->checkedId();
        if (TField* f = link->link_.Field(); f && index >= 0 && index < values.size())
            f->SetAsString(values[index]);
    };
    // idClicked comes from clicks and not from setChecked, so showing a record does not trigger
    // it.
    connect(group, &QButtonGroup::idClicked, link, [link] {
        link->Changed();
        if (link->link_.IsModified())
            link->link_.UpdateRecord();
    });
    return link;
}

void UpperCaseEdit(TkwCustomEdit* edit, int maxLength)
{
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    // A handler already installed is kept and runs first, so the upper-casing applies to the key
    // it leaves behind. A maxLength of 0 leaves the edit's limit as it is.
    auto previous = edit->OnKeyPress;
    edit->OnKeyPress = [previous](TkwCustomEdit& sender, QChar& key) {
        if (previous)
            previous(sender, key);
        key = key.toUpper();
    };
}

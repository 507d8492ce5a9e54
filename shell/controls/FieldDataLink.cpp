/*
 * Keeps a control's bound field, editing flag and pending change in step with its data set.
 * Notifications from the data set look the field up again, recompute the editing flag or have the
 * control show the value anew. A pending change ends once it is written, the value is shown again
 * or editing switches.
 */
#include "shell/controls/FieldDataLink.h"

#include "platform/data/DataSet.h"

void TFieldDataLink::SetFieldName(const QString& name)
{
    fieldName_ = name;
    UpdateField();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly && field_ && !field_->ReadOnly && !field_->IsCalculated() && Active();
}

bool TFieldDataLink::Edit()
{
    if (CanModify() && !editing_) {
        TDataSet* dataSet = DataSet();
        // A data set already in dsEdit or dsInsert needs no Edit() call, only the flag brought up
        // to date.
        if (dataSet->State() == TDataSetState::dsBrowse)
            dataSet->Edit();
        UpdateEditing();
    }
    return editing_;
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::UpdateRecord()
{
    modified_ = modified_ && editing_;
    UpdateData();
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange();
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    if (field && field != field_)
        return;
    if (OnDataChange)
        OnDataChange();
    // Cleared after the handler, so a Modified() call made while the control shows the value
    // leaves no pending change.
    modified_ = false;
}

void TFieldDataLink::EditingChanged()
{
    UpdateEditing();
}

void TFieldDataLink::UpdateData()
{
    if (!modified_ || updating_)
        return;
    updating_ = true;
    try {
        if (field_ && OnUpdateData)
            OnUpdateData();
    } catch (...) {
        updating_ = false;
        throw;  // the change stays pending: the control keeps its text
    }
    updating_ = false;
    modified_ = false;
}

void TFieldDataLink::UpdateField()
{
    TDataSet* dataSet = DataSet();
    field_ = (Active() && !fieldName_.isEmpty()) ? dataSet->FindField(fieldName_) : nullptr;
    UpdateEditing();
    RecordChanged(nullptr);
}

void TFieldDataLink::UpdateEditing()
{
    TDataSet* dataSet = DataSet();
    const bool editing = Active() && CanModify()
        && (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert);
    if (editing == editing_)
        return;
    // Set before the handler runs, so that it reads the new Editing().
    editing_ = editing;
    modified_ = false;
    if (OnEditingChange)
        OnEditingChange();
}

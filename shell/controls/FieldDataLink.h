#pragma once

#include <QString>
#include <functional>

#include "platform/data/DataLink.h"

class TField;

// Binds one data-aware control to one field of a data set: it tells the control when to show the
// field again (row moved, record changed, data set opened), when editing starts or stops, and
// when to write its value back (before a post). Every data-aware control of the program uses it.
class TFieldDataLink : public TDataLink {
public:
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    TField* Field() const { return field_; }

    bool ReadOnly = false;

    bool Editing() const { return editing_; }
    bool CanModify() const;
    // Puts the data set into edit state when it can; true when the control may change the field.
    bool Edit();
    // The control changed its value; the next UpdateRecord writes it.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Shows the field's value again, dropping the control's change (Esc).
    void Reset();
    // Writes a pending change of the control into the field now (leaving the control).
    void UpdateRecord();

    std::function<void()> OnDataChange;     // show the field
    std::function<void()> OnEditingChange;  // Editing() changed
    std::function<void()> OnUpdateData;     // write the control's value into Field()
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override { RecordChanged(nullptr); }
    void DataSetScrolled() override { RecordChanged(nullptr); }
    void RecordChanged(TField* field) override;
    void EditingChanged() override;
    void UpdateData() override;
    void LayoutChanged() override;

private:
    void UpdateField();
    void UpdateEditing();

    QString fieldName_;
    TField* field_ = nullptr;
    bool editing_ = false;
    bool modified_ = false;
    bool updating_ = false;
};

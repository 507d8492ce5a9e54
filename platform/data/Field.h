#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/data/RecordStore.h"

class TDataSet;

enum class TFieldType {
    ftUnknown, ftString, ftFixedChar, ftSmallint, ftInteger, ftLargeint, ftFloat, ftCurrency, ftBCD,
    ftBoolean, ftDate, ftTime, ftDateTime, ftMemo, ftBlob, ftDataSet
};

enum class TFieldKind { fkData, fkCalculated, fkLookup };

// Which statements the resolver may put a field in.
enum TProviderFlag { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };
using TProviderFlags = int;

// One column of a data set: its description, its events and the typed access to the value of the
// current record (or of the edit buffer while editing).
class TField {
public:
    TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size = 0,
           TFieldKind kind = TFieldKind::fkData);

    TDataSet* DataSet() const { return dataSet_; }
    int Index() const { return index_; }

    QString FieldName;
    TFieldType DataType;
    int Size;
    TFieldKind FieldKind;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    QString DisplayLabel;   // empty: the field name is shown
    int DisplayWidth = 0;   // in characters; 0: from the size
    QString DisplayFormat;  // FormatFloat / FormatDateTime pattern
    QString EditFormat;
    QString EditMask;       // "99.999.999/9999-99;0;_"
    TProviderFlags ProviderFlags = pfInUpdate | pfInWhere;
    QString Origin;         // table.column the value came from, when known

    // Lookup fields: the value of LookupResultField of the row of LookupDataSet whose
    // LookupKeyFields equal this data set's KeyFields (names separated by ';').
    TDataSet* LookupDataSet = nullptr;
    QString LookupKeyFields;
    QString LookupResultField;
    QString KeyFields;

    // An exception from OnValidate refuses the value; the field keeps the old one.
    std::function<void(TField&)> OnValidate;
    std::function<void(TField&)> OnChange;
    std::function<void(TField&, QString& text, bool displayText)> OnGetText;
    std::function<void(TField&, const QString& text)> OnSetText;

    QString DisplayName() const { return DisplayLabel.isEmpty() ? FieldName : DisplayLabel; }
    int GetDisplayWidth() const;
    bool IsBlob() const { return DataType == TFieldType::ftBlob || DataType == TFieldType::ftMemo; }
    bool IsNumeric() const;
    bool IsCalculated() const { return FieldKind != TFieldKind::fkData; }
    TStoreKind StoreKind() const;  // inline below: stores ask it for every column at every open

    QVariant Value() const;
    void SetValue(const QVariant& value);
    bool IsNull() const;
    void Clear() { SetValue(VarNullValue()); }

    QString AsString() const;
    void SetAsString(const QString& value);
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(value); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value) { SetValue(value); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double value) { SetValue(value); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value) { SetValue(value); }
    QDate AsDate() const { return AsDateTime().date(); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(value); }
    QByteArray AsBytes() const;
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant& value) { SetValue(value); }

    // The value as read from the database; Unassigned for an inserted record.
    QVariant OldValue() const;
    // The value being written: Unassigned when the field was not changed in this record.
    QVariant NewValue() const;
    void SetNewValue(const QVariant& value);  // while a change is applied (new keys)
    // The record's value now (the edit buffer while editing).
    QVariant CurValue() const { return Value(); }

    QString DisplayText() const;        // for grids and labels (display format, mask, OnGetText)
    QString Text() const;               // for edit boxes (edit format, mask, OnGetText)
    void SetText(const QString& text);  // OnSetText, or the text converted to the field's type

    // The value in the field's own type (texts to numbers, dates...). Raises EConvertError.
    QVariant Convert(const QVariant& value) const;

private:
    friend class TDataSet;
    static QVariant VarNullValue();
    // The store row the value is read from while browsing or calculating; -1 when the edit buffer
    // may stand in for it or no row is current.
    int KeptRow() const;
    bool TextKept() const;  // a text field kept as text in the store
    QString FormatValue(bool display) const;

    TDataSet* dataSet_;
    int index_ = -1;
};

inline TStoreKind TField::StoreKind() const
{
    switch (DataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: return TStoreKind::Int;
    case TFieldType::ftBoolean: return TStoreKind::Bool;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: return TStoreKind::Real;
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo: return TStoreKind::Text;
    case TFieldType::ftBlob: return TStoreKind::Bytes;
    case TFieldType::ftDate: return TStoreKind::Date;
    case TFieldType::ftTime: return TStoreKind::Time;
    case TFieldType::ftDateTime: return TStoreKind::DateTime;
    default: return TStoreKind::None;
    }
}

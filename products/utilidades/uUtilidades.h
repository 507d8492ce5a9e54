#pragma once

#include <QString>
#include <QVariant>

#include "platform/data/Field.h"

class TUtilidades {
public:
    TUtilidades() = delete;

    // The text of a field's value that goes into the digest of a business row: the new value while
    // a change is applied (when it has one), else the value as read. Integers and other numbers
    // (x 10000) as 18 digits, date-times as "yyyymmddhhnnss" (Null: 30/12/1899 00:00), texts as they
    // are; any other type gives no text (false).
    static bool FieldValueAsText(const TField& field, QString& text);
    // The same text appended to `text`: a digest writes one column after another.
    static bool AppendFieldValueAsText(const TField& field, QString& text);
    // The same text of a value read elsewhere, as a field of that type would give it.
    static bool AppendValueAsText(TFieldType type, const QVariant& value, QString& text);
};

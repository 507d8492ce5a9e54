#pragma once

#include <QVariant>

// A Variant kept in a QVariant:
//  - Unassigned (never set) is an invalid QVariant();
//  - Null (a database NULL) is a valid QVariant holding std::nullptr_t.
// QVariant::isNull() cannot tell them apart, so the program asks these helpers.

inline QVariant VarNull() { return QVariant::fromValue(nullptr); }
inline QVariant Unassigned() { return QVariant(); }

inline bool VarIsEmpty(const QVariant& v) { return !v.isValid(); }
inline bool VarIsNull(const QVariant& v)
{
    return v.isValid() && v.metaType() == QMetaType::fromType<std::nullptr_t>();
}
// Null or Unassigned.
inline bool VarIsClear(const QVariant& v) { return !v.isValid() || VarIsNull(v); }

/*
 * Turns an index definition into a list of store columns and compares rows directly in the typed
 * store, without QVariants. The constructor resolves names and collation once; Compare then walks
 * the columns until one differs. The store is held by reference, so it must outlive this object.
 */
#include "platform/data/SortOrder.h"

#include <QLocale>
#include <cstring>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

TRowOrder::TRowOrder(const TDataSet& dataSet, const TIndexDef& index)
    : store_(dataSet.Store()),
      descending_((index.Options & ixDescending) != 0),
      collator_(QLocale(QLocale::Portuguese, QLocale::Brazil))
{
    // Without regard to case, texts differing only in case compare equal and the next field
    // decides.
    collator_.setCaseSensitivity((index.Options & ixCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    for (const QString& name : index.Fields.split(u';', Qt::SkipEmptyParts)) {
        const TField& field = dataSet.FieldByName(name.trimmed());
        columns_.emplace_back(field.Index(), field.StoreKind());
    }
}

int TRowOrder::Compare(int storeRowA, int storeRowB) const
{
    for (const auto& [col, kind] : columns_) {
        const int compared = CompareCells(storeRowA, storeRowB, col, kind);
        // Negating also turns the Null order: Null against 5 gives -1, but 1 when descending, so
        // Nulls come last.
        if (compared != 0)
            return descending_ ? -compared : compared;
    }
    return 0;
}

int TRowOrder::CompareCells(int rowA, int rowB, int col, TStoreKind kind) const
{
    const bool nullA = store_.IsNull(rowA, col);
    const bool nullB = store_.IsNull(rowB, col);
    if (nullA || nullB)
        return nullA == nullB ? 0 : nullA ? -1 : 1;
    // Comparing instead of subtracting keeps distant 64-bit values from overflowing.
    const auto sign = [](auto a, auto b) { return a < b ? -1 : b < a ? 1 : 0; };
    switch (kind) {
    case TStoreKind::Int:
    case TStoreKind::Bool:
    case TStoreKind::Date:
    case TStoreKind::Time:
    case TStoreKind::DateTime: return sign(store_.Int(rowA, col), store_.Int(rowB, col));
    case TStoreKind::Real: return sign(store_.Real(rowA, col), store_.Real(rowB, col));
    case TStoreKind::Text: return collator_.compare(store_.Text(rowA, col), store_.Text(rowB, col));
    case TStoreKind::Bytes: {
        const std::string_view a = store_.TextBytes(rowA, col);
        const std::string_view b = store_.TextBytes(rowB, col);
        // Bytes compare as unsigned values, and a prefix comes first: "ab" before "abc".
        return sign(a.compare(b), 0);
    }
    case TStoreKind::None: break;
    }
    return 0;
}

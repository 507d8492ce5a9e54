#pragma once

#include <QCollator>
#include <QString>
#include <utility>
#include <vector>

#include "platform/data/RecordStore.h"

class TDataSet;

// How an index orders its fields: descending (all of them) and texts without regard to case.
enum TIndexOption { ixDescending = 1, ixCaseInsensitive = 2 };
using TIndexOptions = int;

// A named sort order over fields of a data set (names separated by ';').
struct TIndexDef {
    QString Name;
    QString Fields;
    TIndexOptions Options = 0;
};

// Compares two rows of a data set's store by the fields of an index: field after field, Nulls before
// any value, texts as the Portuguese alphabet sorts them; a descending index reverses it all.
class TRowOrder {
public:
    TRowOrder(const TDataSet& dataSet, const TIndexDef& index);
    // Below 0 when row A comes first, above 0 when row B does, 0 when the index finds them equal.
    int Compare(int storeRowA, int storeRowB) const;

private:
    int CompareCells(int rowA, int rowB, int col, TStoreKind kind) const;

    const TRecordStore& store_;
    std::vector<std::pair<int, TStoreKind>> columns_;
    bool descending_;
    QCollator collator_;
};

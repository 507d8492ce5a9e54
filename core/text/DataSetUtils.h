#pragma once

// Two questions every form asks of a data set. Header-only, so that the text helpers do not
// depend on the data layer; whoever includes it links platform_data.

#include "platform/data/DataSet.h"

inline bool DataSetIsEditing(const TDataSet& dataSet)
{
    const TDataSetState state = dataSet.State();
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert || state == TDataSetState::dsSetKey;
}

// At its beginning and its end at once: no rows.
inline bool DataSetIsEmpty(const TDataSet& dataSet)
{
    return dataSet.Bof() && dataSet.Eof();
}

#pragma once

#include "core/bizobj/DataSetBizObj.h"

// A module of a code table: a code and its description (ADESCRICAO).
class TCodDescBizObj : public TDataSetBizObj {
    Q_OBJECT
public:
    using TDataSetBizObj::TDataSetBizObj;

    virtual void SetDescricao(const QString& value);
    virtual QString GetDescricao();

    // The name of the code field; a descendant sets it in its constructor.
    QString CodeFieldName;
};

/*
 * Keeps a statement's named parameters and carries their values over when its text changes.
 * Look-ups go through FindParam, a linear search without regard to case.
 */
#include "platform/data/Params.h"

#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

bool TParam::IsNull() const
{
    return VarIsClear(Value);
}

void TParam::Clear()
{
    Value = VarNull();
}

TParam* TParams::FindParam(const QString& name) const
{
    for (const auto& param : items_)
        if (param->Name.compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const
{
    TParam* param = FindParam(name);
    if (!param)
        throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
    return *param;
}

TParam& TParams::CreateParam(const QString& name)
{
    // No check for duplicates: a second parameter of the same name would stay hidden behind the
    // first in FindParam.
    items_.push_back(std::make_unique<TParam>(name));
    return *items_.back();
}

QStringList TParams::Names() const
{
    QStringList names;
    for (const auto& param : items_)
        names << param->Name;
    return names;
}

void TParams::ParseSQL(const QString& sql)
{
    QStringList names;
    ib::ParseParams(sql, names);
    std::vector<std::unique_ptr<TParam>> rebuilt;
    for (const QString& name : names) {
        // A name used twice, as :id and :ID, gives one parameter with the first spelling.
        bool seen = false;
        for (const auto& p : rebuilt)
            seen = seen || p->Name.compare(name, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        auto param = std::make_unique<TParam>(name);
        // The old list is still in place here, so its values can be found.
        if (TParam* old = FindParam(name))
            param->Value = old->Value;
        rebuilt.push_back(std::move(param));
    }
    // The old TParam objects end here, and pointers or references to them with them.
    items_ = std::move(rebuilt);
}

void TParams::AssignValues(const TParams& other)
{
    for (const auto& param : items_)
        if (TParam* source = other.FindParam(param->Name))
            param->Value = source->Value;
}

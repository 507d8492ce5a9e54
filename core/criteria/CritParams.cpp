#include "core/criteria/CritParams.h"

QString TCritParams::Add(const QVariant& value)
{
    values_.append(value);
    return u':' + Name(Count() - 1);
}

QString TCritParams::Name(int index) const
{
    return prefix_ + QString::number(index + 1);
}

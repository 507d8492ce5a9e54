/*
 * Keeps the attributes in a plain list, in order of arrival, and finds them by a linear search
 * that ignores case.
 */
#include "reports/posprinter/PosAttributes.h"

#include "platform/rtl/SysUtils.h"

// A repeated name keeps its first place and spelling and takes the new value.
void TPosAttributes::Add(const QString& name, const QString& value)
{
    for (auto& item : items_)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    items_.append({name, value});
}

// The pointer aims into items_, so it holds only until the next Add.
const QString* TPosAttributes::Find(const QString& name) const
{
    for (const auto& item : items_)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return &item.second;
    return nullptr;
}

bool TPosAttributes::Contains(const QString& name) const
{
    return Find(name) != nullptr;
}

QString TPosAttributes::String(const QString& name, const QString& defaultValue) const
{
    const QString* value = Find(name);
    return value ? *value : defaultValue;
}

int TPosAttributes::Integer(const QString& name, int defaultValue) const
{
    const QString* value = Find(name);
    int number = 0;
    return value && TryStrToInt(*value, number) ? number : defaultValue;
}

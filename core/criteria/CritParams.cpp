#include "core/criteria/CritParams.h"

#include <charconv>

namespace {

// ":crit1", "crit2": the prefix and the number written into one piece of memory.
QString Placeholder(bool colon, const QString& prefix, int number)
{
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    QString name;
    name.reserve((colon ? 1 : 0) + prefix.size() + (written.ptr - digits));
    if (colon)
        name.append(u':');
    name.append(prefix);
    name.append(QLatin1StringView(digits, written.ptr - digits));
    return name;
}

}  // namespace

QString TCritParams::Add(const QVariant& value)
{
    values_.append(value);
    return Placeholder(true, prefix_, Count());
}

QString TCritParams::Name(int index) const
{
    return Placeholder(false, prefix_, index + 1);
}

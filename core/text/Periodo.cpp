/*
 * Stores the two ends of a period as variants and describes them as text. The ends are kept as
 * given, with no check that the start precedes the end.
 */
#include "core/text/Periodo.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

std::shared_ptr<IPeriodo> TPeriodo::Create(const QVariant& inicio, const QVariant& fim)
{
    return std::make_shared<TPeriodo>(inicio, fim);
}

QString TPeriodo::DescreverData(const QVariant& value)
{
    if (VarIsClear(value))
        return QStringLiteral("(?)");
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), value.toDateTime());
}

QString TPeriodo::GetDescricao() const
{
    return Format(QStringLiteral("Periodo de %s a %s"), {DescreverData(inicio_), DescreverData(fim_)});
}

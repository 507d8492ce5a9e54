#include "core/logger/LogLevel.h"

#include <array>

#include "core/errors/Errors.h"

namespace {

const std::array<QString, 8>& LevelNames()
{
    static const std::array<QString, 8> names = {
        QStringLiteral("OFF"),  QStringLiteral("FATAL"), QStringLiteral("ERROR"),  QStringLiteral("WARN"),
        QStringLiteral("INFO"), QStringLiteral("DEBUG"), QStringLiteral("DEBUG2"), QStringLiteral("ALL")};
    return names;
}

} // namespace

QString LogLevelToStr(TLogLevel level)
{
    const auto index = static_cast<std::size_t>(level);
    return index < LevelNames().size() ? LevelNames()[index] : QString();
}

TLogLevel StrToLogLevel(const QString& text)
{
    // "OFF" is no level a configuration may ask for.
    for (std::size_t i = 1; i < LevelNames().size(); ++i) {
        if (text.compare(LevelNames()[i], Qt::CaseInsensitive) == 0)
            return static_cast<TLogLevel>(i);
    }
    throw EArgumentoInvalido(QStringLiteral("LogLevel inválido"));
}

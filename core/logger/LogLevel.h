#pragma once

#include <QString>
#include <cstdint>

// A smaller value is more severe. An event is written when its level is not above the logger's.
enum class TLogLevel : std::uint8_t { Off = 0, Fatal = 1, Error = 2, Warn = 3, Info = 4, Debug = 5, Debug2 = 6, All = 7 };

// "OFF", "FATAL", ... "ALL"; empty for a value outside the table.
QString LogLevelToStr(TLogLevel level);
// "FATAL" to "ALL" without regard to case; anything else, "OFF" included, raises EArgumentoInvalido
// "LogLevel inválido".
TLogLevel StrToLogLevel(const QString& text);

#pragma once

#include <vector>

#include "core/logger/ILogger.h"

class TCustomLayout : public ILayout {
public:
    bool IgnoresException() const override { return true; }
};

// "31/01/2024 13:45:10,123 [ INFO] message" and CR LF; the message without tracing indentation.
class TSimpleLayout : public TCustomLayout {
public:
    QString Format(const ILoggingEvent& event) const override;
};

// A pattern of conversions: %m message, %p level, %e exception, %C host, %E application, %D context,
// %P process id, %d{format} time stamp, %n line break; each may carry "-" (left-align), a width and a
// precision ("%-6p", "%5P", "%.3p"). Other "%" texts are written as they stand.
class TPatternLayout : public TCustomLayout {
public:
    explicit TPatternLayout(const QString& pattern);

    QString Format(const ILoggingEvent& event) const override;
    // The last "%d{...}" of the pattern sets the one date format of every date conversion.
    const QString& DateFormat() const { return dateFormat_; }

private:
    struct Piece {
        QString literal;     // written as it stands when letter is null
        QChar letter;
        bool leftAlign = false;
        int width = 0;
        int precision = -1;
    };

    void Compile(const QString& pattern);

    std::vector<Piece> pieces_;
    QString dateFormat_;
};

// The text of a context bundle with the values of secret keys (passwords, keys, tokens) masked,
// so no secret reaches a log file.
QString ContextTextForLog(const IBundle& context);

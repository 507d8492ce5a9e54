/*
 * Turns logging events into text, either in one fixed form or by a pattern. TPatternLayout
 * compiles its pattern once, in the constructor, into a list of literal and conversion pieces;
 * Format then walks that list for each event without changing the layout. Both layouts share the
 * padding helper and a per-thread cache of the last formatted time stamp. Context bundles pass
 * through ContextTextForLog, which masks values by the name of their key.
 */
#include "core/logger/Layout.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QTime>

#include "core/logger/LoggingEvent.h"
#include "platform/rtl/SysUtils.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString TimeStampText(const QDateTime& timeStamp, const QString& format)
{
    // Lines logged within one millisecond share their stamp, and formatting it is most of a line's cost.
    thread_local QDate lastDate;
    // One cache per thread needs no lock, even when several appenders format at once.
    thread_local QTime lastTime;
    thread_local QString lastFormat, lastText;
    const QDate date = timeStamp.date();
    const QTime time = timeStamp.time();
    // The format is part of the key because layouts on the same thread share this cache. The test
    // for an empty text keeps an invalid time stamp from matching the cache before its first use.
    if (date == lastDate && time == lastTime && format == lastFormat && !lastText.isEmpty())
        return lastText;
    lastText = format.isEmpty() ? DateTimeToStr(timeStamp) : FormatDateTime(format, timeStamp);
    lastDate = date;
    lastTime = time;
    lastFormat = format;
    return lastText;
}

QString Padded(const QString& text, int width, bool leftAlign)
{
    // Width is a minimum: longer text is kept whole, and only precision cuts.
    if (text.size() >= width)
        return text;
    return leftAlign ? text.leftJustified(width, u' ') : text.rightJustified(width, u' ');
}

bool IsAsciiLetter(QChar ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

bool IsConversionLetter(QChar ch)
{
    // Case matters: p is the level and P the process id. The n is absent because Compile has
    // already replaced "%n".
    return QStringView(u"mpeCEDPd").contains(ch);
}

} // namespace

QString TSimpleLayout::Format(const ILoggingEvent& event) const
{
    return TimeStampText(event.GetTimeStamp(), QStringLiteral("dd/mm/yyyy hh:nn:ss,zzz")) + QStringLiteral(" [")
         + Padded(LogLevelToStr(event.GetLevel()), 5, false) + QStringLiteral("] ") + event.GetMessage() + kLineBreak;
}

TPatternLayout::TPatternLayout(const QString& pattern)
{
    Compile(pattern.trimmed().isEmpty() ? QStringLiteral("%m%n") : pattern);
}

void TPatternLayout::Compile(const QString& rawPattern)
{
    // Splits "-6.3" into the minus sign, width 6 and precision 3; all parts are optional, but a
    // dot needs digits after it.
    static const QRegularExpression optionsRule(QStringLiteral("^(-?)(\\d*)(?:\\.(\\d+))?$"));
    const QString pattern = QString(rawPattern).replace(QStringLiteral("%n"), kLineBreak);
    QString literal;
    // Stores the literal text gathered so far, so that pieces stay in pattern order.
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            pieces_.push_back(Piece{literal, QChar(), false, 0, -1});
        literal.clear();
    };

    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != u'%') {
            literal += pattern[i++];
            continue;
        }
        qsizetype letterAt = i + 1;
        // Runs to the next ASCII letter whatever lies between; the options rule then judges that
        // stretch. In "50% done" it is a space, which fails, so "% d" stays literal.
        while (letterAt < pattern.size() && !IsAsciiLetter(pattern[letterAt]))
            ++letterAt;
        if (letterAt >= pattern.size()) {  // a "%" with no letter after it
            literal += pattern.mid(i);
            break;
        }
        const QChar letter = pattern[letterAt];
        const auto options = optionsRule.match(pattern.mid(i + 1, letterAt - i - 1));
        if (!IsConversionLetter(letter) || !options.hasMatch()) {
            literal += pattern.mid(i, letterAt - i + 1);
            i = letterAt + 1;
            continue;
        }
        i = letterAt + 1;
        if (letter == u'd') {
            // All dates share one format, and each %d resets it: a later bare %d leaves it empty,
            // which means DateTimeToStr. A "{" that is never closed stays literal text.
            dateFormat_.clear();
            const qsizetype close = pattern.indexOf(u'}', i);
            if (i < pattern.size() && pattern[i] == u'{' && close > i) {
                dateFormat_ = pattern.mid(i + 1, close - i - 1);
                i = close + 1;
            }
        }
        flushLiteral();
        Piece piece;
        piece.letter = letter;
        piece.leftAlign = !options.captured(1).isEmpty();
        piece.width = options.captured(2).toInt();
        piece.precision = options.captured(3).isEmpty() ? -1 : options.captured(3).toInt();
        pieces_.push_back(piece);
    }
    flushLiteral();
}

QString TPatternLayout::Format(const ILoggingEvent& event) const
{
    QString line;
    for (const Piece& piece : pieces_) {
        if (piece.letter.isNull()) {
            line += piece.literal;
            continue;
        }
        QString value;
        switch (piece.letter.unicode()) {
        case u'm': {
            const ILoggerPtr logger = event.GetLogger();
            // The depth is read while formatting, not when the event was made. At depth 3 the
            // message gets six spaces in front.
            const int depth = logger ? logger->GetDepth() : 0;
            value = depth > 0 ? QString(depth * 2, u' ') + event.GetMessage() : event.GetMessage();
            break;
        }
        case u'p': value = LogLevelToStr(event.GetLevel()); break;
        case u'e': value = event.GetException() ? ExceptionText(*event.GetException()) : QString(); break;
        case u'C': value = event.GetHostName(); break;
        case u'E': value = event.GetAppName(); break;
        case u'D': value = event.GetContext() ? ContextTextForLog(*event.GetContext()) : QString(); break;
        case u'd': value = TimeStampText(event.GetTimeStamp(), dateFormat_); break;
        case u'P': {
            const qint64 pid = event.GetProcessId();
            // For %P precision is the least number of digits, with the sign added afterwards:
            // "%.5P" writes 42 as "00042" and -42 as "-00042".
            value = QString::number(pid < 0 ? -pid : pid);
            if (piece.precision > value.size())
                value = value.rightJustified(piece.precision, u'0');
            if (pid < 0)
                value.prepend(u'-');
            break;
        }
        }
        // For the other conversions precision is a maximum. Cutting comes before padding, so
        // "%-6.3p" keeps three characters and then fills up to six.
        if (piece.letter != u'P' && piece.precision >= 0)
            value.truncate(piece.precision);
        line += Padded(value, piece.width, piece.leftAlign);
    }
    return line;
}

QString ContextTextForLog(const IBundle& context)
{
    // Matches anywhere in the key, in any case; ".?" allows one separator, so "ApiKey" and
    // "api_key" both match.
    static const QRegularExpression secretName(
        QStringLiteral("senha|passw|pwd|secret|segredo|token|api.?key|chave.?api|credencia"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList lines = context.GetText().split(kLineBreak);
    for (QString& line : lines) {
        // Only the first "=" divides key from value, so "senha=a=b" becomes "senha=****". Lines
        // with no key before the "=" stay as they are.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && secretName.match(line.left(eq)).hasMatch())
            line = line.left(eq + 1) + QStringLiteral("****");
    }
    return lines.join(kLineBreak);
}

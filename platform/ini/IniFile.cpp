#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <optional>
#include <unistd.h>

#include "platform/ini/Cp1252.h"
#include "platform/rtl/WholeFile.h"

namespace {

// One read-modify-write at a time inside the process, so two threads never lose each other's change.
std::mutex& WriteMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The section name of a "[name]" line, or nothing.
std::optional<QStringView> SectionOf(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

bool IsComment(QStringView trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

struct KeyValue {
    QStringView key;
    QStringView value;
};

std::optional<KeyValue> KeyValueOf(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || IsComment(trimmed))
        return std::nullopt;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    const QStringView key = trimmed.left(eq).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return KeyValue{key, trimmed.mid(eq + 1).trimmed()};
}

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line breaks inside a name or value would split it into lines of their own and change the file's
// structure; they become blanks.
QString SingleLine(const QString& text)
{
    QString result = text;
    for (QChar& ch : result) {
        if (ch == u'\r' || ch == u'\n')
            ch = u' ';
    }
    return result;
}

// Calls visit(index, line) for each line of the text (ended by CR LF, LF or CR) until it returns false.
template <class Visit>
void ForEachLine(QStringView text, Visit visit)
{
    qsizetype start = 0;
    qsizetype index = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text[i];
        if (ch != u'\n' && ch != u'\r')
            continue;
        if (!visit(index++, text.mid(start, i - start)))
            return;
        if (ch == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        visit(index, text.mid(start));
}

// Walks the lines of one section (the first of that name): calls visit(index, key, value) for every
// key line until visit returns false. Returns the index of the section's header line, or -1.
template <class Visit>
qsizetype ForEachKey(QStringView text, QStringView section, Visit visit)
{
    qsizetype header = -1;
    ForEachLine(text, [&](qsizetype i, QStringView line) {
        if (const auto name = SectionOf(line)) {
            if (header >= 0)
                return false;
            if (SameName(*name, section))
                header = i;
            return true;
        }
        if (header < 0)
            return true;
        if (const auto kv = KeyValueOf(line))
            return visit(i, kv->key, kv->value);
        return true;
    });
    return header;
}

} // namespace

TIniFile::TIniFile(const QString& fileName)
    : fileName_(fileName)
{
}

QString TIniFile::ReadText() const
{
    // Straight from the descriptor: every read of a setting reads the file anew, and a QFile's
    // open, buffering and close cost more than the few kilobytes of a station's file.
    const int fd = ::open(QFile::encodeName(fileName_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    return Cp1252ToString(bytes);
}

void TIniFile::WriteLines(const QStringList& lines) const
{
    const QString failure = QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(fileName_);
    const QFileInfo info(fileName_);
    // Replacing the file by rename would get round a read-only file; refuse as a direct write would.
    if (info.exists() && !info.isWritable())
        throw EIniFileException(failure);

    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += StringToCp1252(line);
        bytes += "\r\n";
    }
    if (!WriteWholeFile(fileName_, bytes))
        throw EIniFileException(failure);
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const QString text = ReadText();
    QString result = defaultValue;
    ForEachKey(text, section, [&](qsizetype, QStringView key, QStringView value) {
        if (!SameName(key, ident))
            return true;
        result = value.toString();
        return false;
    });
    return result;
}

bool TIniFile::TryParseInteger(const QString& text, int& value)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong parsed = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        parsed = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(u'$'))
        parsed = t.mid(1).toLongLong(&ok, 16);
    else
        parsed = t.toLongLong(&ok, 10);
    // Hexadecimal texts may carry the whole 32 bits ("0xFFFFFFFF" is -1), decimals must fit.
    const bool hex = t.startsWith(u'$') || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    if (!ok || (hex && (t.contains(u'-') || t.contains(u'+'))))
        return false;
    if (hex) {
        if (parsed < 0 || parsed > 0xFFFFFFFFLL)
            return false;
        value = static_cast<int>(static_cast<quint32>(parsed));
        return true;
    }
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    int value = 0;
    return TryParseInteger(ReadString(section, ident, QString()), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    const QString cleanSection = SingleLine(section).trimmed();
    const QString cleanIdent = SingleLine(ident).trimmed();
    const QString cleanValue = SingleLine(value);

    std::lock_guard lock(WriteMutex());
    const QString text = ReadText();
    QStringList lines;
    ForEachLine(text, [&](qsizetype, QStringView line) {
        lines.append(line.toString());
        return true;
    });
    qsizetype found = -1;
    qsizetype lastKey = -1;
    QString storedKey;
    const qsizetype header = ForEachKey(text, cleanSection, [&](qsizetype i, QStringView key, QStringView) {
        lastKey = i;
        if (!SameName(key, cleanIdent))
            return true;
        found = i;
        storedKey = key.toString();
        return false;
    });

    if (found >= 0) {
        // The key keeps the spelling the file has.
        lines[found] = storedKey + u'=' + cleanValue;
    } else if (header >= 0) {
        // Right after the section's last key.
        lines.insert((lastKey >= 0 ? lastKey : header) + 1, cleanIdent + u'=' + cleanValue);
    } else {
        lines.append(u'[' + cleanSection + u']');
        lines.append(cleanIdent + u'=' + cleanValue);
    }
    WriteLines(lines);
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return ForEachKey(ReadText(), section, [](qsizetype, QStringView, QStringView) { return false; }) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const
{
    bool exists = false;
    ForEachKey(ReadText(), section, [&](qsizetype, QStringView key, QStringView) {
        exists = SameName(key, ident);
        return !exists;
    });
    return exists;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    const QString text = ReadText();
    ForEachKey(text, section, [&](qsizetype, QStringView key, QStringView) {
        const QString name = key.toString();
        if (!keys.contains(name, Qt::CaseInsensitive))
            keys.append(name);
        return true;
    });
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    QStringList keys;
    QStringList values;
    const QString text = ReadText();
    ForEachKey(text, section, [&](qsizetype, QStringView key, QStringView value) {
        const QString name = key.toString();
        if (!keys.contains(name, Qt::CaseInsensitive)) {
            keys.append(name);
            values.append(name + u'=' + value.toString());
        }
        return true;
    });
    return values;
}

/*
 * Turns a search dialog's last field and text into one Base64 string and back. EncodeLastSearch
 * writes two name=value lines; DecodeLastSearch takes them in either order and ignores other
 * names. Both must agree on the names, the line ends and the code page.
 */
#include "shell/search/LastSearch.h"

#include <QStringList>

#include "core/bundle/Base64.h"
#include "platform/ini/Cp1252.h"
#include "platform/rtl/Exception.h"

QString EncodeLastSearch(const TLastSearch& search)
{
    const QString lines = QStringLiteral("campo=%1\r\nvalor=%2\r\n").arg(search.Campo).arg(search.Valor);
    QString encoded = EncodeBase64(StringToCp1252(lines));
    encoded.remove(u'\r');
    encoded.remove(u'\n');
    return encoded;
}

bool DecodeLastSearch(const QString& value, TLastSearch& search)
{
    if (value.trimmed().isEmpty())
        return false;
    QString text;
    try {
        text = Cp1252ToString(DecodeBase64(value));
    } catch (const Exception&) {
        return false;
    }
    TLastSearch read;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(u'=');
        // Also skips the empty piece that split leaves after the last CR LF.
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        // Only the first = separates, so "valor=a=b" gives "a=b"; spaces in the text are kept.
        const QString content = line.mid(eq + 1);
        if (name.compare(QStringLiteral("campo"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int campo = content.trimmed().toInt(&ok);
            read.Campo = ok ? campo : 1;
        } else if (name.compare(QStringLiteral("valor"), Qt::CaseInsensitive) == 0) {
            read.Valor = content;
        }
    }
    search = read;
    return true;
}

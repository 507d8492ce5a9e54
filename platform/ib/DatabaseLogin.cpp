/*
 * Reads and writes the login as key=value lines and turns it into connection parameters. Load
 * skips lines that start with # or lack an equals sign, and ignores other keys. A missing key
 * raises nothing: its field stays empty and Params leaves it out.
 */
#include "platform/ib/DatabaseLogin.h"

#include "platform/ib/IBError.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TDatabaseLogin TDatabaseLogin::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EIBClientError(QStringLiteral("Arquivo de acesso ao banco de dados (%1) não encontrado").arg(path));
    TDatabaseLogin login;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        // Only the first equals sign splits the line, so "password=a=b" gives the value "a=b".
        const int equals = line.indexOf(u'=');
        if (line.startsWith(u'#') || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        // When a key is repeated, the last line wins.
        if (key == u"user_name")
            login.UserName = value;
        else if (key == u"password")
            login.Password = value;
    }
    return login;
}

void TDatabaseLogin::Save(const QString& path) const
{
    // A line break would end the value early, and Load would read the rest as a separate line.
    if (UserName.contains(u'\n') || Password.contains(u'\n'))
        throw EIBClientError(QStringLiteral("O usuário e a senha não podem conter quebras de linha"));
    const QByteArray name = QFile::encodeName(path);
    // The mode given here applies only when the file is created, hence the fchmod below.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw EIBClientError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
    // A file that existed with wider rights is narrowed before the secret goes in.
    const QByteArray text = "user_name=" + UserName.toUtf8() + "\npassword=" + Password.toUtf8() + "\n";
    // Nothing is written unless the rights were set, and a partial write counts as a failure.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0
                 && ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    ::close(fd);
    if (!ok)
        throw EIBClientError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
}

QStringList TDatabaseLogin::Params() const
{
    QStringList params;
    if (!UserName.isEmpty())
        params << QStringLiteral("user_name=") + UserName;
    if (!Password.isEmpty())
        params << QStringLiteral("password=") + Password;
    // Added even for an empty login, which then yields this parameter alone.
    params << QStringLiteral("lc_ctype=ISO8859_1");
    return params;
}

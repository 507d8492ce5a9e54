// oficinex-db: the database tool.
//   oficinex-db create <path | server:path> [--demo] [--login <file>] [--db-dir <dir>] [--cache-pages <n>]
//   oficinex-db login <dir> [--user <name>]      (the password is read from standard input)

#include "app/oficinex-db/DatabaseTool.h"
#include "core/connection/Connection.h"
#include "platform/ib/DatabaseLogin.h"
#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Each line shows at once, also through a pipe: a script's progress is read while it runs.
void Print(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}
void PrintError(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }

int Usage()
{
    PrintError(QStringLiteral(
        "Uso:\n"
        "  oficinex-db create <caminho | servidor:caminho> [--demo] [--login <arquivo>] [--db-dir <pasta>]"
        " [--cache-pages <páginas>]\n"
        "  oficinex-db login <pasta> [--user <nome>]   (a senha é lida da entrada padrão)"));
    return 2;
}

// The value after an option, or the default when the option is absent.
QString Option(QStringList& args, const QString& name, const QString& defaultValue = QString())
{
    const int index = args.indexOf(name);
    if (index < 0 || index + 1 >= args.size())
        return defaultValue;
    const QString value = args[index + 1];
    args.remove(index, 2);
    return value;
}

QString ReadPassword()
{
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "Senha: ");
        ::tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    return QString::fromStdString(line);
}

QString DefaultDbDir()
{
    const QString fromEnvironment = qEnvironmentVariable("OFICINEX_DB_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(OFICINEX_SOURCE_DIR "/db");
}

int Create(QStringList args)
{
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    const QString loginFile = Option(args, QStringLiteral("--login"));
    const QString dbDir = Option(args, QStringLiteral("--db-dir"), DefaultDbDir());
    // The same cache a station asks for by default: the embedded engine takes it from the database.
    bool numero = false;
    const int cachePages =
        Option(args, QStringLiteral("--cache-pages"), QString::number(kDefaultCachePages)).toInt(&numero);
    if (!numero || cachePages <= 0) {
        PrintError(QStringLiteral("--cache-pages pede um número de páginas maior que zero"));
        return 2;
    }
    if (args.size() != 1)
        return Usage();

    TDatabaseTool tool;
    tool.DbDir = dbDir;
    tool.CachePages = cachePages;
    // Without a login file the embedded engine is used as SYSDBA, which checks no password.
    tool.LoginParams = loginFile.isEmpty()
        ? QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")}
        : TDatabaseLogin::Load(loginFile).Params();
    tool.Progress = Print;
    tool.Create(args.first(), demo);
    return 0;
}

int Login(QStringList args)
{
    const QString user = Option(args, QStringLiteral("--user"), QStringLiteral("SYSDBA"));
    if (args.size() != 1)
        return Usage();
    TDatabaseLogin login;
    login.UserName = user;
    login.Password = ReadPassword();
    const QString path = QDir(args.first()).filePath(TDatabaseLogin::FileName());
    login.Save(path);
    Print(QStringLiteral("Acesso ao banco de dados gravado em %1").arg(path));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString command = args.takeFirst();
    try {
        if (command == u"create")
            return Create(args);
        if (command == u"login")
            return Login(args);
    } catch (const Exception& error) {
        PrintError(error.Message());
        return 1;
    }
    return Usage();
}

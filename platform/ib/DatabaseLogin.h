#pragma once

#include <QString>
#include <QStringList>

// The database login of the installation. It lives in a file beside the station settings, readable
// and writable only by the program's user (mode 0600), "user_name=" and "password=" lines. The
// program never logs nor shows the password.
struct TDatabaseLogin {
    QString UserName;
    QString Password;

    static QString FileName() { return QStringLiteral("db_login.conf"); }

    // Raises EIBClientError when the file cannot be read.
    static TDatabaseLogin Load(const QString& path);
    // Writes the file with mode 0600, replacing a previous one.
    void Save(const QString& path) const;

    // Connection parameters for TIBDatabase.Params, with the ISO8859_1 character set.
    QStringList Params() const;
};

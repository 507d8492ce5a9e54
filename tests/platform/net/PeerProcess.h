#pragma once

// A peer server for tests: a python3 script of this folder started with QProcess. The script
// prints "READY <port>" once it listens on 127.0.0.1; the process is killed when the object goes.

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

class PeerProcess {
public:
    PeerProcess(const QString& script, const QStringList& arguments)
    {
        // Debian's interpreter carries the python3-aiosmtpd package.
        QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        if (python.isEmpty())
            python = QStringLiteral("python3");
        const QString path = QDir(TestDatabase::SourceDir() + QStringLiteral("/tests/platform/net")).filePath(script);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(python, QStringList{path} + arguments);
        if (!process_.waitForStarted(10000))
            throw std::runtime_error("peer did not start");
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (!process_.waitForReadyRead(15000))
                throw std::runtime_error("peer did not get ready: " + line.toStdString());
            line += process_.readLine();
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() != 2 || words[0] != "READY")
            throw std::runtime_error("unexpected peer output: " + line.toStdString());
        port_ = words[1].toInt();
    }

    ~PeerProcess()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int Port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on: bound, then released.
inline int ClosedLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free local port");
    ::close(fd);
    return ntohs(address.sin_port);
}

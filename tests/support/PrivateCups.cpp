#include "tests/support/PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cups/cups.h>

namespace {

constexpr const char kPassthru[] =
    "#!/bin/sh\n"
    "# The job's bytes unchanged: from the file named in the sixth argument, else from standard input.\n"
    "if [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n";

constexpr const char kPpd[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"BOBINA.PPD\"\n*Manufacturer: \"Teste\"\n*Product: \"(Bobina)\"\n"
    "*ModelName: \"Bobina\"\n*ShortNickName: \"Bobina\"\n*NickName: \"Bobina\"\n*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
    "*cupsFilter: \"application/vnd.cups-raw 0 passthru\"\n"
    // A page printer's job (Qt's is a PDF) reaches the device as it is, too.
    "*cupsFilter: \"application/pdf 0 passthru\"\n"
    "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Roll\n*PageSize Roll/Roll: \"\"\n*CloseUI: *PageSize\n"
    "*DefaultImageableArea: Roll\n*ImageableArea Roll/Roll: \"0 0 204 800\"\n"
    "*DefaultPaperDimension: Roll\n*PaperDimension Roll/Roll: \"204 800\"\n";

bool WriteFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return file.setPermissions(permissions);
}

quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

TPrivateCups::TPrivateCups() = default;

TPrivateCups::~TPrivateCups()
{
    Stop();
}

void TPrivateCups::Stop()
{
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(10000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(10000);
        }
    }
}

QString TPrivateCups::Server() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString TPrivateCups::QueueFile() const
{
    return dir_.filePath(QStringLiteral("fila.bin"));
}

QByteArray TPrivateCups::QueueBytes() const
{
    QFile file(QueueFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TPrivateCups::WriteConfig()
{
    const QString root = dir_.path();
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // The filter runs as the spooler's user, which must reach it through the folder.
    if (!QFile::setPermissions(root, open))
        return false;
    QDir dir(root);
    for (const char* sub : {"spool", "state", "cache", "tmp", "bin/filter"})
        if (!dir.mkpath(QLatin1String(sub)))
            return false;
    QFile::setPermissions(dir.filePath(QStringLiteral("bin")), open);
    QFile::setPermissions(dir.filePath(QStringLiteral("bin/filter")), open);
    for (const char* sub : {"daemon", "backend", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub), dir.filePath(QStringLiteral("bin/") + QLatin1String(sub)));

    const QByteArray cupsd = QStringLiteral(
                                 "Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                 .arg(port_)
                                 .toUtf8();
    const QByteArray files = QStringLiteral(
                                 "FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nStateDir %1/state\nCacheDir %1/cache\n"
                                 "TempDir %1/tmp\nErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                                 "ServerBin %1/bin\nDataDir /usr/share/cups\nPrintcap %1/printcap\n")
                                 .arg(root)
                                 .toUtf8();
    const QFile::Permissions plain = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    return WriteFile(dir.filePath(QStringLiteral("cupsd.conf")), cupsd, plain)
        && WriteFile(dir.filePath(QStringLiteral("cups-files.conf")), files, plain)
        && WriteFile(dir.filePath(QStringLiteral("bobina.ppd")), kPpd, plain)
        && WriteFile(dir.filePath(QStringLiteral("bin/filter/passthru")), kPassthru, open);
}

bool TPrivateCups::Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

bool TPrivateCups::Start(const QString& queueName)
{
    queue_ = queueName;
    port_ = FreePort();
    if (!dir_.isValid() || port_ == 0 || !WriteConfig()) {
        error_ = QStringLiteral("private spooler folder or port not available");
        return false;
    }
    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cupsd_->start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), dir_.filePath(QStringLiteral("cups-files.conf"))});
    if (!cupsd_->waitForStarted(10000)) {
        error_ = QStringLiteral("cupsd did not start");
        return false;
    }
    // The spooler takes connections once its configuration is loaded.
    bool listening = false;
    for (int attempt = 0; attempt < 200 && !listening; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        listening = socket.waitForConnected(100);
        if (!listening) {
            if (cupsd_->state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
    }
    if (!listening) {
        error_ = QStringLiteral("cupsd is not listening");
        return false;
    }
    qputenv("CUPS_SERVER", Server().toUtf8());
    cupsSetServer(Server().toUtf8().constData());
    return Run(QStringLiteral("lpadmin"),
               {QStringLiteral("-h"), Server(), QStringLiteral("-p"), queue_, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file://") + QueueFile(), QStringLiteral("-P"), dir_.filePath(QStringLiteral("bobina.ppd"))});
}

bool TPrivateCups::WaitJobsDone()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
    if (!http)
        return false;
    bool done = false;
    for (int attempt = 0; attempt < 600 && !done; ++attempt) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(http, &jobs, queue_.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(count, jobs);
        done = count == 0;
        if (!done)
            QThread::msleep(50);
    }
    httpClose(http);
    return done;
}

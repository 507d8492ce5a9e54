#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A print spooler of the test's own: cupsd on a free port of 127.0.0.1, in a temporary folder,
// with one queue whose device is a file and whose filter passes the job's bytes unchanged (a raw
// queue for a receipt printer). Start points this process's spooler client (CUPS_SERVER) at it.
class TPrivateCups {
public:
    TPrivateCups();
    ~TPrivateCups();
    TPrivateCups(const TPrivateCups&) = delete;
    TPrivateCups& operator=(const TPrivateCups&) = delete;

    // Starts the spooler and adds the queue; false with Error() set when either fails.
    bool Start(const QString& queueName = QStringLiteral("Bobina"));
    const QString& Error() const { return error_; }

    const QString& QueueName() const { return queue_; }
    QString QueueFile() const;
    QString Server() const;
    // Ends the spooler, as a station whose print service stops in the middle of a job.
    void Stop();
    // Waits for every job of the queue to end (bounded by the spooler's own processing);
    // false when a job is still open after the bound.
    bool WaitJobsDone();
    // The bytes the queue's device file holds (the last job: the spooler truncates it per job).
    QByteArray QueueBytes() const;

private:
    bool WriteConfig();
    bool Run(const QString& program, const QStringList& arguments);

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> cupsd_;
    QString queue_;
    quint16 port_ = 0;
    QString error_;
};

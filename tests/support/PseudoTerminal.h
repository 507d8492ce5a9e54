#pragma once

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

// A pseudo-terminal: the program opens its slave side as a serial port, the test reads the master.
class TPseudoTerminal {
public:
    TPseudoTerminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            slave_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~TPseudoTerminal()
    {
        if (master_ >= 0)
            close(master_);
    }
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    const QString& SlaveName() const { return slave_; }

    // Reads until count bytes came or the master stays silent for a while.
    QByteArray Read(qsizetype count)
    {
        QByteArray bytes;
        while (bytes.size() < count) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 5000) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
        }
        return bytes;
    }

private:
    int master_ = -1;
    QString slave_;
};

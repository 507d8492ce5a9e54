#pragma once

#include <QString>

// One SMTP account, copied by value; the parameter table fills it from one of its accounts.
struct TSMTPData {
    QString Host;
    int Port = 0;
    QString SenderAddress;
    QString SenderName;
    QString User;
    QString Password;
    bool UseTLS = false;
    QString Extra;  // kept for the family's other programs; nothing here reads or writes it
    bool RequiresAuth = false;
};

#pragma once

// Internal to the Firebird layer: the client library's entry points and its status handling.

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBError.h"

namespace ib {

Firebird::IMaster* Master();
Firebird::IUtil* Util();
Firebird::IProvider* Dispatcher();

// A status vector of the client library; Check raises EIBError with the engine's message
// when the last call failed.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool Failed() const;
    void Check();
    [[noreturn]] void Raise();
    void Clear() { wrapper_.init(); }

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Parameter blocks (DPB, TPB, BPB) built by the client library's own builder.
class ParamBlock {
public:
    explicit ParamBlock(unsigned kind);
    ~ParamBlock();
    ParamBlock(const ParamBlock&) = delete;
    ParamBlock& operator=(const ParamBlock&) = delete;

    void AddTag(unsigned char tag);
    void AddInt(unsigned char tag, int value);
    void AddString(unsigned char tag, const QByteArray& value);
    const unsigned char* Buffer();
    unsigned Length();

private:
    Status status_;
    Firebird::IXpbBuilder* builder_;
};

// Runs a call of the client library; a broken connection is noted on the database before its
// error goes on.
template <class Call>
void Watched(TIBDatabase* database, Call call)
{
    try {
        call();
    } catch (const EIBError& error) {
        if (database && error.IsConnectionLost())
            database->MarkLost();
        throw;
    }
}

}  // namespace ib

#include "platform/ib/IBClient.h"

#include "platform/ib/IBError.h"

#include <ibase.h>
#include <iberror.h>

#include <vector>

namespace ib {

Firebird::IMaster* Master()
{
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util()
{
    static Firebird::IUtil* util = Master()->getUtilInterface();
    return util;
}

Firebird::IProvider* Dispatcher()
{
    // One dispatcher for the process; the client library routes each name to the remote or
    // the embedded provider.
    static Firebird::IProvider* provider = Master()->getDispatcher();
    return provider;
}

Status::Status() : status_(Master()->getStatus()), wrapper_(status_) {}

Status::~Status() { status_->dispose(); }

bool Status::Failed() const
{
    return (status_->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::Check()
{
    if (Failed())
        Raise();
}

namespace {

QString DecodeMessage(const QByteArray& bytes)
{
    // Engine texts are ASCII; object names inside them may come as UTF-8 or as the connection's
    // Latin-1.
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(bytes);
    return text.trimmed();
}

}  // namespace

void Status::Raise()
{
    std::vector<char> buffer(4096);
    Util()->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status_);
    const QString message = DecodeMessage(QByteArray(buffer.data()));

    const intptr_t* errors = status_->getErrors();
    const qint64 gdsCode = (errors[0] == isc_arg_gds) ? static_cast<qint64>(errors[1]) : 0;
    const int sqlCode = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(errors)));
    QList<qint64> codes;
    qint64 concurrentTransaction = 0;
    for (const intptr_t* item = errors; *item != isc_arg_end;) {
        if (item[0] == isc_arg_gds)
            codes.append(static_cast<qint64>(item[1]));
        // The engine names the transaction a conflict met, as a number or (after 2^31) as a text.
        if (!codes.isEmpty() && codes.last() == isc_concurrent_transaction && item[0] != isc_arg_gds) {
            if (item[0] == isc_arg_number)
                concurrentTransaction = static_cast<qint64>(item[1]);
            else if (item[0] == isc_arg_string)
                concurrentTransaction = QByteArray(reinterpret_cast<const char*>(item[1])).toLongLong();
        }
        // Every argument but the counted string is a tag and one value.
        item += (item[0] == isc_arg_cstring) ? 3 : 2;
    }
    wrapper_.init();
    throw EIBError(message, sqlCode, gdsCode, std::move(codes), concurrentTransaction);
}

ParamBlock::ParamBlock(unsigned kind)
    : builder_(Util()->getXpbBuilder(status_.get(), kind, nullptr, 0))
{
    status_.Check();
}

ParamBlock::~ParamBlock() { builder_->dispose(); }

void ParamBlock::AddTag(unsigned char tag)
{
    builder_->insertTag(status_.get(), tag);
    status_.Check();
}

void ParamBlock::AddInt(unsigned char tag, int value)
{
    builder_->insertInt(status_.get(), tag, value);
    status_.Check();
}

void ParamBlock::AddString(unsigned char tag, const QByteArray& value)
{
    builder_->insertString(status_.get(), tag, value.constData());
    status_.Check();
}

const unsigned char* ParamBlock::Buffer()
{
    const unsigned char* buffer = builder_->getBuffer(status_.get());
    status_.Check();
    return buffer;
}

unsigned ParamBlock::Length()
{
    const unsigned length = builder_->getBufferLength(status_.get());
    status_.Check();
    return length;
}

}  // namespace ib

#pragma once

#include "platform/rtl/Exception.h"

// A transfer that could not complete (refused connection, time-out, TLS or login failure, a peer
// that refused a command). The message is Portuguese, for the clerk; Detail keeps libcurl's own
// technical description for the log.
class ENetError : public Exception {
public:
    using Exception::Exception;
    ENetError(const QString& message, const QString& detail) : Exception(message), detail_(detail) {}
    const char* ClassName() const noexcept override { return "ENetError"; }
    QString Detail() const { return detail_.isEmpty() ? Message() : detail_; }

private:
    QString detail_;
};

// The peer could not be reached at the socket level: host not found, connection refused, or the
// connection broken while sending or receiving. Time-outs and TLS failures are plain ENetError.
class ENetUnreachable : public ENetError {
public:
    using ENetError::ENetError;
    const char* ClassName() const noexcept override { return "ENetUnreachable"; }
};

// The user stopped the transfer (the progress handler said so).
class ENetCancelled : public ENetError {
public:
    using ENetError::ENetError;
    const char* ClassName() const noexcept override { return "ENetCancelled"; }
};

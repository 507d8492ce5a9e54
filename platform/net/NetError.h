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

#pragma once

#include "platform/rtl/Exception.h"

// A transfer that libcurl could not complete (refused connection, time-out, TLS or login failure,
// a peer that refused a command). The message is libcurl's own description.
OFICINEX_DECLARE_EXCEPTION(ENetError, Exception);

// The peer could not be reached at the socket level: host not found, connection refused, or the
// connection broken while sending or receiving. Time-outs and TLS failures are plain ENetError.
OFICINEX_DECLARE_EXCEPTION(ENetUnreachable, ENetError);

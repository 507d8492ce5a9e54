#pragma once

#include "platform/rtl/Exception.h"

#include <functional>

// The application's error box: shows an exception's message to the user. The default is a critical
// message box; the shell may install its own, and tests install one that records what was shown.
using TShowExceptionHandler = std::function<void(const Exception&)>;

// Shows the exception's UserMessage.
void ApplicationShowException(const Exception& e);
// Installs a handler; an empty one puts the default box back. Returns the previous handler.
TShowExceptionHandler SetShowExceptionHandler(TShowExceptionHandler handler);

// What the clerk reads of an error: the program's own errors as they are; the database engine's
// (English, technical) as a Portuguese sentence of what happened, and an error from outside the
// program as its Portuguese message. The technical text of those goes to the error log.
QString UserMessage(const Exception& e);

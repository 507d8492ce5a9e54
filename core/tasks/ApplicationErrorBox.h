#pragma once

#include "platform/rtl/Exception.h"

#include <functional>

// The application's error box: shows an exception's message to the user. The default is a critical
// message box; the shell may install its own, and tests install one that records what was shown.
using TShowExceptionHandler = std::function<void(const Exception&)>;

void ApplicationShowException(const Exception& e);
// Installs a handler; an empty one puts the default box back. Returns the previous handler.
TShowExceptionHandler SetShowExceptionHandler(TShowExceptionHandler handler);

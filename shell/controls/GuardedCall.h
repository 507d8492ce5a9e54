#pragma once

#include <functional>

class QWidget;

// Runs a handler of the user's action; an Exception it raises is shown in the application's error
// box instead of escaping into the event loop.
void GuardedCall(const std::function<void()>& action);

// The same for the handler of a dialog's confirming button: a failure also puts the form's modal
// result back to mrNone, so the dialog stays open for the user to correct.
void GuardedModalCall(QWidget* form, const std::function<void()>& action);

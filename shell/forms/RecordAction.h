#pragma once

#include <functional>

class EIBError;

// Runs a post or delete of a form's record; false when it did not happen. An abort is silent;
// any other failure shows its message, unless `explain` shows its own for a database error
// (it returns true when it did).
bool TryRecordAction(const std::function<void()>& action,
                     const std::function<bool(const EIBError&)>& explain = nullptr);

#pragma once

#include <QString>
#include <functional>

#include "platform/rtl/Exception.h"

// The message of the Exception the action raises; empty when it raises none.
inline QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.Message();
    }
    return QString();
}

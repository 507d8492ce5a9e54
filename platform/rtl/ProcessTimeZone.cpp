#include "platform/rtl/ProcessTimeZone.h"

#include <QtGlobal>

void PinProcessTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

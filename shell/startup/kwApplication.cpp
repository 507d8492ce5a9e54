/*
 * Passes events on to Qt and sorts what their handlers throw: the narrowest type must be caught
 * first, and after an exception the event counts as unhandled.
 */
#include "shell/startup/kwApplication.h"

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/rtl/Exception.h"

bool TkwApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
        // The silent abort ends an operation without a message.
    } catch (const Exception& error) {
        ApplicationShowException(error);
    } catch (const std::exception& error) {
        ApplicationShowException(EUnexpectedError(error));
    }
    return false;
}

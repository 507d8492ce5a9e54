/*
 * Runs an action and turns its Exception errors into a false result; EAbort ends it silently.
 */
#include "shell/forms/RecordAction.h"

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/ib/IBError.h"
#include "platform/rtl/Exception.h"
#include "shell/controls/kwDialogs.h"

bool TryRecordAction(const std::function<void()>& action, const std::function<bool(const EIBError&)>& explain)
{
    try {
        action();
    } catch (const EAbort&) {
        return false;
    } catch (const EIBError& error) {
        // When explain returns true it has dealt with the error, so the general message is not
        // shown.
        if (!explain || !explain(error))
            ShowError(UserMessage(error));
        return false;
    } catch (const Exception& error) {
        ShowError(error.Message());
        return false;
    }
    return true;
}

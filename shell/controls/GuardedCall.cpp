#include "shell/controls/GuardedCall.h"

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalResult.h"

void GuardedCall(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EAbort&) {
        // An abort ends the work without a word: whoever aborted has told the clerk already.
    } catch (const Exception& error) {
        ApplicationShowException(error);
    }
}

void GuardedModalCall(QWidget* form, const std::function<void()>& action)
{
    try {
        action();
    } catch (const EAbort&) {
        SetModalResult(form, mrNone);
    } catch (const Exception& error) {
        SetModalResult(form, mrNone);
        ApplicationShowException(error);
    }
}

#include "shell/controls/GuardedCall.h"

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalResult.h"

void GuardedCall(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        ApplicationShowException(error);
    }
}

void GuardedModalCall(QWidget* form, const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        SetModalResult(form, mrNone);
        ApplicationShowException(error);
    }
}

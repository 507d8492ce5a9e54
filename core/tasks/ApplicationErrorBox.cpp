#include "core/tasks/ApplicationErrorBox.h"

#include "platform/ui/ModalSeam.h"

#include <QCoreApplication>

namespace {

TShowExceptionHandler& CurrentHandler()
{
    static TShowExceptionHandler handler;
    return handler;
}

void ShowDefaultBox(const Exception& e)
{
    // Through the modal seam, so a test answers it like any other box.
    TMessageRequest request;
    request.Title = QCoreApplication::applicationName();
    request.Text = e.Message();
    request.Icon = QMessageBox::Critical;
    ShowMessageBox(request);
}

} // namespace

void ApplicationShowException(const Exception& e)
{
    // The silent abort is never shown, whichever handler is installed.
    if (dynamic_cast<const EAbort*>(&e))
        return;
    if (CurrentHandler())
        CurrentHandler()(e);
    else
        ShowDefaultBox(e);
}

TShowExceptionHandler SetShowExceptionHandler(TShowExceptionHandler handler)
{
    TShowExceptionHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

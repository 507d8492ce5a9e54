#include "core/tasks/ApplicationErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TShowExceptionHandler& CurrentHandler()
{
    static TShowExceptionHandler handler;
    return handler;
}

void ShowDefaultBox(const Exception& e)
{
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), e.Message());
}

} // namespace

void ApplicationShowException(const Exception& e)
{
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

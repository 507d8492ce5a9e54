/*
 * Keeps the termination request in a flag that stays set until it is reset, and cancels the
 * visible dialogs.
 */
#include "shell/startup/AppTerminate.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <atomic>

namespace {
std::atomic<bool> terminated{false};
}

void TerminateApplication()
{
    terminated.store(true);
    if (!QCoreApplication::instance())
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
    // Stops only a loop that is already running; before that, the flag alone carries the request.
    QCoreApplication::exit(0);
}

bool ApplicationTerminated()
{
    return terminated.load();
}

void ResetApplicationTermination()
{
    terminated.store(false);
}

/*
 * Keeps the result as a dynamic property of the form, where an unset one reads as 0, mrNone.
 */
#include "platform/ui/ModalResult.h"

#include <QDialog>
#include <QVariant>

namespace {
constexpr char kModalResult[] = "ModalResult";
}

void SetModalResult(QWidget* form, int result)
{
    if (form)
        form->setProperty(kModalResult, result);
}

int GetModalResult(const QWidget* form)
{
    return form ? form->property(kModalResult).toInt() : mrNone;
}

void CloseIfModalResult(QWidget* form)
{
    auto* dialog = qobject_cast<QDialog*>(form);
    const int result = GetModalResult(form);
    if (!dialog || result == mrNone)
        return;
    // Cleared before done(), so the same result cannot close the dialog again later.
    SetModalResult(form, mrNone);
    dialog->done(result);
}

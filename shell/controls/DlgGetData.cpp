/*
 * Builds a small dialog in code around a month calendar, sized from the calendar's own hint, and
 * returns the days selected in it. It also registers two screens whose openers run the dialogs and
 * discard the values.
 */
#include "shell/controls/DlgGetData.h"

#include "platform/ui/ScreenCatalog.h"

#include "platform/ui/ModalResult.h"
#include "shell/controls/RangeCalendar.h"
#include "shell/controls/fmDlgGeneric.h"
#include "shell/controls/kwDialogs.h"
#include "shell/controls/kwButton.h"

bool PickDateRange(QDate& first, QDate& last)
{
    TfrmDlgGeneric dialog;
    dialog.setObjectName(QStringLiteral("frmDlgGetData"));
    dialog.setWindowTitle(QStringLiteral("Escolha a data"));
    // These flags leave a title bar without a close button.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* calendar = new TRangeCalendar(&dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->SetMaxSelectRange(365);
    const QSize size = calendar->sizeHint().expandedTo(QSize(162, 153));
    calendar->setGeometry(8, 8, size.width(), size.height());

    auto* ok = new TkwButton(QStringLiteral("&Ok"), &dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TkwButton(QStringLiteral("Ca&ncelar"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    // The buttons are taken as 75 by 25. With the smallest calendar, 162 by 153, its right edge is
    // 169 and buttonsTop is 168, so Cancel starts at 95, Ok at 14, and the dialog measures 178 by
    // 201.
    const int buttonsTop = calendar->geometry().bottom() + 8;
    cancel->move(calendar->geometry().right() - 75 + 1, buttonsTop);
    ok->move(cancel->x() - 75 - 6, buttonsTop);
    dialog.setFixedSize(calendar->geometry().right() + 9, buttonsTop + 25 + 8);
    calendar->setFocus();

    // On cancel, first and last keep the values the caller gave them.
    if (dialog.ShowModal() != mrOk)
        return false;
    first = calendar->FirstSelected();
    last = calendar->LastSelected();
    return true;
}

REGISTER_MODAL_SCREEN("frmDlgGetData", [] {
    QDate first, last;
    PickDateRange(first, last);
});
REGISTER_MODAL_SCREEN("frmDlgInputNumber", [] {
    double value = 0;
    InputNumber(QStringLiteral("Quantidade"), QStringLiteral("Informe a quantidade:"), value, 2);
});

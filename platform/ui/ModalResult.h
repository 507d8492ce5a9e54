#pragma once

class QWidget;

// The result a modal form ends with. The values are those the family's programs compare with;
// mrOk equals QDialog::Accepted, so plain Qt dialogs read the same.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// A button sets its form's modal result before its click handlers run; a handler may put mrNone
// back to keep the form open. CloseIfModalResult then ends a modal dialog whose result is set.
void SetModalResult(QWidget* form, int result);
int GetModalResult(const QWidget* form);
void CloseIfModalResult(QWidget* form);

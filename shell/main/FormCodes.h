#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// The messages by which a form asks the main window for a register or editing form, and by which
// the main window passes the record to find to that form. They are direct calls here
// (TfrmMain::OpenForm, ILocateRecord::LocateRecord) and keep their numbers for reference.
constexpr int WM_OPENFORM = 0x8190;      // WM_APP + 0x190
constexpr int WM_LOCATERECORD = 0x8191;  // WM_APP + 0x191

// Owned by the sender; it lives only during the call.
struct TFormLocateRequest {
    qint32 Action = 0;    // 1 = locate the record Id
    qint32 Id = -1;       // the record's key; -1 = none
    qint32 Reserved = 0;
    qint32 Found = 0;     // set by the receiving form: non-zero in its low byte when found
};

// One form the main window opens by code: a one-character code, the form's class, the caption a
// new form takes.
struct TFormCode {
    char Code;
    const char* FormClass;
    QString Caption;
};

const std::vector<TFormCode>& FormCodes();
// Null for a code that is not in the table.
const TFormCode* FindFormCode(char code);

// The codes of the quote and service-order forms of a customer edition (TABPARAM.cod_cliente).
char QuoteFormCode(int codCliente);
char ServiceOrderFormCode(int codCliente);

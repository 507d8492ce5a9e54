#pragma once

#include <QByteArray>
#include <gtest/gtest.h>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

#include "platform/rtl/Exception.h"
#include "reports/posprinter/PosPrinter.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RecordingPrintingDevice.h"

// A printer of the model on a recording device; Writes()[0] holds the start sequence.
struct TPrinterOnRecorder {
    explicit TPrinterOnRecorder(TPosPrinterModel model) : Device(std::make_shared<TRecordingPrintingDevice>())
    {
        Device->Open();
        Printer = CreatePosPrinter(model, Device);
        StartWrites = static_cast<int>(Device->Writes.size());
    }
    // The bytes of one Print of the text.
    QByteArray Print(const TPosText& text)
    {
        const qsizetype before = Device->Writes.size();
        Printer->Print(text);
        return Device->Writes.size() == before + 1 ? Device->Writes.back() : QByteArray("<no single write>");
    }

    std::shared_ptr<TRecordingPrintingDevice> Device;
    std::shared_ptr<TCustomPosPrinter> Printer;
    int StartWrites = 0;
};


inline QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// One row of a byte table: the markup a model translates into the bytes.
struct TByteCase {
    TPosPrinterModel Model;
    const char* Markup;
    QByteArray Bytes;
};

// Each markup printed alone on a new printer of its model.
inline void ExpectBytes(std::initializer_list<TByteCase> cases)
{
    for (const TByteCase& c : cases) {
        SCOPED_TRACE(c.Markup);
        TPrinterOnRecorder p(c.Model);
        EXPECT_EQ(p.Print(QString::fromUtf8(c.Markup)).toHex(' '), c.Bytes.toHex(' '));
    }
}

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>

// Root of every exception the program raises: it carries one finished message text.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message = QString());
    ~Exception() override;

    // The message is the format filled with the arguments (see Format in platform/rtl/SysUtils.h).
    template <class E = Exception>
    static E CreateFmt(const QString& format, const QVariantList& args);

    const QString& Message() const noexcept { return message_; }
    void SetMessage(const QString& message);
    const char* what() const noexcept override { return utf8_.constData(); }

    // Class name for logs and diagnostics ("EValidationError"...).
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    QString message_;
    QByteArray utf8_;
};

// Declares an exception class with the two constructors every error class offers.
#define OFICINEX_DECLARE_EXCEPTION(Name, Base)                       \
    class Name : public Base {                                       \
    public:                                                          \
        using Base::Base;                                            \
        const char* ClassName() const noexcept override { return #Name; } \
    }

// Run-time library errors that the program catches by class.
OFICINEX_DECLARE_EXCEPTION(EConvertError, Exception);      // text that is not a number, date...
OFICINEX_DECLARE_EXCEPTION(EInvalidOperation, Exception);  // an operation not allowed in this state
OFICINEX_DECLARE_EXCEPTION(EArgumentException, Exception); // the platform's invalid argument
OFICINEX_DECLARE_EXCEPTION(EPrinter, Exception);           // printer not available or invalid
OFICINEX_DECLARE_EXCEPTION(EAbort, Exception);             // the silent abort: ends an operation with no message
OFICINEX_DECLARE_EXCEPTION(EListError, Exception);         // index out of a list's bounds
OFICINEX_DECLARE_EXCEPTION(EDatabaseError, Exception);     // data-set layer errors ("field not found"...)
OFICINEX_DECLARE_EXCEPTION(EAbstractError, Exception);     // an operation a class leaves unimplemented
OFICINEX_DECLARE_EXCEPTION(EFOpenError, Exception);        // a file that cannot be opened

// An error from outside the program's own classes (the standard library's, a library's): the clerk
// reads a Portuguese message; its own text, technical and in English, is kept for the error log.
class EUnexpectedError : public Exception {
public:
    explicit EUnexpectedError(const std::exception& cause);
    const QString& Technical() const noexcept { return technical_; }
    const char* ClassName() const noexcept override { return "EUnexpectedError"; }

private:
    QString technical_;
};

// Raises the abstract-call error of an operation a class does not implement.
[[noreturn]] void AbstractError();

// Raises the silent abort.
[[noreturn]] void Abort();

// Format (platform/rtl/SysUtils.h), declared here so errors can use it.
QString Format(const QString& format, const QVariantList& args);

template <class E>
E Exception::CreateFmt(const QString& format, const QVariantList& args)
{
    return E(Format(format, args));
}

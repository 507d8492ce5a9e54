/*
 * Declares an interface for building a text step by step and the class that implements it over a
 * single QString. Calls that change the text return the builder by reference, so they can be
 * chained, while Copy, Length, IndexOf and ToString leave it as it is. Create hands the object out
 * in a shared_ptr; the chained references do not keep it alive, so that pointer must outlast them.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <memory>

// A growing text. Positions are 1-based; numbers and dates use the shop's formats.
class IStringBuilder {
public:
    virtual ~IStringBuilder() = default;

    virtual IStringBuilder& Append(const QString& text, bool newLine = false) = 0;
    virtual IStringBuilder& Append(double value, bool newLine = false) = 0;  // shortest general form
    // Needs a name of its own because currency and plain numbers are both double, so overloading
    // could not tell them apart.
    virtual IStringBuilder& AppendCurr(double value, bool newLine = false) = 0;
    virtual IStringBuilder& Append(int value, bool newLine = false) = 0;
    // A long or an unsigned value needs a cast: it converts equally well to int, qint64 and
    // double, and the call is ambiguous.
    virtual IStringBuilder& Append(qint64 value, bool newLine = false) = 0;
    virtual IStringBuilder& AppendDate(const QDate& value, bool newLine = false) = 0;
    // Takes the same type as AppendDateTime, so the name decides which parts are written.
    virtual IStringBuilder& AppendTime(const QDateTime& value, bool newLine = false) = 0;
    virtual IStringBuilder& AppendDateTime(const QDateTime& value, bool newLine = false) = 0;
    // Adds no line break; AppendLineFormat does.
    virtual IStringBuilder& AppendFormat(const QString& format, const QVariantList& args) = 0;
    // Without an argument it adds a line break alone.
    virtual IStringBuilder& AppendLine(const QString& text = QString()) = 0;
    // An empty text adds nothing, not even the line break.
    virtual IStringBuilder& AppendLineIfNotEmpty(const QString& text) = 0;
    virtual IStringBuilder& AppendLineFormat(const QString& format, const QVariantList& args) = 0;
    virtual IStringBuilder& Insert(const QString& text, int position) = 0;
    virtual IStringBuilder& Delete(int position, int count) = 0;
    virtual IStringBuilder& DeleteRange(int first, int last) = 0;
    // Gives fewer characters than count when the text ends sooner.
    virtual QString Copy(int position, int count) const = 0;
    // Counted in UTF-16 units, as QString does.
    virtual int Length() const = 0;
    virtual int IndexOf(const QString& text) const = 0;               // 0 when absent
    // The result still counts from the start of the text, not from offset.
    virtual int IndexOf(const QString& text, int offset) const = 0;   // from a 1-based offset
    virtual QString ToString() const = 0;
};

class TStringBuilder : public IStringBuilder {
public:
    explicit TStringBuilder(const QString& initial = QString()) : text_(initial) {}
    static std::shared_ptr<IStringBuilder> Create(const QString& initial = QString());

    // The defaults must equal those of the interface: C++ picks them by the type the caller holds,
    // not by the object.
    IStringBuilder& Append(const QString& text, bool newLine = false) override;
    IStringBuilder& Append(double value, bool newLine = false) override;
    IStringBuilder& AppendCurr(double value, bool newLine = false) override;
    IStringBuilder& Append(int value, bool newLine = false) override;
    IStringBuilder& Append(qint64 value, bool newLine = false) override;
    IStringBuilder& AppendDate(const QDate& value, bool newLine = false) override;
    IStringBuilder& AppendTime(const QDateTime& value, bool newLine = false) override;
    IStringBuilder& AppendDateTime(const QDateTime& value, bool newLine = false) override;
    IStringBuilder& AppendFormat(const QString& format, const QVariantList& args) override;
    IStringBuilder& AppendLine(const QString& text = QString()) override;
    IStringBuilder& AppendLineIfNotEmpty(const QString& text) override;
    IStringBuilder& AppendLineFormat(const QString& format, const QVariantList& args) override;
    IStringBuilder& Insert(const QString& text, int position) override;
    IStringBuilder& Delete(int position, int count) override;
    IStringBuilder& DeleteRange(int first, int last) override;
    QString Copy(int position, int count) const override;
    int Length() const override { return static_cast<int>(text_.size()); }
    int IndexOf(const QString& text) const override;
    int IndexOf(const QString& text, int offset) const override;
    QString ToString() const override { return text_; }

private:
    // Line breaks are ordinary characters in it and count in every position.
    QString text_;
};

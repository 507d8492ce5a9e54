#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// One ":name" parameter of a statement. Unset and Null both go to the database as NULL.
class TParam {
public:
    explicit TParam(const QString& name) : Name(name) {}

    QString Name;
    QVariant Value;

    bool IsNull() const;
    void Clear();
    QString AsString() const { return Value.toString(); }
    void SetAsString(const QString& value) { Value = value; }
    int AsInteger() const { return Value.toInt(); }
    void SetAsInteger(int value) { Value = value; }
    qint64 AsLargeInt() const { return Value.toLongLong(); }
    void SetAsLargeInt(qint64 value) { Value = value; }
    double AsFloat() const { return Value.toDouble(); }
    void SetAsFloat(double value) { Value = value; }
    void SetAsCurrency(double value) { Value = value; }
    QDateTime AsDateTime() const { return Value.toDateTime(); }
    void SetAsDateTime(const QDateTime& value) { Value = value; }
    void SetAsDate(const QDate& value) { Value = value; }
    bool AsBoolean() const { return Value.toBool(); }
    void SetAsBoolean(bool value) { Value = value; }
    void SetAsBlob(const QByteArray& value) { Value = value; }
    QVariant AsVariant() const { return Value; }
    void SetAsVariant(const QVariant& value) { Value = value; }
};

// The parameters of a statement, in order of first appearance, names compared without case.
class TParams {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TParam& operator[](int index) { return *items_.at(index); }
    const TParam& operator[](int index) const { return *items_.at(index); }
    TParam* FindParam(const QString& name) const;
    TParam& ParamByName(const QString& name) const;  // EDatabaseError when missing
    TParam& CreateParam(const QString& name);
    void Clear() { items_.clear(); }
    QStringList Names() const;

    // Rebuilds the list from a statement's text, keeping the values of names that stay.
    void ParseSQL(const QString& sql);
    // Copies the values of the parameters of the same names.
    void AssignValues(const TParams& other);

private:
    std::vector<std::unique_ptr<TParam>> items_;
};

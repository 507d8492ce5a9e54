#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The values of criteria written with placeholders, in order: the n-th value stands for ":<prefix><n>".
// The statement's text then depends on the shape of the criteria only, so a statement prepared
// once serves every search of that shape.
class TCritParams {
public:
    explicit TCritParams(const QString& prefix = QStringLiteral("crit")) : prefix_(prefix) {}

    // Keeps the value and answers its placeholder, colon included.
    QString Add(const QVariant& value);
    int Count() const { return static_cast<int>(values_.size()); }
    // The parameter's name, without the colon.
    QString Name(int index) const;
    QVariant Value(int index) const { return values_.value(index); }

private:
    QString prefix_;
    QList<QVariant> values_;
};

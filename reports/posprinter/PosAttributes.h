#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The attributes of a markup tag (name=value pairs), names compared without regard to case;
// a name given twice keeps its last value.
class TPosAttributes {
public:
    void Add(const QString& name, const QString& value);
    bool IsEmpty() const { return items_.isEmpty(); }
    bool Contains(const QString& name) const;
    const QList<QPair<QString, QString>>& Items() const { return items_; }

    QString String(const QString& name, const QString& defaultValue = QString()) const;
    // The default when the name is absent or its value is not a whole number.
    int Integer(const QString& name, int defaultValue) const;

private:
    const QString* Find(const QString& name) const;

    QList<QPair<QString, QString>> items_;
};

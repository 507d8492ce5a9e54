#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/data/IBQuery.h"

class TIBUpdateSQL;

// Every row of one table, edited in place: each post and delete is written at once in the
// transaction, with statements built from the record (values always as parameters). The primary
// key fields are flagged as the key and computed columns are read-only. A modify finds its row by
// the key and the changed columns' values as read, so another station's committed change to them
// is never overwritten: the post is refused with the lost-update message.
class TIBTable : public TIBQuery {
public:
    explicit TIBTable(TIBDatabase* database = nullptr, TIBTransaction* transaction = nullptr);
    ~TIBTable() override;

    // The table's name comes from the program, never from input.
    QString TableName() const { return tableName_; }
    void SetTableName(const QString& name);
    QStringList KeyFields() const { return keyFields_; }

    // Reads the rows again and returns to the record of the same key (values set by the database on
    // the way in, such as generated keys and defaults, appear).
    void Refresh() override;

protected:
    void InternalOpen() override;

private:
    void ReadMetadata();

    QString tableName_;
    QStringList keyFields_;
    QStringList computedFields_;
    std::unique_ptr<TIBUpdateSQL> executor_;
};

#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "platform/data/DataSet.h"

// A field as a provider describes it to a client data set.
struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    QString DisplayLabel{};
    int DisplayWidth = 0;
    QString DisplayFormat{};
    QString EditFormat{};
    QString EditMask{};
    TProviderFlags ProviderFlags = pfInUpdate | pfInWhere;
    QString Origin{};
};

// Assigns a text unless to already shares it: an assignment touches the text's shared header,
// for every column at every open.
inline void TakeText(QString& to, const QString& from)
{
    if (!to.isSharedWith(from) || to.constData() != from.constData() || to.size() != from.size())
        to = from;
}

// The rows a provider hands to a client data set, with the nested rows of its details (each
// nested record names its master record).
struct TDataPacket {
    std::vector<TFieldDef> Fields;
    TRecordStore Store;
    std::vector<TRecord> Records;
    std::map<QString, std::shared_ptr<TDataPacket>> Nested;  // by nested field name
    TDataSet* Source = nullptr;  // the query the rows came from, for the provider's hooks
};

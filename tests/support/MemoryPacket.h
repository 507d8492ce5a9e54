#pragma once

#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/data/DataPacket.h"

// Rows in memory for a client data set: float fields are stored as numbers, the others as text.
inline std::shared_ptr<TDataPacket> MemoryPacket(std::vector<TFieldDef> fields, const std::vector<QVariantList>& rows)
{
    auto packet = std::make_shared<TDataPacket>();
    packet->Fields = std::move(fields);
    std::vector<TStoreKind> kinds;
    for (const auto& field : packet->Fields)
        kinds.push_back(field.DataType == TFieldType::ftFloat ? TStoreKind::Real : TStoreKind::Text);
    packet->Store.Reset(kinds);
    qint64 id = 0;
    for (const QVariantList& values : rows) {
        const int row = packet->Store.AddRow();
        for (int col = 0; col < values.size(); ++col)
            packet->Store.Set(row, col, values[col]);
        TRecord record;
        record.id = ++id;
        record.base = record.cur = row;
        packet->Records.push_back(record);
    }
    return packet;
}

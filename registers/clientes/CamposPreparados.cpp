#include "registers/clientes/CamposPreparados.h"

#include "platform/data/DataSet.h"

bool TCamposPreparados::Novos(const TDataSet& dataSet)
{
    bool mesmos = static_cast<int>(campos_.size()) == dataSet.FieldCount();
    for (int i = 0; mesmos && i < dataSet.FieldCount(); ++i)
        mesmos = campos_[static_cast<size_t>(i)] == &dataSet.Field(i);
    if (mesmos)
        return false;
    campos_.clear();
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        campos_.push_back(&dataSet.Field(i));
    return true;
}

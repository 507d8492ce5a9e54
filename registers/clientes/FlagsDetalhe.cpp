#include "registers/clientes/FlagsDetalhe.h"

#include <QLatin1String>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

TFlagsDetalhe::TFlagsDetalhe(const char* chave, std::initializer_list<const char*> soLeitura,
                             std::initializer_list<const char*> ocultos)
    : chave_(chave), nomesSoLeitura_(soLeitura), nomesOcultos_(ocultos)
{
}

bool TFlagsDetalhe::Aplicar(TDataSet& dataSet)
{
    const bool novos = campos_.Novos(dataSet);
    if (novos) {
        campoChave_ = &dataSet.FieldByName(QLatin1String(chave_));
        soLeitura_.clear();
        for (const char* nome : nomesSoLeitura_)
            soLeitura_.push_back(&dataSet.FieldByName(QLatin1String(nome)));
        ocultos_.clear();
        for (const char* nome : nomesOcultos_)
            ocultos_.push_back(&dataSet.FieldByName(QLatin1String(nome)));
    }
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    campoChave_->ProviderFlags = pfInKey | pfInUpdate | pfInWhere;
    for (TField* field : soLeitura_)
        field->ProviderFlags = 0;  // shown, never written
    for (TField* field : ocultos_)
        field->Visible = false;
    return novos;
}

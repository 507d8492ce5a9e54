#include "orders/model/uDigesto.h"

#include "core/email/CryptService.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/DataSet.h"
#include "products/utilidades/uUtilidades.h"

QString CalcDigestoRegistro(TDataSet& dataSet, std::initializer_list<const char*> colunas)
{
    QString texto = GetLocalConfig().GetPrefixoIntegridadeRegistro();
    for (const char* coluna : colunas) {
        QString parte;
        TUtilidades::FieldValueAsText(dataSet.FieldByName(QLatin1String(coluna)), parte);
        texto += parte;
    }
    return TCryptService::MD5(texto);
}

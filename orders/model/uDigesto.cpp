#include "orders/model/uDigesto.h"

#include "core/email/CryptService.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/DataSet.h"
#include "products/utilidades/uUtilidades.h"

QString CalcDigestoRegistro(TDataSet& dataSet, std::initializer_list<const char*> colunas)
{
    return CalcDigestoRegistro(GetLocalConfig().GetPrefixoIntegridadeRegistro(), dataSet, colunas);
}

QString CalcDigestoRegistro(const QString& prefixo, TDataSet& dataSet, std::initializer_list<const char*> colunas)
{
    QString texto = prefixo;
    for (const char* coluna : colunas) {
        QString parte;
        TUtilidades::FieldValueAsText(dataSet.FieldByName(QLatin1String(coluna)), parte);
        texto += parte;
    }
    return TCryptService::MD5(texto);
}

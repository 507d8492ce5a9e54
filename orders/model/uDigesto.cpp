#include "orders/model/uDigesto.h"

#include "core/email/CryptService.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/DataSet.h"
#include "products/utilidades/uUtilidades.h"

#include <unordered_map>

QString CalcDigestoRegistro(TDataSet& dataSet, std::initializer_list<const char*> colunas)
{
    return CalcDigestoRegistro(GetLocalConfig().GetPrefixoIntegridadeRegistro(), dataSet, colunas);
}

namespace {

// The field of a digest column. Where the column was found last time (by the same name text) is
// tried first: a save of many rows looks each column up once, and the name is always checked.
TField& CampoDaColuna(TDataSet& dataSet, const char* coluna)
{
    thread_local std::unordered_map<const char*, int> lugares;
    const QLatin1String nome(coluna);
    const auto lugar = lugares.find(coluna);
    if (lugar != lugares.end() && lugar->second < dataSet.FieldCount()) {
        TField& campo = dataSet.Field(lugar->second);
        if (campo.FieldName.compare(nome, Qt::CaseInsensitive) == 0)
            return campo;
    }
    TField& campo = dataSet.FieldByName(nome);
    lugares[coluna] = campo.Index();
    return campo;
}

}  // namespace

QString CalcDigestoRegistro(const QString& prefixo, TDataSet& dataSet, std::initializer_list<const char*> colunas)
{
    QString texto;
    texto.reserve(prefixo.size() + 24 * static_cast<qsizetype>(colunas.size()));
    texto += prefixo;
    QString parte;
    for (const char* coluna : colunas) {
        TUtilidades::FieldValueAsText(CampoDaColuna(dataSet, coluna), parte);
        texto += parte;
    }
    return TCryptService::MD5(texto);
}

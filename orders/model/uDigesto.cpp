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
// tried first: a save of many rows looks each column up once. The name is always checked, against
// the field name found last time (the same letters, compared at once), else without case.
TField& CampoDaColuna(TDataSet& dataSet, const char* coluna)
{
    struct Lugar {
        int index = -1;
        QString nome;
    };
    thread_local std::unordered_map<const char*, Lugar> lugares;
    const QLatin1String nome(coluna);
    Lugar& lugar = lugares[coluna];
    if (lugar.index >= 0 && lugar.index < dataSet.FieldCount()) {
        TField& campo = dataSet.Field(lugar.index);
        if (campo.FieldName == lugar.nome || campo.FieldName.compare(nome, Qt::CaseInsensitive) == 0) {
            lugar.nome = campo.FieldName;
            return campo;
        }
    }
    TField& campo = dataSet.FieldByName(nome);
    lugar = {campo.Index(), campo.FieldName};
    return campo;
}

}  // namespace

QString CalcDigestoRegistro(const QString& prefixo, TDataSet& dataSet, std::initializer_list<const char*> colunas)
{
    QString texto;
    texto.reserve(prefixo.size() + 24 * static_cast<qsizetype>(colunas.size()));
    texto += prefixo;
    for (const char* coluna : colunas)
        TUtilidades::AppendFieldValueAsText(CampoDaColuna(dataSet, coluna), texto);
    return TCryptService::MD5(texto);
}

QString CalcDigestoValores(const QString& prefixo, std::initializer_list<std::pair<TFieldType, QVariant>> valores)
{
    QString texto;
    texto.reserve(prefixo.size() + 24 * static_cast<qsizetype>(valores.size()));
    texto += prefixo;
    for (const auto& [tipo, valor] : valores)
        TUtilidades::AppendValueAsText(tipo, valor, texto);
    return TCryptService::MD5(texto);
}

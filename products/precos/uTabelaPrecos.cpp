/*
 * Reads a product's selling prices through one query that is reused for each product. Load has to
 * run first: the getters read the query's current row, so the next Load replaces their values, and
 * without a row they give 0 or false.
 */
#include "products/precos/uTabelaPrecos.h"

#include <QVariant>

TTabelaPrecos::TTabelaPrecos(TIBDatabase* database, TIBTransaction* transaction, const QString& empresa)
    : query_(database, transaction), empresa_(empresa.trimmed())
{
    query_.SetSQL(QStringLiteral("select * from sp_get_precos_produto(:acodproduto, :acodempresa) t"));
}

bool TTabelaPrecos::Load(const QString& codProduto)
{
    query_.Close();
    query_.ParamByName(QStringLiteral("acodproduto")).SetAsString(codProduto);
    // A company of blanks only was trimmed to empty in the constructor and also goes in as Null.
    if (empresa_.isEmpty())
        query_.ParamByName(QStringLiteral("acodempresa")).Clear();
    else
        query_.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
    query_.ExecQuery();
    loaded_ = !query_.Eof();
    return loaded_;
}

double TTabelaPrecos::Decimal(const char* column)
{
    if (!loaded_)
        return 0;
    const TIBXSQLVAR& field = query_.FieldByName(QLatin1String(column));
    return field.IsNull() ? 0 : field.AsDouble();
}

// The shops' databases keep the flag as the text "T"/"F"; a Boolean column reads as well.
bool TTabelaPrecos::GetETabela()
{
    if (!loaded_)
        return false;
    const TIBXSQLVAR& field = query_.FieldByName(QStringLiteral("e_tabela"));
    if (field.IsNull())
        return false;
    const QVariant value = field.AsVariant();
    // A Boolean has to be handled before the text comparison, since its text would be "true",
    // which does not equal "T".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString().trimmed().compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0;
}

#include "products/precos/uTabelaPrecos.h"

TTabelaPrecos::TTabelaPrecos(TIBDatabase* database, TIBTransaction* transaction)
    : query_(database, transaction)
{
    query_.SetSQL(QStringLiteral("select * from sp_get_precos_produto(:acodproduto) t"));
}

bool TTabelaPrecos::Load(const QString& codProduto)
{
    query_.Close();
    query_.ParamByName(QStringLiteral("acodproduto")).SetAsString(codProduto);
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

bool TTabelaPrecos::GetETabela()
{
    if (!loaded_)
        return false;
    const TIBXSQLVAR& field = query_.FieldByName(QStringLiteral("e_tabela"));
    return !field.IsNull() && field.AsBoolean();
}

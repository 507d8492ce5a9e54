/*
 * Gives address columns of the current row typed access by column name. The text accessors go
 * through Text and SetText, while the number and the city and country codes reach their fields
 * directly. Nothing is cached, so each read reflects the row the dataset stands on at that moment.
 */
#include "core/bizobj/AddrBizObj.h"

QString TAddrBizObj::Text(const char* column)
{
    return FieldByName(QLatin1String(column)).AsString();
}

// Sets the field and nothing more: putting the row into edit state and posting it are left to the
// caller or the dataset.
void TAddrBizObj::SetText(const char* column, const QString& value)
{
    FieldByName(QLatin1String(column)).SetAsString(value);
}

void TAddrBizObj::SetEndereco(const QString& value) { SetText("aendereco", value); }
QString TAddrBizObj::GetEndereco() { return Text("aendereco"); }
void TAddrBizObj::SetBairro(const QString& value) { SetText("abairro", value); }
QString TAddrBizObj::GetBairro() { return Text("abairro"); }
void TAddrBizObj::SetCidade(const QString& value) { SetText("acidade", value); }
QString TAddrBizObj::GetCidade() { return Text("acidade"); }
void TAddrBizObj::SetUF(const QString& value) { SetText("auf", value); }
QString TAddrBizObj::GetUF() { return Text("auf"); }
void TAddrBizObj::SetCEP(const QString& value) { SetText("acep", value); }
QString TAddrBizObj::GetCEP() { return Text("acep"); }
void TAddrBizObj::SetFone(const QString& value) { SetText("afone", value); }
QString TAddrBizObj::GetFone() { return Text("afone"); }
void TAddrBizObj::SetEmail(const QString& value) { SetText("aemail", value); }
QString TAddrBizObj::GetEmail() { return Text("aemail"); }
void TAddrBizObj::SetSite(const QString& value) { SetText("asite", value); }
QString TAddrBizObj::GetSite() { return Text("asite"); }

int TAddrBizObj::GetNumero()
{
    return FieldByName(QStringLiteral("nnumero")).AsInteger();
}

void TAddrBizObj::SetNumero(int value)
{
    FieldByName(QStringLiteral("nnumero")).SetAsInteger(value);
}

// The QVariant carries the field's value as it is, without the integer conversion GetNumero makes.
QVariant TAddrBizObj::GetCodMunicipio()
{
    return FieldByName(QStringLiteral("cod_municipio")).Value();
}

void TAddrBizObj::SetCodMunicipio(const QVariant& value)
{
    FieldByName(QStringLiteral("cod_municipio")).SetValue(value);
}

QVariant TAddrBizObj::GetCodPais()
{
    return FieldByName(QStringLiteral("cod_pais")).Value();
}

void TAddrBizObj::SetCodPais(const QVariant& value)
{
    FieldByName(QStringLiteral("cod_pais")).SetValue(value);
}

QString TAddrBizObj::GetPontoReferencia() { return Text("aponto_referencia"); }
void TAddrBizObj::SetPontoReferencia(const QString& value) { SetText("aponto_referencia", value); }

QString TAddrBizObj::GetEnderecoCompleto()
{
    // Read as text rather than through GetNumero, so that a blank can be told apart from a number.
    // Only the number is trimmed: "RUA A" with " 12 " gives "RUA A, 12", and with spaces alone
    // gives "RUA A".
    const QString numero = Text("nnumero").trimmed();
    const QString endereco = Text("aendereco");
    return numero.isEmpty() ? endereco : endereco + QStringLiteral(", ") + numero;
}

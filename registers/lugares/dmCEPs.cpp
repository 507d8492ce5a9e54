/*
 * Finds addresses by postal code in the CEPS table and falls back on a lookup service for codes
 * that are not there. OpenByKey leads the way: OpenCep reads the table, LookupCEP asks the
 * service, IsSound checks the answer, StoreAnswer records it in CEPS_CE, and OpenCep reads once
 * more. The getters take their values from the current row of qryDados, so a successful open has
 * to come first. One shared TCEPS can be installed for the program, and PreencherEnderecoDoCEP
 * uses it when present, which replaces the rows that instance had open.
 */
#include "registers/lugares/dmCEPs.h"

#include <QRegularExpression>
#include <functional>
#include <memory>
#include <utility>

#include "core/cep/LookupCEP.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBSQL.h"
#include "platform/net/NetError.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "registers/lugares/dmCidades.h"
#include "registers/lugares/dmRegioes.h"

namespace {

// Owns the shared instance. A reference taken from CEPS() dangles once SetGlobalCEPS replaces it
// or FreeGlobalCEPS drops it.
std::unique_ptr<TCEPS> globalCEPS;

// Keeps the ASCII digits 0 to 9 in their order: "01310-100" becomes "01310100".
QString DigitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

bool IsDigits(const QString& text, int length)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return text.size() == length && digits.match(text).hasMatch();
}

// Works on its own copy of the text and returns it unchanged when nothing matches.
QString ReplaceFirst(QString text, const QString& what, const QString& with)
{
    const int at = text.indexOf(what, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

TCEPS::TCEPS(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    // Type, district and city come from left joins, so a postal code lacking one of them still
    // opens, with those columns Null.
    qryDados.SelectFields =
        QStringLiteral("c.*, t.TIPO, b.BAIRRO_DESCRICAO, ci.CIDADE_DESCRICAO, ci.CIDADE_COD_IBGE");
    qryDados.Table = QStringLiteral(
        "CEPS c left join TIPOS_LOGRAD t on (t.ID = c.TIPO_ID) "
        "left join BAIRRO b on (b.BAIRRO_ID = c.BAIRRO_ID) "
        "left join CIDADE ci on (ci.CIDADE_COD_IBGE = b.CIDADE_COD_IBGE)");
    qryDados.BuildSQL();
    // The select joins four tables, so the statements are written out to touch the columns of CEPS
    // alone.
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into CEPS (ACEP, ALOGRADOURO, ANUMCEP, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID, AVISO_DESATIVADO) "
        "values (:ACEP, :ALOGRADOURO, :ANUMCEP, :AUF, :BAIRRO_ID, :CIDADE_ID, :TIPO_ID, :AVISO_DESATIVADO)");
    // OLD_ACEP is the value before the edit, so the row is still found when the postal code itself
    // was changed.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update CEPS set ACEP = :ACEP, ALOGRADOURO = :ALOGRADOURO, ANUMCEP = :ANUMCEP, AUF = :AUF, "
        "BAIRRO_ID = :BAIRRO_ID, CIDADE_ID = :CIDADE_ID, TIPO_ID = :TIPO_ID, AVISO_DESATIVADO = :AVISO_DESATIVADO "
        "where ACEP = :OLD_ACEP");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from CEPS where ACEP = :OLD_ACEP");
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
}

void TCEPS::qryDadosAfterOpen(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
}

bool TCEPS::OpenCep(const QVariant& cep)
{
    qryDados.Close();
    // A code longer than the column is on file nowhere: it opens empty instead of failing.
    const bool blank = VarIsClear(cep) || cep.toString().size() > 8;
    qryDados.Where = {blank ? QStringLiteral("c.ACEP is null") : QStringLiteral("c.ACEP = :ACEP")};
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    // The blank condition contains no :ACEP, so there is no parameter to set.
    if (!blank)
        qryDados.ParamByName(QStringLiteral("ACEP")).SetAsString(cep.toString());
    // OpenAll switches this off on the same query, so it has to be switched on again here.
    qryDados.CachedUpdates = true;
    qryDados.Open();
    return !IsEmpty();
}

// The service is asked only when the table has no row and the setting, on by default, allows it. A
// code typed as "01310-100" has nine characters, so it opens empty and returns false without a
// request.
bool TCEPS::OpenByKey(const QVariant& key)
{
    if (OpenCep(key))
        return true;
    const QString cep = VarIsClear(key) ? QString() : key.toString();
    // Only a code of eight digits goes out to the service.
    if (!IsDigits(cep, 8) || !GetLocalConfig().ReadBoolDef(QStringLiteral("Miscelaneas.consultar_cep_auto"), true))
        return false;
    ICepInfoPtr info;
    try {
        info = LookupCEP(cep);
    } catch (const ENetError& e) {
        // A service out of reach is no answer: the clerk types the address.
        GetLogger()->Warn(QStringLiteral("Consulta automática do CEP %1 falhou: %2").arg(cep, e.Message()));
        return false;
    }
    // A refused answer leaves the data set open on the empty result of the first OpenCep.
    if (!info || !IsSound(*info))
        return false;
    Close();
    // A failure to store is not caught here and reaches the caller.
    StoreAnswer(*info);
    // Reading again takes the row and its joined names from the database, and the result is true
    // only if the query now finds the code.
    return OpenCep(cep);
}

bool TCEPS::IsSound(const ICepInfo& info)
{
    const QString acep = DigitsOnly(info.Cep().toUpper());
    const QString codMunicipio = DigitsOnly(info.Ibge().trimmed());
    const QString uf = info.UF().trimmed().toUpper();
    // Logs the refusal and returns false, so each failed check can end the method in one
    // statement.
    const auto descartada = [&] {
        GetLogger()->Warn(QStringLiteral("Resposta da consulta do CEP %1 descartada: município \"%2\", UF \"%3\"")
                              .arg(acep, codMunicipio, uf));
        return false;
    };
    TRegioes regioes;
    // The format checks come first, so the state register is opened only for a well-formed answer.
    if (!IsDigits(acep, 8) || !IsDigits(codMunicipio, 7) || uf.isEmpty() || !regioes.OpenByKey(uf))
        return descartada();
    // The municipality must belong to the answer's state.
    bool temCodUF = false;
    // The flag tells a code that is no number from a real zero, since toInt gives 0 for both.
    const int codUF = regioes.GetCodUF().toString().trimmed().toInt(&temCodUF);
    if (!temCodUF)
        return descartada();
    try {
        // A mismatch arrives as an exception and is turned into a refusal; other exception types
        // pass through.
        TCidades::CheckMunicipioUF(codMunicipio, codUF);
    } catch (const EValidationError&) {
        return descartada();
    }
    // A text wider than its column of CEPS_CE is no sound answer either.
    const std::pair<QString, int> textos[] = {
        {NormalizeLogradouro(info.Logradouro()), 100},
        {info.Complemento().trimmed().toUpper(), 100},
        {info.Bairro().trimmed().toUpper(), 72},
        {info.Localidade().trimmed().toUpper(), 72},
    };
    // Widths are measured on the text as StoreAnswer will write it: a street of 103 characters
    // starting with "AVENIDA " shrinks to 99 and fits in 100.
    for (const auto& [texto, largura] : textos)
        if (texto.size() > largura)
            return descartada();
    return true;
}

// Expects an answer that IsSound accepted. Both methods must clean the values alike, or the checks
// would cover something other than what is written.
void TCEPS::StoreAnswer(const ICepInfo& info)
{
    const QString acep = DigitsOnly(info.Cep().toUpper());
    const QString codMunicipio = DigitsOnly(info.Ibge().trimmed());
    const QString uf = info.UF().trimmed().toUpper();
    // A session of its own lets this commit without committing the caller's pending work, and
    // nowait makes a lock conflict fail at once instead of blocking.
    IConnectionSessionPtr session =
        Connection().NewSession(QStringLiteral("read_committed\r\nrec_version\r\nnowait"));
    session->StartTransaction();
    try {
        TIBSQL insert(session->GetDatabase(), session->GetTransaction());
        insert.SetSQL(QStringLiteral(
            "insert into CEPS_CE (acep, tipo, alogradouro, acomplement, nome_bairro, nome_cidade, auf, "
            "cod_municipio, aviso_desativado) values (:acep, :tipo, :alogradouro, :acomplement, :nome_bairro, "
            ":nome_cidade, :auf, :cod_municipio, 'F')"));
        insert.ParamByName(QStringLiteral("acep")).SetAsString(acep);
        insert.ParamByName(QStringLiteral("tipo")).SetAsString(QString());
        insert.ParamByName(QStringLiteral("alogradouro")).SetAsString(NormalizeLogradouro(info.Logradouro()));
        insert.ParamByName(QStringLiteral("acomplement")).SetAsString(info.Complemento().trimmed().toUpper());
        insert.ParamByName(QStringLiteral("nome_bairro")).SetAsString(info.Bairro().trimmed().toUpper());
        insert.ParamByName(QStringLiteral("nome_cidade")).SetAsString(info.Localidade().trimmed().toUpper());
        insert.ParamByName(QStringLiteral("auf")).SetAsString(uf);
        insert.ParamByName(QStringLiteral("cod_municipio")).SetAsString(codMunicipio);
        insert.ExecQuery();
        insert.Close();
        session->Commit();
    } catch (...) {
        // The insert statement is already destroyed here, as it lives inside the try block; the
        // error then goes on to the caller.
        session->Rollback();
        throw;
    }
}

// Shortens the street type after converting to upper case: "Avenida Paulista" becomes "AV.
// PAULISTA" and "Rua Augusta" becomes "R. AUGUSTA".
QString TCEPS::NormalizeLogradouro(const QString& logradouro)
{
    QString street = logradouro.toUpper();
    street = ReplaceFirst(street, QStringLiteral("AVENIDA "), QStringLiteral("AV. "));
    return ReplaceFirst(street, QStringLiteral("RUA "), QStringLiteral("R. "));
}

bool TCEPS::OpenAll(const QString& orderBy, int)
{
    qryDados.Close();
    qryDados.Where.clear();
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    // Without cached updates, an edit in this list is written when it is posted.
    qryDados.CachedUpdates = false;
    qryDados.Open();
    return !IsEmpty();
}

bool TCEPS::Exists(const QVariant& key)
{
    // The column holds eight characters, so a longer key is answered without a query.
    if (key.toString().size() > 8)
        return false;
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from ceps where acep = :acep"));
    qryFind.ParamByName(QStringLiteral("acep")).SetAsString(key.toString());
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

QString TCEPS::GetTipo() { return FieldByName(QStringLiteral("Tipo")).AsString(); }
QString TCEPS::GetLogradouro() { return FieldByName(QStringLiteral("ALogradouro")).AsString(); }
QString TCEPS::GetBairro() { return FieldByName(QStringLiteral("bairro_descricao")).AsString(); }
QString TCEPS::GetCidade() { return FieldByName(QStringLiteral("cidade_descricao")).AsString(); }
QString TCEPS::GetUF() { return FieldByName(QStringLiteral("AUF")).AsString(); }
QString TCEPS::GetCodIBGE() { return FieldByName(QStringLiteral("cidade_cod_ibge")).AsString(); }

// Puts the type before the street, as in "RUA" and "AUGUSTA" giving "RUA AUGUSTA"; without a type
// there is no leading space.
QString TCEPS::GetEndereco()
{
    const QString tipo = GetTipo().trimmed();
    return tipo.isEmpty() ? GetLogradouro() : tipo + QStringLiteral(" ") + GetLogradouro();
}

bool TCEPS::IsAvisoDesativado(const QString& cep)
{
    if (cep.size() > 8)
        return false;
    // A separate statement, so the check does not move or close an open address. An unknown code
    // counts as not deactivated.
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral("select aviso_desativado from ceps where acep = :acep"));
    query.ParamByName(QStringLiteral("acep")).SetAsString(cep);
    query.ExecQuery();
    const bool desativado = !query.Eof() && query.Fields()[0].AsString().trimmed() == QLatin1String("T");
    query.Close();
    return desativado;
}

void TCEPS::qryDadosNewRecord(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("tipo_id")).SetAsInteger(20);
}

// Throws rather than creating an instance, so callers that can do without one test CEPSAssigned
// first.
TCEPS& CEPS()
{
    if (!globalCEPS)
        throw EInvalidOperation(QStringLiteral("O cadastro de CEPs não foi criado"));
    return *globalCEPS;
}

bool CEPSAssigned() { return globalCEPS != nullptr; }
void SetGlobalCEPS(std::unique_ptr<TCEPS> ceps) { globalCEPS = std::move(ceps); }
void FreeGlobalCEPS() { globalCEPS.reset(); }

// All five fields of campos must be set, as they are used without a null test.
void PreencherEnderecoDoCEP(const QString& cep, const TCamposCEP& campos)
{
    std::unique_ptr<TCEPS> local;
    TCEPS* ceps = nullptr;
    if (CEPSAssigned()) {
        ceps = &CEPS();
    } else {
        local = std::make_unique<TCEPS>();
        ceps = local.get();
    }
    const bool achou = !cep.isEmpty() && ceps->OpenByKey(cep);
    // The values are wrapped in functions so that the getters run only when a row was found.
    const std::pair<TField*, std::function<QString()>> partes[] = {
        {campos.Endereco, [&] { return ceps->GetEndereco(); }}, {campos.Bairro, [&] { return ceps->GetBairro(); }},
        {campos.Cidade, [&] { return ceps->GetCidade(); }},     {campos.CodMunicipio, [&] { return ceps->GetCodIBGE(); }},
        {campos.UF, [&] { return ceps->GetUF(); }}};
    for (const auto& [field, valor] : partes) {
        // Text is cut to the field's size: size 30 keeps the first 30 characters, and size 0
        // allows 32767. When nothing was found the fields are cleared, so the previous address
        // does not remain beside the new code.
        if (achou)
            field->SetAsString(valor().left(field->Size > 0 ? field->Size : 32767));
        else
            field->Clear();
    }
}

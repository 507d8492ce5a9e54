/*
 * Reads, adds and changes the salespeople and brokers of table VENDEDORES through the dataset
 * inherited from TPessoas. The constructor supplies the SQL and the hooks; OpenByKey and OpenAll
 * then rebuild the conditions on that one dataset, limited to the current company, and the getters
 * read its current row. A new row passes through qryDadosNewRecord for its defaults and
 * qryDadosBeforePost for its code and current account. Exists and GetNomeVendedor use queries of
 * their own, so they leave the open row alone.
 */
#include "registers/vendedores/dmVendedores.h"

#include <QDate>
#include <functional>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/criteria/Restricoes.h"
#include "core/email/CryptService.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "registers/contas/dmContas.h"

TVendedores::TVendedores(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TPessoas(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("VENDEDORES");
    qryDados.BuildSQL();
    // The columns are listed by hand here and in ModifySQL: a new column has to be added to both
    // lists, or its value is not written.
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO, ATIPO, ATIPO_VENDEDOR, INATIVO, NCOMISSAO, NCOMISSAO_PRAZO, FREQ_PGTO_FATURA, CONTA_ID, ASENHA, ACPF, ACGC, ACGF, ARG, AENDERECO, NNUMERO, ABAIRRO, ACIDADE, AUF, ACEP, COD_MUNICIPIO, APONTO_REFERENCIA, AFONE, WHATSAPP, AEMAIL, ASITE, INSTAGRAM, FACEBOOK, TWITTER, ACONTATO, SEXO, DATA_NASC, DCADASTRO, CARGO_ID, OBSERVACOES, GFOTO, ACODCORRETOR, ACODFORNECEDOR) values (:ACODVENDEDOR, :ACODEMPRESA, :ANOME, :AAPELIDO, :ATIPO, :ATIPO_VENDEDOR, :INATIVO, :NCOMISSAO, :NCOMISSAO_PRAZO, :FREQ_PGTO_FATURA, :CONTA_ID, :ASENHA, :ACPF, :ACGC, :ACGF, :ARG, :AENDERECO, :NNUMERO, :ABAIRRO, :ACIDADE, :AUF, :ACEP, :COD_MUNICIPIO, :APONTO_REFERENCIA, :AFONE, :WHATSAPP, :AEMAIL, :ASITE, :INSTAGRAM, :FACEBOOK, :TWITTER, :ACONTATO, :SEXO, :DATA_NASC, :DCADASTRO, :CARGO_ID, :OBSERVACOES, :GFOTO, :ACODCORRETOR, :ACODFORNECEDOR)");
    // OLD_ACODVENDEDOR carries the code as it was read, so the row is still found when the code
    // itself has been edited; the new code is among the columns set.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update VENDEDORES set ACODVENDEDOR = :ACODVENDEDOR, ACODEMPRESA = :ACODEMPRESA, ANOME = :ANOME, AAPELIDO = :AAPELIDO, ATIPO = :ATIPO, ATIPO_VENDEDOR = :ATIPO_VENDEDOR, INATIVO = :INATIVO, NCOMISSAO = :NCOMISSAO, NCOMISSAO_PRAZO = :NCOMISSAO_PRAZO, FREQ_PGTO_FATURA = :FREQ_PGTO_FATURA, CONTA_ID = :CONTA_ID, ASENHA = :ASENHA, ACPF = :ACPF, ACGC = :ACGC, ACGF = :ACGF, ARG = :ARG, AENDERECO = :AENDERECO, NNUMERO = :NNUMERO, ABAIRRO = :ABAIRRO, ACIDADE = :ACIDADE, AUF = :AUF, ACEP = :ACEP, COD_MUNICIPIO = :COD_MUNICIPIO, APONTO_REFERENCIA = :APONTO_REFERENCIA, AFONE = :AFONE, WHATSAPP = :WHATSAPP, AEMAIL = :AEMAIL, ASITE = :ASITE, INSTAGRAM = :INSTAGRAM, FACEBOOK = :FACEBOOK, TWITTER = :TWITTER, ACONTATO = :ACONTATO, SEXO = :SEXO, DATA_NASC = :DATA_NASC, DCADASTRO = :DCADASTRO, CARGO_ID = :CARGO_ID, OBSERVACOES = :OBSERVACOES, GFOTO = :GFOTO, ACODCORRETOR = :ACODCORRETOR, ACODFORNECEDOR = :ACODFORNECEDOR where ACODVENDEDOR = :OLD_ACODVENDEDOR");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from VENDEDORES where ACODVENDEDOR = :OLD_ACODVENDEDOR");
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select * from VENDEDORES where ACODVENDEDOR = :ACODVENDEDOR");
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
}

void TVendedores::qryDadosAfterOpen(TDataSet& dataSet)
{
    TPessoas::qryDadosAfterOpen(dataSet);
    TField& codigo = dataSet.FieldByName(QStringLiteral("ACODVENDEDOR"));
    // Affects the display alone: code 7 shows as 007.
    codigo.DisplayFormat = QStringLiteral("000");
    // The code may stay empty while a new row is being filled in, since qryDadosBeforePost draws
    // one.
    codigo.Required = false;
    const struct {
        const char* field;
        std::function<void(TField&)> check;
    } checks[] = {{"aemail", TValidadorCampos::ValidateEmail},  {"asite", TValidadorCampos::ValidateURL},
                  {"data_nasc", TValidadorCampos::ValidateDate}, {"acgf", TValidadorCampos::ValidateDigits},
                  {"acep", TValidadorCampos::ValidateCEP},       {"whatsapp", TValidadorCampos::ValidateTelefone}};
    for (const auto& check : checks)
        dataSet.FieldByName(QLatin1String(check.field)).OnValidate = check.check;
    TField& cadastro = dataSet.FieldByName(QStringLiteral("dcadastro"));
    cadastro.DisplayFormat = QStringLiteral("dd/mm/yyyy");
    cadastro.DisplayLabel = QStringLiteral("Data Cadastro");
    const struct {
        const char* field;
        const char* label;
    } labels[] = {{"whatsapp", "Whatsapp"}, {"instagram", "Instagram"}, {"facebook", "Facebook"},
                  {"twitter", "Twitter"},   {"sexo", "Sexo"}};
    for (const auto& label : labels)
        dataSet.FieldByName(QLatin1String(label.field)).DisplayLabel = QString::fromLatin1(label.label);
}

// Returns whether a row was found; the dataset stays open either way. A key of another company's
// salesperson gives no row, because both conditions must hold.
bool TVendedores::OpenByKey(const QVariant& key)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA"),
                      VarIsClear(key) ? QStringLiteral("ACODVENDEDOR is null")
                                      : QStringLiteral("ACODVENDEDOR = :ACODVENDEDOR")};
    // OpenAll may have left its order on this shared dataset.
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    // With a clear key the condition reads "is null" and the SQL holds no ACODVENDEDOR parameter
    // to fill.
    if (!VarIsClear(key))
        qryDados.ParamByName(QStringLiteral("ACODVENDEDOR")).SetAsVariant(key);
    qryDados.Open();
    return !IsEmpty();
}

// Turns the filter bits into conditions. Filter 5 (1 + 4) gives ATIPO_VENDEDOR in ('V') and
// INATIVO = 'F'; filter 3 (1 + 2) gives in ('V', 'C') with inactive rows included; filter 4 gives
// the active rows of every kind. Filter 0 adds no condition and so lists the same rows as -1.
bool TVendedores::OpenAll(const QString& orderBy, int filter)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA")};
    // As a number -1 has all bits set, so without this test it would also switch on fAtivos and
    // hide the inactive rows.
    if (filter != -1) {
        QStringList tipos;
        if (filter & fVendedores)
            tipos << QStringLiteral("'V'");
        if (filter & fCorretores)
            tipos << QStringLiteral("'C'");
        if (!tipos.isEmpty())
            qryDados.Where << QStringLiteral("ATIPO_VENDEDOR in (%1)").arg(tipos.join(QStringLiteral(", ")));
        if (filter & fAtivos)
            qryDados.Where << QStringLiteral("INATIVO = 'F'");
    }
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    qryDados.Open();
    return !IsEmpty();
}

// Counts in qryFind, so the row open in qryDados is not disturbed. count(*) yields one row even
// when nothing matches, which is why the field can be read without testing for the end.
bool TVendedores::Exists(const QVariant& key)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from vendedores where acodvendedor = :codigo"));
    // A key that is not a number becomes 0 here and is looked up as code 0.
    qryFind.ParamByName(QStringLiteral("codigo")).SetAsInteger(key.toInt());
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

QVariant TVendedores::GetCodigo() { return FieldByName(QStringLiteral("ACodVendedor")).Value(); }
void TVendedores::SetCodigo(const QVariant& value) { FieldByName(QStringLiteral("ACodVendedor")).SetValue(value); }
QString TVendedores::GetNome() { return Text("ANome"); }
void TVendedores::SetNome(const QString& value) { SetText("ANome", value); }
QString TVendedores::GetASenha() { return Text("ASenha"); }
void TVendedores::SetContaId(const QVariant& value) { FieldByName(QStringLiteral("Conta_ID")).SetValue(value); }

// Digests the typed text the same way as the stored password and compares the two digests, so the
// password itself is never read back. The stored one comes from the current row, which must have
// been opened first.
bool TVendedores::CheckSenha(const QString& senha)
{
    return TCryptService::SameSecret(TCryptService::MD5(senha), GetASenha());
}

// Static, so a caller needs no TVendedores: it runs on the shared connection and its transaction.
// The name is cleared first, so a caller's old text does not survive a code that is not found.
bool TVendedores::GetNomeVendedor(const QString& codigo, QString& nome)
{
    nome.clear();
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral("select anome from vendedores where acodvendedor = :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsString(codigo);
    query.ExecQuery();
    const bool found = !query.Eof();
    if (found)
        nome = query.Fields()[0].AsString();
    query.Close();
    return found;
}

// Sets the starting values of a new row, all of which can still be changed before it is posted.
// The company is what lets OpenByKey and OpenAll find the row again, and Inativo "F" is what the
// fAtivos filter looks for. The row starts as a salesperson ("V"); a broker needs ATipo_Vendedor
// set to "C".
void TVendedores::qryDadosNewRecord(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("dcadastro")).SetValue(QDate::currentDate());
    dataSet.FieldByName(QStringLiteral("ACodEmpresa")).SetValue(GetCodEmpresaAtual());
    dataSet.FieldByName(QStringLiteral("Inativo")).SetAsString(QStringLiteral("F"));
    dataSet.FieldByName(QStringLiteral("ATipo")).SetAsString(QStringLiteral("F"));
    dataSet.FieldByName(QStringLiteral("NComissao")).SetAsFloat(0);
    dataSet.FieldByName(QStringLiteral("NComissao_Prazo")).SetAsFloat(0);
    dataSet.FieldByName(QStringLiteral("ATipo_Vendedor")).SetAsString(QStringLiteral("V"));
    dataSet.FieldByName(QStringLiteral("freq_pgto_fatura")).SetAsString(QStringLiteral("I"));
}

void TVendedores::qryDadosBeforePost(TDataSet& dataSet)
{
    // An edited row keeps its code and account; without this return each edit would create another
    // account.
    if (dataSet.State() != TDataSetState::dsInsert)
        return;
    // A code already filled in is kept. Otherwise the generator supplies the next one:
    // rdb$database holds a single row, so gen_id advances once. Generators stand outside
    // transactions, so a rollback leaves a gap in the codes.
    if (VarIsClear(GetCodigo())) {
        TIBSQL query(Database(), Transaction());
        query.SetSQL(QStringLiteral("select gen_id(vendedores_idgen, 1) from rdb$database"));
        query.ExecQuery();
        SetCodigo(query.Fields()[0].AsInteger());
        query.Close();
    }
    // Comes after the code is set, because the account is created with it, and before the post, so
    // that CONTA_ID goes out in the same insert.
    CreateConta();
}

// Every new salesperson gets a current account in the same unit of work, under the company's
// "VENDEDORES" group account when there is one.
void TVendedores::CreateConta()
{
    // Works on this object's database and transaction, so rolling back the salesperson takes the
    // account away too.
    TContas contas(nullptr, Database(), Transaction());
    ICriteriaPtr criteria = contas.GetCriteria();
    criteria->Clear();
    criteria->Add(Restricoes().Eq(QStringLiteral("tipo"), QStringLiteral("G")));
    criteria->Add(Restricoes().Eq(QStringLiteral("nome"), QStringLiteral("VENDEDORES")));
    // Another company's group would put the account outside its company.
    criteria->Add(Restricoes().Eq(QStringLiteral("acodempresa"), GetCodEmpresaAtualText()));
    // Stays Null when the company has no such group, and the account is then created without one.
    QVariant grupo = VarNull();
    if (contas.FindByCriteria())
        grupo = contas.GetId();
    contas.Close();
    contas.CreateConta(GetNome(), GetCodigo().toString(), QDate::currentDate(), 0, false, false, 0, false, grupo);
    // Relies on contas standing on the new account after CreateConta, not on the group found
    // earlier.
    SetContaId(contas.GetId());
}

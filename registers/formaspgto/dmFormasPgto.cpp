/*
 * Loads, edits and saves payment forms through one query whose insert, update, delete and refresh
 * statements are written out here. Opening builds the filter, and qryDadosAfterOpen then attaches
 * field checks and change hooks. Those hooks keep FLAGS in step with the mirrored yes/no columns,
 * and keep the card brand's id, code and description in step with each other. A new row gets its
 * defaults in qryDadosNewRecord, and qryDadosBeforePost stops an unacceptable row by throwing.
 * SomenteAtivas and OcultarRestritas are read while the filter is built, so changing them has no
 * effect until the next open.
 */
#include "registers/formaspgto/dmFormasPgto.h"

#include <memory>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/syslog/DescricoesCodigos.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

// Compared with Config().GetCodCliente() when a form is saved; a match turns on the checks that
// require a card administrator and a card brand.
constexpr int kEdicaoCartoes = 4;

// Shared by the opening query and RefreshSQL, so a refreshed row carries the same columns. The
// three joined ones are for display and appear in none of the write statements.
const QString kSelect = QStringLiteral(
    "f.*, c.anome nome_adm, b.codigo cod_bandeira, b.descricao descr_bandeira");
// Left joins, because a form without administrator or brand must still be listed.
const QString kFrom = QStringLiteral(
    "formas_pgto f\n"
    "  left join cliente c on f.adm_cartao_id = c.acodcliente\n"
    "  left join cartoes_bandeiras b on f.bandeira_id = b.id");

// The flag columns hold text, and exactly "T" counts as yes; anything else, lower case included,
// reads as no.
bool IsTrue(const TField& field)
{
    return field.AsString() == QStringLiteral("T");
}

// Does not return. The callers rely on the exception to abandon the save at the first broken rule,
// so none of them needs an else branch.
void Refuse(const QString& message)
{
    throw EValidationError(message);
}

}  // namespace

TFormasPgto::TFormasPgto(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.SelectFields = kSelect;
    qryDados.Table = kFrom;
    qryDados.BuildSQL();
    // Names the table's own columns alone; nome_adm, cod_bandeira and descr_bandeira belong to the
    // joined tables. A new column of FORMAS_PGTO has to be added here and in ModifySQL to be
    // saved.
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into FORMAS_PGTO (CODIGO, ID, DESCRICAO, FLAGS, A_VISTA, PGT_FUT, CARTAO, DEBITO, PIX, SISTEMA, "
        "LINATIVO, IS_CASH, PERMITE_TROCO, PERMITE_TEF, PODE_EMITIR_ROMANEIO, E_DEPOSITO_EM_CONTA, E_RESSARCIVEL, "
        "TIPO_DOC, ACODCFE, ACODNFCE, NPRZMEDMIN, NPRZMEDMAX, NIOF, NDESCONTO_MAX, ADM_CARTAO_ID, BANDEIRA_ID) "
        "values (:CODIGO, :ID, :DESCRICAO, :FLAGS, :A_VISTA, :PGT_FUT, :CARTAO, :DEBITO, :PIX, :SISTEMA, :LINATIVO, "
        ":IS_CASH, :PERMITE_TROCO, :PERMITE_TEF, :PODE_EMITIR_ROMANEIO, :E_DEPOSITO_EM_CONTA, :E_RESSARCIVEL, "
        ":TIPO_DOC, :ACODCFE, :ACODNFCE, :NPRZMEDMIN, :NPRZMEDMAX, :NIOF, :NDESCONTO_MAX, :ADM_CARTAO_ID, "
        ":BANDEIRA_ID)");
    // The row is found by OLD_CODIGO, the code as it was read, because CODIGO itself is among the
    // columns being set and may have been edited.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update FORMAS_PGTO set CODIGO = :CODIGO, ID = :ID, DESCRICAO = :DESCRICAO, FLAGS = :FLAGS, "
        "A_VISTA = :A_VISTA, PGT_FUT = :PGT_FUT, CARTAO = :CARTAO, DEBITO = :DEBITO, PIX = :PIX, "
        "SISTEMA = :SISTEMA, LINATIVO = :LINATIVO, IS_CASH = :IS_CASH, PERMITE_TROCO = :PERMITE_TROCO, "
        "PERMITE_TEF = :PERMITE_TEF, PODE_EMITIR_ROMANEIO = :PODE_EMITIR_ROMANEIO, "
        "E_DEPOSITO_EM_CONTA = :E_DEPOSITO_EM_CONTA, E_RESSARCIVEL = :E_RESSARCIVEL, TIPO_DOC = :TIPO_DOC, "
        "ACODCFE = :ACODCFE, ACODNFCE = :ACODNFCE, NPRZMEDMIN = :NPRZMEDMIN, NPRZMEDMAX = :NPRZMEDMAX, "
        "NIOF = :NIOF, NDESCONTO_MAX = :NDESCONTO_MAX, ADM_CARTAO_ID = :ADM_CARTAO_ID, BANDEIRA_ID = :BANDEIRA_ID "
        "where CODIGO = :OLD_CODIGO");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from FORMAS_PGTO where CODIGO = :OLD_CODIGO");
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select ") + kSelect + QStringLiteral(" from ") + kFrom
                              + QStringLiteral(" where f.codigo = :CODIGO");
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
}

// Applies OcultarRestritas but not SomenteAtivas, so an inactive form can still be opened by its
// code. Returns false, with an empty set open, when nothing matches.
bool TFormasPgto::OpenByKey(const QVariant& codigo)
{
    qryDados.Close();
    qryDados.Where.clear();
    if (OcultarRestritas)
        qryDados.Where << QStringLiteral("bin_and(f.flags, 2) = 0");
    qryDados.Where << QStringLiteral("f.codigo = :codigo");
    // The SQL text must be rebuilt before the parameter is bound, since :codigo exists only in the
    // text built from the new conditions.
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    qryDados.Open();
    return !IsEmpty();
}

// The conditions are combined with "and", while the mask itself matches on any shared bit. Mask 20
// (fAVista 4 + fCartao 16) finds forms with either bit; mask 0 finds none, because bin_and with 0
// is always 0.
bool TFormasPgto::OpenAll(const QString& orderBy, int mask)
{
    qryDados.Close();
    qryDados.Where.clear();
    if (mask != -1)
        qryDados.Where << QStringLiteral("bin_and(f.flags, :flags) <> 0");
    if (SomenteAtivas)
        qryDados.Where << QStringLiteral("f.linativo = 'F'");
    if (OcultarRestritas)
        qryDados.Where << QStringLiteral("bin_and(f.flags, 2) = 0");
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    // Must follow the same test as the condition above: with mask -1 the SQL has no :flags
    // parameter to bind.
    if (mask != -1)
        qryDados.ParamByName(QStringLiteral("flags")).SetAsInteger(mask);
    qryDados.Open();
    return !IsEmpty();
}

// Asks the shared connection instead of qryDados, so the open set and its current row are left
// alone and the restricted and active filters play no part. A count gives one row even when
// nothing matches, which is why the end of the result is not tested.
bool TFormasPgto::Exists(const QVariant& codigo)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select count(*) from FORMAS_PGTO where codigo = :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

// Field settings and hooks are attached to the fields of the set just opened, so this has to run
// on each open.
void TFormasPgto::qryDadosAfterOpen(TDataSet& dataSet)
{
    // With Required off, a blank column is not refused by the field itself; qryDadosBeforePost
    // decides what must be filled in and gives its own message.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    dataSet.FieldByName(QStringLiteral("nprzmedmin")).OnValidate = TValidadorCampos::ValidateNonNegative;
    dataSet.FieldByName(QStringLiteral("nprzmedmax")).OnValidate = TValidadorCampos::ValidateNonNegative;
    for (const char* name : {"niof", "ndesconto_max"}) {
        TField& field = dataSet.FieldByName(QLatin1String(name));
        field.OnValidate = TValidadorCampos::ValidatePercent;
        field.DisplayFormat = QStringLiteral("##0.00");
    }
    dataSet.FieldByName(QStringLiteral("acodcfe")).OnValidate = ValidateCodFiscal;
    dataSet.FieldByName(QStringLiteral("acodnfce")).OnValidate = ValidateCodFiscal;
    dataSet.FieldByName(QStringLiteral("cod_bandeira")).DisplayFormat = QStringLiteral("000");
    dataSet.FieldByName(QStringLiteral("bandeira_id")).OnChange = [this](TField& field) { BandeiraIdChange(field); };
    dataSet.FieldByName(QStringLiteral("cod_bandeira")).OnChange = [this](TField& field) { CodBandeiraChange(field); };
    // These are bit positions, not masks: position 2 gives 1 << 2 = 4, which is fAVista, and
    // position 6 gives 64, which is fPix. They must stay in line with the enum in the header.
    const struct {
        const char* column;
        int bit;
    } mirrors[] = {{"a_vista", 2}, {"pgt_fut", 3}, {"cartao", 4}, {"debito", 5}, {"pix", 6}};
    for (const auto& mirror : mirrors) {
        // Copied so that the hook captures the number by value; the table is a local that is gone
        // by the time a field changes.
        const int bit = mirror.bit;
        dataSet.FieldByName(QLatin1String(mirror.column)).OnChange = [this, bit](TField& field) {
            MirrorFlag(field, bit);
        };
    }
}

QString TFormasPgto::GetCodigo() { return FieldByName(QStringLiteral("codigo")).AsString(); }
QString TFormasPgto::GetDescricao() { return FieldByName(QStringLiteral("Descricao")).AsString(); }
bool TFormasPgto::GetInativo() { return IsTrue(FieldByName(QStringLiteral("LInativo"))); }
// Read from the FLAGS mask, not from the A_VISTA column. The two agree because MirrorFlag copies
// each change of the column into the mask.
bool TFormasPgto::GetAVista() { return FieldByName(QStringLiteral("flags")).AsInteger() & fAVista; }
bool TFormasPgto::GetCartao() { return FieldByName(QStringLiteral("flags")).AsInteger() & fCartao; }
double TFormasPgto::GetNDescontoMax() { return FieldByName(QStringLiteral("ndesconto_max")).AsFloat(); }

// Uses a temporary object with both filters off, so restricted and inactive forms are answered
// too. The smart pointer frees it when the missing code raises the error.
bool TFormasPgto::IsAVista(const QString& codigo)
{
    auto formas = std::make_unique<TFormasPgto>();
    if (!formas->OpenByKey(codigo))
        throw ERecNotFoundError(QStringLiteral("Forma de Pagamento"), codigo);
    return formas->GetAVista();
}

// Null is accepted, as the code is optional. The comparison is on text, so "01" passes while "1"
// and an empty string that is not null are refused.
void TFormasPgto::ValidateCodFiscal(TField& field)
{
    static const QStringList codigos = {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15",
                                        "16", "17", "18", "19", "20", "21", "22", "90", "99"};
    if (!field.IsNull() && !codigos.contains(field.AsString()))
        throw EValidationError(QStringLiteral("O código informado é inválido, verifique e tente novamente"));
}

// Leaves the other bits as they are: SetBit(1, 2, true) gives 1 | 4 = 5, and SetBit(5, 2, false)
// gives 1 again.
int TFormasPgto::SetBit(int flags, int bit, bool value)
{
    const int mask = 1 << bit;
    return value ? flags | mask : flags & ~mask;
}

// Runs on each change of a mirrored column. With FLAGS at 1, setting CARTAO to "T" writes 1 | 16 =
// 17; bits without a mirrored column, such as fRestrita, keep their value.
void TFormasPgto::MirrorFlag(TField& field, int bit)
{
    TField& flags = field.DataSet()->FieldByName(QStringLiteral("flags"));
    flags.SetAsInteger(SetBit(flags.AsInteger(), bit, IsTrue(field)));
}

// The defaults for the average term, 0 and 30, already satisfy the minimum and maximum rule tested
// before posting. The code and the description are left for the user.
void TFormasPgto::qryDadosNewRecord(TDataSet& dataSet)
{
    for (const char* flag : {"a_vista", "pgt_fut", "cartao", "debito", "pix", "sistema", "linativo", "is_cash",
                             "permite_troco", "permite_tef", "pode_emitir_romaneio", "e_deposito_em_conta",
                             "e_ressarcivel"})
        dataSet.FieldByName(QLatin1String(flag)).SetAsString(QStringLiteral("F"));
    // After the flag columns, whose hooks clear their bits.
    dataSet.FieldByName(QStringLiteral("flags")).SetAsInteger(fNova);
    dataSet.FieldByName(QStringLiteral("tipo_doc")).SetAsString(QStringLiteral("O"));
    dataSet.FieldByName(QStringLiteral("nprzmedmin")).SetAsFloat(0);
    dataSet.FieldByName(QStringLiteral("nprzmedmax")).SetAsFloat(30);
    dataSet.FieldByName(QStringLiteral("niof")).SetAsFloat(0);
    dataSet.FieldByName(QStringLiteral("ndesconto_max")).SetAsFloat(0);
}

// Checks the row as it is about to be posted and reports one problem at a time, in the order
// below. Any exception leaves the row unposted and still in edit.
void TFormasPgto::qryDadosBeforePost(TDataSet& dataSet)
{
    const auto text = [&dataSet](const char* name) { return dataSet.FieldByName(QLatin1String(name)).AsString(); };
    const auto isTrue = [&dataSet](const char* name) { return IsTrue(dataSet.FieldByName(QLatin1String(name))); };
    const QString codigo = text("codigo");
    const QString tipoDoc = text("tipo_doc");
    const int flags = dataSet.FieldByName(QStringLiteral("flags")).AsInteger();
    const bool edicaoCartoes = Config().GetCodCliente() == kEdicaoCartoes;
    const bool temAdministradora = !dataSet.FieldByName(QStringLiteral("adm_cartao_id")).IsNull();

    if (isTrue("sistema"))
        Refuse(QStringLiteral("Forma de pagamento do Sistema! Não é possível alterar esse forma de pagamento"));
    if (text("descricao").length() < 3)
        Refuse(QStringLiteral("Informe uma descrição válida e tente novamente"));
    if (codigo == QStringLiteral("00") && !isTrue("e_ressarcivel"))
        Refuse(QStringLiteral("A forma de pagamento DINHEIRO exige que a opção (É ressarcível) seja marcada"));
    // Equal terms are accepted; only a maximum below the minimum is refused.
    if (dataSet.FieldByName(QStringLiteral("nprzmedmax")).AsFloat()
        < dataSet.FieldByName(QStringLiteral("nprzmedmin")).AsFloat())
        Refuse(QStringLiteral("O prazo médio minimo não pode ser maior que o prazo médio máximo."));
    // The length is tested first, so the description lookup sees exactly one character. The
    // lookup's "*ERRO*" text is taken as the sign of an unknown type.
    if (tipoDoc.length() != 1 || GetTipoPagamentoDesc(tipoDoc) == QStringLiteral("*ERRO*"))
        Refuse(Format(QStringLiteral("O tipo de documento (%s) informado é inválido."), {tipoDoc}));
    // Compares the whole mask, 1 + 4 + 16 = 21, not single bits. A form that also has the debit
    // bit (21 + 32 = 53) does not enter this block.
    if (flags == (fNova | fAVista | fCartao)) {
        if (tipoDoc != QStringLiteral("T"))
            Refuse(QStringLiteral("O tipo de documento não corresponde ao tipo de forma de pgto. Para tipo: à prazo "
                                  "(cartão) o tipo de documento deve ser cartão."));
        if (edicaoCartoes && !temAdministradora)
            Refuse(QStringLiteral("A administradora do cartão não foi informada corretamente."));
    }
    if (tipoDoc != QStringLiteral("T") && temAdministradora)
        Refuse(QStringLiteral("Não é possível configurar uma administradora de cartão para este tipo de documento."));
    // Rules for a form that is not paid on the spot. Cash behaviour is refused unless FLAGS has
    // bit 128, which no mirrored column sets, so it has to be in the mask already.
    if (!isTrue("a_vista")) {
        if (codigo == QStringLiteral("00"))
            Refuse(QStringLiteral("A forma de pagamento dinheiro não pode ser configurada como pagamento à prazo."));
        if (isTrue("is_cash") && !(flags & fPermiteDinheiroAPrazo))
            Refuse(QStringLiteral("Não é possível configurar uma forma de pagamento à prazo como dinheiro."));
        if (tipoDoc == QStringLiteral("F"))
            Refuse(QStringLiteral("O tipo de documento À FATURAR não pode ser configurado como uma forma de pagamento "
                                  "à prazo."));
    }
    // Again a whole-mask comparison: 1 + 4 = 5, a form paid on the spot with no other bit set.
    if (flags == (fNova | fAVista) && (tipoDoc == QStringLiteral("B") || tipoDoc == QStringLiteral("D")))
        Refuse(QStringLiteral("O tipo de documento informado não corresponde a uma forma de pagamento à vista, "
                              "portanto não pode ser equivalente a dinheiro."));
    // Tests the card bit alone, so unlike the block for mask 21 it covers card forms whatever
    // other bits they have.
    if (edicaoCartoes && (flags & fCartao) && dataSet.FieldByName(QStringLiteral("bandeira_id")).IsNull())
        Refuse(QStringLiteral("Informe a bandeira do cartão corretamente e tente novamente."));
    // The one rule that queries the table, placed after those that can be decided from the row
    // itself.
    if (isTrue("e_deposito_em_conta") && OutraFormaDeposito(codigo))
        Refuse(QStringLiteral("Já existe uma forma de pagamento para depósito em conta."));
}

// Leaves out the form's own code, so saving the existing deposit form again does not count it as a
// second one. Runs in this object's transaction.
bool TFormasPgto::OutraFormaDeposito(const QString& codigo)
{
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral(
        "select count(*) from formas_pgto where e_deposito_em_conta = 'T' and codigo <> :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsString(codigo);
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

// Carries a change of the brand's id to the code and description shown beside it. Writing the code
// would fire CodBandeiraChange, so copiandoCodBandeira_ is raised around each such write.
void TFormasPgto::BandeiraIdChange(TField& field)
{
    TDataSet& dataSet = *field.DataSet();
    if (field.IsNull()) {
        copiandoCodBandeira_ = true;
        dataSet.FieldByName(QStringLiteral("cod_bandeira")).Clear();
        copiandoCodBandeira_ = false;
        dataSet.FieldByName(QStringLiteral("descr_bandeira")).Clear();
        return;
    }
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select * from cartoes_bandeiras where id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsVariant(field.Value());
    query.ExecQuery();
    if (query.Eof())
        return;
    // Both values are taken before Close, because the query's fields belong to its open result.
    const QVariant codigo = query.FieldByName(QStringLiteral("codigo")).AsVariant();
    const QVariant descricao = query.FieldByName(QStringLiteral("descricao")).AsVariant();
    query.Close();
    if (dataSet.State() == TDataSetState::dsBrowse)
        dataSet.Edit();
    // When the change began with a typed code, that code is already in the field, so only the
    // description is filled in.
    if (!trocandoCodBandeira_) {
        copiandoCodBandeira_ = true;
        dataSet.FieldByName(QStringLiteral("cod_bandeira")).SetValue(codigo);
        copiandoCodBandeira_ = false;
    }
    dataSet.FieldByName(QStringLiteral("descr_bandeira")).SetValue(descricao);
}

// The opposite direction: a typed code is looked up and its id stored, and storing it makes
// BandeiraIdChange fill in the description. For example, code 3 belonging to id 7 sets bandeira_id
// to 7, and the code itself is not written again.
void TFormasPgto::CodBandeiraChange(TField& field)
{
    if (copiandoCodBandeira_)
        return;
    TDataSet& dataSet = *field.DataSet();
    // Clearing the id is enough: BandeiraIdChange then clears the description, and its own
    // clearing of the code returns at the guard above.
    if (field.IsNull()) {
        dataSet.FieldByName(QStringLiteral("bandeira_id")).Clear();
        return;
    }
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select id from cartoes_bandeiras where codigo = :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsInteger(field.AsInteger());
    query.ExecQuery();
    if (query.Eof())
        return;
    const QVariant id = query.Fields()[0].AsVariant();
    query.Close();
    if (dataSet.State() == TDataSetState::dsBrowse)
        dataSet.Edit();
    trocandoCodBandeira_ = true;
    // Setting the id runs BandeiraIdChange, which queries the database and can throw. If the flag
    // stayed raised, later changes of the id would no longer update the code.
    try {
        dataSet.FieldByName(QStringLiteral("bandeira_id")).SetValue(id);
    } catch (...) {
        trocandoCodBandeira_ = false;
        throw;
    }
    trocandoCodBandeira_ = false;
}

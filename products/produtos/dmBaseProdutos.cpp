/*
 * Holds the product records of the current company and carries them through opening, defaults,
 * validation and saving. The searches that open qryDados rebuild its SELECT around the company
 * filter, bind the parameters and then open it. Saving runs as a chain: qryDadosBeforePost fills
 * in a missing code, barcode and ID, the after-post handler calls ApplyChanges, and applying the
 * updates leads to qryDadosUpdateRecord, which validates the row, stamps its MD5 digest and writes
 * it. The accessors at the end work on the current row by column name.
 */
#include "products/produtos/dmBaseProdutos.h"

#include <QDate>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/email/CryptService.h"
#include "core/settings/LocalConfig.h"
#include "core/text/DataSetUtils.h"
#include "core/text/kwFunc.h"
#include "core/updater/TableDataUpdater.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "products/utilidades/uUtilidades.h"

namespace {

// The columns of the row digest, in order (the sale price twice, fourth and last).
const char* const kCamposMD5[] = {"acodproduto",      "adescricao",       "aunidade",         "nprecovenda",
                                  "nprecovendaliq",   "npreco_a",         "npreco_b",         "nprecoatacado_ap",
                                  "nprecoatacado_av", "alegendaaliquota", "aposicaoaliquota", "asituacaotrib",
                                  "nestoqinicial_dia", "nprecovenda"};

// Kept by the database or by the stock strategy: never written by the module.
const char* const kNuncaGravados[] = {"FABRICANTE", "UPDATED", "DULT_ATLZ", "NESTOQATUAL", "NESTOQRESERV", "DCADASTRO"};
// Written, but never compared in a modify's WHERE.
const char* const kForaDoWhere[] = {"AOBSERVACAO", "DULT_ATLZ_PRECO", "AOBS_TRIB"};

// Numeric columns that start at 0 in a new record instead of null. Each is looked up with
// FieldByName, so a name listed here has to exist in the dataset. The list includes the current
// and reserved stock, which get a zero to show although the module never writes them.
const char* const kZeradosNoNovo[] = {
    "nprecocusto",    "nprecocompra",  "nprecocompra_nf",    "nprecovenda",      "nprecovendaliq",
    "nprecosugerido", "nprecocontabil", "nprecoatacado",     "nprecousuario1",   "nprecousuario2",
    "nqtdeatacado",   "nicmscompra",   "nicmsvenda",         "niss",             "nipi",
    "nipi_venda",     "nlucro",        "nlucro2",            "nfrete",           "nseguro",
    "ndespesasacessorias", "ncomisvend", "noutros",          "nestoqinicial",    "nestoqatual",
    "nestoqreserv",   "nestoquemin",   "nestoquemax",        "npontoressup",     "npreco_a",
    "npreco_b",       "nagregado",     "nprecoatacado_av",   "nprecoatacado_ap", "npeso_bruto",
    "npeso_liq",      "modbasecalc_icms", "npercicmsfrete",  "nestoq_rma",       "nprecocompra_nf_ipi",
    "nperccustoadic", "base_calculo_preco"};

// Columns handed to the table updater as exclusions on every write, whatever the kind of update.
// The names are separated by commas without blanks.
const QString kExcluidosDaAlteracao =
    QStringLiteral("ID,NESTOQATUAL,NESTOQRESERV,DCADASTRO,UPDATED,DULT_ATLZ,NESTOQINICIAL,DENCERRAMENTO");

}  // namespace

TBaseProdutos::TBaseProdutos(QObject* owner) : TDataSetBizObj(owner)
{
    Init();
}

// Works on the caller's database and transaction. It also turns semRefresh_ on, so ApplyChanges
// does not reread the row after saving.
TBaseProdutos::TBaseProdutos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction,
                             bool verificarReserva, quint8 tipoHistorico)
    : TDataSetBizObj(owner, database, transaction),
      verificarReserva_(verificarReserva),
      tipoHistorico_(tipoHistorico),
      semRefresh_(true)
{
    Init();
}

TBaseProdutos::~TBaseProdutos() = default;

// Called by both constructors. It builds the base SELECT, adds the calculated fields and connects
// the dataset events to the methods below.
void TBaseProdutos::Init()
{
    setor_ = 1;
    qryDados.SelectFields = QStringLiteral("p.*, f.arazaosocial as fabricante");
    // The alias p has to stay: the conditions built by the search methods refer to columns as
    // p.something. The left join keeps products that have no manufacturer.
    qryDados.Table = QStringLiteral("produtos p left join fornecedor f on (p.fabricante_id = f.acodfornecedor) ");
    qryDados.Where = {QStringLiteral("p.acodempresa = :acodempresa")};
    qryDados.BuildSQL();
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select * from produtos where id = :id");
    // These two columns do not come from the SELECT; qryDadosCalcFields fills them for each row.
    qryDados.AddField(QStringLiteral("NLUCRO_VV"), TFieldType::ftFloat).DisplayFormat = QStringLiteral("##0.####");
    qryDados.AddField(QStringLiteral("NLUCRO_AV"), TFieldType::ftFloat).DisplayFormat = QStringLiteral("##0.####");
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
    qryDados.OnCalcFields = [this](TDataSet& dataSet) { qryDadosCalcFields(dataSet); };
    qryDados.OnUpdateRecord = [this](TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action) {
        qryDadosUpdateRecord(dataSet, kind, action);
    };
    // Read once at construction, so a later change of this setting does not reach an existing
    // object.
    controla_ = !Config().GetVenderSemEstoque();
}

IEstoquePtr TBaseProdutos::CreateEstoque()
{
    return TEstoqueFactory::CreateEstoque(Database(), Transaction(), true, true, Config().GetPermiteEmissaoRomaneio());
}

// Creates the stock strategy on first use and hands out the same object afterwards. A separate
// flag, and not the pointer, records the creation, so CreateEstoque is not repeated even if it
// returned null.
IEstoquePtr TBaseProdutos::GetEstoque()
{
    if (!estoqueCriado_) {
        estoque_ = CreateEstoque();
        estoqueCriado_ = true;
    }
    return estoque_;
}

// Sets up the fields after each open: which columns take part in updates, how text is cleaned and
// how values are displayed. Columns the query lacks are skipped.
void TBaseProdutos::qryDadosAfterOpen(TDataSet& dataSet)
{
    TDataSetBizObj::qryDadosAfterOpen(dataSet);
    // Without pfInUpdate a column is left out of the values written, and without pfInWhere its old
    // value is not used to find the row. A stock quantity changed meanwhile by someone else
    // therefore cannot make the update miss its row.
    for (const char* name : kNuncaGravados)
        if (TField* field = dataSet.FindField(QLatin1String(name)))
            field->ProviderFlags &= ~(pfInUpdate | pfInWhere);
    for (const char* name : kForaDoWhere)
        if (TField* field = dataSet.FindField(QLatin1String(name)))
            field->ProviderFlags &= ~pfInWhere;
    // Marks ID as the key that identifies the row in updates.
    if (TField* id = dataSet.FindField(QStringLiteral("ID")))
        id->ProviderFlags |= pfInKey;
    // Typed input keeps no outer blanks; an empty input clears the field.
    for (const char* name : {"ADESCRICAO", "AREFERENCIA"})
        if (TField* field = dataSet.FindField(QLatin1String(name)))
            field->OnSetText = [](TField& target, const QString& text) {
                const QString trimmed = text.trimmed();
                if (trimmed.isEmpty())
                    target.Clear();
                else
                    target.SetAsString(trimmed);
            };
    const struct {
        const char* field;
        const char* format;
    } formats[] = {{"NPRECOCUSTO", "##,##0.0000"}, {"NPRECOVENDA", "##,###,##0.00"}, {"NIPI_VENDA", "##0.00"}};
    for (const auto& format : formats)
        if (TField* field = dataSet.FindField(QLatin1String(format.field)))
            field->DisplayFormat = QLatin1String(format.format);
    LigarValidadoresFiscais(dataSet);
}

// Gives a new product its defaults: current company, unit UN, type 1, flags as "T" or "F", factors
// of 1 and zeros for the other numbers. The code, barcode and ID are left alone here, because
// qryDadosBeforePost supplies them if they are still missing on saving.
void TBaseProdutos::qryDadosNewRecord(TDataSet& dataSet)
{
    auto set = [&dataSet](const char* name, const QVariant& value) {
        dataSet.FieldByName(QLatin1String(name)).SetValue(value);
    };
    set("acodempresa", GetCodEmpresaAtualText());
    set("aunidade", QStringLiteral("UN"));
    set("alegendaaliquota", QStringLiteral("F"));
    set("aposicaoaliquota", QStringLiteral("00"));
    for (const char* flag : {"lpesavel", "linativo", "venda_frac", "lbalanco"})
        set(flag, QStringLiteral("F"));
    for (const char* flag : {"lsainalistadeprecos", "updated", "lconsimpfed"})
        set(flag, QStringLiteral("T"));
    for (const char* fator : {"nfatorreducao", "nfatorreducao_compra", "aembalagem"})
        set(fator, 1);
    set("tipoproduto", QStringLiteral("1"));
    // Midnight of the current day, so both columns hold a plain date without a time.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    set("dencerramento", hoje);
    set("dcadastro", hoje);
    for (const char* zero : kZeradosNoNovo)
        set(zero, 0);
}

// Subtracts NOUTROS from each of the two margins: with NLUCRO at 30 and NOUTROS at 5, NLUCRO_VV
// shows 25. NLUCRO_AV does the same with NLUCRO2.
void TBaseProdutos::qryDadosCalcFields(TDataSet& dataSet)
{
    const double outros = dataSet.FieldByName(QStringLiteral("NOUTROS")).AsFloat();
    dataSet.FieldByName(QStringLiteral("NLUCRO_VV"))
        .SetValue(dataSet.FieldByName(QStringLiteral("NLUCRO")).AsFloat() - outros);
    dataSet.FieldByName(QStringLiteral("NLUCRO_AV"))
        .SetValue(dataSet.FieldByName(QStringLiteral("NLUCRO2")).AsFloat() - outros);
}

// Throws EValidationError when the barcode is already taken. A blank barcode, or one equal to the
// stored value apart from outer blanks, returns at once without a query.
void TBaseProdutos::ValidarCodBarras(TDataSet& dataSet)
{
    // A barcode is unique within the company; it is checked only when it is new or changed.
    const TField& barras = dataSet.FieldByName(QStringLiteral("ACODBARRAS"));
    const QString codBarras = barras.AsString().trimmed();
    const QVariant anterior = barras.OldValue();
    if (codBarras.isEmpty() || (!VarIsClear(anterior) && anterior.toString().trimmed() == codBarras))
        return;
    // When all three settings hold, a barcode may repeat under different references: the first
    // query then counts only rows with the same reference, and a second one makes sure the
    // repeated barcode is not used by another manufacturer.
    const bool porReferencia = Config().GetCodCliente() == 33 && Config().GetReferenciaOuCodigo()
                            && Config().GetQtdeDigCodProduto() > 0;
    TIBSQL contagem(Database(), Transaction());
    QString sql = QStringLiteral("select count(*) from produtos where acodbarras = :acodbarras and "
                                 "acodempresa = :acodempresa");
    // An existing product must not be counted as its own duplicate. A new record has no old ID, so
    // there is nothing to exclude.
    if (!VarIsClear(dataSet.FieldByName(QStringLiteral("ID")).OldValue()))
        sql += QStringLiteral(" and id <> :id");
    if (porReferencia)
        sql += QStringLiteral(" and areferencia = :areferencia");
    contagem.SetSQL(sql);
    contagem.ParamByName(QStringLiteral("acodbarras")).SetAsString(codBarras);
    contagem.ParamByName(QStringLiteral("acodempresa")).SetAsString(dataSet.FieldByName(QStringLiteral("ACODEMPRESA")).AsString());
    // Repeats the condition under which the SQL received ":id"; the parameter exists only in that
    // case, so both tests must change together.
    if (!VarIsClear(dataSet.FieldByName(QStringLiteral("ID")).OldValue()))
        contagem.ParamByName(QStringLiteral("id")).SetAsInteger(dataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    if (porReferencia)
        contagem.ParamByName(QStringLiteral("areferencia"))
            .SetAsString(dataSet.FieldByName(QStringLiteral("AREFERENCIA")).AsString().trimmed());
    contagem.ExecQuery();
    const int total = contagem.Fields()[0].AsInteger();
    contagem.Close();
    if (total > 0)
        throw EValidationError(QStringLiteral("Já existe um produto cadastrado com esse mesmo código de barras."));
    if (!porReferencia)
        return;
    // Reached only when the reference took part in the count. The coalesce makes a missing
    // manufacturer compare as 0, since a comparison with null would drop the row from the result.
    TIBSQL fabricante(Database(), Transaction());
    fabricante.SetSQL(QStringLiteral(
        "select first 1 fabricante_id from produtos where acodbarras = :acodbarras and acodempresa = :acodempresa"
        " and coalesce(fabricante_id, 0) <> :fabricante_id"));
    fabricante.ParamByName(QStringLiteral("acodbarras")).SetAsString(codBarras);
    fabricante.ParamByName(QStringLiteral("acodempresa"))
        .SetAsString(dataSet.FieldByName(QStringLiteral("ACODEMPRESA")).AsString());
    fabricante.ParamByName(QStringLiteral("fabricante_id"))
        .SetAsInteger(dataSet.FieldByName(QStringLiteral("FABRICANTE_ID")).AsInteger());
    fabricante.ExecQuery();
    const int outro = fabricante.Eof() || fabricante.Fields()[0].IsNull() ? 0 : fabricante.Fields()[0].AsInteger();
    fabricante.Close();
    // Only a real manufacturer code raises the error; 0 stands for no row found or no manufacturer
    // given.
    if (outro > 0)
        throw EValidationError(QStringLiteral(
            "Já existe um produto cadastrado com esse mesmo código de barras, porém de um fabricante diferente"));
}

// Proposes the highest numeric code of the company plus one, padded to the configured number of
// digits: with 6 digits and 41 as the highest code, the result is 000042. An empty string means
// that no digit count is configured.
QString TBaseProdutos::GerarCodigoMaximoMaisUm()
{
    const int digitos = Config().GetQtdeDigCodProduto();
    if (digitos <= 0)
        return QString();
    TIBSQL maximo(Database(), Transaction());
    // The pattern keeps codes containing letters away from the cast, which would fail on them, and
    // 18 digits always fit in a bigint.
    maximo.SetSQL(QStringLiteral(
        "select max(cast(acodproduto as bigint)) from produtos\n"
        "where acodempresa = :acodempresa and acodproduto similar to '[0-9]{1,18}'"));
    maximo.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    maximo.ExecQuery();
    // The max of no rows is null, so the first numeric code of a company is 1.
    const qint64 proximo = maximo.Fields()[0].IsNull() ? 1 : maximo.Fields()[0].AsInt64() + 1;
    maximo.Close();
    // The number is read without reserving it, so two stations can arrive at the same one;
    // GravarRegistro turns the resulting unique key error into a message.
    return ZeroPad(proximo, digitos);
}

// Last stop before the row is posted. The fiscal checks run first, so a refused record does not
// use up a generated code or ID.
void TBaseProdutos::qryDadosBeforePost(TDataSet& dataSet)
{
    ValidarDadosFiscais(dataSet);
    editandoNoPost_ = dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = dataSet.Field(i);
        if (field.DataType == TFieldType::ftMemo && !field.IsCalculated() && !field.IsNull())
            field.SetAsString(field.AsString());
    }
    TField& codigo = dataSet.FieldByName(QStringLiteral("ACODPRODUTO"));
    // Only a blank code is generated; one typed by the user is kept. This must come before the
    // barcode step, which copies the code.
    if (codigo.IsNull() || codigo.AsString().trimmed().isEmpty())
        codigo.SetAsString(GerarCodigoProduto());
    TField& barras = dataSet.FieldByName(QStringLiteral("ACODBARRAS"));
    // A product without a barcode gets its own code as one.
    if (barras.IsNull() || barras.AsString().isEmpty())
        barras.SetValue(codigo.Value());
    TField& id = dataSet.FieldByName(QStringLiteral("ID"));
    // The ID comes from the database generator, and only for an insert that has none yet. A
    // generator value is not given back on rollback, so gaps in the numbering are normal.
    if (dataSet.State() == TDataSetState::dsInsert && id.IsNull()) {
        TIBSQL gerador(Database(), Transaction());
        gerador.SetSQL(QStringLiteral("select gen_id(produtos_idgen, 1) from rdb$database"));
        gerador.ExecQuery();
        id.SetAsInteger(gerador.Fields()[0].AsInteger());
        gerador.Close();
    }
}

// Writes one row to PRODUTOS through the shared updater. A unique key violation on insert or
// update becomes a message the user can act on; other database errors, and those raised while
// deleting, pass through unchanged.
void TBaseProdutos::GravarRegistro(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action)
{
    try {
        TTableDataUpdater::UpdateRecord(QStringLiteral("PRODUTOS"), dataSet, kExcluidosDaAlteracao,
                                        QStringLiteral("ID"), action, kind);
    } catch (const EIBError& error) {
        // Two stations numbering at once: the company's unique code refuses the second one.
        if (kind != TUpdateKind::ukDelete && error.IsUniqueViolation())
            throw EValidationError(
                QStringLiteral("Já existe um produto com o código %1 nesta empresa (gravado agora em outro "
                               "terminal). Informe outro código ou apague o código para gerar o próximo.")
                    .arg(dataSet.FieldByName(QStringLiteral("ACODPRODUTO")).AsString().trimmed()));
        // A bare throw passes on the original exception object with its details intact.
        throw;
    }
}

// Joins the configured prefix and the text of each column in kCamposMD5, without separators, and
// returns the MD5 of the result. The order and the repeated sale price are part of the digest, so
// changing the list or the text conversion makes the digests of rows already stored no longer
// match.
QString TBaseProdutos::CalcularMD5(TDataSet& dataSet)
{
    QString texto = GetLocalConfig().GetPrefixoIntegridadeRegistro();
    for (const char* name : kCamposMD5) {
        QString parte;
        TUtilidades::FieldValueAsText(dataSet.FieldByName(QLatin1String(name)), parte);
        texto += parte;
    }
    return TCryptService::MD5(texto);
}

// The order matters: a row refused by ValidarGravacao is never written, and the digest has to be
// in the MD5 field before GravarRegistro sends the row.
void TBaseProdutos::qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action)
{
    ValidarGravacao(dataSet, kind);
    dataSet.FieldByName(QStringLiteral("MD5")).SetNewValue(CalcularMD5(dataSet));
    GravarRegistro(dataSet, kind, action);
}

// Posting alone changes only the dataset; this step sends the change to the database at once.
// Deletion works the same way.
void TBaseProdutos::qryDadosAfterPost(TDataSet&)
{
    ApplyChanges();
}

void TBaseProdutos::qryDadosAfterDelete(TDataSet&)
{
    ApplyChanges();
}

// Sends the pending changes, runs the pending stock initialization after them, and rereads the
// current row so that values set by the database show up. The reread is skipped when semRefresh_
// is on or no row is left, as after deleting the last one.
void TBaseProdutos::ApplyChanges()
{
    qryDados.ApplyUpdates();
    InicializarEstoquePendente();
    if (!semRefresh_ && qryDados.Active() && !qryDados.IsEmpty())
        qryDados.Refresh();
}

// Shared by the single-field searches. It replaces the previous condition and reopens the dataset,
// so the current record and any earlier filter are lost. The SQL is rebuilt before the parameters
// are bound, because they come from its text. Returns whether a row was found.
bool TBaseProdutos::Localizar(const QString& condicao, const QString& parametro, const QVariant& valor,
                              bool limparOrdem)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("p.acodempresa = :acodempresa"), condicao};
    // The order of an earlier listing stays in force unless the caller asks to drop it.
    if (limparOrdem)
        qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtualText());
    if (!parametro.isEmpty())
        qryDados.ParamByName(parametro).SetAsVariant(valor);
    qryDados.Open();
    return !IsEmpty();
}

// A cleared key asks for rows whose code is null, which leaves the dataset open with its fields
// ready. Any other key is trimmed and matched exactly within the company.
bool TBaseProdutos::OpenByKey(const QVariant& key)
{
    if (VarIsClear(key))
        return Localizar(QStringLiteral("p.acodproduto is null"), QString(), QVariant(), true);
    return Localizar(QStringLiteral("p.acodproduto = :acodproduto"), QStringLiteral("acodproduto"),
                     key.toString().trimmed(), true);
}

// Lists all products of the company in the given order. The second argument is not used.
bool TBaseProdutos::OpenAll(const QString& orderBy, int)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("p.acodempresa = :acodempresa")};
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtualText());
    qryDados.Open();
    return !IsEmpty();
}

// Counts on the shared connection and transaction, not on those of this object, and without a
// company filter. The open dataset is not touched.
bool TBaseProdutos::Exists(const QVariant& key)
{
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral("select count(*) from produtos where acodproduto = :acodproduto"));
    query.ParamByName(QStringLiteral("acodproduto")).SetAsString(VarToStr(key));
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

bool TBaseProdutos::FindByCodigo(const QString& codigo)
{
    return Localizar(QStringLiteral("p.acodproduto = :acodproduto"), QStringLiteral("acodproduto"), codigo.trimmed(),
                     false);
}

bool TBaseProdutos::FindByCodBarras(const QString& codBarras)
{
    return Localizar(QStringLiteral("p.acodbarras = :acodbarras"), QStringLiteral("acodbarras"), codBarras.trimmed(),
                     false);
}

bool TBaseProdutos::FindByReferencia(const QString& referencia)
{
    return Localizar(QStringLiteral("p.areferencia = :areferencia"), QStringLiteral("areferencia"), referencia, false);
}

// Counts the matching products with a separate query, then opens the dataset with the same
// criteria and their order. Only the company is bound as a parameter, so the criteria text must
// already contain its values.
bool TBaseProdutos::FindByCriteriaCount(const ICriteriaPtr& criteria, int& count)
{
    const QString where = criteria->GetWhereSkipEmpty().trimmed();
    const QString empresa = GetCodEmpresaAtualText();
    qryFind.Close();
    // The parentheses keep an "or" inside the criteria from reaching past the company filter: a or
    // b would otherwise also count rows of other companies.
    qryFind.SetSQL(QStringLiteral("select count(*) from produtos p where p.acodempresa = :acodempresa")
                   + (where.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(where)));
    qryFind.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    qryFind.Open();
    count = qryFind.Field(0).AsInteger();
    qryFind.Close();

    qryDados.Close();
    qryDados.Where = {QStringLiteral("p.acodempresa = :acodempresa")};
    if (!where.isEmpty())
        qryDados.Where << where;
    qryDados.OrderBy = criteria->GetOrderBy();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    qryDados.Open();
    return !IsEmpty();
}

// Builds and loads a new price table on every call; the caller shares ownership of it, and it does
// not follow a later change of the current product.
ITabelaPrecosPtr TBaseProdutos::GetTabelaPrecos()
{
    // The prices of this company's row of the product, never another company's.
    auto tabela = std::make_shared<TTabelaPrecos>(Database(), Transaction(), FieldText("ACODEMPRESA"));
    tabela->Load(GetCodProduto());
    return tabela;
}

QString TBaseProdutos::FieldText(const char* field)
{
    return FieldByName(QLatin1String(field)).AsString();
}

double TBaseProdutos::FieldFloat(const char* field)
{
    return FieldByName(QLatin1String(field)).AsFloat();
}

// Only "T" is true, so an empty or null flag reads as false.
bool TBaseProdutos::FieldFlag(const char* field)
{
    return FieldByName(QLatin1String(field)).AsString() == QStringLiteral("T");
}

// The setters change the current row in the dataset only. The value reaches the database when the
// row is posted, through qryDadosAfterPost and ApplyChanges.
void TBaseProdutos::SetCodProduto(const QString& value) { FieldByName(QStringLiteral("ACodProduto")).SetAsString(value); }
QString TBaseProdutos::GetCodProduto() { return FieldText("ACodProduto"); }
void TBaseProdutos::SetCodBarras(const QString& value) { FieldByName(QStringLiteral("ACodBarras")).SetAsString(value); }
QString TBaseProdutos::GetCodBarras() { return FieldText("ACodBarras"); }
void TBaseProdutos::SetDescricao(const QString& value) { FieldByName(QStringLiteral("ADescricao")).SetAsString(value); }
QString TBaseProdutos::GetDescricao() { return FieldText("ADescricao"); }
void TBaseProdutos::SetUnidade(const QString& value) { FieldByName(QStringLiteral("AUnidade")).SetAsString(value); }
QString TBaseProdutos::GetUnidade() { return FieldText("AUnidade"); }
void TBaseProdutos::SetTipoProduto(const QString& value) { FieldByName(QStringLiteral("TipoProduto")).SetAsString(value); }
QString TBaseProdutos::GetTipoProduto() { return FieldText("TipoProduto"); }
QString TBaseProdutos::GetReferencia() { return FieldText("AReferencia"); }
QString TBaseProdutos::GetLocalizacao() { return FieldText("ALocalizacao"); }
QString TBaseProdutos::GetLegendaAliquota() { return FieldText("ALegendaAliquota"); }
// Returns a null variant for a product without a group, so callers can tell that apart from a
// code.
QVariant TBaseProdutos::GetClasse()
{
    const TField& classe = FieldByName(QStringLiteral("AClasse"));
    return classe.IsNull() ? VarNull() : classe.Value();
}
double TBaseProdutos::GetPrecoVenda() { return FieldFloat("NPrecoVenda"); }
double TBaseProdutos::GetQtdeAtacado() { return FieldFloat("NQtdeAtacado"); }
double TBaseProdutos::GetOutros() { return FieldFloat("noutros"); }
// This column and the reserved stock are not written by this module, so the values are those of
// the last load or refresh.
double TBaseProdutos::GetEstoqAtual() { return FieldFloat("nestoqatual"); }
double TBaseProdutos::GetEstoqReserv() { return FieldFloat("nestoqreserv"); }
double TBaseProdutos::GetEstoqueMin() { return FieldFloat("nestoquemin"); }
double TBaseProdutos::GetPontoRessup() { return FieldFloat("npontoressup"); }
QDateTime TBaseProdutos::GetDEncerramento() { return FieldByName(QStringLiteral("dencerramento")).AsDateTime(); }
bool TBaseProdutos::GetInativo() { return FieldFlag("linativo"); }
bool TBaseProdutos::GetVendaFracionada() { return FieldFlag("venda_frac"); }
QString TBaseProdutos::GetClassFiscal() { return FieldText("class_fiscal"); }
QString TBaseProdutos::GetObservacao() { return FieldText("aobservacao"); }
QString TBaseProdutos::GetMarca() { return FieldText("marca"); }
QString TBaseProdutos::GetProductId() { return FieldText("product_id"); }
int TBaseProdutos::GetID() { return FieldByName(QStringLiteral("id")).AsInteger(); }

/*
 * Edits a quote template in memory and stores it in one go. Opening the header runs its query
 * through a provider, which nests the rows of the linked item query in a field of the header; the
 * AfterOpen handlers attach the item dataset to that field and mark the columns that may be
 * written. Edits then wait in the client datasets until Gravar posts open rows and applies them in
 * one transaction. During the apply, novoId_ carries a new header's key to its items, and
 * erroGravacao_ carries the first refusal back to Gravar.
 */
#include "orders/forms/uLanIncidencias.h"

#include <memory>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "products/produtos/dmBaseProdutos.h"

const QString TLanIncidencias::kDescricaoPadrao = QStringLiteral("<INFORME A DESCRIÇÃO AQUI>");
const QString TLanIncidencias::kProdutoNaoCadastrado = QStringLiteral("PRODUTO NÃO CADASTRADO");

namespace {

// The company the form works in travels with the header, so the items show the products of the
// current store: the same code may name another product in another store.
const QString kIncidenciaSQL = QStringLiteral(
    "select o.id orcamento_modelo_id, cast(:acodempresa as varchar(2)) empresa_atual, o.*\n"
    "from orcamentos_modelos o\n"
    "where o.id = :id");
// Both parameters are filled from the header row, so their names must match the aliases selected
// above. The left join keeps an item whose product is missing in the current company, with a null
// description.
const QString kIncidenciaItensSQL = QStringLiteral(
    "select i.id, i.orcamento_modelo_id, i.acodproduto, i.acodempresa, i.nqtde, p.adescricao\n"
    "from orcamentos_modelos_items i\n"
    "  left join produtos p on (p.acodproduto = i.acodproduto and p.acodempresa = :empresa_atual)\n"
    "where i.orcamento_modelo_id = :orcamento_modelo_id\n"
    "order by i.id");

// The nested items field is ftDataSet and has no column of its own, so the flag loops must pass
// over it.
bool IsCampoIncidencia(const TField& field)
{
    return field.FieldKind == TFieldKind::fkData && field.DataType != TFieldType::ftDataSet;
}

// Append also gives dsInsert. A row in either state is not yet in the change log.
bool EditandoIncidencia(const TDataSet& dataSet)
{
    return dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert;
}

}  // namespace

TLanIncidencias::TLanIncidencias()
{
    qryDados.Name = QStringLiteral("qryDados");
    // qryDadosAfterOpen finds the nested field by this name, so it must be set before the header
    // opens.
    qryItens.Name = QStringLiteral("qryItens");
    cdsDados.Name = QStringLiteral("cdsDados");
    cdsItens.Name = QStringLiteral("cdsItens");
    for (TIBQuery* query : {&qryDados, &qryItens}) {
        query->SetDatabase(Connection().Database1);
        query->SetTransaction(Connection().IBTransaction1);
    }
    qryDados.SetSQL(kIncidenciaSQL);
    dsQryDados_.SetDataSet(&qryDados);
    qryItens.SetSQL(kIncidenciaItensSQL);
    qryItens.SetDataSource(&dsQryDados_);
    DSDados.SetDataSet(&cdsDados);
    DSItens.SetDataSet(&cdsItens);

    dspDados.SetDataSet(&qryDados);
    // poPropogateChanges brings values set during the apply, such as the generated id, back into
    // cdsDados.
    dspDados.Options = poIncFieldProps | poPropogateChanges;
    // Updates and deletes find their row by the pfInKey fields alone, which the AfterOpen handlers
    // choose.
    dspDados.UpdateMode = TUpdateMode::upWhereKeyOnly;
    // Forgets the id of the previous save. If template 40 had just been created and 12 were opened
    // next, a new item of 12 would otherwise be stored under 40.
    dspDados.BeforeApplyUpdates = [this](TDataSetProvider&) { novoId_ = QVariant(); };
    dspDados.BeforeUpdateRecord = [this](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind kind,
                                         bool&) { dspDadosBeforeUpdateRecord(delta, kind); };
    dspDados.OnGetTableName = [this](TDataSetProvider&, TDataSet& source, QString& tableName) {
        dspDadosGetTableName(source, tableName);
    };

    cdsDados.SetProvider(&dspDados);
    cdsDados.Params().CreateParam(QStringLiteral("acodempresa"));
    cdsDados.Params().CreateParam(QStringLiteral("id"));
    cdsDados.AfterOpen = [this](TDataSet& dataSet) { qryDadosAfterOpen(dataSet); };
    // The first refusal is kept and raised once the apply is over, so the save fails as a whole.
    cdsDados.OnReconcileError = [this](TClientDataSet&, const Exception& error, TUpdateKind,
                                       TReconcileAction& action) {
        if (erroGravacao_.isEmpty())
            erroGravacao_ = UserMessage(error);
        // Ends the apply with an error count above zero, which Gravar turns into an exception.
        action = TReconcileAction::raAbort;
    };
    cdsItens.AfterOpen = [this](TDataSet& dataSet) { qryItensAfterOpen(dataSet); };
    cdsItens.OnNewRecord = [this](TDataSet& dataSet) { cdsItensNewRecord(dataSet); };
}

TLanIncidencias::~TLanIncidencias()
{
    cdsItens.Close();
    cdsDados.Close();
}

// Reopens the header and, through its AfterOpen handler, the items. An invalid id becomes null,
// and as "o.id = null" matches no row, the header opens empty. Unsaved changes are dropped without
// a question, so a caller that cares must ask HaAlteracoes first.
void TLanIncidencias::Abrir(const QVariant& id)
{
    if (EditandoIncidencia(cdsItens))
        cdsItens.Cancel();
    if (EditandoIncidencia(cdsDados))
        cdsDados.Cancel();
    cdsDados.Close();
    cdsDados.ParamByName(QStringLiteral("acodempresa")).Value = GetCodEmpresaAtual();
    cdsDados.ParamByName(QStringLiteral("id")).Value = id.isValid() ? id : VarNull();
    cdsDados.Open();
    // Leaves the change log empty, so HaAlteracoes answers false until something is edited.
    cdsDados.MergeChangeLog();
}

void TLanIncidencias::Esvaziar()
{
    Abrir(QVariant());
}

// An unknown id leaves an empty header, not the template shown before.
bool TLanIncidencias::AbrirIncidencia(int id)
{
    Abrir(id);
    return !cdsDados.IsEmpty();
}

// The header stays in insert state, so HaAlteracoes is true at once, and ChecarDescricao refuses
// the placeholder until it is replaced.
void TLanIncidencias::NovaIncidencia()
{
    Esvaziar();
    cdsDados.Append();
    cdsDados.FieldByName(QStringLiteral("ADESCRICAO")).SetAsString(kDescricaoPadrao);
}

void TLanIncidencias::qryDadosAfterOpen(TDataSet& dataSet)
{
    // Only the database's own constraints judge what is stored.
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = dataSet.Field(i);
        if (!IsCampoIncidencia(field))
            continue;
        // The id is empty until the save, so a required check would refuse the post.
        field.Required = false;
        const QString name = field.FieldName.toUpper();
        if (name == QLatin1String("ID"))
            field.ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
        else if (name == QLatin1String("ADESCRICAO"))
            field.ProviderFlags = pfInUpdate;
        else
            field.ProviderFlags = 0;
    }
    // The nested field exists only once the header is open, so the binding is made here and not in
    // the constructor.
    if (!cdsItens.DataSetField())
        cdsItens.SetDataSetField(&dataSet.FieldByName(qryItens.Name));
    if (!cdsItens.Active())
        cdsItens.Open();
}

void TLanIncidencias::qryItensAfterOpen(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = dataSet.Field(i);
        if (!IsCampoIncidencia(field))
            continue;
        field.Required = false;
        const QString name = field.FieldName.toUpper();
        // The item's id comes from the database; the product's description is shown, never written.
        if (name == QLatin1String("ID"))
            field.ProviderFlags = pfInKey | pfInWhere;
        else if (name == QLatin1String("ADESCRICAO"))
            field.ProviderFlags = 0;
        else
            field.ProviderFlags = pfInUpdate;
    }
    dataSet.FieldByName(QStringLiteral("ACODPRODUTO")).DisplayLabel = QStringLiteral("Código");
    dataSet.FieldByName(QStringLiteral("ADESCRICAO")).DisplayLabel = QStringLiteral("Descrição");
    dataSet.FieldByName(QStringLiteral("NQTDE")).DisplayLabel = QStringLiteral("Qtde");
}

// Lancar does not set the company itself; its Append relies on this handler.
void TLanIncidencias::cdsItensNewRecord(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
}

// Works on the trimmed text, so blanks alone count as empty. The name clash is tested for new
// templates only, since a stored one would find its own row.
QString TLanIncidencias::ChecarDescricao(const QString& descricao, bool nova) const
{
    const QString texto = descricao.trimmed();
    if (texto.isEmpty() || texto == kDescricaoPadrao)
        return QStringLiteral("Informe uma descrição!");
    if (nova && !DescricaoDisponivel(texto))
        return QStringLiteral("Já existe uma incidência com essa descrição.!");
    return QString();
}

// The query returns at most one row, so Eof right after execution means the name is free.
bool TLanIncidencias::DescricaoDisponivel(const QString& descricao) const
{
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select first 1 1 from orcamentos_modelos where adescricao = :adescricao"));
    consulta.ParamByName(QStringLiteral("adescricao")).SetAsString(descricao);
    consulta.ExecQuery();
    return consulta.Eof();
}

// The bar code setting wins over the reference setting. With both on, the bar code finds a product
// and that product's reference is looked up again, so the second row found is the one returned.
// Empty text searches nothing and comes back as not found, with quantity 0.
TLanIncidencias::TProdutoEscolhido TLanIncidencias::BuscarProduto(const QString& texto)
{
    TProdutoEscolhido escolhido;
    escolhido.Descricao = kProdutoNaoCadastrado;
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return escolhido;
    TBaseProdutos produtos;
    const bool porReferencia = Config().GetReferenciaOuCodigo();
    bool achou = false;
    if (GetLocalConfig().GetUsarCodBarras())
        achou = produtos.FindByCodBarras(codigo);
    else if (porReferencia)
        achou = produtos.FindByReferencia(codigo);
    else
        achou = produtos.FindByCodigo(codigo);
    // Keyed by reference, the reference of the row found decides.
    if (achou && porReferencia)
        achou = produtos.FindByReferencia(produtos.GetReferencia());
    if (!achou)
        return escolhido;
    escolhido.Encontrado = true;
    escolhido.Codigo = produtos.GetCodProduto().trimmed();
    escolhido.Descricao = produtos.GetDescricao();
    escolhido.Qtde = QtdeNoModelo(escolhido.Codigo);
    return escolhido;
}

// Reads rows by index instead of moving the cursor. The first match wins: with launches of 3 and 5
// for one code, the answer is 3.
double TLanIncidencias::QtdeNoModelo(const QString& codigo)
{
    if (!cdsItens.Active())
        return 1;
    for (int row = 0; row < cdsItens.RecordCount(); ++row)
        if (cdsItens.ValueAt(row, cdsItens.FieldByName(QStringLiteral("ACODPRODUTO"))).toString() == codigo)
            return cdsItens.ValueAt(row, cdsItens.FieldByName(QStringLiteral("NQTDE"))).toDouble();
    return 1;
}

// A code without a product row in the current company is appended too, with an empty description.
bool TLanIncidencias::Lancar(const QString& codigo, double qtde)
{
    if (qtde < 0)
        return false;
    if (qtde == 0)
        throw EValidationError(QStringLiteral("Não é possível lançar um novo item com a qtde zero"));
    QString descricao;
    {
        TIBSQL produto(Connection().Database1, Connection().IBTransaction1);
        produto.SetSQL(QStringLiteral(
            "select adescricao from produtos where acodproduto = :acodproduto and acodempresa = :acodempresa"));
        produto.ParamByName(QStringLiteral("acodproduto")).SetAsString(codigo);
        produto.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        produto.ExecQuery();
        if (!produto.Eof())
            descricao = produto.Fields()[0].AsTrimString();
    }
    cdsItens.Append();
    cdsItens.FieldByName(QStringLiteral("ACODPRODUTO")).SetAsString(codigo);
    cdsItens.FieldByName(QStringLiteral("NQTDE")).SetAsFloat(qtde);
    cdsItens.FieldByName(QStringLiteral("ADESCRICAO")).SetAsString(descricao);
    cdsItens.Post();
    return true;
}

void TLanIncidencias::Gravar()
{
    // Only posted rows reach the change log that ApplyUpdates sends. The item goes first because
    // it is nested in the header row.
    if (EditandoIncidencia(cdsItens))
        cdsItens.Post();
    if (EditandoIncidencia(cdsDados))
        cdsDados.Post();
    TIBTransaction& transaction = *Connection().IBTransaction1;
    // The apply runs inside this save's transaction and never commits on its own.
    if (!transaction.InTransaction())
        transaction.StartTransaction();
    TSaveGuard guard(transaction);
    erroGravacao_.clear();
    if (cdsDados.ApplyUpdates(0) > 0)
        throw EDatabaseError(erroGravacao_);
    guard.Commit();
}

// An open row does not count in ChangeCount yet, so the edit states are asked as well.
bool TLanIncidencias::HaAlteracoes() const
{
    if (!cdsDados.Active())
        return false;
    return EditandoIncidencia(cdsDados) || EditandoIncidencia(cdsItens) || cdsDados.ChangeCount() > 0 || cdsItens.ChangeCount() > 0;
}

int TLanIncidencias::IncidenciaId() const
{
    if (!cdsDados.Active() || cdsDados.IsEmpty())
        return 0;
    return cdsDados.FieldByName(QStringLiteral("ID")).AsInteger();
}

void TLanIncidencias::dspDadosGetTableName(TDataSet& source, QString& tableName)
{
    tableName = &source == &qryItens ? QStringLiteral("ORCAMENTOS_MODELOS_ITEMS") : QStringLiteral("ORCAMENTOS_MODELOS");
}

// Gives new rows their keys and relies on the header coming before its items. If the generator
// returns 57, the header and novoId_ take 57 and so do its items; under stored template 12,
// novoId_ is invalid and a new item takes 12.
void TLanIncidencias::dspDadosBeforeUpdateRecord(TClientDataSet& delta, TUpdateKind kind)
{
    if (kind != TUpdateKind::ukInsert)
        return;
    if (&delta == &cdsDados) {
        const int id = Connection().GenID(QStringLiteral("ORCAMENTOS_MODELOS_IDGEN"), 1);
        novoId_ = id;
        delta.FieldByName(QStringLiteral("ID")).SetNewValue(id);
        return;
    }
    // A new item belongs to the template saved with it, or to the stored one it was added under.
    delta.FieldByName(QStringLiteral("ORCAMENTO_MODELO_ID"))
        .SetNewValue(novoId_.isValid() ? novoId_ : cdsDados.FieldByName(QStringLiteral("ID")).Value());
}

/*
 * Keeps the user records: finding, saving, password changes, group membership and rights.
 * TCustomUsuarios hooks the events of qryDados, so the work follows the dataset: moving to a row
 * loads its rights, posting gives a new user its code and logs a changed password, and the held
 * group changes go out after the post. TUsuarios adds opening by key or as a list, for rows of
 * TIPO U in the current company. One global TUsuarios stands for the current user;
 * SetGlobalUsuarios must come before Usuarios(), which throws otherwise.
 */
#include "shell/users/dmUsuarios.h"

#include <algorithm>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/email/CryptService.h"
#include "core/errors/Errors.h"
#include "core/permissions/PermissoesCatalogo.h"
#include "core/text/kwFunc.h"
#include "core/updater/TableDataUpdater.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "shell/eventlog/uEventos.h"

namespace {

// Owned here; references given out by Usuarios() end when SetGlobalUsuarios or FreeGlobalUsuarios
// is called.
std::unique_ptr<TUsuarios> globalUsuarios;

constexpr quint8 kEventoAlteracao = 4;
// The largest signed 32-bit number: each bit but the sign is set, so it includes the mask of a
// right that does not use the sign bit.
constexpr qint32 kTodosOsDireitos = 2147483647;

bool IsTrue(const TField& field)
{
    return field.AsString() == QStringLiteral("T");
}

// The rights of one row of the permission query, as a mask.
qint32 MaskOf(const TIBSQL& row)
{
    const struct {
        const char* column;
        qint32 mask;
    } bits[] = {{"f_inc", TPermissao::MaskIncluir()},   {"f_alt", TPermissao::MaskGravar()},
                {"f_exc", TPermissao::MaskExcluir()},   {"f_con", TPermissao::MaskConsultar()},
                {"f_imp", TPermissao::MaskImprimir()},  {"f_ace", TPermissao::MaskAcessar()}};
    // Above 0 rather than equal to 1, since group rows carry sums: with two groups granting f_inc
    // and none granting f_exc, the values 2 and 0 add MaskIncluir and leave out MaskExcluir.
    qint32 mask = 0;
    auto& fields = const_cast<TIBSQL&>(row).Fields();
    for (const auto& bit : bits)
        if (fields.ByNameRequired(QLatin1String(bit.column)).AsInt64() > 0)
            mask |= bit.mask;
    return mask;
}

// The user's own rows, then one row per program summed over the user's groups. The descending
// first column puts U before G, and LoadPermissoes relies on it: it adds a user row without
// looking for an earlier entry, so group rows coming first would leave two entries for one code.
const QString kPermissoesSQL = QStringLiteral(
    "select 'U' as tipo, p.acodprograma as cod_permissao,"
    " case when p.lacessar = 'T' then 1 else 0 end as f_ace,"
    " case when p.lincluir = 'T' then 1 else 0 end as f_inc,"
    " case when p.lgravar = 'T' then 1 else 0 end as f_alt,"
    " case when p.lexcluir = 'T' then 1 else 0 end as f_exc,"
    " case when p.lconsultar = 'T' then 1 else 0 end as f_con,"
    " case when p.limprimir = 'T' then 1 else 0 end as f_imp"
    " from tabperm p where p.acodusuario = :acodusuario"
    " union all"
    " select 'G', p.acodprograma,"
    " sum(case when p.lacessar = 'T' then 1 else 0 end),"
    " sum(case when p.lincluir = 'T' then 1 else 0 end),"
    " sum(case when p.lgravar = 'T' then 1 else 0 end),"
    " sum(case when p.lexcluir = 'T' then 1 else 0 end),"
    " sum(case when p.lconsultar = 'T' then 1 else 0 end),"
    " sum(case when p.limprimir = 'T' then 1 else 0 end)"
    " from usuarios_grupos g join tabperm p on g.grupo_id = p.acodusuario"
    " where g.usuario_id = :acodusuario group by p.acodprograma"
    " order by 1 desc, 2");

}  // namespace

TCustomUsuarios::TCustomUsuarios(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TPessoas(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("USUARIOS");
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
    // Kept so that qryDadosBeforePost can tell whether the password field changed during this
    // edit.
    qryDados.BeforeEdit = [this](TDataSet& dataSet) {
        senhaAnterior_ = dataSet.FieldByName(QStringLiteral("ASENHA")).AsString();
    };
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
    qryDados.BeforeClose = [this](TDataSet&) { qryGrupos.Close(); };
    // A row without a code, as in an empty dataset, has no rights to load. Each move to another
    // row costs a query, so code that walks through many users should switch loading off first, as
    // ListSupervisores does.
    qryDados.AfterScroll = [this](TDataSet&) {
        if (!VarIsClear(GetCodigo()) && loadPermissoes_) {
            LoadPermissoes();
            if (OnPermissoesLoaded)
                OnPermissoesLoaded(*this);
        }
    };
    qryDados.OnUpdateRecord = [this](TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action) {
        qryDadosUpdateRecord(dataSet, kind, action);
    };

    dsDados.SetDataSet(&qryDados);
    qryGrupos.Name = QStringLiteral("qryGrupos");
    Bind(qryGrupos);
    Bind(updGrupos);
    qryGrupos.SetSQL(QStringLiteral(
        "select ug.usuario_id, ug.grupo_id, u.anomeusuario, u.protegido, u.tipo "
        "from usuarios_grupos ug join usuarios u on u.acodusuario = ug.grupo_id "
        "where ug.usuario_id = :acodusuario"));
    // Supplies :acodusuario from the current user row, so the groups follow the user.
    qryGrupos.SetDataSource(&dsDados);
    // Group changes wait in memory until qryDadosAfterPost applies them.
    qryGrupos.CachedUpdates = true;
    qryGrupos.SetUpdateObject(&updGrupos);
    updGrupos.InsertSQL = QStringLiteral(
        "insert into usuarios_grupos (usuario_id, grupo_id) values (:usuario_id, :grupo_id)");
    // The old_ names stand for the values before the change: moving a membership from group 3 to
    // group 5 has to look for 3 while writing 5.
    updGrupos.ModifySQL = QStringLiteral(
        "update usuarios_grupos set usuario_id = :usuario_id, grupo_id = :grupo_id "
        "where usuario_id = :old_usuario_id and grupo_id = :old_grupo_id");
    updGrupos.DeleteSQL = QStringLiteral(
        "delete from usuarios_grupos where usuario_id = :old_usuario_id and grupo_id = :old_grupo_id");
    qryGrupos.OnNewRecord = [this](TDataSet& dataSet) {
        dataSet.FieldByName(QStringLiteral("usuario_id")).SetValue(GetCodigo());
    };
    // Saving the user saves the groups too.
    qryGrupos.AfterPost = [this](TDataSet&) {
        // A changed group alone would leave the user row in browse state, with nothing to post and
        // so no qryDadosAfterPost to send the group rows. A user row already being edited or
        // inserted is left as it is.
        if (qryDados.State() == TDataSetState::dsBrowse)
            qryDados.Edit();
    };
}

TCustomUsuarios::~TCustomUsuarios()
{
    // These handlers reach into this object, so they are cleared before the datasets close and
    // cannot run while it is being destroyed.
    qryDados.AfterScroll = nullptr;
    qryDados.BeforeClose = nullptr;
    qryGrupos.Close();
    qryDados.Close();
}

void TCustomUsuarios::qryDadosAfterOpen(TDataSet& dataSet)
{
    TPessoas::qryDadosAfterOpen(dataSet);
    // Shows code 7 as 07.
    dataSet.FieldByName(QStringLiteral("ACODUSUARIO")).DisplayFormat = QStringLiteral("00");
    // A new user may be entered without a code; qryDadosBeforePost supplies it.
    dataSet.FieldByName(QStringLiteral("ACODUSUARIO")).Required = false;
    dataSet.FieldByName(QStringLiteral("ACEP")).OnValidate = TValidadorCampos::ValidateCEP;
    dataSet.FieldByName(QStringLiteral("AEMAIL")).OnValidate = TValidadorCampos::ValidateEmail;
    if (!qryGrupos.Active())
        qryGrupos.Open();
}

QVariant TCustomUsuarios::GetCodigo() { return FieldByName(QStringLiteral("ACodUsuario")).Value(); }
void TCustomUsuarios::SetCodigo(const QVariant& value) { FieldByName(QStringLiteral("ACodUsuario")).SetValue(value); }
QString TCustomUsuarios::GetNome() { return Text("ANomeUsuario"); }
void TCustomUsuarios::SetNome(const QString& value) { SetText("ANomeUsuario", value); }

bool TCustomUsuarios::GetLSupervisor() { return IsTrue(FieldByName(QStringLiteral("LSUPERVISOR"))); }
bool TCustomUsuarios::GetLSupervisorDeCx() { return IsTrue(FieldByName(QStringLiteral("LSUPERVISORDECX"))); }
bool TCustomUsuarios::GetInativo() { return IsTrue(FieldByName(QStringLiteral("INATIVO"))); }
bool TCustomUsuarios::GetLVendedor() { return IsTrue(FieldByName(QStringLiteral("LVENDEDOR"))); }
QString TCustomUsuarios::GetTipoUsuario() { return Text("TIPO").trimmed(); }

// The name is put in upper case first, so typing ana looks for ANA. No condition on company or
// TIPO applies here, unlike in OpenByKey.
bool TCustomUsuarios::FindByNome(const QString& nome)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("ANOMEUSUARIO = :ANOMEUSUARIO")};
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ANOMEUSUARIO")).SetAsString(nome.toUpper());
    qryDados.Open();
    return !IsEmpty();
}

// Changes just the field: saving needs a post, before which qryDadosBeforePost notices the new
// value and logs the change.
void TCustomUsuarios::SetSenha(const QString& senha)
{
    FieldByName(QStringLiteral("ASENHA")).SetAsString(ScrambleStr(senha).left(kTamanhoSenha));
}

bool TCustomUsuarios::CheckSenha(const QString& senha)
{
    return TCryptService::SameSecret(ScrambleStr(senha), FieldByName(QStringLiteral("ASENHA")).AsString());
}

void TCustomUsuarios::LoadPermissoes()
{
    // Tested again here because the method can also be called without passing through AfterScroll.
    if (!loadPermissoes_)
        return;
    const QVariant codigo = GetCodigo();
    TPermissoes& catalogo = PermissoesCatalogo();
    // Code 0 gets each entry of the catalogue with full rights, without a look at tabperm. The
    // entries are cloned because SetRights would otherwise change the catalogue itself, which
    // serves other users too.
    if (codigo.toInt() == 0) {
        permissoes_.Clear();
        for (int i = 0; i < catalogo.Count(); ++i) {
            IPermissaoPtr permissao = catalogo.GetItem(i)->Clone();
            permissao->SetRights(kTodosOsDireitos);
            permissoes_.Add(permissao);
        }
        return;
    }

    IConnectionSessionPtr session = Connection().NewSession();
    session->StartTransaction();
    TSaveGuard guard(*session);
    {
        TIBSQL query(session->GetDatabase(), session->GetTransaction());
        query.SetSQL(kPermissoesSQL);
        query.ParamByName(QStringLiteral("acodusuario")).SetAsInteger(codigo.toInt());
        query.ExecQuery();
        // Emptied only once the query has run, so a query that fails leaves the earlier rights in
        // place.
        permissoes_.Clear();
        for (; !query.Eof(); query.Next()) {
            const bool doUsuario = query.FieldByName(QStringLiteral("tipo")).AsTrimString() == QStringLiteral("U");
            const QString code = query.FieldByName(QStringLiteral("cod_permissao")).AsTrimString();
            const qint32 mask = MaskOf(query);
            // A group row joins the entry already made for its code, if there is one; a user row
            // starts a new entry.
            IPermissaoPtr permissao = doUsuario ? nullptr : permissoes_.Find(code);
            if (!permissao) {
                IPermissaoPtr catalogada = catalogo.Find(code);
                if (!catalogada)
                    continue;  // a code outside the catalogue is dropped
                permissao = catalogada->Clone();
                permissoes_.Add(permissao);
            }
            // Rights add up, and a group cannot take one away: a user row with f_con and a group
            // row with f_imp for the same code end as one entry with both.
            permissao->SetRights(permissao->GetRights() | mask);
        }
        query.Close();
    }
    guard.Commit();
}

void TCustomUsuarios::qryDadosNewRecord(TDataSet& dataSet)
{
    for (const char* flag : {"LSupervisor", "LSupervisorDeCx", "LVendedor", "Inativo"})
        dataSet.FieldByName(QLatin1String(flag)).SetAsString(QStringLiteral("F"));
    dataSet.FieldByName(QStringLiteral("Updated")).SetAsString(QStringLiteral("T"));
    dataSet.FieldByName(QStringLiteral("ACodEmpresa")).SetValue(GetCodEmpresaAtual());
    // A new user starts from an empty password, so one typed before the first post counts as a
    // change and is logged.
    senhaAnterior_.clear();
    // Lets the derived class fill in its own fields; TUsuarios sets PROTEGIDO and TIPO.
    NewRecord();
}

// The generator advances outside the transaction: two stations do not draw the same code, and a
// post that fails afterwards leaves a gap in the numbers.
int TCustomUsuarios::NextCodigo()
{
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select gen_id(usuarios_idgen, 1) from rdb$database"));
    query.ExecQuery();
    const int value = query.Fields()[0].AsInteger();
    query.Close();
    return value;
}

void TCustomUsuarios::qryDadosBeforePost(TDataSet& dataSet)
{
    // A code already given is kept. It has to be settled before the logging below, which writes it
    // into its text.
    if (dataSet.State() == TDataSetState::dsInsert && VarIsClear(GetCodigo()))
        SetCodigo(NextCodigo());
    if (FieldByName(QStringLiteral("ASENHA")).AsString() != senhaAnterior_)
        LogAlteracaoSenha();
}

// The logger gets the dataset's own database and transaction. If user 2, JOSE, changes the
// password of user 7, ANA, the text names (7-ANA) as changed by (2-JOSE).
void TCustomUsuarios::LogAlteracaoSenha()
{
    const QString codigo = QString::number(GetCodigo().toInt());
    const QString nome = GetNome();
    TSysEventLogger logger(Database(), Transaction());
    ISysEventLogger& log = logger;
    const QString texto = QStringLiteral("A senha do usuário (%s-%s) foi alterada por (%s-%s)");
    // Before anyone logged on (the logon dialog's own change) the user changed it himself.
    if (!UsuariosAssigned() || Usuarios().Eof()) {
        log.LogUser(kEventoAlteracao, Format(texto, {codigo, nome, codigo, nome}), GetCodigo().toInt());
        return;
    }
    TUsuarios& atual = Usuarios();
    log.LogCurrentUser(kEventoAlteracao,
                       Format(texto, {codigo, nome, QString::number(atual.GetCodigo().toInt()),
                                      atual.GetNome()}));
}

void TCustomUsuarios::qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action)
{
    // The name is looked up in this dataset's own transaction, so rows written there but not yet
    // committed count too. Throwing here stops the insert before UpdateRecord writes it.
    if (kind == TUpdateKind::ukInsert
        && TUsuarios::ExistsNome(dataSet.FieldByName(QStringLiteral("ANOMEUSUARIO")).Value(), Database(),
                                 Transaction()))
        throw EValidationError(QStringLiteral("Já existe um usuário com este mesmo nome."));
    TTableDataUpdater::UpdateRecord(QStringLiteral("USUARIOS"), dataSet, QStringLiteral("ACODUSUARIO,UPDATED"),
                                    QStringLiteral("ACODUSUARIO"), action, kind);
}

void TCustomUsuarios::qryDadosAfterPost(TDataSet& dataSet)
{
    TPessoas::qryDadosAfterPost(dataSet);
    // The held group rows go out only now, after the user's own post and the base class's handling
    // of it.
    if (qryGrupos.Active() && qryGrupos.UpdatesPending())
        qryGrupos.ApplyUpdates();
}

// ---------------------------------------------------------------------------------------------

bool TUsuarios::OpenByKey(const QVariant& key)
{
    qryDados.Close();
    // A cleared key needs the "is null" form, because in SQL a comparison with null does not
    // match. That form has no :ACODUSUARIO, so the parameter is set below only for a real key. A
    // user of another company is not found.
    qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA"), QStringLiteral("TIPO = 'U'"),
                      VarIsClear(key) ? QStringLiteral("ACODUSUARIO is null")
                                      : QStringLiteral("ACODUSUARIO = :ACODUSUARIO")};
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    if (!VarIsClear(key))
        qryDados.ParamByName(QStringLiteral("ACODUSUARIO")).SetAsVariant(key);
    qryDados.Open();
    return !IsEmpty();
}

bool TUsuarios::OpenAll(const QString& orderBy, int)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA"), QStringLiteral("TIPO = 'U'")};
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    // The company is read at this moment; after a change of company the list stays as it was until
    // it is opened again.
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    qryDados.Open();
    return !IsEmpty();
}

// Looks across companies, unlike OpenByKey, so a key can exist here and still not open there.
bool TUsuarios::Exists(const QVariant& key)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from usuarios where acodusuario = :codigo and tipo = 'U'"));
    qryFind.ParamByName(QStringLiteral("codigo")).SetAsVariant(key);
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

bool TUsuarios::ExistsNome(const QVariant& nome, TIBDatabase* database, TIBTransaction* transaction)
{
    // Without a database the shared connection is used together with its own transaction, and the
    // transaction passed in is ignored. The name is compared as given, without the upper-casing of
    // FindByNome.
    if (!database) {
        database = Connection().Database1;
        transaction = Connection().IBTransaction1;
    }
    TIBSQL query(database, transaction);
    query.SetSQL(QStringLiteral("select count(*) from usuarios where anomeusuario = :nome and tipo = 'U'"));
    query.ParamByName(QStringLiteral("nome")).SetAsVariant(nome);
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

void TUsuarios::NewRecord()
{
    FieldByName(QStringLiteral("PROTEGIDO")).SetAsString(QStringLiteral("F"));
    FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("U"));
}

// ---------------------------------------------------------------------------------------------

void ListSupervisores(QStringList& lista, int flags)
{
    lista.clear();
    QStringList condicoes;
    if (flags & tsSupervisor)
        condicoes << QStringLiteral("LSUPERVISOR = 'T'");
    if (flags & tsSupervisorDeCaixa)
        condicoes << QStringLiteral("LSUPERVISORDECX = 'T'");
    // With neither flag set the list stays empty; going on would add an empty condition to the
    // query.
    if (condicoes.isEmpty())
        return;
    TUsuarios usuarios;
    // Has to come before the opening, or the walk below would query the rights of each user just
    // to read a name.
    usuarios.SetLoadPermissoes(false);
    // A null INATIVO counts as active: without coalesce, null <> 'T' would be unknown in SQL and
    // the user would drop out of the list.
    usuarios.qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA"), QStringLiteral("TIPO = 'U'"),
                               QStringLiteral("coalesce(INATIVO, 'F') <> 'T'"),
                               condicoes.join(QStringLiteral(" or "))};
    usuarios.qryDados.BuildSQL();
    usuarios.qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    usuarios.qryDados.Open();
    for (usuarios.First(); !usuarios.Eof(); usuarios.Next())
        lista << usuarios.GetNome();
}

// Where the global may not exist yet, ask UsuariosAssigned first, as LogAlteracaoSenha does.
TUsuarios& Usuarios()
{
    if (!globalUsuarios)
        throw EInvalidOperation(QStringLiteral("O usuário atual não foi criado"));
    return *globalUsuarios;
}

bool UsuariosAssigned()
{
    return globalUsuarios != nullptr;
}

void SetGlobalUsuarios(std::unique_ptr<TUsuarios> usuarios)
{
    globalUsuarios = std::move(usuarios);
    // Captures nothing and looks at the global on each call, so it still holds when another
    // TUsuarios takes over. While no user row is open it answers null.
    SetCodUsuarioAtualProvider([]() -> QVariant {
        if (!globalUsuarios || !globalUsuarios->qryDados.Active() || globalUsuarios->IsEmpty())
            return VarNull();
        return globalUsuarios->GetCodigo();
    });
}

// The provider goes first, so nothing asks for the user's code through it during the destruction.
// Call this before the shared connection is freed, since the destructor closes the datasets.
void FreeGlobalUsuarios()
{
    SetCodUsuarioAtualProvider(nullptr);
    globalUsuarios.reset();
}

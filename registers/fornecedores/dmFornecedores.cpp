/*
 * Keeps the register of suppliers, manufacturers, representatives and carriers, each with a list
 * of contacts and a list of supplied classes. Rows travel from qryDados and its two detail queries
 * through dspDados into cdsDados, where the lists are nested data sets; edits stay there until
 * they are applied. On applying, dspDadosBeforeUpdateRecord hands out the final ids and checks for
 * duplicates, and AfterUpdateRecord then creates the supplier's account, copies changes to a
 * linked customer or logs a deletion. These steps share the module's transaction, which is started
 * here when needed but not committed here. The nested lists depend on cdsDados, so they are closed
 * before it and opened after it.
 */
#include "registers/fornecedores/dmFornecedores.h"

#include <QDate>
#include <algorithm>
#include <functional>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/data/SQLResolver.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "registers/contas/dmContas.h"
#include "registers/contascontabeis/dmContasContabeis.h"
#include "shell/eventlog/uEventos.h"

namespace {

// Every column but the quotation-service login (USUARIO_COTACAO, SENHA_COTACAO): this register
// never reads, shows or writes it.
const QString kColunas = QStringLiteral(
    "f.acodfornecedor, f.arazaosocial, f.afantasia, f.aendereco, f.nnumero, f.abairro, f.acidade, "
    "f.auf, f.acep, f.cod_municipio, f.cod_pais, f.afone, f.afax, f.acelular, f.whatsapp, f.aemail, "
    "f.email_nfe, f.asite, f.instagram, f.facebook, f.twitter, f.acontato, f.acargo, f.aassunto, "
    "f.dultcontato, f.atipo, f.acgc, f.acgf, f.acpf, f.arg, f.ind_ie, f.inscr_suframa, f.is_contrbicms, "
    "f.crt, f.doc_estrangeiro, f.acodbanco, f.aagencia, f.aconta, f.atipocadastro, f.prz_entrg, "
    "f.representante_id, f.ncomissao_varejo, f.ncomissao_atacado, f.observacoes, f.cliente_id, "
    "f.acodempresa, f.linativo, f.dcadastro, f.dias_atualizacao_precos, f.nao_destac_ref_prod_nfe, "
    "f.acodfornecedor fornecedor_id, rep.arazaosocial nome_representante");

// For a key that is filled in during the save: it has to be written by the insert and also has to
// find the row on update and delete.
constexpr TProviderFlags kChave = pfInKey | pfInUpdate | pfInWhere;

// "'F', 'B'" of the bits set in the mask, in the given order.
QString Lista(int mask, std::initializer_list<std::pair<int, const char*>> bits)
{
    // Yields an empty string when no listed bit is set. Callers must test for that, as "in ()" is
    // not valid SQL.
    QStringList valores;
    for (const auto& [bit, valor] : bits)
        if (mask & bit)
            valores << QStringLiteral("'%1'").arg(QLatin1String(valor));
    return valores.join(QStringLiteral(", "));
}

// The value a field will have after the save. An untouched field has an empty NewValue in the
// delta, so its old one stands: when only the phone of an "F" supplier changes, atipocadastro
// still yields "F".
QVariant Resultante(const TField& field)
{
    const QVariant novo = field.NewValue();
    return VarIsEmpty(novo) ? field.OldValue() : novo;
}

// Turns a missing value into an empty string and trims the rest, so one isEmpty test covers null
// and blanks alike.
QString TextoResultante(const TField& field)
{
    const QVariant valor = Resultante(field);
    return VarIsClear(valor) ? QString() : valor.toString().trimmed();
}

// Rows are incomplete while being edited, since the final ids are assigned during the save; a
// Required mark would refuse them too early.
void NaoRequeridos(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
}

// A transaction already running is joined, not restarted, so work done earlier in it stays part of
// the same commit or rollback.
void Iniciar(TIBTransaction* transaction)
{
    if (!transaction->InTransaction())
        transaction->StartTransaction();
}

}  // namespace

TFornecedores::TFornecedores(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TPessoas(owner, database, transaction)
{
    // Rows are read on the read session, which ends once the provider has them; the provider
    // writes in the module's transaction.
    qryDados.SetTransaction(trsConsulta.get());
    qryDados.SelectFields = kColunas;
    qryDados.Table = QStringLiteral("fornecedor f left join fornecedor rep on (f.representante_id = rep.acodfornecedor)");
    qryDados.OrderBy = QStringLiteral("f.acodfornecedor");
    qryDados.BuildSQL();
    dsDados.SetDataSet(&qryDados);

    qryContatos.Name = QStringLiteral("qryContatos");
    Bind(qryContatos);
    qryContatos.SetTransaction(trsConsulta.get());
    qryContatos.SetSQL(QStringLiteral(
        "select id, fornecedor_id, nome, cargo, setor, fone, celular, email from fornecedores_contatos "
        "where fornecedor_id = :fornecedor_id order by id"));
    // The details take :fornecedor_id from the master's column of that name. That is why kColunas
    // selects acodfornecedor a second time under the alias fornecedor_id.
    qryContatos.SetDataSource(&dsDados);
    qryContatos.AfterOpen = NaoRequeridos;

    qryFornecimentos.Name = QStringLiteral("qryFornecimentos");
    Bind(qryFornecimentos);
    qryFornecimentos.SetTransaction(trsConsulta.get());
    qryFornecimentos.SetSQL(QStringLiteral(
        "select fc.id, fc.fornecedor_id, fc.classe_id, c.adescricao desc_classe, fc.subclasse_id, "
        "s.adescricao desc_subclasse from fornecedores_classes fc "
        "left join classes c on (c.acodclasse = fc.classe_id) "
        "left join subclasses s on (s.acodsubclasse = fc.subclasse_id) "
        "where fc.fornecedor_id = :fornecedor_id order by fc.id"));
    qryFornecimentos.SetDataSource(&dsDados);
    qryFornecimentos.AfterOpen = NaoRequeridos;

    dspDados.UpdateTransaction = Transaction();
    // The queries join other tables, so the provider is told which one each source writes to.
    // Sources are told apart by address; whatever is not one of the two details is the supplier
    // itself.
    dspDados.OnGetTableName = [this](TDataSetProvider&, TDataSet& source, QString& tableName) {
        if (&source == &qryContatos)
            tableName = QStringLiteral("FORNECEDORES_CONTATOS");
        else if (&source == &qryFornecimentos)
            tableName = QStringLiteral("FORNECEDORES_CLASSES");
        else
            tableName = QStringLiteral("FORNECEDOR");
    };
    dspDados.AfterUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                        TUpdateKind kind) { AfterUpdateRecord(source, delta, kind); };

    cdsDados.Name = QStringLiteral("cdsDados");
    cdsDados.SetProvider(&dspDados);
    cdsDados.AfterOpen = [this](TDataSet& dataSet) { cdsDadosAfterOpen(dataSet); };
    cdsDados.OnNewRecord = [this](TDataSet& dataSet) { cdsDadosNewRecord(dataSet); };
    cdsDados.BeforePost = [this](TDataSet& dataSet) { cdsDadosBeforePost(dataSet); };
    cdsDados.BeforeDelete = [this](TDataSet& dataSet) { cdsDadosBeforeDelete(dataSet); };
    // Shows the database's message and aborts the apply, so the user can correct the data and save
    // again.
    cdsDados.OnReconcileError = [](TClientDataSet&, const Exception& error, TUpdateKind, TReconcileAction& action) {
        ShowMessageBox({QStringLiteral("Erro aplicando alterações"), error.Message(), QMessageBox::Critical});
        action = TReconcileAction::raAbort;
    };

    cdsContatos.Name = QStringLiteral("cdsContatos");
    cdsContatos.AfterOpen = [this](TDataSet& dataSet) { cdsContatosAfterOpen(dataSet); };
    cdsFornecimentos.Name = QStringLiteral("cdsFornecimentos");
    cdsFornecimentos.AfterOpen = [this](TDataSet& dataSet) { cdsFornecimentosAfterOpen(dataSet); };
    // Both lists share these handlers. Editing or deleting one of their rows first puts the
    // supplier into edit.
    for (TClientDataSet* detalhe : {&cdsContatos, &cdsFornecimentos}) {
        detalhe->OnNewRecord = [this](TDataSet& dataSet) { DetalheNewRecord(dataSet); };
        detalhe->BeforeEdit = [this](TDataSet&) { DetalheBeforeChange(); };
        detalhe->BeforeDelete = [this](TDataSet&) { DetalheBeforeChange(); };
    }
    DSFornecimentos.SetDataSet(&cdsFornecimentos);
}

// The lists are nested in a field of cdsDados, so they are closed while it is still open.
TFornecedores::~TFornecedores()
{
    cdsContatos.Close();
    cdsFornecimentos.Close();
    cdsDados.Close();
}

// Opening cdsDados is enough to bring the lists back, because cdsDadosAfterOpen opens them. The
// callers set conditions and parameters beforehand.
void TFornecedores::Reopen()
{
    cdsContatos.Close();
    cdsFornecimentos.Close();
    cdsDados.Close();
    cdsDados.Open();
}

// Looks within the current company and, unless TiposCadastro is -1 or tcTodos, within the chosen
// kinds. For instance tcFornecedor with tcTransportadora gives "f.atipocadastro in ('F', 'T')".
bool TFornecedores::OpenByKey(const QVariant& codigo)
{
    qryDados.Where = {QStringLiteral("f.acodempresa = :acodempresa")};
    if (TiposCadastro != -1 && TiposCadastro != tcTodos) {
        const QString tipos = Lista(TiposCadastro, {{tcFornecedor, "F"}, {tcFabricante, "B"},
                                                    {tcRepresentante, "R"}, {tcTransportadora, "T"}});
        // A mask of no kind finds nothing.
        qryDados.Where << (tipos.isEmpty() ? QStringLiteral("1 = 0")
                                           : QStringLiteral("f.atipocadastro in (%1)").arg(tipos));
    }
    qryDados.Where << QStringLiteral("f.acodfornecedor = :fornecedor_id");
    qryDados.OrderBy = QStringLiteral("f.acodfornecedor");
    qryDados.BuildSQL();
    cdsDados.Close();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    // A missing code is passed as null. Comparing with null matches no row in SQL, so the set
    // opens empty and the result is false.
    qryDados.ParamByName(QStringLiteral("fornecedor_id")).SetAsVariant(VarIsClear(codigo) ? VarNull() : codigo);
    Reopen();
    return !cdsDados.IsEmpty();
}

// One mask carries two independent choices, the kind of register and the kind of person. Bits
// within a group widen the result and the two groups narrow each other: faTransportadora with
// faJuridica gives atipocadastro in ('T') and atipo in ('J').
bool TFornecedores::OpenAll(const QString& orderBy, int mask)
{
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("f.acodempresa = :acodempresa")};
    if (mask != -1 && mask != faTodos) {
        const QString tipos = Lista(mask, {{faFornecedor, "F"}, {faRepresentante, "R"}, {faFabricante, "B"},
                                           {faTransportadora, "T"}});
        // A group with no bit set adds no condition here, whereas in OpenByKey an empty list of
        // kinds finds nothing.
        if (!tipos.isEmpty())
            qryDados.Where << QStringLiteral("f.atipocadastro in (%1)").arg(tipos);
        const QString pessoas = Lista(mask, {{faFisica, "F"}, {faJuridica, "J"}});
        if (!pessoas.isEmpty())
            qryDados.Where << QStringLiteral("f.atipo in (%1)").arg(pessoas);
    }
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    Reopen();
    return !cdsDados.IsEmpty();
}

// Looks in all companies and kinds, and within the module's transaction, so it also sees a
// supplier written there and not yet committed. The transaction is left running.
bool TFornecedores::Exists(const QVariant& codigo)
{
    Iniciar(Transaction());
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select count(*) from fornecedor where acodfornecedor = :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

// The caller need not say which document it has: the same value is compared with both the CNPJ and
// the CPF. The company limits the search, but TiposCadastro does not.
bool TFornecedores::OpenByDocumento(const QVariant& documento)
{
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("f.acodempresa = :acodempresa"),
                      QStringLiteral("(f.acgc = :cnpj or f.acpf = :cpf)")};
    qryDados.OrderBy = QStringLiteral("f.acodfornecedor");
    // Parameters are set after BuildSQL, because they exist only in the text it produces, and
    // before Reopen, which runs the query.
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    qryDados.ParamByName(QStringLiteral("cnpj")).SetAsVariant(documento);
    qryDados.ParamByName(QStringLiteral("cpf")).SetAsVariant(documento);
    Reopen();
    return !cdsDados.IsEmpty();
}

// Works on the shared connection without touching the open supplier. The text may have blanks
// around it, so " 12 " looks for 12; text that is not a number returns false with an empty name,
// as does a supplier of another kind.
bool TFornecedores::GetNomeTransportadora(const QString& codigo, QString& nome)
{
    nome.clear();
    bool numero = false;
    const int valor = codigo.trimmed().toInt(&numero);
    if (!numero)
        return false;
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral(
        "select arazaosocial from fornecedor where acodfornecedor = :codigo and atipocadastro = 'T'"));
    query.ParamByName(QStringLiteral("codigo")).SetAsInteger(valor);
    query.ExecQuery();
    const bool found = !query.Eof();
    if (found)
        nome = query.Fields()[0].AsString();
    query.Close();
    return found;
}

QVariant TFornecedores::GetCodigo() { return FieldByName(QStringLiteral("ACodFornecedor")).Value(); }
void TFornecedores::SetCodigo(const QVariant& value) { FieldByName(QStringLiteral("ACodFornecedor")).SetValue(value); }
// The name and the razão social are the same column, so setting one changes the other.
QString TFornecedores::GetNome() { return Text("arazaosocial"); }
void TFornecedores::SetNome(const QString& value) { SetText("arazaosocial", value); }
QString TFornecedores::GetRazaoSocial() { return Text("arazaosocial"); }
void TFornecedores::SetRazaoSocial(const QString& value) { SetText("arazaosocial", value); }
QString TFornecedores::GetFantasia() { return Text("afantasia"); }
void TFornecedores::SetFantasia(const QString& value) { SetText("afantasia", value); }
void TFornecedores::SetRepresentanteId(const QVariant& value) { FieldByName(QStringLiteral("Representante_ID")).SetValue(value); }
QVariant TFornecedores::GetRepresentanteId() { return FieldByName(QStringLiteral("Representante_ID")).Value(); }
void TFornecedores::SetTipoCadastro(const QString& value) { SetText("ATipoCadastro", value); }
QString TFornecedores::GetTipoCadastro() { return Text("ATipoCadastro"); }

// The representative is optional, so blank passes. A code that exists under another kind is
// refused just like an unknown one, as only kind "R" counts.
void TFornecedores::ValidarRepresentante(TField& field)
{
    if (field.IsNull())
        return;
    Iniciar(Transaction());
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral(
        "select count(*) from fornecedor where acodfornecedor = :codigo and atipocadastro = 'R'"));
    query.ParamByName(QStringLiteral("codigo")).SetAsVariant(field.Value());
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    if (!found)
        throw EValidationError(QStringLiteral("Representante não cadastrado, verifique e tente novamente."));
}

void TFornecedores::qryDadosAfterOpen(TDataSet& dataSet)
{
    // The base handler goes first, so that any Required mark it sets is removed afterwards.
    TPessoas::qryDadosAfterOpen(dataSet);
    NaoRequeridos(dataSet);
}

// Links the two lists to the supplier and then sets up the supplier's fields. It runs on each
// open, but the link is made once and a list that is already open is left alone.
void TFornecedores::cdsDadosAfterOpen(TDataSet& dataSet)
{
    excluindo_ = false;
    // The nested fields bear the names of the detail queries, so the Name given to each query in
    // the constructor must match the text used here.
    if (!cdsContatos.DataSetField())
        cdsContatos.SetDataSetField(&dataSet.FieldByName(QStringLiteral("qryContatos")));
    if (!cdsFornecimentos.DataSetField())
        cdsFornecimentos.SetDataSetField(&dataSet.FieldByName(QStringLiteral("qryFornecimentos")));
    if (!cdsContatos.Active())
        cdsContatos.Open();
    if (!cdsFornecimentos.Active())
        cdsFornecimentos.Open();

    auto campo = [&dataSet](const char* nome) -> TField& { return dataSet.FieldByName(QLatin1String(nome)); };
    campo("aemail").OnValidate = TValidadorCampos::ValidateEmail;
    campo("email_nfe").OnValidate = TValidadorCampos::ValidateEmail;
    campo("asite").OnValidate = TValidadorCampos::ValidateURL;
    campo("representante_id").OnValidate = [this](TField& field) { ValidarRepresentante(field); };
    campo("cod_municipio").OnValidate = TValidadorCampos::ValidateCodigoMunicipio;
    for (const char* fone : {"afone", "acelular", "whatsapp", "afax"})
        campo(fone).OnValidate = TValidadorCampos::ValidateTelefone;
    campo("nnumero").OnValidate = TValidadorCampos::ValidateDigits;
    campo("acgf").OnValidate = TValidadorCampos::ValidateDigits;
    campo("acep").OnValidate = TValidadorCampos::ValidateCEP;
    campo("dultcontato").OnValidate = TValidadorCampos::ValidateDate;
    campo("ncomissao_atacado").OnValidate = TValidadorCampos::ValidatePercent;
    campo("ncomissao_varejo").OnValidate = TValidadorCampos::ValidatePercent;
    // The code of a new supplier stays blank until dspDadosBeforeUpdateRecord draws it, so posting
    // must not demand it.
    campo("acodfornecedor").Required = false;
    campo("acodfornecedor").DisplayFormat = QStringLiteral("00000");
    campo("dcadastro").DisplayFormat = QStringLiteral("dd/mm/yyyy");
    campo("dcadastro").DisplayLabel = QStringLiteral("Data Cadastro");
    campo("dias_atualizacao_precos").DisplayLabel = QStringLiteral("Dias atlz. preços");
}

// Starts a supplier as kind "F" and person type "J" in the current company. The country code is
// filled in because cdsDadosBeforePost refuses a blank one; acodfornecedor is left empty for the
// save to fill.
void TFornecedores::cdsDadosNewRecord(TDataSet& dataSet)
{
    excluindo_ = false;
    auto campo = [&dataSet](const char* nome) -> TField& { return dataSet.FieldByName(QLatin1String(nome)); };
    campo("atipo").SetAsString(QStringLiteral("J"));
    campo("dcadastro").SetValue(QDate::currentDate());
    campo("atipocadastro").SetAsString(QStringLiteral("F"));
    campo("prz_entrg").SetAsInteger(1);
    campo("acodempresa").SetAsString(GetCodEmpresaAtualText());
    campo("ncomissao_varejo").SetAsFloat(0);
    campo("ncomissao_atacado").SetAsFloat(0);
    campo("nnumero").SetAsInteger(0);
    campo("cod_pais").SetAsString(QStringLiteral("1058"));
    campo("ind_ie").SetAsString(QStringLiteral("9"));
    campo("nao_destac_ref_prod_nfe").SetAsString(QStringLiteral("T"));
}

// Repeats checks that the fields already have, because OnValidate runs when a value is assigned:
// an address loaded from the database and never touched would otherwise go unchecked.
void TFornecedores::cdsDadosBeforePost(TDataSet& dataSet)
{
    TValidadorCampos::ValidateEmail(dataSet.FieldByName(QStringLiteral("aemail")));
    TValidadorCampos::ValidateEmail(dataSet.FieldByName(QStringLiteral("email_nfe")));
    TValidadorCampos::ValidateURL(dataSet.FieldByName(QStringLiteral("asite")));
    if (dataSet.FieldByName(QStringLiteral("cod_pais")).AsString().trimmed().isEmpty())
        throw EValidationError(QStringLiteral("O Código do País é requerido"));
    for (const char* documento : {"acgc", "acgf"}) {
        TField& field = dataSet.FieldByName(QLatin1String(documento));
        // Stores a blank document as null. ChecarDuplicados finds suppliers without IE with "acgf
        // is null", and a row holding an empty string would not match that.
        if (!field.IsNull() && field.AsString().isEmpty())
            field.Clear();
    }
}

// Empties both lists before the supplier goes, so their deletions are recorded and applied along
// with it.
void TFornecedores::cdsDadosBeforeDelete(TDataSet&)
{
    // Tells DetalheBeforeChange not to put the supplier into edit while it is being deleted. It is
    // lowered on failure too, otherwise later edits of the lists would no longer mark the supplier
    // as changed.
    excluindo_ = true;
    try {
        for (TClientDataSet* detalhe : {&cdsContatos, &cdsFornecimentos}) {
            detalhe->First();
            // Each Delete shortens the list and leaves the cursor on a remaining row, so the loop
            // ends without moving it.
            while (!detalhe->IsEmpty())
                detalhe->Delete();
        }
    } catch (...) {
        excluindo_ = false;
        throw;
    }
    excluindo_ = false;
}

void TFornecedores::cdsContatosAfterOpen(TDataSet& dataSet)
{
    NaoRequeridos(dataSet);
    dataSet.FieldByName(QStringLiteral("id")).Visible = false;
    dataSet.FieldByName(QStringLiteral("fornecedor_id")).Visible = false;
}

// Prepares the columns for the grid and attaches the lookup that turns a typed class or subclass
// code into its description. Both use the same method with their own table, columns and messages.
void TFornecedores::cdsFornecimentosAfterOpen(TDataSet& dataSet)
{
    NaoRequeridos(dataSet);
    auto campo = [&dataSet](const char* nome) -> TField& { return dataSet.FieldByName(QLatin1String(nome)); };
    campo("id").Visible = false;
    campo("fornecedor_id").Visible = false;
    campo("classe_id").DisplayFormat = QStringLiteral("0000");
    campo("classe_id").DisplayLabel = QStringLiteral("Cod. Classe");
    campo("subclasse_id").DisplayFormat = QStringLiteral("0000");
    campo("subclasse_id").DisplayLabel = QStringLiteral("Cod. Sub-Classe");
    campo("desc_classe").DisplayLabel = QStringLiteral("Descrição Classe");
    campo("desc_subclasse").DisplayLabel = QStringLiteral("Descrição Sub-Classe");
    campo("classe_id").OnChange = [this](TField& field) {
        DSFornecimentosDataChange(field, QStringLiteral("classes"), QStringLiteral("acodclasse"),
                                  QStringLiteral("desc_classe"), QStringLiteral("Classe já cadastrada!"),
                                  QStringLiteral("Classe não cadastrada!"));
    };
    campo("subclasse_id").OnChange = [this](TField& field) {
        DSFornecimentosDataChange(field, QStringLiteral("subclasses"), QStringLiteral("acodsubclasse"),
                                  QStringLiteral("desc_subclasse"), QStringLiteral("Sub Classe já cadastrada!"),
                                  QStringLiteral("Sub-Classe não cadastrada!"));
    };
}

// A provisional id, one above the supplier's highest of the list; the generator's is taken at save.
void TFornecedores::DetalheNewRecord(TDataSet& detalhe)
{
    const TField& id = detalhe.FieldByName(QStringLiteral("id"));
    // Starting from 0 gives the first row of an empty list the id 1; a list with ids 4 and 9 gives
    // 10.
    int maior = 0;
    for (int row = 0; row < detalhe.RecordCount(); ++row)
        maior = std::max(maior, detalhe.ValueAt(row, id).toInt());
    detalhe.FieldByName(QStringLiteral("id")).SetAsInteger(maior + 1);
    // Blank while the supplier itself is new; the save writes the real code over it.
    detalhe.FieldByName(QStringLiteral("fornecedor_id")).SetValue(cdsDados.FieldByName(QStringLiteral("fornecedor_id")).Value());
}

// A changed list counts as a change of the supplier.
void TFornecedores::DetalheBeforeChange()
{
    // Applies only when a supplier is present and not already being edited or inserted. During
    // cdsDadosBeforeDelete the flag blocks it.
    if (!excluindo_ && cdsDados.State() == TDataSetState::dsBrowse && !cdsDados.IsEmpty())
        cdsDados.Edit();
}

// Runs when a class or subclass code changes: refuses a code already in the list, then looks up
// its description. Clearing the field in here fires the same hook again, and that nested call ends
// at the null test.
void TFornecedores::DSFornecimentosDataChange(TField& field, const QString& tabela, const QString& coluna,
                                              const QString& descricao, const QString& duplicada,
                                              const QString& ausente)
{
    if (field.IsNull())
        return;
    TDataSet& lista = *field.DataSet();
    TField& desc = lista.FieldByName(descricao);
    const QVariant codigo = field.Value();
    // RecNo counts from 1 and ValueAt from 0. While the third row is edited the index is 2, and
    // that row is skipped so it is not compared with itself; in any other state -1 skips nothing.
    const int atual = lista.State() == TDataSetState::dsEdit ? lista.RecNo() - 1 : -1;
    for (int row = 0; row < lista.RecordCount(); ++row) {
        if (row == atual)
            continue;
        const QVariant outro = lista.ValueAt(row, field);
        if (!VarIsClear(outro) && outro.toInt() == codigo.toInt()) {
            // The repeated code is removed before the exception, so the row does not keep a
            // rejected value beside an old description.
            field.Clear();
            desc.Clear();
            throw Exception(duplicada);
        }
    }
    Iniciar(Transaction());
    TIBSQL query(Database(), Transaction());
    // Table and column names cannot be SQL parameters, so they are put into the text; they come
    // from the two fixed calls in cdsFornecimentosAfterOpen. The code itself is bound.
    query.SetSQL(QStringLiteral("select adescricao from %1 where %2 = :codigo").arg(tabela, coluna));
    query.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo.toInt());
    query.ExecQuery();
    const bool found = !query.Eof();
    // Taken before Close, because the field belongs to the open result.
    const QVariant texto = found ? query.Fields()[0].AsVariant() : QVariant();
    query.Close();
    if (!found) {
        // An unknown code gives a warning and a cleared field, not an exception, so the user stays
        // on the row and can type another.
        ShowMessageBox({QStringLiteral("Aviso"), ausente, QMessageBox::Warning});
        field.Clear();
        desc.Clear();
        return;
    }
    desc.SetValue(texto);
}

// The transaction for everything written during a save. It is the one given to dspDados as
// UpdateTransaction, so ids, accounts, customer changes and the log entry stand or fall with the
// supplier's row.
TIBTransaction* TFornecedores::Escrita()
{
    TIBTransaction* transaction = Transaction();
    Iniciar(transaction);
    return transaction;
}

// Advances the generator by one and returns the new value; rdb$database is used because it has
// exactly one row. Generators ignore rollback, so a failed save leaves a gap in the numbers. The
// generator's name is an identifier and cannot be bound.
int TFornecedores::NextId(const char* generator)
{
    TIBSQL query(Database(), Escrita());
    query.SetSQL(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QLatin1String(generator)));
    query.ExecQuery();
    const int id = query.Fields()[0].AsInteger();
    query.Close();
    return id;
}

// Runs before each row is written, for the supplier and for both lists. It marks which columns are
// keys and which are not stored, gives inserted rows their ids, and ends with the duplicate check;
// an exception here stops the apply.
void TFornecedores::dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                               bool& applied)
{
    TPessoas::dspDadosBeforeUpdateRecord(source, delta, kind, applied);
    const bool detalhe = &source == &qryContatos || &source == &qryFornecimentos;
    if (detalhe) {
        delta.FieldByName(QStringLiteral("id")).ProviderFlags = kChave;
        if (&source == &qryFornecimentos) {
            // The descriptions come from joined tables, so they are kept out of the statements for
            // FORNECEDORES_CLASSES.
            delta.FieldByName(QStringLiteral("desc_classe")).ProviderFlags = 0;
            delta.FieldByName(QStringLiteral("desc_subclasse")).ProviderFlags = 0;
        }
        if (kind == TUpdateKind::ukInsert) {
            // Replaces the provisional id of DetalheNewRecord, which is unique only within one
            // supplier's list: the first row of two new suppliers would have id 1 in both.
            delta.FieldByName(QStringLiteral("id"))
                .SetNewValue(NextId(&source == &qryContatos ? "gen_fornecedores_contatos_id"
                                                            : "gen_fornecedores_classes_id"));
            // The master's fields read this row's supplier, which has its code by now.
            delta.FieldByName(QStringLiteral("fornecedor_id"))
                .SetNewValue(cdsDados.FieldByName(QStringLiteral("acodfornecedor")).Value());
        }
    } else {
        delta.FieldByName(QStringLiteral("acodfornecedor")).ProviderFlags = kChave;
        // An alias of acodfornecedor, not a column of FORNECEDOR, so it must not reach the SQL.
        // The representative's name comes from the join.
        delta.FieldByName(QStringLiteral("fornecedor_id")).ProviderFlags = 0;
        delta.FieldByName(QStringLiteral("nome_representante")).ProviderFlags = 0;
        if (kind == TUpdateKind::ukInsert) {
            // The same number goes into the key and into its alias, because the ledger step below
            // reads fornecedor_id for suppliers and list rows alike.
            const int codigo = NextId("fornecedores_idgen");
            delta.FieldByName(QStringLiteral("acodfornecedor")).SetNewValue(codigo);
            delta.FieldByName(QStringLiteral("fornecedor_id")).SetNewValue(codigo);
        }
    }
    // Covers inserted contacts and classes as well as suppliers. Adding a contact to a supplier
    // that has no ledger account therefore creates one, and an existing account is simply found
    // again.
    if (kind == TUpdateKind::ukInsert && Config().GetCodCliente() == 4) {
        const QVariant fornecedor = delta.FieldByName(QStringLiteral("fornecedor_id")).Value();
        if (!VarIsClear(fornecedor))
            TContasContabeis::GetContaFornecedor(Database(), Escrita(), fornecedor.toInt());
    }
    // The lists have no CPF, CNPJ or kind, so the check is for the supplier's row alone.
    if (!detalhe)
        ChecarDuplicados(delta, kind);
}

// Compares the row as it will be after the save with the table, in the transaction being written,
// so suppliers inserted earlier in the same apply are seen too. A deletion has nothing to check.
void TFornecedores::ChecarDuplicados(TClientDataSet& delta, TUpdateKind kind)
{
    if (kind == TUpdateKind::ukDelete)
        return;
    const bool inclusao = kind == TUpdateKind::ukInsert;
    const TField& codigo = delta.FieldByName(QStringLiteral("acodfornecedor"));
    const QString tipo = TextoResultante(delta.FieldByName(QStringLiteral("atipocadastro")));
    // Counts the rows that meet a condition. For a change, the supplier's own row is left out by
    // its old code, otherwise it would always be its own duplicate.
    auto conta = [&](const QString& condicao, const std::function<void(TIBSQL&)>& parametros) {
        TIBSQL query(Database(), Escrita());
        query.SetSQL(QStringLiteral("select count(*) from fornecedor where ") + condicao +
                     (inclusao ? QString() : QStringLiteral(" and acodfornecedor <> :codigo")));
        parametros(query);
        // Bound under the same test that adds :codigo to the text, since an insert has no such
        // parameter.
        if (!inclusao)
            query.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo.OldValue());
        query.ExecQuery();
        const int total = query.Fields()[0].AsInteger();
        query.Close();
        return total;
    };

    // CPF: a new row against every row; a changed supplier against the suppliers.
    const QString cpf = TextoResultante(delta.FieldByName(QStringLiteral("acpf")));
    if (!cpf.isEmpty() && (inclusao || tipo == QStringLiteral("F"))) {
        // The :tipo parameter exists only in the text for a change, and the binding below follows
        // the same test.
        const QString condicao = inclusao ? QStringLiteral("acpf = :cpf")
                                          : QStringLiteral("acpf = :cpf and atipocadastro = :tipo");
        if (conta(condicao, [&](TIBSQL& q) {
                q.ParamByName(QStringLiteral("cpf")).SetAsString(cpf);
                if (!inclusao)
                    q.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
            }) > 0)
            throw EValidationError(QStringLiteral("Já existe um registro cadastrado com o mesmo CPF"));
    }

    // CNPJ and IE within the kind; on a change only when one of them or the kind changed, so a
    // blank CNPJ (a person) is never checked.
    const TField& cgc = delta.FieldByName(QStringLiteral("acgc"));
    const TField& cgf = delta.FieldByName(QStringLiteral("acgf"));
    const TField& tipoCadastro = delta.FieldByName(QStringLiteral("atipocadastro"));
    const QString cnpj = TextoResultante(cgc);
    if (cnpj.isEmpty())
        return;
    // Without this, correcting just the phone of a supplier whose CNPJ and IE were already
    // repeated in the table would be refused.
    if (!inclusao && !TSQLResolver::FieldChanged(cgc) && !TSQLResolver::FieldChanged(cgf) &&
        !TSQLResolver::FieldChanged(tipoCadastro))
        return;
    const QString ie = TextoResultante(cgf);
    // One CNPJ may appear several times with different IEs. A blank IE is compared only with rows
    // that have none, so a supplier with IE "123" and another with the same CNPJ and no IE can
    // coexist.
    const QString condicao = ie.isEmpty() ? QStringLiteral("acgc = :cnpj and atipocadastro = :tipo and acgf is null")
                                          : QStringLiteral("acgc = :cnpj and atipocadastro = :tipo and acgf = :ie");
    if (conta(condicao, [&](TIBSQL& q) {
            q.ParamByName(QStringLiteral("cnpj")).SetAsString(cnpj);
            q.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
            if (!ie.isEmpty())
                q.ParamByName(QStringLiteral("ie")).SetAsString(ie);
        }) > 0)
        throw EValidationError(QStringLiteral("Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente"));
}

// Runs once the row has been written, so a new supplier already exists in the transaction when its
// account is created and linked. Rows of the two lists need nothing further.
void TFornecedores::AfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind)
{
    if (&source == &qryContatos || &source == &qryFornecimentos)
        return;
    switch (kind) {
    case TUpdateKind::ukInsert:
        CriarConta(delta.FieldByName(QStringLiteral("acodfornecedor")).Value().toInt());
        break;
    case TUpdateKind::ukModify:
        CopiarParaCliente(delta);
        break;
    case TUpdateKind::ukDelete:
        RegistrarExclusao(delta);
        break;
    }
}

// Names the account after the supplier's code, padded to at least four digits: 7 becomes "F/0007"
// and 12345 becomes "F/12345". The account is then linked to the same code, all in the save's
// transaction.
void TFornecedores::CriarConta(int codigo)
{
    TContas contas(nullptr, Database(), Escrita());
    contas.CreateConta(Format(QStringLiteral("F/%.4d"), {codigo}), QString::number(codigo), QDate::currentDate(),
                       0, false, false, 0, false, VarNull());
    contas.LinkFornecedor(codigo);
}

// Carries the supplier's changes over to the customer it is linked to, if there is one. The link
// is read from the old value, that is, as it stood before this edit.
void TFornecedores::CopiarParaCliente(TClientDataSet& delta)
{
    const QVariant cliente = delta.FieldByName(QStringLiteral("cliente_id")).OldValue();
    if (VarIsClear(cliente))
        return;
    // Supplier column on the left, customer column on the right; most share a name, but the razão
    // social goes to anome and the trade name to aapelido.
    static const std::pair<const char*, const char*> colunas[] = {
        {"arazaosocial", "anome"}, {"afantasia", "aapelido"}, {"aendereco", "aendereco"}, {"nnumero", "nnumero"},
        {"abairro", "abairro"},    {"acidade", "acidade"},    {"auf", "auf"},             {"acep", "acep"},
        {"afone", "afone"},        {"aemail", "aemail"},      {"arg", "arg"},             {"acgf", "acgf"},
        {"ind_ie", "ind_ie"}};
    // Collects the changed columns only, so differences kept on purpose in the customer's other
    // columns survive. A new razão social and phone give "anome = :anome, afone = :afone".
    QStringList atribuicoes;
    std::vector<std::pair<QString, QVariant>> valores;
    for (const auto& [origem, destino] : colunas) {
        const TField& field = delta.FieldByName(QLatin1String(origem));
        if (!TSQLResolver::FieldChanged(field))
            continue;
        atribuicoes << QStringLiteral("%1 = :%1").arg(QLatin1String(destino));
        valores.emplace_back(QLatin1String(destino), field.NewValue());
    }
    // With nothing to copy, the statement would have an empty "set" list and fail.
    if (atribuicoes.isEmpty())
        return;
    TIBSQL update(Database(), Escrita());
    update.SetSQL(QStringLiteral("update cliente set ") + atribuicoes.join(QStringLiteral(", ")) +
                  QStringLiteral(" where acodcliente = :acodcliente"));
    for (const auto& [nome, valor] : valores)
        update.ParamByName(nome).SetAsVariant(valor);
    update.ParamByName(QStringLiteral("acodcliente")).SetAsVariant(cliente);
    update.ExecQuery();
}

// Records who the deleted supplier was, as the row itself is gone. A deleted row has only old
// values in the delta, so all the text is read from those.
void TFornecedores::RegistrarExclusao(TClientDataSet& delta)
{
    auto antigo = [&delta](const char* nome) {
        const QVariant valor = delta.FieldByName(QLatin1String(nome)).OldValue();
        return VarIsClear(valor) ? QString() : valor.toString();
    };
    // Person type "J" is described by CNPJ and IE, any other by CPF and RG; the label and the
    // value must be chosen by the same test.
    const bool juridica = antigo("atipo") == QStringLiteral("J");
    const QString fones = QStringList{antigo("afone"), antigo("acelular"), antigo("whatsapp")}.join(QStringLiteral(" / "));
    const QString texto = Format(QStringLiteral("Fornecedor Excluído: %.5d-%s %s: %s %s: %s Fone: %s"),
                                 {antigo("acodfornecedor").toInt(), antigo("arazaosocial"),
                                  juridica ? QStringLiteral("CNPJ") : QStringLiteral("CPF"),
                                  juridica ? antigo("acgc") : antigo("acpf"),
                                  juridica ? QStringLiteral("IE") : QStringLiteral("RG"),
                                  juridica ? antigo("acgf") : antigo("arg"), fones});
    // Written through the save's transaction, so undoing the deletion undoes its log entry as
    // well.
    TSysEventLogger logger(Database(), Escrita());
    static_cast<ISysEventLogger&>(logger).LogCurrentUser(3, texto);
}

/*
 * Adds five detail sets (addresses, employer, trade references, attachments and payment forms) to
 * the client row, along with look-up lists of countries, states and cities. The detail queries
 * follow the row of qryDados and travel nested in its packet; once cdsDados is open, each
 * client-side set is attached to the field that bears its query's name. A change in a detail first
 * puts the client row in edit, and on saving the provider names the table of each row and gives
 * inserted detail rows their id and client code. Field handlers fill related columns from one
 * another, and the flags mudandoEndereco_, incluindoFormas_ and excluindo_ keep them from
 * answering changes made by the module itself.
 */
#include "registers/clientes/dmClientesMD.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSet>
#include <memory>

#include "core/codes/SiglasUF.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/errors/Errors.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "registers/formaspgto/dmFormasPgto.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/lugares/dmCidades.h"

namespace {

// Joins the transaction already under way and starts one only when none is active. Nothing here
// ends it, so the statements that follow see what the same transaction wrote before.
void Iniciar(TIBTransaction* transaction)
{
    if (!transaction->InTransaction())
        transaction->StartTransaction();
}

// Label and optional display format of one detail column. A null formato leaves the field's format
// as it is.
struct TRotuloDetalhe {
    const char* coluna;
    const char* rotulo;
    const char* formato;
};

// Sets the labels, and the formats where given, of the columns listed. Columns left out of the
// list keep what they had.
void Rotular(TDataSet& dataSet, std::initializer_list<TRotuloDetalhe> rotulos)
{
    for (const TRotuloDetalhe& r : rotulos) {
        TField& field = dataSet.FieldByName(QLatin1String(r.coluna));
        // The labels carry accents and are decoded as UTF-8; read as Latin-1, the ç of "Endereço"
        // would show as two characters. Column names and formats are plain ASCII.
        field.DisplayLabel = QString::fromUtf8(r.rotulo);
        if (r.formato)
            field.DisplayFormat = QLatin1String(r.formato);
    }
}

// Clears the switch when a handler ends, also on error.
class TSwitch {
public:
    explicit TSwitch(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears to false and does not restore an earlier value, so two switches on the same flag must
    // not overlap: the inner one ending would lift the guard of the outer one.
    ~TSwitch() { flag_ = false; }

private:
    bool& flag_;
};

// The run's postal codes, or a module of this call's own when none was made at start-up.
TCEPS& Ceps(std::unique_ptr<TCEPS>& local)
{
    if (CEPSAssigned())
        return CEPS();
    // The caller's pointer owns this module, so the reference returned is good only while that
    // pointer lives. Callers declare it next to the reference, in the same scope.
    local = std::make_unique<TCEPS>();
    return *local;
}

}  // namespace

// Wires queries, providers, client sets and handlers once for the life of the module. No client is
// read here; only the look-up lists are opened, at the very end, when all they depend on is set.
TClientesMD::TClientesMD(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TClientes(owner, database, transaction)
{
    // The detail queries follow qryDados, the row being read for the packet, and not cdsDados, the
    // row shown on the form.
    dsDados.SetDataSet(&qryDados);
    struct TDetalhe {
        TIBQuery* query;
        const char* nome;
        QString sql;
    };
    // Ordered by the client first: the engine reads the client's rows by its index and sorts them;
    // ordered by the id alone it would walk the whole primary key of a shop's table.
    const TDetalhe detalhes[] = {
        {&qryEnderecos, "qryEnderecos",
         QStringLiteral(
             "select e.id, e.tipo, e.descricao, e.principal, e.cliente_id, e.aendereco, e.nnumero, e.abairro, "
             "e.acidade, e.auf, e.acep, e.cod_municipio, e.cod_pais, e.aponto_referencia "
             "from clientes_enderecos e where e.cliente_id = :acodcliente order by e.cliente_id, e.id")},
        {&qryEmpregador, "qryEmpregador",
         QStringLiteral(
             "select id, cliente_id, arazaosocial, anomefantasia, aendereco, acep, abairro, acidade, auf, afone, "
             "acgc, acgf, aemail, aenderecoweb, afax, nnumero, im, cargo, data_hora_atual, usuario_id "
             "from cliente_empregador where cliente_id = :acodcliente order by cliente_id, id")},
        {&qryRefComerciais, "qryRefComerciais",
         QStringLiteral(
             "select id, cliente_id, nome_empresa, fone, cliente_desde, limite_credito, data_hora_atual, prazo_pgto, "
             "data_ult_compra, vr_maior_compra, contato, observacoes, usuario_id "
             "from cliente_ref_comerciais where cliente_id = :acodcliente order by data_hora_atual, id")},
        // The contents are read only when an attachment is opened (GetConteudoAnexo). A left join
        // keeps an attachment whose user was deleted.
        {&qryAnexos, "qryAnexos",
         QStringLiteral(
             "select a.id, a.cliente_id, a.usuario_id, u.anomeusuario, a.descricao, "
             "cast(null as blob sub_type binary) conteudo, a.nome_arquivo, a.data_hora "
             "from cliente_anexos a left join usuarios u on (u.acodusuario = a.usuario_id) "
             "where a.cliente_id = :acodcliente order by a.data_hora, a.id")},
        {&qryFormasPgto, "qryFormasPgto",
         QStringLiteral(
             "select fp.id, fp.cliente_id, fp.pgto_id, f.descricao, f.linativo "
             "from cliente_formas_pgto fp left join formas_pgto f on (f.codigo = fp.pgto_id) "
             "where fp.cliente_id = :acodcliente order by fp.pgto_id, fp.id")},
    };
    for (const TDetalhe& d : detalhes) {
        // These names are also the names of the nested fields: cdsDadosAfterOpen looks up
        // "qryEnderecos" and the others in the client set, so a query renamed here must be renamed
        // there too.
        d.query->Name = QLatin1String(d.nome);
        Bind(*d.query);
        // The details are read in the same reading transaction as the look-up lists, while the
        // handlers that check or complete a row ask the module's own transaction.
        d.query->SetTransaction(trsConsulta.get());
        d.query->SetSQL(d.sql);
        // The link fills :acodcliente from the column of that name in the current row of qryDados,
        // so each query gives only the rows of that client.
        d.query->SetDataSource(&dsDados);
    }

    // The type's text and the country's name come with each address read, named as the address
    // grid and the checks read them; the countries are in memory already (cdsPaises), so the
    // engine need not join them for every address.
    TField& descTipo = qryEnderecos.AddField(QStringLiteral("DESC_TIPO"), TFieldType::ftString, 20);
    TField& nomePais = qryEnderecos.AddField(QStringLiteral("NOME_PAIS"), TFieldType::ftString, 60);
    // Runs for each address read. The two computed fields are captured by reference and belong to
    // the query for good, while the columns they are computed from may be created again by an open
    // and are kept as pointers.
    qryEnderecos.OnCalcFields = [this, &descTipo, &nomePais](TDataSet& endereco) {
        // The read columns are looked up again only when an open defined them anew.
        if (camposCalculoEnderecos_.Novos(endereco)) {
            tipoEndereco_ = &endereco.FieldByName(QStringLiteral("TIPO"));
            paisEndereco_ = &endereco.FieldByName(QStringLiteral("COD_PAIS"));
        }
        // Read and written as texts: every address of every open passes here.
        descTipo.SetAsString(DescricaoTipoEndereco(tipoEndereco_->AsString()));
        // An address without a country keeps an empty NOME_PAIS, and cdsEnderecosBeforePost will
        // refuse it if it is edited and posted in that state.
        if (paisEndereco_->IsNull())
            return;
        const QVariant nome = NomePais(paisEndereco_->AsString());
        if (!VarIsClear(nome))
            nomePais.SetAsString(nome.toString());
    };

    // Tells the provider which table each row is written to, by the identity of the query it came
    // from. The attachment and payment form queries join a second table, so the target has to be
    // named. Any source that is not one of the five details is written to CLIENTE.
    dspDados.OnGetTableName = [this](TDataSetProvider&, TDataSet& source, QString& tableName) {
        if (&source == &qryEnderecos)
            tableName = QStringLiteral("CLIENTES_ENDERECOS");
        else if (&source == &qryEmpregador)
            tableName = QStringLiteral("CLIENTE_EMPREGADOR");
        else if (&source == &qryRefComerciais)
            tableName = QStringLiteral("CLIENTE_REF_COMERCIAIS");
        else if (&source == &qryAnexos)
            tableName = QStringLiteral("CLIENTE_ANEXOS");
        else if (&source == &qryFormasPgto)
            tableName = QStringLiteral("CLIENTE_FORMAS_PGTO");
        else
            tableName = QStringLiteral("CLIENTE");
    };
    // Lets a client be deleted with detail rows still nested in it. The payment forms depend on
    // this, since cdsDadosBeforeDelete empties only the other four sets.
    dspDados.Options |= poCascadeDeletes;
    cdsDados.BeforeDelete = [this](TDataSet& dataSet) { cdsDadosBeforeDelete(dataSet); };

    struct TConjunto {
        TClientDataSet* cds;
        TDataSource* ds;
        const char* nome;
    };
    const TConjunto conjuntos[] = {
        {&cdsEnderecos, &DSEnderecos, "cdsEnderecos"},         {&cdsEmpregador, &DSEmpregador, "cdsEmpregador"},
        {&cdsRefComerciais, &DSRefComerciais, "cdsRefComerciais"}, {&cdsAnexos, &DSAnexos, "cdsAnexos"},
        {&cdsFormasPgto, &DSFormasPgto, "cdsFormasPgto"},
    };
    for (const TConjunto& c : conjuntos) {
        c.cds->Name = QLatin1String(c.nome);
        c.ds->SetDataSet(c.cds);
        // The three hooks run before the detail changes, so the client row is already in edit when
        // the detail row is touched. Posting needs no hook, because an insert or an edit came
        // before it.
        c.cds->BeforeInsert = [this](TDataSet&) { DetailBeforeChange(); };
        c.cds->BeforeEdit = [this](TDataSet&) { DetailBeforeChange(); };
        c.cds->BeforeDelete = [this](TDataSet&) { DetailBeforeChange(); };
    }
    // Labels and field handlers wait for AfterOpen because they need the fields that the open
    // provides.
    cdsEnderecos.AfterOpen = [this](TDataSet& dataSet) { cdsEnderecosAfterOpen(dataSet); };
    cdsEnderecos.OnNewRecord = [this](TDataSet& dataSet) { cdsEnderecosNewRecord(dataSet); };
    cdsEnderecos.BeforePost = [this](TDataSet& dataSet) { cdsEnderecosBeforePost(dataSet); };
    cdsEmpregador.AfterOpen = [this](TDataSet& dataSet) { cdsEmpregadorAfterOpen(dataSet); };
    cdsEmpregador.OnNewRecord = [this](TDataSet& dataSet) { cdsEmpregadorNewRecord(dataSet); };
    cdsRefComerciais.AfterOpen = [this](TDataSet& dataSet) { cdsRefComerciaisAfterOpen(dataSet); };
    cdsRefComerciais.OnNewRecord = [this](TDataSet& dataSet) { cdsRefComerciaisNewRecord(dataSet); };
    cdsAnexos.AfterOpen = [this](TDataSet& dataSet) { cdsAnexosAfterOpen(dataSet); };
    cdsFormasPgto.AfterOpen = [this](TDataSet& dataSet) { cdsFormasPgtoAfterOpen(dataSet); };

    // Look-up lists.
    cdsRegioes.Name = QStringLiteral("cdsRegioes");
    cdsCidades.Name = QStringLiteral("cdsCidades");
    cdsPaises.Name = QStringLiteral("cdsPaises");
    cdsPerfisPgto.Name = QStringLiteral("cdsPerfisPgto");
    DSRegioes.SetDataSet(&cdsRegioes);
    DSCidades.SetDataSet(&cdsCidades);
    DSPaises.SetDataSet(&cdsPaises);
    cdsPaises.AfterClose = [this](TDataSet&) { paisesLidos_ = false; };  // read again once reopened
    // The payment profiles are only connected here and stay closed; the constructor opens just the
    // countries and the states, and with the states the cities.
    qryPerfisPgto.SetSQL(QStringLiteral("select * from perfis_pgto"));
    qryPerfisPgto.SetDatabase(Database());
    qryPerfisPgto.SetTransaction(trsConsulta.get());
    dspPerfisPgto.SetDataSet(&qryPerfisPgto);
    cdsPerfisPgto.SetProvider(&dspPerfisPgto);
    qryCidades.SetSQL(QStringLiteral(
        "select cidade_cod_ibge, cidade_descricao from cidade where uf_cod_ibge = :uf_cod_ibge "
        "order by cidade_descricao"));
    qryCidades.SetDatabase(Database());
    qryCidades.SetTransaction(trsConsulta.get());
    dspCidades.SetDataSet(&qryCidades);
    cdsCidades.SetProvider(&dspCidades);
    // Set before cdsRegioes is opened and after qryCidades is complete, so that a scroll raised by
    // the open finds the city query ready and fills the cities of the first state.
    cdsRegioes.AfterScroll = [this](TDataSet& dataSet) { cdsRegioesAfterScroll(dataSet); };
    OpenLookup(cdsPaises, dspPaises, qryPaises, QStringLiteral("select codigo, nome from paises order by nome"));
    OpenLookup(cdsRegioes, dspRegioes, qryRegioes, QStringLiteral("select * from regioes order by auf"));
}

// Detaches the handlers first, then closes the nested and look-up sets, and last the client set
// that holds the nested rows.
TClientesMD::~TClientesMD()
{
    // Closing the states with this handler still attached could run it and open cdsCidades again
    // in the middle of the teardown.
    cdsRegioes.AfterScroll = nullptr;
    cdsPaises.AfterClose = nullptr;
    for (TClientDataSet* c : {&cdsEnderecos, &cdsEmpregador, &cdsRefComerciais, &cdsAnexos, &cdsFormasPgto,
                              &cdsRegioes, &cdsCidades, &cdsPaises, &cdsPerfisPgto})
        c->Close();
    cdsDados.Close();
}

// Connects query, provider and client set in that order and opens the set. The objects are linked
// by reference, so they must live as long as the list is in use; the callers pass members.
void TClientesMD::OpenLookup(TClientDataSet& cds, TDataSetProvider& provider, TIBQuery& query, const QString& sql)
{
    query.SetDatabase(Database());
    query.SetTransaction(trsConsulta.get());
    query.SetSQL(sql);
    provider.SetDataSet(&query);
    cds.SetProvider(&provider);
    cds.Open();
}

// Keeps the city list on the state now current in cdsRegioes, reading it again at each scroll.
void TClientesMD::cdsRegioesAfterScroll(TDataSet& dataSet)
{
    // The parameter is taken when the set opens, so the set is closed before the new value is
    // given.
    cdsCidades.Close();
    const QVariant codUF = dataSet.IsEmpty() ? QVariant() : dataSet.FieldByName(QStringLiteral("acoduf")).Value();
    // The code is trimmed before it becomes a number: "23 " gives 23. With no state the parameter
    // is null, which equals no row in SQL, so the list opens empty instead of keeping the cities
    // of the last state.
    qryCidades.ParamByName(QStringLiteral("uf_cod_ibge"))
        .SetAsVariant(VarIsClear(codUF) ? VarNull() : QVariant(codUF.toString().trimmed().toInt()));
    cdsCidades.Open();
}

// Turns the type letter into its text. Blanks around the letter are dropped, so "C " gives
// Comercial, but the case counts: "c", a blank and any other letter all give Outros.
QString TClientesMD::DescricaoTipoEndereco(const QString& tipo)
{
    const QString letra = tipo.trimmed();
    return letra == u"R"   ? QStringLiteral("Residencial")
           : letra == u"C" ? QStringLiteral("Comercial")
           : letra == u"F" ? QStringLiteral("Faturamento")
                           : QStringLiteral("Outros");
}

// Gives the name of a country code, or a clear value when it is not on file. It looks first in a
// map built from cdsPaises and asks the database only for codes missing there.
QVariant TClientesMD::NomePais(const QString& codigo)
{
    // Codes compare as the database compares them: trailing blanks do not count.
    QString chave = codigo;
    // Only blanks at the end are dropped: "1058  " and "1058" share one key, while " 1058" stays a
    // different code.
    while (chave.endsWith(u' '))
        chave.chop(1);
    // The map is built at the first question after the list opens. Closing cdsPaises resets
    // paisesLidos_, so a reopened list is read again and the answers kept from before are dropped.
    if (!paisesLidos_ && cdsPaises.Active()) {
        nomesPaises_.clear();
        const TField& codigos = cdsPaises.FieldByName(QStringLiteral("codigo"));
        const TField& nomes = cdsPaises.FieldByName(QStringLiteral("nome"));
        for (int row = 0; row < cdsPaises.RecordCount(); ++row) {
            // ValueAt reads by row number without moving the cursor of cdsPaises, to which
            // DSPaises is connected and which address handlers may be using in the middle of an
            // edit.
            QString chaveLida = cdsPaises.ValueAt(row, codigos).toString();
            while (chaveLida.endsWith(u' '))
                chaveLida.chop(1);
            nomesPaises_.insert(chaveLida, cdsPaises.ValueAt(row, nomes));
        }
        paisesLidos_ = true;
    }
    // A code already found to be missing is in the map too, with a clear value, so it returns from
    // here without another query.
    if (paisesLidos_) {
        const auto lido = nomesPaises_.constFind(chave);
        if (lido != nomesPaises_.constEnd())
            return *lido;
    }
    // A country registered after the list was read is still named. The answer, a name or none, is
    // kept with the list: a code not on file is asked once, not at every address that holds it.
    Iniciar(trsConsulta.get());
    TIBSQL query(Database(), trsConsulta.get());
    query.SetSQL(QStringLiteral("select nome from paises where codigo = :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsString(codigo);
    query.ExecQuery();
    const QVariant nome = query.Eof() ? QVariant() : query.Fields()[0].AsVariant();
    query.Close();
    // Answers are kept only beside a list that was read. With cdsPaises closed every question goes
    // to the database, and the next build would clear the map anyway.
    if (paisesLidos_)
        nomesPaises_.insert(chave, nome);
    return nome;
}

// ---------------------------------------------------------------- the client row

QVariant TClientesMD::ClientCode()
{
    // May be clear while a client is new, since its code is given on saving. That is why the
    // new-row handlers of employer and references fall back to 0 and dspDadosBeforeUpdateRecord
    // writes the code again.
    return cdsDados.FieldByName(QStringLiteral("ACODCLIENTE")).Value();
}

// Compares addresses, not names. A detail query added to the module must be added here, or its new
// rows get neither id nor client code on saving.
bool TClientesMD::IsDetailRow(const TDataSet& source) const
{
    return &source == &qryEnderecos || &source == &qryEmpregador || &source == &qryRefComerciais ||
           &source == &qryAnexos || &source == &qryFormasPgto;
}

void TClientesMD::cdsDadosAfterOpen(TDataSet& dataSet)
{
    TClientes::cdsDadosAfterOpen(dataSet);
    // Starts each open with the deleting flag down, so that changes in the details count as
    // changes of the client.
    excluindo_ = false;
    const std::pair<TClientDataSet*, const char*> aninhados[] = {
        {&cdsEnderecos, "qryEnderecos"}, {&cdsEmpregador, "qryEmpregador"}, {&cdsRefComerciais, "qryRefComerciais"},
        {&cdsAnexos, "qryAnexos"},       {&cdsFormasPgto, "qryFormasPgto"},
    };
    for (const auto& [cds, campo] : aninhados) {
        // The link to the nested field is made once and kept through later opens; only a set
        // without one is attached. The sets are then opened if they did not open along with the
        // client.
        if (!cds->DataSetField())
            cds->SetDataSetField(&dataSet.FieldByName(QLatin1String(campo)));
        if (!cds->Active())
            cds->Open();
    }
}

void TClientesMD::PrepararCamposDados(TDataSet& dataSet)
{
    TClientes::PrepararCamposDados(dataSet);
    // The handlers go through the module's virtual methods, so a descendant that overrides
    // ValidateVendedor or ValidateCorretor is the one called.
    dataSet.FieldByName(QStringLiteral("VENDEDOR_ID")).OnValidate = [this](TField& field) { ValidateVendedor(field); };
    dataSet.FieldByName(QStringLiteral("CORRETOR_ID")).OnValidate = [this](TField& field) { ValidateCorretor(field); };
}

void TClientesMD::cdsDadosBeforeDelete(TDataSet&)
{
    // The payment forms go with the client through the schema's cascade.
    excluindo_ = true;
    // Keeps the address handlers quiet while the rows go. Likewise excluindo_ stops each detail
    // delete from putting in edit the very client that is being deleted.
    TSwitch mudando(mudandoEndereco_);
    try {
        for (TClientDataSet* detalhe : {&cdsAnexos, &cdsRefComerciais, &cdsEmpregador, &cdsEnderecos}) {
            // Each delete leaves the cursor on a remaining row, so the loop ends when the set is
            // empty and not at Eof, which could come with rows still before the cursor.
            detalhe->First();
            while (!detalhe->IsEmpty())
                detalhe->Delete();
        }
    } catch (...) {
        // Lowered before the error goes on; left up, later changes in the details would no longer
        // put the client in edit and could go unsaved.
        excluindo_ = false;
        throw;
    }
    excluindo_ = false;
}

// A changed detail counts as a change of the client.
void TClientesMD::DetailBeforeChange()
{
    // Only a client row at rest needs Edit: one being inserted or edited is already open for
    // change, and an empty set has no row to edit. During a client's deletion nothing is done.
    if (!excluindo_ && cdsDados.State() == TDataSetState::dsBrowse && !cdsDados.IsEmpty())
        cdsDados.Edit();
}

void TClientesMD::dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                             bool& applied)
{
    // The inherited step runs for every row, including the client's own. What follows concerns
    // only inserted detail rows; changed and deleted ones keep the id they were read with.
    TClientes::dspDadosBeforeUpdateRecord(source, delta, kind, applied);
    if (!IsDetailRow(source) || kind != TUpdateKind::ukInsert)
        return;
    // The last choice needs no test, because IsDetailRow has already limited the source to the
    // five queries and only payment forms remain.
    const char* gerador = &source == &qryEnderecos       ? "gen_clientes_enderecos_id"
                          : &source == &qryEmpregador     ? "gen_cliente_empregador_id"
                          : &source == &qryRefComerciais  ? "gen_cliente_ref_comerciais_id"
                          : &source == &qryAnexos         ? "gen_cliente_anexos_id"
                                                          : "gen_cliente_formas_pgto_id";
    // The id comes from the database's generator now, so the row keeps it after the save. The
    // statement stays prepared with the transaction: every detail row saved asks it.
    Iniciar(Transaction());
    TIBSQL& gen = Transaction()->KeptStatement(
        Database(), QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QLatin1String(gerador)));
    // Each execution uses up a number for good: generators stand outside transactions, so a save
    // that is rolled back leaves a gap in the ids. The close below frees the kept statement for
    // the next row.
    gen.ExecQuery();
    delta.FieldByName(QStringLiteral("id")).SetNewValue(gen.Fields()[0].AsInteger());
    gen.Close();
    // The client's fields read this row's client, which has its code by now.
    delta.FieldByName(QStringLiteral("cliente_id")).SetNewValue(ClientCode());
}

// ---------------------------------------------------------------- addresses

void TClientesMD::cdsEnderecosAfterOpen(TDataSet& dataSet)
{
    // Nothing below runs when Aplicar returns false, so anything needed at every open must come
    // before this test. The other detail sets follow the same rule.
    if (!flagsEnderecos_.Aplicar(dataSet))
        return;
    Rotular(dataSet, {{"ID", "Código", nullptr},
                      {"AENDERECO", "Endereço", nullptr},
                      {"ACEP", "CEP", nullptr},
                      {"ABAIRRO", "Bairro", nullptr},
                      {"ACIDADE", "Cidade", nullptr},
                      {"AUF", "UF", nullptr},
                      {"COD_PAIS", "Cód. País", nullptr},
                      {"NNUMERO", "Número", nullptr},
                      {"COD_MUNICIPIO", "Cód. Município", nullptr},
                      {"APONTO_REFERENCIA", "Ponto de Referência", nullptr},
                      {"DESCRICAO", "Nome do Local", nullptr},
                      {"DESC_TIPO", "Tipo de Endereço", nullptr},
                      {"TIPO", "Tipo de Endereço", nullptr},
                      {"PRINCIPAL", "Padrão", nullptr}});
    auto campo = [&dataSet](const char* nome) -> TField& { return dataSet.FieldByName(QLatin1String(nome)); };
    // OnValidate handlers see the value before the field takes it and can refuse it; OnChange
    // handlers run after it is accepted and fill the other columns.
    campo("ACEP").OnValidate = TValidadorCampos::ValidateCEP;
    campo("NNUMERO").OnValidate = TValidadorCampos::ValidateDigits;
    // Four columns drive one another: the postal code fills street, district, state, city and
    // codes; the city finds its municipality code; that code finds city and state; a new state
    // clears city and code. The flag mudandoEndereco_ keeps one such change from starting the
    // others.
    campo("ACEP").OnChange = [this](TField& field) { DSEnderecosDataChange(field); };
    campo("ACIDADE").OnChange = [this](TField& field) { cdsEnderecosACIDADEChange(field); };
    campo("COD_MUNICIPIO").OnChange = [this](TField& field) { cdsEnderecosCOD_MUNICIPIOChange(field); };
    campo("AUF").OnChange = [this](TField& field) { EnderecosAUFChange(field); };
    campo("TIPO").OnChange = [](TField& field) {
        // DESC_TIPO is computed when a row is read, so a type changed afterwards must have its
        // text set here.
        field.DataSet()->FieldByName(QStringLiteral("DESC_TIPO")).SetAsString(DescricaoTipoEndereco(field.AsString()));
    };
    // The country's name follows its code (a look-up of PAISES).
    campo("COD_PAIS").OnChange = [this](TField& field) {
        TField& nome = field.DataSet()->FieldByName(QStringLiteral("NOME_PAIS"));
        // With a null code, a closed list or an unknown code the name is cleared, so no name of an
        // earlier country remains beside the new code.
        const QVariant achado = field.IsNull() || !cdsPaises.Active() ? QVariant() : NomePais(field.AsString());
        if (VarIsClear(achado))
            nome.Clear();
        else
            nome.SetValue(achado);
    };
}

void TClientesMD::cdsEnderecosNewRecord(TDataSet& dataSet)
{
    // Setting the code runs its OnChange, which fills NOME_PAIS; a new address thus already has
    // the name that the check before posting looks for. TIPO below sets DESC_TIPO in the same way.
    dataSet.FieldByName(QStringLiteral("COD_PAIS")).SetAsString(QStringLiteral("1058"));
    dataSet.FieldByName(QStringLiteral("NNUMERO")).SetAsInteger(0);
    dataSet.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("R"));
    dataSet.FieldByName(QStringLiteral("PRINCIPAL")).SetAsString(QStringLiteral("F"));
}

void TClientesMD::cdsEnderecosBeforePost(TDataSet& dataSet)
{
    // Either error stops the post, so the row stays open for correction. City and state are
    // checked as a pair, because the same city name may exist in more than one state.
    if (!TCidades::CidadePertenceUF(dataSet.FieldByName(QStringLiteral("ACIDADE")).AsString(),
                                    dataSet.FieldByName(QStringLiteral("AUF")).AsString()))
        throw EValidationError(QStringLiteral(
            "O município não corresponde a UF informada e/ou é inválido. Verifique e tente novamente."));
    Iniciar(Transaction());
    TIBSQL& query = Transaction()->KeptStatement(Database(), QStringLiteral("select count(*) from paises where nome = :nome"));
    // The search is by name, not by code. A null name equals nothing in SQL, so the count is 0 and
    // an address without a country is refused.
    query.ParamByName(QStringLiteral("nome")).SetAsVariant(dataSet.FieldByName(QStringLiteral("NOME_PAIS")).Value());
    query.ExecQuery();
    const int total = query.Fields()[0].AsInteger();
    // Closed before the test, so that the kept statement is not left open when the error is
    // raised.
    query.Close();
    if (total < 1)
        throw EValidationError(QStringLiteral("País informado inválido. Verifique e tente novamente."));
}

void TClientesMD::DSEnderecosDataChange(TField& field)
{
    // Clearing the postal code leaves the address as it stands; only a code that was given and not
    // found empties it.
    if (field.IsNull())
        return;
    // Needed for the writes below: AUF is set before ACIDADE and COD_MUNICIPIO, and their handlers
    // would otherwise clear or look up again the values just brought by the postal code.
    TSwitch mudando(mudandoEndereco_);
    TDataSet& e = *field.DataSet();
    std::unique_ptr<TCEPS> local;
    TCEPS& ceps = Ceps(local);
    // The order must match valores below, since the two arrays are paired by position. NNUMERO is
    // not among them, so the house number typed is kept.
    const char* colunas[] = {"AENDERECO", "ABAIRRO", "AUF", "ACIDADE", "COD_MUNICIPIO", "COD_PAIS"};
    if (ceps.OpenByKey(field.AsString())) {
        const QString valores[] = {ceps.GetEndereco(), ceps.GetBairro(), ceps.GetUF(),
                                   ceps.GetCidade(),   ceps.GetCodIBGE(), QStringLiteral("1058")};
        for (int i = 0; i < 6; ++i)
            e.FieldByName(QLatin1String(colunas[i])).SetAsString(valores[i]);
    } else {
        // An unknown postal code empties all six columns. The handler of COD_PAIS does not test
        // the flag, so NOME_PAIS goes too and a country must be given again before the address can
        // be posted.
        for (const char* coluna : colunas)
            e.FieldByName(QLatin1String(coluna)).Clear();
    }
}

void TClientesMD::cdsEnderecosACIDADEChange(TField& field)
{
    // The change comes from another handler that is already filling the address, which sets the
    // municipality code itself.
    if (mudandoEndereco_)
        return;
    TSwitch mudando(mudandoEndereco_);
    TField& codigo = field.DataSet()->FieldByName(QStringLiteral("COD_MUNICIPIO"));
    if (field.IsNull()) {
        codigo.Clear();
        return;
    }
    // Kept prepared: every address typed or saved asks it.
    Iniciar(Transaction());
    TIBSQL& query = Transaction()->KeptStatement(
        Database(),
        QStringLiteral(
            "select cidade_cod_ibge from cidade where cidade_descricao = :cidade_descricao and uf_cod_ibge = :uf_cod_ibge"));
    query.ParamByName(QStringLiteral("cidade_descricao")).SetAsString(field.AsString());
    const QString uf = SiglaUFToCodigo(field.DataSet()->FieldByName(QStringLiteral("AUF")).AsString());
    // The state narrows the search, since cities of different states may share a name. An unknown
    // or empty state binds null, which matches no city, so the municipality code ends up cleared.
    query.ParamByName(QStringLiteral("uf_cod_ibge")).SetAsVariant(uf.isEmpty() ? VarNull() : QVariant(uf.toInt()));
    query.ExecQuery();
    const QVariant valor = query.Eof() ? QVariant() : query.Fields()[0].AsVariant();
    query.Close();
    if (VarIsClear(valor))
        codigo.Clear();
    else
        codigo.SetValue(valor);
}

void TClientesMD::cdsEnderecosCOD_MUNICIPIOChange(TField& field)
{
    if (mudandoEndereco_)
        return;
    // Without the flag, setting AUF below would run EnderecosAUFChange and clear the municipality
    // code just typed.
    TSwitch mudando(mudandoEndereco_);
    TDataSet& e = *field.DataSet();
    TField& uf = e.FieldByName(QStringLiteral("AUF"));
    TField& cidade = e.FieldByName(QStringLiteral("ACIDADE"));
    if (field.IsNull()) {
        uf.Clear();
        cidade.Clear();
        return;
    }
    Iniciar(Transaction());
    TIBSQL query(Database(), Transaction());
    // The inner join means that a city whose state is missing from regioes counts as not found,
    // and both state and city are then cleared.
    query.SetSQL(QStringLiteral(
        "select c.cidade_descricao, r.auf from cidade c inner join regioes r on (c.uf_cod_ibge = r.acoduf) "
        "where cidade_cod_ibge = :cidade_cod_ibge "));
    query.ParamByName(QStringLiteral("cidade_cod_ibge")).SetAsString(field.AsString());
    query.ExecQuery();
    // Taken before any column is read, and the values are copied out before the close, because the
    // fields belong to the open result.
    const bool found = !query.Eof();
    const QVariant nome = found ? query.Fields()[0].AsVariant() : QVariant();
    const QVariant sigla = found ? query.Fields()[1].AsVariant() : QVariant();
    query.Close();
    if (!found) {
        uf.Clear();
        cidade.Clear();
        return;
    }
    uf.SetValue(sigla);
    cidade.SetValue(nome);
}

void TClientesMD::EnderecosAUFChange(TField& field)
{
    if (mudandoEndereco_)
        return;
    // City and code belonged to the former state, so both are emptied. The flag spares the
    // look-ups that clearing each of them would start.
    TSwitch mudando(mudandoEndereco_);
    field.DataSet()->FieldByName(QStringLiteral("ACIDADE")).Clear();
    field.DataSet()->FieldByName(QStringLiteral("COD_MUNICIPIO")).Clear();
}

// ---------------------------------------------------------------- employer and references

void TClientesMD::cdsEmpregadorAfterOpen(TDataSet& dataSet)
{
    if (!flagsEmpregador_.Aplicar(dataSet))
        return;
    Rotular(dataSet, {{"id", "Código", nullptr},
                      {"cliente_id", "Cód. Cliente", nullptr},
                      {"arazaosocial", "Razão Social", nullptr},
                      {"anomefantasia", "Nome Fantasia", nullptr},
                      {"aendereco", "Endereço", nullptr},
                      {"acep", "CEP", nullptr},
                      {"abairro", "Bairro", nullptr},
                      {"acidade", "Cidade", nullptr},
                      {"auf", "UF", nullptr},
                      {"afone", "Fone", nullptr},
                      {"acgc", "CNPJ", nullptr},
                      {"acgf", "CGF", nullptr},
                      {"aemail", "E-Mail", nullptr},
                      {"aenderecoweb", "Web Site", nullptr},
                      {"afax", "Fax", nullptr},
                      {"nnumero", "Número", nullptr},
                      {"im", "Inscr. Municipal", nullptr},
                      {"cargo", "Cargo", nullptr},
                      {"data_hora_atual", "Data/Hora", nullptr},
                      {"usuario_id", "Cód. Usuário", nullptr}});
    auto campo = [&dataSet](const char* nome) -> TField& { return dataSet.FieldByName(QLatin1String(nome)); };
    campo("acep").OnValidate = TValidadorCampos::ValidateCEP;
    campo("afone").OnValidate = TValidadorCampos::ValidateTelefone;
    campo("afax").OnValidate = TValidadorCampos::ValidateTelefone;
    campo("acgc").OnValidate = TClientes::ValidateCNPJField;
    campo("aemail").OnValidate = TValidadorCampos::ValidateEmail;
    campo("aenderecoweb").OnValidate = TValidadorCampos::ValidateURL;
    campo("nnumero").OnValidate = TValidadorCampos::ValidateDigits;
    // Filling the address from this postal code needs no flag, unlike in the address set: none of
    // the columns it writes has an OnChange handler here.
    campo("acep").OnChange = [this](TField& field) { DSEmpregadorDataChange(field); };
}

void TClientesMD::cdsEmpregadorNewRecord(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("data_hora_atual")).SetValue(QDateTime::currentDateTime());
    dataSet.FieldByName(QStringLiteral("nnumero")).SetAsInteger(0);
    const QVariant codigo = ClientCode();
    // For a client without a code yet the row holds 0 until it is saved, when
    // dspDadosBeforeUpdateRecord replaces it with the client's code.
    dataSet.FieldByName(QStringLiteral("cliente_id")).SetValue(VarIsClear(codigo) ? QVariant(0) : codigo);
    dataSet.FieldByName(QStringLiteral("usuario_id")).SetValue(GetCodUsuarioAtual());
}

void TClientesMD::DSEmpregadorDataChange(TField& field)
{
    if (field.IsNull())
        return;
    TDataSet& e = *field.DataSet();
    std::unique_ptr<TCEPS> local;
    TCEPS& ceps = Ceps(local);
    // Paired by position with valores below. The employer takes no municipality or country code,
    // so only four columns are filled or, for an unknown postal code, cleared.
    const char* colunas[] = {"aendereco", "abairro", "acidade", "auf"};
    if (ceps.OpenByKey(field.AsString())) {
        const QString valores[] = {ceps.GetEndereco(), ceps.GetBairro(), ceps.GetCidade(), ceps.GetUF()};
        for (int i = 0; i < 4; ++i)
            e.FieldByName(QLatin1String(colunas[i])).SetAsString(valores[i]);
    } else {
        for (const char* coluna : colunas)
            e.FieldByName(QLatin1String(coluna)).Clear();
    }
}

void TClientesMD::cdsRefComerciaisAfterOpen(TDataSet& dataSet)
{
    if (!flagsRefComerciais_.Aplicar(dataSet))
        return;
    Rotular(dataSet, {{"id", "Código", nullptr},
                      {"cliente_id", "Cód. Cliente", nullptr},
                      {"nome_empresa", "Nome", nullptr},
                      {"fone", "Fone", nullptr},
                      {"cliente_desde", "Cliente Desde", "dd/mm/yyyy"},
                      {"limite_credito", "Limite de Crédito", "###,###,##0.00"},
                      {"data_hora_atual", "Data/Hora", "dd/mm/yyyy hh:nn:ss"},
                      {"prazo_pgto", "Prazo", nullptr},
                      {"data_ult_compra", "Data Ult. Compra", "dd/mm/yyyy"},
                      {"vr_maior_compra", "Vr. Maior Compra", "###,###,##0.00"},
                      {"contato", "Contato", nullptr},
                      {"usuario_id", "Cód. Usuário", nullptr},
                      {"observacoes", "Observações", nullptr}});
    auto campo = [&dataSet](const char* nome) -> TField& { return dataSet.FieldByName(QLatin1String(nome)); };
    campo("fone").OnValidate = TValidadorCampos::ValidateTelefone;
    campo("cliente_desde").OnValidate = TValidadorCampos::ValidateDate;
    campo("data_ult_compra").OnValidate = TValidadorCampos::ValidateDate;
    campo("vr_maior_compra").OnValidate = TValidadorCampos::ValidateNonNegative;
    campo("limite_credito").OnValidate = TValidadorCampos::ValidateNonNegative;
}

// A new reference takes the present time, which is also the first sort key of qryRefComerciais, so
// once read again it comes after the older ones. Both amounts start at zero, and the client code
// is 0 until saving, as for the employer.
void TClientesMD::cdsRefComerciaisNewRecord(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("data_hora_atual")).SetValue(QDateTime::currentDateTime());
    dataSet.FieldByName(QStringLiteral("vr_maior_compra")).SetAsFloat(0);
    dataSet.FieldByName(QStringLiteral("limite_credito")).SetAsFloat(0);
    const QVariant codigo = ClientCode();
    dataSet.FieldByName(QStringLiteral("cliente_id")).SetValue(VarIsClear(codigo) ? QVariant(0) : codigo);
    dataSet.FieldByName(QStringLiteral("usuario_id")).SetValue(GetCodUsuarioAtual());
}

// ---------------------------------------------------------------- attachments

void TClientesMD::cdsAnexosAfterOpen(TDataSet& dataSet)
{
    if (!flagsAnexos_.Aplicar(dataSet))
        return;
    // A row given a user (a new attachment) shows that user's name at once.
    dataSet.FieldByName(QStringLiteral("usuario_id")).OnChange = [this](TField& usuario) {
        // The name normally comes with the join when the row is read. A row not yet saved has no
        // join behind it, so the name is looked up here and cleared when the user is not found.
        TField& nome = usuario.DataSet()->FieldByName(QStringLiteral("anomeusuario"));
        if (usuario.IsNull()) {
            nome.Clear();
            return;
        }
        Iniciar(Transaction());
        TIBSQL query(Database(), Transaction());
        query.SetSQL(QStringLiteral("select anomeusuario from usuarios where acodusuario = :acodusuario"));
        query.ParamByName(QStringLiteral("acodusuario")).SetAsInteger(usuario.AsInteger());
        query.ExecQuery();
        if (query.Eof())
            nome.Clear();
        else
            nome.SetAsString(query.Fields()[0].AsString());
        query.Close();
    };
    Rotular(dataSet, {{"id", "Código", nullptr},
                      {"cliente_id", "Cód. Cliente", nullptr},
                      {"usuario_id", "Cód. Usuário", nullptr},
                      {"anomeusuario", "Nome Usuário", nullptr},
                      {"descricao", "Descrição", nullptr},
                      {"conteudo", "Conteúdo", nullptr},
                      {"nome_arquivo", "Nome do Arquivo", nullptr},
                      {"data_hora", "Data/Hora", nullptr}});
}

// Gives the bytes of the current attachment, from the row when it carries them and otherwise from
// the database. No open set, no row and no id all give an empty array.
QByteArray TClientesMD::GetConteudoAnexo()
{
    if (!cdsAnexos.Active() || cdsAnexos.IsEmpty())
        return {};
    const TField& conteudo = cdsAnexos.FieldByName(QStringLiteral("conteudo"));
    // A row as read has null here, because its query casts null in place of the contents. Contents
    // present in the row were put there since, and they take precedence over what the database
    // holds.
    if (!conteudo.IsNull())
        return conteudo.AsBytes();
    const QVariant id = cdsAnexos.FieldByName(QStringLiteral("id")).Value();
    if (VarIsClear(id))
        return {};
    // The module's transaction sees an attachment saved but not yet committed.
    Iniciar(Transaction());
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select conteudo from cliente_anexos where id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsVariant(id);
    query.ExecQuery();
    // An empty result therefore means either that the attachment is not in the database or that it
    // has no contents; the caller cannot tell the two apart.
    const QByteArray bytes = query.Eof() ? QByteArray() : query.Fields()[0].AsBytes();
    query.Close();
    return bytes;
}

// ---------------------------------------------------------------- payment forms

void TClientesMD::cdsFormasPgtoAfterOpen(TDataSet& dataSet)
{
    if (!flagsFormasPgto_.Aplicar(dataSet))
        return;
    Rotular(dataSet, {{"pgto_id", "Cód", nullptr}, {"descricao", "Descrição", nullptr}});
    TField& linativo = dataSet.FieldByName(QStringLiteral("linativo"));
    // Null shows as blank, "T" as Sim and anything else as Não. Null occurs when the left join
    // finds no payment form for the code or the row has no code yet.
    linativo.OnGetText = [](TField& field, QString& text, bool) {
        text = field.IsNull() ? QString()
                              : (field.AsString() == QStringLiteral("T") ? QStringLiteral("Sim") : QStringLiteral("Não"));
    };
    TField& pgto = dataSet.FieldByName(QStringLiteral("pgto_id"));
    pgto.OnSetText = [](TField& field, const QString& text) { PgtoIdSetText(field, text); };
    pgto.OnChange = [this](TField& field) { DSFormasPgtoDataChange(field); };
}

// Brings a typed code to at least two digits: "5" becomes "05", "12" stays as it is and "123" is
// not cut. Blank text clears the field, and text that is not a number makes StrToInt raise an
// error.
void TClientesMD::PgtoIdSetText(TField& field, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    const int valor = StrToInt(text.trimmed());
    field.SetAsString(QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0')));
}

void TClientesMD::DSFormasPgtoDataChange(TField& field)
{
    // IncluirFormasPgtoAVista writes the description and the inactive mark itself from the list it
    // is reading, so a look-up for each row is spared.
    if (incluindoFormas_)
        return;
    TDataSet& f = *field.DataSet();
    TField& descricao = f.FieldByName(QStringLiteral("descricao"));
    TField& linativo = f.FieldByName(QStringLiteral("linativo"));
    if (field.IsNull()) {
        descricao.Clear();
        linativo.Clear();
        return;
    }
    TFormasPgto formas(nullptr, Database(), Transaction());
    // A form found fills both columns, even an inactive one, which is marked "T". An unknown code
    // is not refused here; it only leaves the row without description and mark.
    if (formas.OpenByKey(field.AsString())) {
        descricao.SetAsString(formas.GetDescricao());
        linativo.SetAsString(formas.GetInativo() ? QStringLiteral("T") : QStringLiteral("F"));
    } else {
        descricao.Clear();
        linativo.Clear();
    }
}

// Adds to the current client the forms of the cash and card list that it does not have yet.
// Calling it again adds nothing, because the codes already present are collected first and
// skipped.
void TClientesMD::IncluirFormasPgtoAVista()
{
    // The list's module is kept with its statement prepared: every new client asks it.
    if (!formasAVista_) {
        formasAVista_ = std::make_unique<TFormasPgto>(nullptr, Database(), Transaction());
        formasAVista_->SomenteAtivas = true;
        formasAVista_->OcultarRestritas = true;
    }
    TFormasPgto& formas = *formasAVista_;
    formas.OpenAll(QStringLiteral("codigo"), TFormasPgto::fAVista | TFormasPgto::fCartao);
    const auto fechar = qScopeGuard([&formas] { formas.GetDataSet().Close(); });  // none stays open between clients
    QSet<QString> presentes;
    const TField& pgto = cdsFormasPgto.FieldByName(QStringLiteral("pgto_id"));
    // Reads the codes by row number, leaving the cursor of cdsFormasPgto where it was. They are
    // trimmed, as the list's codes are below, so padding does not make one form look like two.
    for (int row = 0; row < cdsFormasPgto.RecordCount(); ++row)
        presentes.insert(cdsFormasPgto.ValueAt(row, pgto).toString().trimmed());
    TDataSet& lista = formas.GetDataSet();
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const QString codigo = formas.GetCodigo().trimmed();
        if (presentes.contains(codigo))
            continue;
        // The append runs DetailBeforeChange, which puts a client at rest in edit, so the forms
        // added are saved with it.
        cdsFormasPgto.Append();
        {
            // The switch covers only the code, whose OnChange would open another payment form
            // module for each row. The inner block ends it before the remaining columns are set.
            TSwitch incluindo(incluindoFormas_);
            cdsFormasPgto.FieldByName(QStringLiteral("pgto_id")).SetAsString(codigo);
        }
        cdsFormasPgto.FieldByName(QStringLiteral("descricao")).SetAsString(formas.GetDescricao());
        cdsFormasPgto.FieldByName(QStringLiteral("linativo")).SetAsString(formas.GetInativo() ? QStringLiteral("T") : QStringLiteral("F"));
        cdsFormasPgto.Post();
        // Also guards against a code that comes twice in the list itself; it is added only the
        // first time.
        presentes.insert(codigo);
    }
}

/*
 * Loads the company parameters and serves them as typed columns, station-dependent choices and
 * e-mail settings. The constructor only wires the data sets and handlers; Load opens the row that
 * the column getters read. One instance is the global one, reached through Config(), and the
 * static methods work on it. Edits made through Tab_Param are cached and written by
 * Tab_ParamUpdateRecord, while SetCodCliente commits at once in a transaction of its own.
 */
#include "core/config/Config.h"

#include "core/bundle/AppConfig.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConsultaFactory.h"
#include "core/connection/SaveGuard.h"
#include "core/settings/LocalConfig.h"
#include "core/updater/TableDataUpdater.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

std::unique_ptr<TConfig>& GlobalConfig()
{
    static std::unique_ptr<TConfig> config;
    return config;
}

TProductImagesMaker& ProductImagesMaker()
{
    static TProductImagesMaker maker;
    return maker;
}

// A web-service address is kept without its query part.
void CutQuery(TDataSet& dataSet, const QString& column)
{
    // A column the row lacks is passed over, so the post goes on without it.
    TField* field = dataSet.FindField(column);
    if (!field)
        return;
    // Everything from the first question mark on is dropped: "host/service?wsdl" becomes
    // "host/service". A value without one is not written again.
    const QString value = field->AsString();
    const qsizetype question = value.indexOf(u'?');
    if (question >= 0)
        field->SetAsString(value.left(question));
}

} // namespace

TConfig::TConfig(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TBizObj(owner, database, transaction)
{
    Tab_Param.Name = QStringLiteral("Tab_Param");
    // Ordered by the company code as the current company is, so both come from the same company
    // (codes are digits kept as text: shorter first keeps "10" after "2").
    Tab_Param.SetSQL(QStringLiteral(
        "SELECT * FROM TABPARAM ORDER BY CHAR_LENGTH(TRIM(ACODEMPRESA)), ACODEMPRESA"));
    // Posted edits stay in memory until the caller applies them, which is when OnUpdateRecord
    // runs.
    Tab_Param.CachedUpdates = true;
    // This is what Tab_Param.Refresh() runs: the current row alone is read again, by its company
    // code.
    IBUpdateSQL1.RefreshSQL = QStringLiteral("SELECT * FROM TABPARAM WHERE ACODEMPRESA = :ACODEMPRESA");
    Tab_Param.SetUpdateObject(&IBUpdateSQL1);
    IBUpdateSQL1.SetDataSet(&Tab_Param);
    Bind(Tab_Param);
    Bind(IBUpdateSQL1);
    Tab_Param.BeforePost = [this](TDataSet& dataSet) { Tab_ParamBeforePost(dataSet); };
    Tab_Param.OnUpdateRecord = [this](TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action) {
        Tab_ParamUpdateRecord(dataSet, kind, action);
    };

    // The module's own transaction, for writes that commit at once.
    IBTransaction1.SetDefaultDatabase(Database());
    // Statements see what other stations have committed, and with nowait a row locked by another
    // transaction raises an error at once instead of holding up the caller.
    IBTransaction1.Params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                             QStringLiteral("nowait")};
    IBSQL2.SetDatabase(Database());
    IBSQL2.SetTransaction(&IBTransaction1);

    // The numbers 0, 1 and 2 match the kinds that GetSMTPData accepts.
    emailGeral_ = std::make_unique<TEmailAccount>(*this, 0);
    emailNFe_ = std::make_unique<TEmailAccount>(*this, 1);
    emailBoleto_ = std::make_unique<TEmailAccount>(*this, 2);
    nfceConfig_ = std::make_unique<TNFCeConfig>(*this);
}

TConfig::~TConfig()
{
    Tab_Param.Close();
    if (IBTransaction1.InTransaction())
        IBTransaction1.Rollback();
}

void TConfig::Load()
{
    // Closing first makes a repeated Load read the table again, since opening an open data set
    // does nothing.
    Tab_Param.Close();
    Tab_Param.Open();

    if (TField* appConfig = Tab_Param.FindField(QStringLiteral("app_config")))
        AppConfig()->SetDelimitedText(appConfig->AsString());

    // Both conditions are needed: with no maker handed in the std::function is empty, and calling
    // it would throw. The column is looked for in this row even when the global parameters supply
    // the values.
    if (Tab_Param.FindField(QStringLiteral("api_key_wms")) && ProductImagesMaker()) {
        // The global parameters give the server; while they are being made, this module is them.
        const TConfig& global = ConfigAssigned() ? Config() : *this;
        ProductImagesMaker()(global.GetEndPointWms(), global.GetApiKeyWms());
    }
}

bool TConfig::ReadBoolean(const QString& column) const
{
    return Tab_Param.FieldByName(column).AsBoolean();
}

int TConfig::ReadInteger(const QString& column) const
{
    return Tab_Param.FieldByName(column).AsInteger();
}

double TConfig::ReadFloat(const QString& column) const
{
    return Tab_Param.FieldByName(column).AsFloat();
}

QString TConfig::ReadString(const QString& column) const
{
    return Tab_Param.FieldByName(column).AsString();
}

QVariant TConfig::GetCodSituacaoInicial() const
{
    // Returned as a variant so that Null stays distinct from 0; ReadInteger would turn both into
    // 0.
    return Tab_Param.FieldByName(QStringLiteral("cod_situacao_inicial")).Value();
}

QString TConfig::GetSituacao(int index) const
{
    // Index 3 reads ASituacao3; an index out of range is answered before a column name is built,
    // so it raises no field error.
    if (index < 1 || index > 5)
        return QString();
    return ReadString(QStringLiteral("ASituacao%1").arg(index));
}

bool TConfig::GetControlarCredito()
{
    // While the row is being edited or inserted the answer comes from the edit buffer, so it may
    // be a value not yet posted.
    const TDataSetState state = Tab_Param.State();
    if (state != TDataSetState::dsEdit && state != TDataSetState::dsInsert)
        Tab_Param.Refresh();
    return ReadBoolean(QStringLiteral("controlar_credito"));
}

QString TConfig::GetCFOVendaDentroEstado() const
{
    return Trim(ReadString(QStringLiteral("CFOVenda_DentroEstado")));
}

QString TConfig::GetCFOVendaForaEstado() const
{
    return Trim(ReadString(QStringLiteral("CFOVenda_ForaEstado")));
}

QVariant TConfig::GetSetorEstacao() const
{
    IConsultaPtr query = ConsultaFactoryIBX().CreateConsulta(Database(), Transaction());
    query->GetSQL().Add(QStringLiteral("select setor_id from estacoes where id = :id"));
    query->ParamByName(QStringLiteral("id")).SetAsInteger(GetLocalConfig().GetEstacaoID());
    query->Open();
    return query->IsEmpty() ? VarNull() : query->GetFieldValue(QStringLiteral("setor_id"));
}

QString TConfig::GetTiposProdutoVendaveis() const
{
    // Resale goods, the two service types, goods with IPI, IT goods, finished goods.
    return QStringLiteral("1,2,3,7,8,A");
}

// The station's model wins when its switch is on, and a switch that is absent counts as off. With
// the switch on but no model stored the result is 0, not the company's column.
int TConfig::StationModel(const QString& useLocalKey, const QString& modelKey, const QString& column) const
{
    const TLocalConfig& station = GetLocalConfig();
    if (station.ReadBoolDef(useLocalKey, false))
        return station.ReadIntegerDef(modelKey, 0);
    return ReadInteger(column);
}

int TConfig::GetModeloServiceOrcamento() const
{
    return StationModel(QStringLiteral("Miscelaneas.UsarModeloServiceOrcamentoLocal"),
                        QStringLiteral("Miscelaneas.ModeloServiceOrcamento"),
                        QStringLiteral("modelo_service_orcamento"));
}

int TConfig::GetModeloServiceOrcamentoEmail() const
{
    return StationModel(QStringLiteral("Miscelaneas.UsarModeloServiceOrcamentoLocal"),
                        QStringLiteral("Miscelaneas.ModeloServiceOrcamento"),
                        QStringLiteral("modelo_service_orcamento_email"));
}

int TConfig::GetModeloServiceOS() const
{
    return StationModel(QStringLiteral("Miscelaneas.UsarModeloServiceOSLocal"),
                        QStringLiteral("Miscelaneas.ModeloServiceOS"), QStringLiteral("modelo_service_os"));
}

int TConfig::GetModeloServiceOSEmail() const
{
    return StationModel(QStringLiteral("Miscelaneas.UsarModeloServiceOSEmailLocal"),
                        QStringLiteral("Miscelaneas.ModeloServiceOSEmail"),
                        QStringLiteral("modelo_service_os_email"));
}

int TConfig::GetModeloRomaneioSeparacaoOS() const
{
    return StationModel(QStringLiteral("Miscelaneas.UsarModeloRomaneioSeparacaoLocal"),
                        QStringLiteral("Miscelaneas.ModeloRomaneioSeparacaoOS"),
                        QStringLiteral("modelo_romaneio_separacao_os"));
}

// Free text is set first and the later steps narrow it, so the order matters. With references and
// bar codes off and QtdeDigCodProduto at 6, the edit gets free text, then length 14, then six
// digits only; at 0 it stays free text of 14.
void TConfig::SetupCodProdutoEdit(ICodProdutoEdit& edit)
{
    edit.SetCodigoTexto();
    if (Config().GetReferenciaOuCodigo()) {
        edit.SetTamanhoMaximo(100);
        return;
    }
    if (GetLocalConfig().GetUsarCodBarras())
        return;
    edit.SetTamanhoMaximo(14);
    if (const int digitos = Config().GetQtdeDigCodProduto(); digitos > 0)
        edit.SetCodigoNumerico(digitos);
}

void TConfig::GetSMTPData(int kind, TSMTPData& data)
{
    // The global parameters must exist even for a kind that is then ignored, because Config()
    // raises before the switch is reached.
    TConfig& config = Config();
    TEmailAccount* account = nullptr;
    switch (kind) {
    case 0: account = &config.GetEmailAccountGeral(); break;
    case 1: account = &config.GetEmailAccountNFe(); break;
    case 2: account = &config.GetEmailAccountBoleto(); break;
    default: return;
    }
    data.Host = account->GetSmtpServer();
    data.Port = account->GetSmtpServerPort();
    data.SenderAddress = account->GetEmail();
    data.SenderName = account->GetNomeAmigavelEmail();
    data.User = account->GetUsuarioEmail();
    data.Password = account->GetSenhaEmail();
    // Any encryption type above 0 turns TLS on; the types are not told apart here.
    data.UseTLS = account->GetTipoCriptografia() > 0;
    data.RequiresAuth = account->GetRequerAutenticacao();
}

void TConfig::SetCodCliente(int value)
{
    // Starting a transaction that is already active would raise, so one left open is used as it
    // is.
    if (!IBTransaction1.InTransaction())
        IBTransaction1.StartTransaction();
    {
        TSaveGuard guard(IBTransaction1);
        IBSQL2.SetSQL(QStringLiteral(
            "update tabparam set cod_cliente = :cod_cliente where acodempresa = :acodempresa"));
        IBSQL2.ParamByName(QStringLiteral("cod_cliente")).SetAsInteger(value);
        IBSQL2.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        IBSQL2.ExecQuery();
        guard.Commit();
    }
    // The update went past Tab_Param, whose buffer still holds the old cod_cliente; without this
    // GetCodCliente would go on returning it. It must follow the commit, since an uncommitted
    // change is not visible outside IBTransaction1.
    Tab_Param.Refresh();
}

void TConfig::SetObsGarantiaOS(const QString& text)
{
    Tab_Param.FieldByName(QStringLiteral("ObsGarantia_OS")).SetAsString(text);
}

void TConfig::Tab_ParamBeforePost(TDataSet& dataSet)
{
    CutQuery(dataSet, QStringLiteral("nfce_ws_cons_prod"));
    CutQuery(dataSet, QStringLiteral("nfce_ws_cons_hom"));
}

void TConfig::Tab_ParamUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action)
{
    TTableDataUpdater::UpdateRecord(QStringLiteral("TABPARAM"), dataSet, QStringLiteral("UPDATED"),
                                    QStringLiteral("ACODEMPRESA"), action, kind);
}

TConfig& Config()
{
    // Raising here gives callers a clear error where dereferencing the empty pointer would be
    // undefined behaviour.
    if (!GlobalConfig())
        throw EInvalidOperation(QStringLiteral("Os parâmetros do sistema ainda não foram carregados"));
    return *GlobalConfig();
}

bool ConfigAssigned()
{
    return GlobalConfig() != nullptr;
}

void CreateGlobalConfig()
{
    // The module is installed before it is loaded, so ConfigAssigned() is already true inside Load
    // and code called from there can use Config().
    SetGlobalConfig(std::make_unique<TConfig>());
    Config().Load();
}

void SetGlobalConfig(std::unique_ptr<TConfig> config)
{
    // Takes ownership and destroys the previous module, so references obtained earlier from
    // Config() are no longer valid. A null pointer leaves no global parameters.
    GlobalConfig() = std::move(config);
}

void FreeGlobalConfig()
{
    GlobalConfig().reset();
}

void SetProductImagesMaker(TProductImagesMaker maker)
{
    // Only stores the maker: parameters loaded earlier do not reach it until the next Load.
    ProductImagesMaker() = std::move(maker);
}

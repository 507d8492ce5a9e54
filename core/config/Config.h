#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "core/bizobj/BizObj.h"
#include "core/config/CodProdutoEdit.h"
#include "core/config/EmailAccount.h"
#include "core/config/NFCeConfig.h"
#include "core/email/SMTPData.h"
#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

// The company parameters of table TABPARAM (one row per company, shared with the family's other
// programs): one typed getter per parameter, the three e-mail accounts and the NFC-e settings.
// Getters read the row as loaded; a Null reads false, 0 or an empty text, and a column the row
// lacks raises the data set's field-not-found error.
class TConfig : public TBizObj {
    Q_OBJECT
public:
    // Without database and transaction: the global Connection's.
    explicit TConfig(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                     TIBTransaction* transaction = nullptr);
    ~TConfig() override;

    // (Re)opens the row, merges app_config into AppConfig and hands the warehouse server's address and
    // key to the product-images maker (SetProductImagesMaker).
    void Load();

    TEmailAccount& GetEmailAccountGeral() { return *emailGeral_; }
    TEmailAccount& GetEmailAccountNFe() { return *emailNFe_; }
    TEmailAccount& GetEmailAccountBoleto() { return *emailBoleto_; }
    TNFCeConfig& GetNFCeConfig() { return *nfceConfig_; }

    // One column of the row, converted.
    bool ReadBoolean(const QString& column) const;
    int ReadInteger(const QString& column) const;
    double ReadFloat(const QString& column) const;
    QString ReadString(const QString& column) const;

    bool GetReferenciaOuCodigo() const { return ReadBoolean(QStringLiteral("LREFERENCIAOUCODIGO")); }
    bool GetTabEnter() const { return ReadBoolean(QStringLiteral("LTab_Enter")); }
    bool GetDigitoVerificador() const { return ReadBoolean(QStringLiteral("LDIGITO_VERIFICADOR")); }
    bool GetPermiteChequesZero() const { return ReadBoolean(QStringLiteral("Permite_Cheques_Zero")); }
    bool GetAuditarAltPrecosProduto() const { return ReadBoolean(QStringLiteral("Auditar_Alt_Precos_Produto")); }
    bool GetUsarSenhaParaVendedor() const { return ReadBoolean(QStringLiteral("UsarSenhaParaVendedor")); }
    bool GetEmiteNFe() const { return ReadBoolean(QStringLiteral("emite_nfe")); }
    bool GetImprimirEmailNosRelatorios() const { return ReadBoolean(QStringLiteral("Imprimir_Email_Nos_Relatorios")); }
    bool GetPodeCadProdSemNCM() const { return ReadBoolean(QStringLiteral("pode_cad_prod_sem_ncm")); }
    bool GetVenderSemEstoque() const { return ReadBoolean(QStringLiteral("lvendersemestoque")); }
    bool GetAgruparItensRomSep() const { return ReadBoolean(QStringLiteral("agrupar_itens_rom_sep")); }
    bool GetExibirPrecosAB() const { return ReadBoolean(QStringLiteral("exibir_precos_ab")); }
    bool GetExibirPrecosAtacado() const { return ReadBoolean(QStringLiteral("exibir_precos_atacado")); }
    bool GetReservarOSNoSalvar() const { return ReadBoolean(QStringLiteral("reservar_os_no_salvar")); }
    bool GetImprimirCNPJNosRelatorios() const { return ReadBoolean(QStringLiteral("imprimir_cnpj_nos_relatorios")); }
    bool GetImprimirRazSclNosRelatorios() const { return ReadBoolean(QStringLiteral("imprimir_raz_scl_nos_relatorios")); }
    bool GetPermiteEmissaoRomaneio() const { return ReadBoolean(QStringLiteral("permite_emissao_romaneio")); }
    bool GetTemIntegracaoMovitra() const { return ReadBoolean(QStringLiteral("tem_integracao_movitra")); }
    bool GetObrigarMecanicoItemOS() const { return ReadBoolean(QStringLiteral("obrigar_mecanico_item_os")); }
    bool GetAprovarSolicitCompraAuto() const { return ReadBoolean(QStringLiteral("aprovar_solicit_compra_auto")); }
    bool GetEnviarSolicCmpAutoCotacao() const { return ReadBoolean(QStringLiteral("enviar_solic_cmp_auto_cotacao")); }
    bool GetTemIntegracaoWms() const { return ReadBoolean(QStringLiteral("tem_integracao_wms")); }
    bool GetTemConferenciaMercadoriasWms() const { return ReadBoolean(QStringLiteral("tem_conferencia_mercadorias_wms")); }
    bool GetUsaFotosServidorWms() const { return ReadBoolean(QStringLiteral("usa_fotos_servidor_wms")); }

    double GetMaiorDescGlobal() const { return ReadFloat(QStringLiteral("NMaiorDescGlobal")); }
    double GetMaiorDescUnit() const { return ReadFloat(QStringLiteral("NMaiorDescUnit")); }
    double GetJurosMora() const { return ReadFloat(QStringLiteral("NJurosMora")); }
    double GetPercMulta() const { return ReadFloat(QStringLiteral("NPercMulta")); }

    int GetCodCliente() const { return ReadInteger(QStringLiteral("cod_cliente")); }
    int GetDiasAtrasoContas() const { return ReadInteger(QStringLiteral("dias_atraso_contas")); }
    int GetToleranciaDiasAtraso() const { return ReadInteger(QStringLiteral("dias_atraso_contas")); }
    int GetAmbiente() const { return ReadInteger(QStringLiteral("ambiente")); }
    int GetMetodoCalcVrICMS() const { return ReadInteger(QStringLiteral("metodo_calc_vr_icms")); }
    int GetQtdeDigCodProduto() const { return ReadInteger(QStringLiteral("QtdeDigCodProduto")); }
    int GetTipoOrdemRomSep() const { return ReadInteger(QStringLiteral("tipo_ordem_rom_sep")); }
    int GetTipoIncFornAutoCotacao() const { return ReadInteger(QStringLiteral("tipo_inc_forn_auto_cotacao")); }
    int GetDiasValidadeCotacao() const { return ReadInteger(QStringLiteral("dias_validade_cotacao")); }
    int GetTemaSistema() const { return ReadInteger(QStringLiteral("tema_sistema")); }
    int GetTipoAlertaFaltaEstoque() const { return ReadInteger(QStringLiteral("tipo_alerta_falta_estoque")); }
    int GetCodIdentServidorFotos() const { return ReadInteger(QStringLiteral("cod_ident_servidor_fotos")); }
    int GetModeloTelaSolicitacaoCompra() const { return ReadInteger(QStringLiteral("modelo_tela_solicitacao_compra")); }

    QString GetProdutoCoringa() const { return ReadString(QStringLiteral("produto_coringa")); }
    QString GetServicoCoringa() const { return ReadString(QStringLiteral("servico_coringa")); }
    QString GetProdutoTerceirosCoringa() const { return ReadString(QStringLiteral("produto_terceiros_coringa")); }
    QString GetObsGarantiaOS() const { return ReadString(QStringLiteral("ObsGarantia_OS")); }
    QString GetObsOSCliente() const { return ReadString(QStringLiteral("obs_os_cliente")); }
    QString GetMetodoArred() const { return ReadString(QStringLiteral("metodo_arred")); }
    QString GetEndPointWms() const { return ReadString(QStringLiteral("end_point_wms")); }
    QString GetApiKeyWms() const { return ReadString(QStringLiteral("api_key_wms")); }

    QVariant GetCodSituacaoInicial() const;

    // Name of cheque state 3 to 7 (ASituacao1 to ASituacao5); empty outside 1..5.
    QString GetSituacao(int index) const;
    // Re-reads the row first (unless it is being edited): another station's change is seen at once.
    bool GetControlarCredito();
    QString GetCFOVendaDentroEstado() const;
    QString GetCFOVendaForaEstado() const;
    // The sector of this station (estacoes.setor_id); Null when the station has no row.
    QVariant GetSetorEstacao() const;
    // Product types that may be sold: "1,2,3,7,8,A".
    QString GetTiposProdutoVendaveis() const;
    bool GetDestacarSemEstoque() const { return true; }
    bool GetUsaConferenciaWms() const { return GetTemIntegracaoWms() && GetTemConferenciaMercadoriasWms(); }

    // Print and e-mail models; the station may use its own (Miscelaneas section).
    int GetModeloServiceOrcamento() const;
    int GetModeloServiceOrcamentoEmail() const;
    int GetModeloServiceOS() const;
    int GetModeloServiceOSEmail() const;
    int GetModeloRomaneioSeparacaoOS() const;

    // Fills the record from the global Config's account of that kind (0, 1, 2); any other kind
    // leaves it as it was. Extra is not touched.
    static void GetSMTPData(int kind, TSMTPData& data);

    // Prepares a product-code edit by the global Config and the station settings: free text; 100
    // characters when products are typed by reference; without references or bar codes 14, or an
    // integer of QtdeDigCodProduto digits when that is above 0. With bar codes only, the length
    // is left as it was.
    static void SetupCodProdutoEdit(ICodProdutoEdit& edit);

    // Writes cod_cliente of the current company's row in the module's own transaction.
    void SetCodCliente(int value);
    // Sets ObsGarantia_OS on the row the caller put in edit state; the caller applies and commits.
    void SetObsGarantiaOS(const QString& text);

    TIBQuery Tab_Param;
    TIBUpdateSQL IBUpdateSQL1;
    TIBTransaction IBTransaction1;
    TIBSQL IBSQL2;

private:
    int StationModel(const QString& useLocalKey, const QString& modelKey, const QString& column) const;
    void Tab_ParamBeforePost(TDataSet& dataSet);
    void Tab_ParamUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action);

    std::unique_ptr<TEmailAccount> emailGeral_;
    std::unique_ptr<TEmailAccount> emailNFe_;
    std::unique_ptr<TEmailAccount> emailBoleto_;
    std::unique_ptr<TNFCeConfig> nfceConfig_;
};

// The global parameters, made and loaded at start-up and freed at shut-down (main thread only).
// Config raises EInvalidOperation when they were not made.
TConfig& Config();
bool ConfigAssigned();
// Creates the global Config on the global Connection and loads it.
void CreateGlobalConfig();
// Makes the given module the global one (freeing a previous one); it is not loaded here.
void SetGlobalConfig(std::unique_ptr<TConfig> config);
void FreeGlobalConfig();

// What rebuilds the product-image services from the warehouse server's address and key each time
// the parameters load; the program hands it in at start-up (the services live in remote/images).
// Main thread only; none: nothing is rebuilt.
using TProductImagesMaker = std::function<void(const QString& endPoint, const QString& apiKey)>;
void SetProductImagesMaker(TProductImagesMaker maker);

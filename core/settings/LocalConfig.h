#pragma once

#include <QString>
#include <memory>

#include "core/bundle/IBundle.h"
#include "platform/ini/IniFile.h"

class TImpressoraOrcamentoConfig;
class TImpressoraDAVConfig;
class TImpressoraPreVendaConfig;
class TImpressoraRomaneioSepConfig;
class TImpressoraComprovanteCreditoConfig;
class TImpressoraCarneConfig;
class TImpressoraServiceOSConfig;
class TImpressoraServiceOrcamentosConfig;
class TImpressoraServiceOSTecnicaBobinaConfig;
class TImpressoraPedidoCompraConfig;
class TImpressoraRelatoriosConfig;
class TImpressoraBloquetosConfig;
class TImpressoraEtiquetaCodBarraConfig;
class TImpressoraComandasConfig;
class TImpressoraOrcamentoPdfEmailConfig;
class TImpressoraDAVPdfEmailConfig;
class TImpressoraPreVendaPdfEmailConfig;
class TImpressoraServiceOSPdfEmailConfig;
class TImpressoraServiceOrcamentosPdfEmailConfig;

// Set by LoadDataLocation at start-up and kept for the whole run.
extern QString ConfigFileName;   // "<program folder>/vd_config.ini"
extern QString DatabaseServer;   // "localhost:" (the server and a colon)
extern QString DatabasePath;     // the database path on the server

// Start-up: finds vd_config.ini in the program folder and reads section "Data Location"; a missing
// "vendaria" key is written empty, a missing or blank "servername" is written as "localhost".
// Without the file raises "Arquivo de configurações (vd_config.ini) não encontrado".
void LoadDataLocation();

// The station settings of vd_config.ini, addressed by dotted names: "Section.Key" (a third part
// belongs to the key: "NFe.pasta.schemas" is key "pasta.schemas" of section "NFe"). Every read reads
// the file and every write writes it at once; nothing is cached, so any thread may use it.
class TLocalConfig {
public:
    explicit TLocalConfig(const QString& fileName);
    ~TLocalConfig();
    TLocalConfig(const TLocalConfig&) = delete;
    TLocalConfig& operator=(const TLocalConfig&) = delete;

    TIniFile& Ini() { return ini_; }

    bool ReadBoolDef(const QString& name, bool defaultValue) const;
    int ReadIntegerDef(const QString& name, int defaultValue) const;
    QString ReadStringDef(const QString& name, const QString& defaultValue) const;
    // With the registered default of the name; a Boolean or Integer never registered raises EConvertError.
    bool ReadBool(const QString& name) const;
    int ReadInteger(const QString& name) const;
    QString ReadString(const QString& name) const;
    void WriteBool(const QString& name, bool value);
    void WriteInteger(const QString& name, int value);
    void WriteString(const QString& name, const QString& value);

    int GetEstacaoID() const;
    bool GetUsarCodBarras() const;
    bool GetOcultarLinhasDeServicosExtras() const;
    int GetIndiceCampoPesquisaProduto() const;
    void SetIndiceCampoPesquisaProduto(int value);
    int GetTipoPreVisualizacaoImagensProduto() const;
    bool GetPermiteVersaoDiferente() const;
    bool GetVisualizarRomaneioSeparacao() const;
    bool GetValidarIE() const;
    int GetImprimirRomaneioAoFinalizarOS() const;
    // "Integridade.PrefixoRegistro": the five characters that open every record digest of the
    // business rows (products, clients, orders); one value for the whole installation.
    QString GetPrefixoIntegridadeRegistro() const;

    TImpressoraOrcamentoConfig& ImpressoraOrcamentoConfig() const { return *impressoraOrcamento_; }
    TImpressoraDAVConfig& ImpressoraDAVConfig() const { return *impressoraDAV_; }
    TImpressoraPreVendaConfig& ImpressoraPreVendaConfig() const { return *impressoraPreVenda_; }
    TImpressoraRomaneioSepConfig& ImpressoraRomaneioSepConfig() const { return *impressoraRomaneioSep_; }
    TImpressoraComprovanteCreditoConfig& ImpressoraComprovanteCreditoConfig() const { return *impressoraComprovanteCredito_; }
    TImpressoraCarneConfig& ImpressoraCarneConfig() const { return *impressoraCarne_; }
    TImpressoraServiceOSConfig& ImpressoraServiceOSConfig() const { return *impressoraServiceOS_; }
    TImpressoraServiceOrcamentosConfig& ImpressoraServiceOrcamentosConfig() const { return *impressoraServiceOrcamentos_; }
    TImpressoraServiceOSTecnicaBobinaConfig& ImpressoraServiceOSTecnicaBobinaConfig() const { return *impressoraServiceOSTecnicaBobina_; }
    TImpressoraPedidoCompraConfig& ImpressoraPedidoCompraConfig() const { return *impressoraPedidoCompra_; }
    TImpressoraRelatoriosConfig& ImpressoraRelatoriosConfig() const { return *impressoraRelatorios_; }
    TImpressoraBloquetosConfig& ImpressoraBloquetosConfig() const { return *impressoraBloquetos_; }
    TImpressoraEtiquetaCodBarraConfig& ImpressoraEtiquetaCodBarraConfig() const { return *impressoraEtiquetaCodBarra_; }
    TImpressoraComandasConfig& ImpressoraComandasConfig() const { return *impressoraComandas_; }
    TImpressoraOrcamentoPdfEmailConfig& ImpressoraOrcamentoPdfEmailConfig() const { return *impressoraOrcamentoPdfEmail_; }
    TImpressoraDAVPdfEmailConfig& ImpressoraDAVPdfEmailConfig() const { return *impressoraDAVPdfEmail_; }
    TImpressoraPreVendaPdfEmailConfig& ImpressoraPreVendaPdfEmailConfig() const { return *impressoraPreVendaPdfEmail_; }
    TImpressoraServiceOSPdfEmailConfig& ImpressoraServiceOSPdfEmailConfig() const { return *impressoraServiceOSPdfEmail_; }
    TImpressoraServiceOrcamentosPdfEmailConfig& ImpressoraServiceOrcamentosPdfEmailConfig() const { return *impressoraServiceOrcamentosPdfEmail_; }

private:
    void RegisterDefaults();

    TIniFile ini_;
    IConfigurationPtr defaults_;
    std::unique_ptr<TImpressoraOrcamentoConfig> impressoraOrcamento_;
    std::unique_ptr<TImpressoraDAVConfig> impressoraDAV_;
    std::unique_ptr<TImpressoraPreVendaConfig> impressoraPreVenda_;
    std::unique_ptr<TImpressoraRomaneioSepConfig> impressoraRomaneioSep_;
    std::unique_ptr<TImpressoraComprovanteCreditoConfig> impressoraComprovanteCredito_;
    std::unique_ptr<TImpressoraCarneConfig> impressoraCarne_;
    std::unique_ptr<TImpressoraServiceOSConfig> impressoraServiceOS_;
    std::unique_ptr<TImpressoraServiceOrcamentosConfig> impressoraServiceOrcamentos_;
    std::unique_ptr<TImpressoraServiceOSTecnicaBobinaConfig> impressoraServiceOSTecnicaBobina_;
    std::unique_ptr<TImpressoraPedidoCompraConfig> impressoraPedidoCompra_;
    std::unique_ptr<TImpressoraRelatoriosConfig> impressoraRelatorios_;
    std::unique_ptr<TImpressoraBloquetosConfig> impressoraBloquetos_;
    std::unique_ptr<TImpressoraEtiquetaCodBarraConfig> impressoraEtiquetaCodBarra_;
    std::unique_ptr<TImpressoraComandasConfig> impressoraComandas_;
    std::unique_ptr<TImpressoraOrcamentoPdfEmailConfig> impressoraOrcamentoPdfEmail_;
    std::unique_ptr<TImpressoraDAVPdfEmailConfig> impressoraDAVPdfEmail_;
    std::unique_ptr<TImpressoraPreVendaPdfEmailConfig> impressoraPreVendaPdfEmail_;
    std::unique_ptr<TImpressoraServiceOSPdfEmailConfig> impressoraServiceOSPdfEmail_;
    std::unique_ptr<TImpressoraServiceOrcamentosPdfEmailConfig> impressoraServiceOrcamentosPdfEmail_;
};

// The process-wide station settings on ConfigFileName, made on the first call (after LoadDataLocation).
TLocalConfig& GetLocalConfig();

#pragma once

#include <QString>

#include "core/bundle/IBundle.h"

class TLocalConfig;

// The printer of one purpose (a section of vd_config.ini). Holds no values: every getter reads the
// file at the call and every setter writes it at once.
// A page printer has a spooler printer name and a preview switch.
class TImpressoraPaginaConfig {
public:
    TImpressoraPaginaConfig(TLocalConfig& owner, const QString& section);
    virtual ~TImpressoraPaginaConfig() = default;

    const QString& Section() const { return section_; }

    virtual QString GetNomeImpPadrao() const;
    void SetNomeImpPadrao(const QString& value);
    bool GetPreVisualizar() const;
    void SetPreVisualizar(bool value);

protected:
    QString Name(const QString& key) const { return section_ + u'.' + key; }

    TLocalConfig& owner_;
    QString section_;
};

// A receipt (thermal roll) printer reached over a serial port (Tipo_Comunicacao 0), the spooler (1)
// or a file (2), with its command set, cut, feed and copies.
class TImpressoraBobinaConfig : public TImpressoraPaginaConfig {
public:
    // modelSection: the spelling under which the model key is addressed (and named in the device bundle).
    TImpressoraBobinaConfig(TLocalConfig& owner, const QString& section, const QString& modelSection = QString());

    QString GetVelocidade() const;
    void SetVelocidade(const QString& value);
    int GetTipoComunicacao() const;
    void SetTipoComunicacao(int value);
    int GetModelo() const;
    void SetModelo(int value);
    QString GetPorta() const;
    void SetPorta(const QString& value);
    bool GetAtivarGuilhotina() const;
    void SetAtivarGuilhotina(bool value);
    int GetQtdeLinhasAvancar() const;
    void SetQtdeLinhasAvancar(int value);
    int GetQtdeVias() const;
    void SetQtdeVias(int value);

protected:
    // The settings as the receipt-printer driver takes them ("device.type", "device.serial.port"...),
    // followed by every setting of the section under its own dotted name.
    IConfigurationPtr MakeDeviceConfig() const;

private:
    QString modelName_;
};

// "SERIAL", "SPOOLER", "FILE"; empty for any other number.
QString PrintingDeviceTypeName(int type);
// "DARUMA", "ELGIN", "BEMATECH", "NITERE"; empty for any other number.
QString PosPrinterModelName(int model);

// Receipt printers.
class TImpressoraOrcamentoConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraOrcamentoConfig(TLocalConfig& owner);
};
class TImpressoraDAVConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraDAVConfig(TLocalConfig& owner);
};
class TImpressoraPreVendaConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraPreVendaConfig(TLocalConfig& owner);
};
// The printer name falls back on the older key Impressoras.RomaneioSeparacao.
class TImpressoraRomaneioSepConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraRomaneioSepConfig(TLocalConfig& owner);
    QString GetNomeImpPadrao() const override;
    IConfigurationPtr ToDeviceConfig() const { return MakeDeviceConfig(); }
};
class TImpressoraComprovanteCreditoConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraComprovanteCreditoConfig(TLocalConfig& owner);
};
class TImpressoraCarneConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraCarneConfig(TLocalConfig& owner);
};
class TImpressoraServiceOSConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraServiceOSConfig(TLocalConfig& owner);
    IConfigurationPtr ToDeviceConfig() const { return MakeDeviceConfig(); }
};
class TImpressoraServiceOrcamentosConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraServiceOrcamentosConfig(TLocalConfig& owner);
    IConfigurationPtr ToDeviceConfig() const { return MakeDeviceConfig(); }
};
class TImpressoraServiceOSTecnicaBobinaConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraServiceOSTecnicaBobinaConfig(TLocalConfig& owner);
    IConfigurationPtr ToDeviceConfig() const { return MakeDeviceConfig(); }
};
class TImpressoraPedidoCompraConfig : public TImpressoraBobinaConfig {
public:
    explicit TImpressoraPedidoCompraConfig(TLocalConfig& owner);
};

// Page printers.
class TImpressoraRelatoriosConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraRelatoriosConfig(TLocalConfig& owner);
};
class TImpressoraBloquetosConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraBloquetosConfig(TLocalConfig& owner);
};
class TImpressoraEtiquetaCodBarraConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraEtiquetaCodBarraConfig(TLocalConfig& owner);
};
class TImpressoraComandasConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraComandasConfig(TLocalConfig& owner);
};
class TImpressoraOrcamentoPdfEmailConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraOrcamentoPdfEmailConfig(TLocalConfig& owner);
};
class TImpressoraDAVPdfEmailConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraDAVPdfEmailConfig(TLocalConfig& owner);
};
class TImpressoraPreVendaPdfEmailConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraPreVendaPdfEmailConfig(TLocalConfig& owner);
};
class TImpressoraServiceOSPdfEmailConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraServiceOSPdfEmailConfig(TLocalConfig& owner);
};
class TImpressoraServiceOrcamentosPdfEmailConfig : public TImpressoraPaginaConfig {
public:
    explicit TImpressoraServiceOrcamentosPdfEmailConfig(TLocalConfig& owner);
};

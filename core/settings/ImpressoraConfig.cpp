/*
 * Maps the printer settings of each printing purpose onto keys of the station's ini file, and
 * turns a receipt printer's settings into a bundle for its driver. The base classes hold the
 * getters and setters; the concrete classes mostly just supply the section name that the base puts
 * in front of each key. Reads and writes go through the owning TLocalConfig, which has to outlive
 * these objects because they keep a reference to it. Defaults for absent settings are given in the
 * getters here, not in the owner's table of defaults.
 */
#include "core/settings/ImpressoraConfig.h"

#include "core/bundle/Configuration.h"
#include "core/settings/LocalConfig.h"

namespace {

// Has to stay equal to the number for which PrintingDeviceTypeName answers FILE.
constexpr int kTipoArquivo = 2;  // Tipo_Comunicacao of a receipt printer that writes into a file

} // namespace

// Only stores the reference and the section. TLocalConfig builds these objects inside its own
// constructor, so nothing may be read from the owner here.
TImpressoraPaginaConfig::TImpressoraPaginaConfig(TLocalConfig& owner, const QString& section)
    : owner_(owner), section_(section)
{
}

QString TImpressoraPaginaConfig::GetNomeImpPadrao() const
{
    return owner_.ReadStringDef(Name(QStringLiteral("Nome_Imp_Padrao")), QString());
}

void TImpressoraPaginaConfig::SetNomeImpPadrao(const QString& value)
{
    owner_.WriteString(Name(QStringLiteral("Nome_Imp_Padrao")), value);
}

bool TImpressoraPaginaConfig::GetPreVisualizar() const
{
    // Preview is on until the file says otherwise.
    return owner_.ReadBoolDef(Name(QStringLiteral("PreVisualizar")), true);
}

void TImpressoraPaginaConfig::SetPreVisualizar(bool value)
{
    owner_.WriteBool(Name(QStringLiteral("PreVisualizar")), value);
}

// The model key is built once, from modelSection if given, else from the section. With
// ImpressoraOrcamento alone it is ImpressoraOrcamento.Modelo; with ImpressoraServiceOS and
// ImpressoraServiceOs it is ImpressoraServiceOs.Modelo, while the other keys keep the first
// spelling.
TImpressoraBobinaConfig::TImpressoraBobinaConfig(TLocalConfig& owner, const QString& section, const QString& modelSection)
    : TImpressoraPaginaConfig(owner, section),
      modelName_((modelSection.isEmpty() ? section : modelSection) + QStringLiteral(".Modelo"))
{
}

QString TImpressoraBobinaConfig::GetVelocidade() const
{
    // The baud rate is kept as text, from the file through to the device bundle.
    return owner_.ReadStringDef(Name(QStringLiteral("Velocidade")), QStringLiteral("9600"));
}

void TImpressoraBobinaConfig::SetVelocidade(const QString& value)
{
    owner_.WriteString(Name(QStringLiteral("Velocidade")), value);
}

int TImpressoraBobinaConfig::GetTipoComunicacao() const
{
    // An absent type reads as 0, a serial printer.
    return owner_.ReadIntegerDef(Name(QStringLiteral("Tipo_Comunicacao")), 0);
}

void TImpressoraBobinaConfig::SetTipoComunicacao(int value)
{
    owner_.WriteInteger(Name(QStringLiteral("Tipo_Comunicacao")), value);
}

int TImpressoraBobinaConfig::GetModelo() const
{
    // Uses modelName_ instead of Name(), because the model key may have its own spelling of the
    // section. An absent model reads as 0, DARUMA.
    return owner_.ReadIntegerDef(modelName_, 0);
}

void TImpressoraBobinaConfig::SetModelo(int value)
{
    owner_.WriteInteger(modelName_, value);
}

QString TImpressoraBobinaConfig::GetPorta() const
{
    return owner_.ReadStringDef(Name(QStringLiteral("Porta")), QString());
}

void TImpressoraBobinaConfig::SetPorta(const QString& value)
{
    owner_.WriteString(Name(QStringLiteral("Porta")), value);
}

bool TImpressoraBobinaConfig::GetAtivarGuilhotina() const
{
    return owner_.ReadBoolDef(Name(QStringLiteral("AtivarGuilhotina")), true);
}

void TImpressoraBobinaConfig::SetAtivarGuilhotina(bool value)
{
    owner_.WriteBool(Name(QStringLiteral("AtivarGuilhotina")), value);
}

int TImpressoraBobinaConfig::GetQtdeLinhasAvancar() const
{
    return owner_.ReadIntegerDef(Name(QStringLiteral("QtdeLinhasAvancar")), 5);
}

void TImpressoraBobinaConfig::SetQtdeLinhasAvancar(int value)
{
    owner_.WriteInteger(Name(QStringLiteral("QtdeLinhasAvancar")), value);
}

int TImpressoraBobinaConfig::GetQtdeVias() const
{
    return owner_.ReadIntegerDef(Name(QStringLiteral("QtdeVias")), 1);
}

void TImpressoraBobinaConfig::SetQtdeVias(int value)
{
    owner_.WriteInteger(Name(QStringLiteral("QtdeVias")), value);
}

// Takes a snapshot: the bundle holds the values as they are at this call, and later writes to the
// settings do not reach it. Numbers are translated into the driver's names first, then the raw
// settings are added under their section.
IConfigurationPtr TImpressoraBobinaConfig::MakeDeviceConfig() const
{
    // These five are read once and used twice, so the driver's entries and the section's entries
    // of one bundle cannot disagree.
    const int tipo = GetTipoComunicacao();
    const int modelo = GetModelo();
    const QString porta = GetPorta();
    const QString velocidade = GetVelocidade();
    // The getter is virtual, so a class that overrides it, such as TImpressoraRomaneioSepConfig,
    // also decides the spooler name here.
    const QString nomeImpressora = GetNomeImpPadrao();

    IConfigurationPtr device = TConfiguration::Create();
    // A type outside 0 to 2 puts an empty text here; no error is raised.
    device->SetString(QStringLiteral("device.type"), PrintingDeviceTypeName(tipo));
    // Port, baud rate and spooler name are filled in for every type; device.type tells which of
    // them count. For a file printer the port entry holds the file name too.
    device->SetString(QStringLiteral("device.serial.port"), porta);
    device->SetString(QStringLiteral("device.serial.baud"), velocidade);
    device->SetString(QStringLiteral("device.spooler.printer"), nomeImpressora);
    // The file device writes into the file named in Porta.
    if (tipo == kTipoArquivo)
        device->SetString(QStringLiteral("device.file.filename"), porta);
    device->SetString(QStringLiteral("printer.escpos.model"), PosPrinterModelName(modelo));

    // The key is modelName_, so for a service order printer the model stands under
    // ImpressoraServiceOs and the entries below under ImpressoraServiceOS.
    device->SetInteger(modelName_, modelo);
    device->SetString(Name(QStringLiteral("Porta")), porta);
    device->SetInteger(Name(QStringLiteral("Tipo_Comunicacao")), tipo);
    device->SetString(Name(QStringLiteral("Nome_Imp_Padrao")), nomeImpressora);
    device->SetString(Name(QStringLiteral("Velocidade")), velocidade);
    device->SetInteger(Name(QStringLiteral("QtdeLinhasAvancar")), GetQtdeLinhasAvancar());
    device->SetBoolean(Name(QStringLiteral("AtivarGuilhotina")), GetAtivarGuilhotina());
    device->SetBoolean(Name(QStringLiteral("PreVisualizar")), GetPreVisualizar());
    device->SetInteger(Name(QStringLiteral("QtdeVias")), GetQtdeVias());
    return device;
}

// The numbers are what Tipo_Comunicacao stores in the ini file, so renumbering a case would change
// the meaning of files already in use.
QString PrintingDeviceTypeName(int type)
{
    switch (type) {
    case 0: return QStringLiteral("SERIAL");
    case 1: return QStringLiteral("SPOOLER");
    case 2: return QStringLiteral("FILE");
    default: return QString();
    }
}

// The numbers are what the Modelo key stores; a new model needs a new number, not a reused one.
QString PosPrinterModelName(int model)
{
    switch (model) {
    case 0: return QStringLiteral("DARUMA");
    case 1: return QStringLiteral("ELGIN");
    case 2: return QStringLiteral("BEMATECH");
    case 3: return QStringLiteral("NITERE");
    default: return QString();
    }
}

TImpressoraOrcamentoConfig::TImpressoraOrcamentoConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraOrcamento")) {}
// The section name is the stored one and need not follow the class: this class uses
// ImpressoraPedidos. Renaming a section would lose the settings already saved under it.
TImpressoraDAVConfig::TImpressoraDAVConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraPedidos")) {}
TImpressoraPreVendaConfig::TImpressoraPreVendaConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraPreVenda")) {}
TImpressoraRomaneioSepConfig::TImpressoraRomaneioSepConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraRomaneioSep")) {}
TImpressoraComprovanteCreditoConfig::TImpressoraComprovanteCreditoConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraComprovanteCredito")) {}
TImpressoraCarneConfig::TImpressoraCarneConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraCarne")) {}
// The third argument changes the spelling for the model key only, giving
// ImpressoraServiceOs.Modelo.
TImpressoraServiceOSConfig::TImpressoraServiceOSConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraServiceOS"), QStringLiteral("ImpressoraServiceOs")) {}
TImpressoraServiceOrcamentosConfig::TImpressoraServiceOrcamentosConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraServiceOrcamento")) {}
TImpressoraServiceOSTecnicaBobinaConfig::TImpressoraServiceOSTecnicaBobinaConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraServiceOSTecnicaBobina"),
                              QStringLiteral("ImpressoraServiceOsTecnicaBobina")) {}
TImpressoraPedidoCompraConfig::TImpressoraPedidoCompraConfig(TLocalConfig& owner)
    : TImpressoraBobinaConfig(owner, QStringLiteral("ImpressoraPedidoCompra")) {}

QString TImpressoraRomaneioSepConfig::GetNomeImpPadrao() const
{
    // The older key is read first and serves as the default for the current one. The setter is
    // inherited and writes only the current key, so the older one is never updated.
    const QString older = owner_.ReadStringDef(QStringLiteral("Impressoras.RomaneioSeparacao"), QString());
    return owner_.ReadStringDef(Name(QStringLiteral("Nome_Imp_Padrao")), older);
}

TImpressoraRelatoriosConfig::TImpressoraRelatoriosConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraRelatorios")) {}
// The stored section is ImpressoraBoletos, unlike the class name.
TImpressoraBloquetosConfig::TImpressoraBloquetosConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraBoletos")) {}
TImpressoraEtiquetaCodBarraConfig::TImpressoraEtiquetaCodBarraConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraEtiquetaCodBarra")) {}
TImpressoraComandasConfig::TImpressoraComandasConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraComandas")) {}
TImpressoraOrcamentoPdfEmailConfig::TImpressoraOrcamentoPdfEmailConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraOrcamentoPdfEmail")) {}
TImpressoraDAVPdfEmailConfig::TImpressoraDAVPdfEmailConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraPedidosPdfEmail")) {}
TImpressoraPreVendaPdfEmailConfig::TImpressoraPreVendaPdfEmailConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraPreVendaPdfEmail")) {}
TImpressoraServiceOSPdfEmailConfig::TImpressoraServiceOSPdfEmailConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraServiceOSPdfEmail")) {}
TImpressoraServiceOrcamentosPdfEmailConfig::TImpressoraServiceOrcamentosPdfEmailConfig(TLocalConfig& owner)
    : TImpressoraPaginaConfig(owner, QStringLiteral("ImpressoraServiceOrcamentoPdfEmail")) {}

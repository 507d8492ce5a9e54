/*
 * Finds the station's vd_config.ini, takes the database location from it and gives typed access to
 * the remaining settings. LoadDataLocation has to run first: it fills the three globals, and
 * GetLocalConfig refuses to work until ConfigFileName is set. A setting is addressed by one dotted
 * name, which SplitName cuts into ini section and key on each read or write. The Def readers take
 * their default from the caller, while the plain readers take it from the table filled by
 * RegisterDefaults. The printer objects are owned by TLocalConfig and call back into the same
 * readers and writers.
 */
#include "core/settings/LocalConfig.h"

#include <QFile>
#include <mutex>

#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/ImpressoraConfig.h"

// Empty until LoadDataLocation has found the file; GetLocalConfig uses that emptiness as its sign
// that nothing is loaded yet.
QString ConfigFileName;
// Ends with a colon once loaded, so the path can follow directly.
QString DatabaseServer;
QString DatabasePath;

namespace {

// The blank belongs to the section name. Dotted names may contain it too, as in Data
// Location.ModoStandAlone, since only dots separate.
const QString kDataLocation = QStringLiteral("Data Location");

struct SectionKey {
    QString section;
    QString key;
};

// "Section.Key", "Section.Key.More" (the key is "Key.More").
SectionKey SplitName(const QString& name)
{
    // Estacao.ID gives section Estacao and key ID. A name without a dot, or with nothing before or
    // after the first dot, is refused: Estacao, .ID and Estacao. all throw.
    const QStringList parts = name.split(u'.');
    if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty())
        throw EArgumentoInvalido(QStringLiteral("Nome da propriedade inválido"));
    // Everything after the first dot is the key, so a key may contain dots but a section may not.
    return {parts[0], parts.mid(1).join(u'.')};
}

} // namespace

// Reads the location section line by line, repairs missing entries in the file and then publishes
// server and path in the globals. Run it before the first GetLocalConfig.
void LoadDataLocation()
{
    const QString fileName = IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("vd_config.ini");
    // A missing file throws before any global is touched, so ConfigFileName stays as it was.
    if (!QFile::exists(fileName))
        throw EAplicacaoLocalError(QStringLiteral("Arquivo de configurações (vd_config.ini) não encontrado"));
    ConfigFileName = fileName;

    TIniFile ini(fileName);
    QString path;
    QString server;
    bool hasPath = false;
    for (const QString& line : ini.ReadSectionValues(kDataLocation)) {
        // Only the first equals sign separates, so a value may contain more: vendaria=a=b gives
        // the path a=b.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq);
        // Keys match in any letter case. The loop does not stop at a match, so the last of several
        // equal keys wins.
        if (key.compare(QStringLiteral("vendaria"), Qt::CaseInsensitive) == 0) {
            path = line.mid(eq + 1);
            hasPath = true;
        } else if (key.compare(QStringLiteral("servername"), Qt::CaseInsensitive) == 0) {
            server = line.mid(eq + 1);
        }
    }
    // Only an absent key is written, as an empty entry ready to be filled in. A key that is
    // present but empty is left alone, and in both cases the path stays empty.
    if (!hasPath)
        ini.WriteString(kDataLocation, QStringLiteral("vendaria"), QString());
    // Unlike the path, an empty server name is treated like an absent one: localhost is used and
    // written back to the file.
    if (server.isEmpty()) {
        server = QStringLiteral("localhost");
        ini.WriteString(kDataLocation, QStringLiteral("servername"), server);
    }
    // The InterBase form is host:path, so localhost becomes localhost: here.
    DatabaseServer = server + u':';
    DatabasePath = path;
}

// The printer objects receive *this while it is still being built. That works because their
// constructors only store the reference; a read from one of them would come before
// RegisterDefaults has filled the table.
TLocalConfig::TLocalConfig(const QString& fileName)
    : ini_(fileName), defaults_(TConfiguration::Create())
{
    impressoraOrcamento_ = std::make_unique<TImpressoraOrcamentoConfig>(*this);
    impressoraDAV_ = std::make_unique<TImpressoraDAVConfig>(*this);
    impressoraPreVenda_ = std::make_unique<TImpressoraPreVendaConfig>(*this);
    impressoraRomaneioSep_ = std::make_unique<TImpressoraRomaneioSepConfig>(*this);
    impressoraComprovanteCredito_ = std::make_unique<TImpressoraComprovanteCreditoConfig>(*this);
    impressoraCarne_ = std::make_unique<TImpressoraCarneConfig>(*this);
    impressoraServiceOS_ = std::make_unique<TImpressoraServiceOSConfig>(*this);
    impressoraServiceOrcamentos_ = std::make_unique<TImpressoraServiceOrcamentosConfig>(*this);
    impressoraServiceOSTecnicaBobina_ = std::make_unique<TImpressoraServiceOSTecnicaBobinaConfig>(*this);
    impressoraPedidoCompra_ = std::make_unique<TImpressoraPedidoCompraConfig>(*this);
    impressoraRelatorios_ = std::make_unique<TImpressoraRelatoriosConfig>(*this);
    impressoraBloquetos_ = std::make_unique<TImpressoraBloquetosConfig>(*this);
    impressoraEtiquetaCodBarra_ = std::make_unique<TImpressoraEtiquetaCodBarraConfig>(*this);
    impressoraComandas_ = std::make_unique<TImpressoraComandasConfig>(*this);
    impressoraOrcamentoPdfEmail_ = std::make_unique<TImpressoraOrcamentoPdfEmailConfig>(*this);
    impressoraDAVPdfEmail_ = std::make_unique<TImpressoraDAVPdfEmailConfig>(*this);
    impressoraPreVendaPdfEmail_ = std::make_unique<TImpressoraPreVendaPdfEmailConfig>(*this);
    impressoraServiceOSPdfEmail_ = std::make_unique<TImpressoraServiceOSPdfEmailConfig>(*this);
    impressoraServiceOrcamentosPdfEmail_ = std::make_unique<TImpressoraServiceOrcamentosPdfEmailConfig>(*this);
    RegisterDefaults();
}

// Defined here because unique_ptr needs the complete printer classes to delete them, and this file
// includes their header.
TLocalConfig::~TLocalConfig() = default;

// Fills the defaults in memory; nothing is written to the ini file. Register a setting with the
// type of its reader: SetBoolean for ReadBool, SetInteger for ReadInteger, SetString for
// ReadString. The Def readers do not look at this table, so a change here does not affect settings
// read through them.
void TLocalConfig::RegisterDefaults()
{
    // Carries its closing delimiter, so the two folder defaults below can take a file name
    // directly.
    const QString programFolder = IncludeTrailingPathDelimiter(ProgramFolder());
    IConfiguration& d = *defaults_;
    d.SetBoolean(QStringLiteral("Dispositivos.AbrirGaveta"), false);
    d.SetInteger(QStringLiteral("Miscelaneas.Imp_Orc_Salvar"), 0);
    d.SetInteger(QStringLiteral("Miscelaneas.ImprimirRomaneioSaida"), -1);
    d.SetInteger(QStringLiteral("Miscelaneas.Imp_Ped_Finalizar"), 0);
    d.SetInteger(QStringLiteral("Miscelaneas.Imp_Ped_Salvar"), -1);
    d.SetBoolean(QStringLiteral("Miscelaneas.AgrupaProdAuto"), true);
    d.SetBoolean(QStringLiteral("Miscelaneas.AtualDescUnitNaCompra"), false);
    d.SetBoolean(QStringLiteral("Miscelaneas.AvisarReferenciaRepetida"), true);
    d.SetInteger(QStringLiteral("Miscelaneas.TemaCaixa"), 0);
    d.SetBoolean(QStringLiteral("Dispositivos.UsarF1PraConsultaProduto"), false);
    d.SetInteger(QStringLiteral("Miscelaneas.CategoriaPadrao"), 0);
    d.SetInteger(QStringLiteral("Balanca.CodigoBarra_InicioPreco"), 3);
    d.SetInteger(QStringLiteral("Miscelaneas.CodigoBarra_TamPreco"), 3);
    d.SetInteger(QStringLiteral("Balanca.CodigoBarra_InicioCodProd"), 3);
    d.SetBoolean(QStringLiteral("Dispositivos.DarumaUrmet"), false);
    // InterBase transaction options: reads see committed data only, and with no_rec_version and
    // wait a read that meets another transaction's uncommitted change waits for that transaction
    // to end.
    d.SetString(QStringLiteral("Transaction.Params"), QStringLiteral("read_committed,no_rec_version,wait"));
    d.SetBoolean(QStringLiteral("Miscelaneas.DescontoPorPecas"), false);
    d.SetBoolean(QStringLiteral("Miscelaneas.DesdobramentoNumerico"), false);
    d.SetString(QStringLiteral("Miscelaneas.DiretorioBalanca_Prix5"), programFolder);
    d.SetString(QStringLiteral("Miscelaneas.DiretorioBalanco"), programFolder);
    d.SetBoolean(QStringLiteral("Miscelaneas.EntregaDomicilio"), true);
    d.SetBoolean(QStringLiteral("Miscelaneas.ImprimeBarrasEtiqueta"), true);
    d.SetBoolean(QStringLiteral("Miscelaneas.ImprimePrecoEtiqueta"), true);
    d.SetBoolean(QStringLiteral("Miscelaneas.ExigirDadosParaLeiTransp"), true);
    d.SetBoolean(QStringLiteral("Miscelaneas.PainelFavoritosVisivel"), true);
    d.SetBoolean(QStringLiteral("Miscelaneas.ObsCpCrParaContas"), true);
    d.SetString(QStringLiteral("Miscelaneas.ObservacaoPadraoRecibo"), QStringLiteral("PAGAMENTO"));
    d.SetBoolean(QStringLiteral("Data Location.fazer_bck_aosair"), true);
    d.SetBoolean(QStringLiteral("Dispositivos.FonteComprimida"), true);
    d.SetBoolean(QStringLiteral("Miscelaneas.GerarAutenticacaoCaixa"), false);
    d.SetBoolean(QStringLiteral("Miscelaneas.GerarAutenticacaoVendaria"), false);
    d.SetBoolean(QStringLiteral("Dispositivos.ImprimirBoletosAuto"), false);
    d.SetBoolean(QStringLiteral("Dispositivos.ImprimirCdaAuto"), false);
    d.SetBoolean(QStringLiteral("Dispositivos.ImprimirDuplicatasAuto"), false);
    d.SetBoolean(QStringLiteral("Miscelaneas.ImprimirDuplicatasNoCx"), false);
    d.SetInteger(QStringLiteral("PAF-ECF.DAVsEmitidos"), -1);
    d.SetInteger(QStringLiteral("PAF-ECF.IdentPAFECF"), -1);
    d.SetInteger(QStringLiteral("PAF-ECF.MeiosPgto"), -1);
    d.SetInteger(QStringLiteral("PAF-ECF.IndiceParamConfig"), -1);
    d.SetInteger(QStringLiteral("PAF-ECF.RecebContas"), -1);
    d.SetInteger(QStringLiteral("log.log_level"), 0);
    d.SetString(QStringLiteral("Miscelaneas.CNF_Qtd_Format"), QStringLiteral("##0.000"));
    d.SetBoolean(QStringLiteral("Data Location.ModoStandAlone"), false);
    // The doubled backslash is C++ escaping, so the value is C:\schemas. It has no closing
    // backslash, while the UNIDANFE folder below has one; code that appends a file name has to
    // mind the difference.
    d.SetString(QStringLiteral("NFe.pasta_schemas"), QStringLiteral("C:\\schemas"));
    d.SetInteger(QStringLiteral("Compatibilidade.NF"), 3);
    d.SetString(QStringLiteral("NFe.PastaUNIDANFE"), QStringLiteral("c:\\unidanfe\\"));
    d.SetBoolean(QStringLiteral("Miscelaneas.AvisarItemRepetidoNoPedido"), false);
    d.SetInteger(QStringLiteral("Separacao.ImprimirRomaneioAoFinalizar"), -1);
    d.SetInteger(QStringLiteral("Separacao.ImprimirRomaneioAoFinalizarOS"), -1);
    d.SetBoolean(QStringLiteral("Miscelaneas.InformarNumPedAoConcluir"), true);
    d.SetBoolean(QStringLiteral("Miscelaneas.visualizar_romaneio_separacao"), false);
    d.SetBoolean(QStringLiteral("Compatibilidade.PermiteVersaoDiferente"), false);
    d.SetInteger(QStringLiteral("Miscelaneas.UltimoCampoPesquisadoProduto"), 1);
    d.SetInteger(QStringLiteral("Miscelaneas.SituacaoPadrao"), 0);
    d.SetString(QStringLiteral("Miscelaneas.TipoAtlzPrecoDefault"), QStringLiteral("M"));
    d.SetString(QStringLiteral("Dispositivos.CodBarrasBalanca"), QStringLiteral("PSO"));
    d.SetBoolean(QStringLiteral("Validacoes.ValidarIE"), true);
    d.SetString(QStringLiteral("Integridade.PrefixoRegistro"), QStringLiteral("OFX#5"));
    d.SetBoolean(QStringLiteral("Dispositivos.VenderItemCom3DecimaisQtde"), false);
}

// The default comes from the caller alone; the table of defaults is not consulted. An invalid name
// throws in SplitName.
bool TLocalConfig::ReadBoolDef(const QString& name, bool defaultValue) const
{
    const SectionKey at = SplitName(name);
    return ini_.ReadBool(at.section, at.key, defaultValue);
}

int TLocalConfig::ReadIntegerDef(const QString& name, int defaultValue) const
{
    const SectionKey at = SplitName(name);
    return ini_.ReadInteger(at.section, at.key, defaultValue);
}

QString TLocalConfig::ReadStringDef(const QString& name, const QString& defaultValue) const
{
    const SectionKey at = SplitName(name);
    return ini_.ReadString(at.section, at.key, defaultValue);
}

// Looks up the registered default first and passes it to the Def reader, so a value in the file
// wins over the table.
bool TLocalConfig::ReadBool(const QString& name) const
{
    return ReadBoolDef(name, defaults_->GetBoolean(name));
}

int TLocalConfig::ReadInteger(const QString& name) const
{
    return ReadIntegerDef(name, defaults_->GetInteger(name));
}

QString TLocalConfig::ReadString(const QString& name) const
{
    return ReadStringDef(name, defaults_->GetString(name));
}

// Writes to the ini only. The registered default stays as it is and is no longer used for this
// name while the file holds a value.
void TLocalConfig::WriteBool(const QString& name, bool value)
{
    const SectionKey at = SplitName(name);
    ini_.WriteBool(at.section, at.key, value);
}

void TLocalConfig::WriteInteger(const QString& name, int value)
{
    const SectionKey at = SplitName(name);
    ini_.WriteInteger(at.section, at.key, value);
}

void TLocalConfig::WriteString(const QString& name, const QString& value)
{
    const SectionKey at = SplitName(name);
    ini_.WriteString(at.section, at.key, value);
}

int TLocalConfig::GetEstacaoID() const
{
    // Not in the table of defaults; the 1 given here is the only default for the station number.
    return ReadIntegerDef(QStringLiteral("Estacao.ID"), 1);
}

bool TLocalConfig::GetUsarCodBarras() const
{
    return ReadBoolDef(QStringLiteral("Dispositivos.UsarCodBarras"), true);
}

bool TLocalConfig::GetOcultarLinhasDeServicosExtras() const
{
    return ReadBoolDef(QStringLiteral("Miscelaneas.OcultarLinhasDeServicosExtras"), false);
}

int TLocalConfig::GetIndiceCampoPesquisaProduto() const
{
    // A different key from Miscelaneas.UltimoCampoPesquisadoProduto in the table of defaults,
    // though both start at 1.
    return ReadIntegerDef(QStringLiteral("Miscelaneas.IndiceCampoPesquisaProduto"), 1);
}

void TLocalConfig::SetIndiceCampoPesquisaProduto(int value)
{
    WriteInteger(QStringLiteral("Miscelaneas.IndiceCampoPesquisaProduto"), value);
}

int TLocalConfig::GetTipoPreVisualizacaoImagensProduto() const
{
    return ReadIntegerDef(QStringLiteral("Miscelaneas.TipoPreVisualizacaoImagensProduto"), 0);
}

bool TLocalConfig::GetPermiteVersaoDiferente() const
{
    // The default is the one registered in RegisterDefaults, false; change it there and not here.
    return ReadBool(QStringLiteral("Compatibilidade.PermiteVersaoDiferente"));
}

bool TLocalConfig::GetVisualizarRomaneioSeparacao() const
{
    return ReadBool(QStringLiteral("Miscelaneas.visualizar_romaneio_separacao"));
}

bool TLocalConfig::GetValidarIE() const
{
    return ReadBool(QStringLiteral("Validacoes.ValidarIE"));
}

int TLocalConfig::GetImprimirRomaneioAoFinalizarOS() const
{
    // The key ending in OS has its own entry, separate from ImprimirRomaneioAoFinalizar. Both
    // default to -1.
    return ReadInteger(QStringLiteral("Separacao.ImprimirRomaneioAoFinalizarOS"));
}

QString TLocalConfig::GetPrefixoIntegridadeRegistro() const
{
    return ReadString(QStringLiteral("Integridade.PrefixoRegistro"));
}

// Returns the one shared instance, built at the first successful call and kept until the program
// ends.
TLocalConfig& GetLocalConfig()
{
    // Tested before the static is built, so a call that comes too early throws but leaves a later
    // one, after LoadDataLocation, free to succeed.
    if (ConfigFileName.isEmpty())
        throw EInvalidOperation(QStringLiteral("As configurações da estação ainda não foram carregadas"));
    // The file name is taken only at construction; changing ConfigFileName afterwards does not
    // move the instance to another file.
    static TLocalConfig instance(ConfigFileName);
    return instance;
}

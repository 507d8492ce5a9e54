/*
 * Verifies the printer settings kept per purpose in the station's ini file and the device
 * configuration built from them. Each test starts from an empty ini, so the first reads show
 * defaults; values then go in through the typed setters and are checked through the getters, the
 * raw ini or the text of the device bundle. The purposes share one TLocalConfig, which is why a
 * value landing in the wrong section would show up in another purpose.
 */
#include <vector>

#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "tests/core/settings/SettingsTestSupport.h"

namespace {

class ImpressoraConfigTest : public StationFolderTest {
protected:
    // The base SetUp has to run first, since it creates the folder check and redirects the program
    // folder. The empty ini must exist before TLocalConfig is given its path, so that no stored
    // value hides a default.
    void SetUp() override
    {
        StationFolderTest::SetUp();
        WriteIni("");
        config_ = std::make_unique<TLocalConfig>(IniPath());
    }

    // Pairs each purpose with the ini section it must use. The section does not always follow the
    // getter's name: ImpressoraDAVConfig is kept under ImpressoraPedidos and
    // ImpressoraBloquetosConfig under ImpressoraBoletos. The pointers refer to objects reached
    // through config_, so they must not be used after it is replaced.
    std::vector<std::pair<TImpressoraPaginaConfig*, const char*>> Purposes() const
    {
        TLocalConfig& c = *config_;
        return {
            {&c.ImpressoraOrcamentoConfig(), "ImpressoraOrcamento"},
            {&c.ImpressoraDAVConfig(), "ImpressoraPedidos"},
            {&c.ImpressoraPreVendaConfig(), "ImpressoraPreVenda"},
            {&c.ImpressoraRomaneioSepConfig(), "ImpressoraRomaneioSep"},
            {&c.ImpressoraComprovanteCreditoConfig(), "ImpressoraComprovanteCredito"},
            {&c.ImpressoraCarneConfig(), "ImpressoraCarne"},
            {&c.ImpressoraServiceOSConfig(), "ImpressoraServiceOS"},
            {&c.ImpressoraServiceOrcamentosConfig(), "ImpressoraServiceOrcamento"},
            {&c.ImpressoraServiceOSTecnicaBobinaConfig(), "ImpressoraServiceOSTecnicaBobina"},
            {&c.ImpressoraPedidoCompraConfig(), "ImpressoraPedidoCompra"},
            {&c.ImpressoraRelatoriosConfig(), "ImpressoraRelatorios"},
            {&c.ImpressoraBloquetosConfig(), "ImpressoraBoletos"},
            {&c.ImpressoraEtiquetaCodBarraConfig(), "ImpressoraEtiquetaCodBarra"},
            {&c.ImpressoraComandasConfig(), "ImpressoraComandas"},
            {&c.ImpressoraOrcamentoPdfEmailConfig(), "ImpressoraOrcamentoPdfEmail"},
            {&c.ImpressoraDAVPdfEmailConfig(), "ImpressoraPedidosPdfEmail"},
            {&c.ImpressoraPreVendaPdfEmailConfig(), "ImpressoraPreVendaPdfEmail"},
            {&c.ImpressoraServiceOSPdfEmailConfig(), "ImpressoraServiceOSPdfEmail"},
            {&c.ImpressoraServiceOrcamentosPdfEmailConfig(), "ImpressoraServiceOrcamentoPdfEmail"},
        };
    }

    std::unique_ptr<TLocalConfig> config_;
};

TEST_F(ImpressoraConfigTest, EveryPurposeHasItsDefaultsAndItsOwnSection)
{
    // Counts the casts that succeed below. Without the count, a purpose that stopped being a
    // TImpressoraBobinaConfig would skip its checks and the test would still pass.
    int receiptPrinters = 0;
    for (const auto& [purpose, section] : Purposes()) {
        SCOPED_TRACE(section);
        // Defaults are read before this purpose is written to. If two purposes shared a section,
        // the later one would find the earlier one's printer name and a false preview flag here,
        // and fail.
        EXPECT_EQ(purpose->GetNomeImpPadrao(), QString());
        EXPECT_TRUE(purpose->GetPreVisualizar());
        if (auto* bobina = dynamic_cast<TImpressoraBobinaConfig*>(purpose)) {
            ++receiptPrinters;
            EXPECT_EQ(bobina->GetVelocidade(), QStringLiteral("9600"));
            EXPECT_EQ(bobina->GetTipoComunicacao(), 0);
            EXPECT_EQ(bobina->GetPorta(), QString());
            EXPECT_EQ(bobina->GetModelo(), 0);
            EXPECT_TRUE(bobina->GetAtivarGuilhotina());
            EXPECT_EQ(bobina->GetQtdeLinhasAvancar(), 5);
            EXPECT_EQ(bobina->GetQtdeVias(), 1);
            bobina->SetModelo(3);
            bobina->SetQtdeVias(2);
            // The section is lower-cased and the key upper-cased on purpose, to show that ini
            // lookups ignore case. The fallback of -1 tells a missing key from a stored model.
            EXPECT_EQ(config_->Ini().ReadInteger(QString::fromLatin1(section).toLower(), QStringLiteral("MODELO"), -1), 3);
            EXPECT_EQ(bobina->GetQtdeVias(), 2);
        }
        purpose->SetNomeImpPadrao(QStringLiteral("Impressora %1").arg(QString::fromLatin1(section)));
        purpose->SetPreVisualizar(false);
        // Reads the ini directly, because a getter and setter that agreed on a wrong section would
        // pass a check made through the getter alone.
        EXPECT_EQ(config_->Ini().ReadString(QString::fromLatin1(section), QStringLiteral("Nome_Imp_Padrao"), QString()),
                  QStringLiteral("Impressora %1").arg(QString::fromLatin1(section)));
        EXPECT_FALSE(purpose->GetPreVisualizar());
    }
    // 10 of the 19 purposes in the list have receipt-printer settings.
    EXPECT_EQ(receiptPrinters, 10);
}

TEST_F(ImpressoraConfigTest, SeparationSlipPrinterFallsBackOnTheOlderKey)
{
    TImpressoraRomaneioSepConfig& romaneio = config_->ImpressoraRomaneioSepConfig();
    // The purpose's own section has no printer name at this point, so the getter has to take the
    // one stored under the older key.
    config_->WriteString(QStringLiteral("Impressoras.RomaneioSeparacao"), QStringLiteral("Expedição"));
    EXPECT_EQ(romaneio.GetNomeImpPadrao(), QStringLiteral("Expedição"));
    // An empty name that was written explicitly counts as a value. The older key still holds a
    // printer, but it must not come back once the user has cleared the choice.
    romaneio.SetNomeImpPadrao(QString());
    EXPECT_EQ(romaneio.GetNomeImpPadrao(), QString());
}

TEST_F(ImpressoraConfigTest, DeviceConfigWithDefaults)
{
    // Compares the whole text, so the order of the keys, the CRLF line ends, True for booleans and
    // even the differing spelling of ImpressoraServiceOs in the Modelo line are all fixed here.
    EXPECT_EQ(config_->ImpressoraServiceOSConfig().ToDeviceConfig()->GetText(),
              QStringLiteral("device.type=SERIAL\r\n"
                             "device.serial.port=\r\n"
                             "device.serial.baud=9600\r\n"
                             "device.spooler.printer=\r\n"
                             "printer.escpos.model=DARUMA\r\n"
                             "ImpressoraServiceOs.Modelo=0\r\n"
                             "ImpressoraServiceOS.Porta=\r\n"
                             "ImpressoraServiceOS.Tipo_Comunicacao=0\r\n"
                             "ImpressoraServiceOS.Nome_Imp_Padrao=\r\n"
                             "ImpressoraServiceOS.Velocidade=9600\r\n"
                             "ImpressoraServiceOS.QtdeLinhasAvancar=5\r\n"
                             "ImpressoraServiceOS.AtivarGuilhotina=True\r\n"
                             "ImpressoraServiceOS.PreVisualizar=True\r\n"
                             "ImpressoraServiceOS.QtdeVias=1\r\n"));
}

TEST_F(ImpressoraConfigTest, DeviceConfigOfEachCommunicationType)
{
    struct Case {
        int tipo;
        int modelo;
        const char* type;
        const char* model;
        const char* file;  // null: no file name in the bundle
    };
    TLocalConfig& c = *config_;
    // Settings are changed through the common TImpressoraBobinaConfig pointer, while each function
    // calls ToDeviceConfig on the type its getter returns.
    const std::vector<std::pair<TImpressoraBobinaConfig*, std::function<IConfigurationPtr()>>> purposes = {
        {&c.ImpressoraServiceOSConfig(), [&] { return c.ImpressoraServiceOSConfig().ToDeviceConfig(); }},
        {&c.ImpressoraServiceOrcamentosConfig(), [&] { return c.ImpressoraServiceOrcamentosConfig().ToDeviceConfig(); }},
        {&c.ImpressoraServiceOSTecnicaBobinaConfig(), [&] { return c.ImpressoraServiceOSTecnicaBobinaConfig().ToDeviceConfig(); }},
        {&c.ImpressoraRomaneioSepConfig(), [&] { return c.ImpressoraRomaneioSepConfig().ToDeviceConfig(); }},
    };
    for (const auto& [settings, toDevice] : purposes) {
        settings->SetPorta(QStringLiteral("/var/spool/cupom.txt"));
        settings->SetVelocidade(QStringLiteral("115200"));
        settings->SetNomeImpPadrao(QStringLiteral("Termica"));
        // Communication types 0, 1 and 2 become SERIAL, SPOOLER and FILE. Type 7 and model 9 are
        // outside the known values and must give empty strings instead of an error or a
        // neighbour's name.
        for (const Case& k : std::vector<Case>{
                 {0, 1, "SERIAL", "ELGIN", nullptr},
                 {1, 2, "SPOOLER", "BEMATECH", nullptr},
                 {2, 3, "FILE", "NITERE", "/var/spool/cupom.txt"},
                 {7, 9, "", "", nullptr},
             }) {
            SCOPED_TRACE(settings->Section().toStdString() + " " + k.type);
            // The same settings object serves all four cases, so type and model are set anew each
            // time and the bundle is built only afterwards. Going from type 2 to 7 also shows that
            // the file name does not linger.
            settings->SetTipoComunicacao(k.tipo);
            settings->SetModelo(k.modelo);
            const IConfigurationPtr device = toDevice();
            EXPECT_EQ(device->GetString(QStringLiteral("device.type")), QString::fromLatin1(k.type));
            EXPECT_EQ(device->GetString(QStringLiteral("printer.escpos.model")), QString::fromLatin1(k.model));
            // Port, speed and spooler name are passed on whatever the type is; only the file name
            // depends on it, and it is taken from Porta.
            EXPECT_EQ(device->GetString(QStringLiteral("device.serial.port")), QStringLiteral("/var/spool/cupom.txt"));
            EXPECT_EQ(device->GetString(QStringLiteral("device.serial.baud")), QStringLiteral("115200"));
            EXPECT_EQ(device->GetString(QStringLiteral("device.spooler.printer")), QStringLiteral("Termica"));
            // Asks whether the key exists at all, since reading it could not tell a missing key
            // from an empty one.
            EXPECT_EQ(device->Contains(QStringLiteral("device.file.filename")), k.file != nullptr);
            if (k.file)
                EXPECT_EQ(device->GetString(QStringLiteral("device.file.filename")), QString::fromLatin1(k.file));
            EXPECT_EQ(device->GetInteger(settings->Section() + QStringLiteral(".Tipo_Comunicacao")), k.tipo);
            // The bundle spells this key Modelo, so finding it as modelo relies on lookups that
            // ignore case.
            EXPECT_EQ(device->GetInteger(settings->Section() + QStringLiteral(".modelo")), k.modelo);
        }
    }
}

} // namespace

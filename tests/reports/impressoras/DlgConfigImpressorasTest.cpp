/*
 * Drives the printer settings dialog through its own widgets and checks what ends up in an ini
 * file inside a temporary directory. A test may seed the file, then opens the dialog, picks a
 * purpose in cboFinalidade and edits the controls of the one frame that serves whichever purpose
 * is selected. Results are read back through the config object the dialog was given, through a
 * second TLocalConfig built from the same file, or as raw bytes. Edits are expected to be stored
 * as they are made, so OK and Cancel are tested for what they leave alone.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "core/logger/ProgramFolder.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/devices/SpoolerPrintingDevice.h"
#include "platform/ui/ModalResult.h"
#include "reports/impressoras/fmDlgConfigImpressoras.h"
#include "reports/impressoras/frConfigImpressora.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/support/PrivateCups.h"

namespace {

// Values are row positions in cboFinalidade and are passed straight to setCurrentIndex. The list
// has 19 rows, so Carne = 18 is the last one; inserting or reordering rows in the dialog means
// renumbering here.
enum Finalidade { Relatorios = 0, Credito = 3, OrcamentoPedidos = 6, ServiceOS = 13, Carne = 18 };

class DlgConfigImpressorasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetProgramFolder(dir_.path());
        WriteIni("");
        // Messages from the exception handler are collected in shown_, where a test can compare
        // them. The lambda captures this, so the earlier handler has to be put back before the
        // fixture goes away.
        previousHandler_ = SetShowExceptionHandler([this](const Exception& e) { shown_ << e.Message(); });
    }
    void TearDown() override
    {
        // The dialog works on *config_, so it is destroyed before the config.
        dialog_.reset();
        config_.reset();
        SetShowExceptionHandler(previousHandler_);
        SetProgramFolder(QString());
    }

    QString IniPath() const { return dir_.filePath(QStringLiteral("vd_config.ini")); }
    void WriteIni(const QByteArray& text)
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray ReadIni() const
    {
        // A file that cannot be opened gives the same empty result as an empty file, so comparing
        // with QByteArray() proves only that no content was stored.
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Builds config and dialog from the file as it is now, so WriteIni() has to come first. The
    // fixed lists give tests known rows: printer 1 is "Laser" and port 1 is "/dev/ttyUSB0".
    TfrmDlgConfigImpressoras& Open()
    {
        config_ = std::make_unique<TLocalConfig>(IniPath());
        dialog_ = std::make_unique<TfrmDlgConfigImpressoras>(
            *config_, QStringList{QStringLiteral("Bobina"), QStringLiteral("Laser")},
            QStringList{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")});
        dialog_->show();
        return *dialog_;
    }
    // Same as Open(), but the caller supplies the printers and the serial port list is empty.
    TfrmDlgConfigImpressoras& OpenWith(const QStringList& printers)
    {
        config_ = std::make_unique<TLocalConfig>(IniPath());
        dialog_ = std::make_unique<TfrmDlgConfigImpressoras>(*config_, printers, QStringList());
        dialog_->show();
        return *dialog_;
    }
    // Valid only after Open() or OpenWith(), since dialog_ is null until then.
    TfmeConfigImpressora& Frame() { return *dialog_->fmeImpressora; }
    TImpressoraServiceOSConfig& ServiceOSConfig() { return config_->ImpressoraServiceOSConfig(); }

    QTemporaryDir dir_;
    std::unique_ptr<TLocalConfig> config_;
    std::unique_ptr<TfrmDlgConfigImpressoras> dialog_;
    QStringList shown_;
    TShowExceptionHandler previousHandler_;
};

TEST_F(DlgConfigImpressorasTest, OpensWithNoPurposeAndReadsNothing)
{
    TfrmDlgConfigImpressoras& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configuração de Impressoras"));
    EXPECT_EQ(dialog.cboFinalidade->currentIndex(), -1);
    EXPECT_EQ(dialog.cboFinalidade->count(), 19);
    // The trailing blanks here and in row 15 are part of the expected text; trimming either side
    // breaks the match.
    EXPECT_EQ(dialog.cboFinalidade->itemText(2), QStringLiteral("Comandas "));
    EXPECT_EQ(dialog.cboFinalidade->itemText(15), QStringLiteral("Ordem de Serviço Técnica Bobina - Service  "));
    EXPECT_EQ(dialog.lblImpressora->text(), QStringLiteral("Impressora Padrão Para "));
    EXPECT_EQ(Frame().cboModeloImpressora->currentText(), QStringLiteral("Driver Genérico / Outros"));
    // With no purpose selected there is no section for an edit to belong to, so the file must stay
    // empty.
    Frame().chkAtivarGuilhotina->setChecked(true);
    EXPECT_EQ(ReadIni(), QByteArray());
}

TEST_F(DlgConfigImpressorasTest, AFreshStationShowsTheDarumaDefaults)
{
    TfrmDlgConfigImpressoras& dialog = Open();
    dialog.cboFinalidade->setCurrentIndex(ServiceOS);
    EXPECT_EQ(dialog.lblImpressora->text(), QStringLiteral("Impressora Padrão Para Ordem de Serviço - Service"));
    EXPECT_EQ(Frame().cboModeloImpressora->currentText(), QStringLiteral("Daruma Térmica"));
    EXPECT_TRUE(Frame().radSerial->isChecked());
    EXPECT_EQ(Frame().cboPortaSerial->currentIndex(), -1);
    EXPECT_EQ(Frame().cboBaudRateImpressora->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(Frame().edtQtdeLinhasAvancar->text(), QStringLiteral("5"));
    EXPECT_TRUE(Frame().chkAtivarGuilhotina->isChecked());
    EXPECT_TRUE(Frame().chkPreVisualizar->isChecked());
    EXPECT_FALSE(Frame().chkPreVisualizar->isEnabled());
    EXPECT_EQ(Frame().edtQtdeVias->text(), QStringLiteral("1"));
    EXPECT_TRUE(Frame().edtQtdeVias->isEnabled());
    EXPECT_EQ(ReadIni(), QByteArray());  // loading writes nothing
}

TEST_F(DlgConfigImpressorasTest, ChoosingAModelWritesAtOnce)
{
    TfrmDlgConfigImpressoras& dialog = Open();
    dialog.cboFinalidade->setCurrentIndex(ServiceOS);
    // The stored model is not the row number: row 2 is stored as 1, and row 0 further down as -1.
    Frame().cboModeloImpressora->setCurrentIndex(2);  // "Elgin Térmica"
    EXPECT_EQ(Frame().edtQtdeVias->text(), QStringLiteral("1"));
    EXPECT_FALSE(Frame().chkPreVisualizar->isChecked());
    EXPECT_EQ(ServiceOSConfig().GetModelo(), 1);
    EXPECT_EQ(ServiceOSConfig().GetQtdeVias(), 1);
    EXPECT_FALSE(ServiceOSConfig().GetPreVisualizar());
    EXPECT_EQ(ServiceOSConfig().GetTipoComunicacao(), 0);

    // The generic driver takes the choice of serial away, so the stored communication type moves
    // from 0 to 1 without a click on either radio button.
    Frame().cboModeloImpressora->setCurrentIndex(0);  // "Driver Genérico / Outros"
    EXPECT_FALSE(Frame().radSerial->isChecked());
    EXPECT_FALSE(Frame().radSerial->isEnabled());
    EXPECT_TRUE(Frame().chkPreVisualizar->isEnabled());
    EXPECT_EQ(ServiceOSConfig().GetModelo(), -1);
    EXPECT_EQ(ServiceOSConfig().GetTipoComunicacao(), 1);
}

TEST_F(DlgConfigImpressorasTest, APagePurposeWritesOnlyPrinterAndPreview)
{
    TfrmDlgConfigImpressoras& dialog = Open();
    dialog.cboFinalidade->setCurrentIndex(Relatorios);
    EXPECT_EQ(Frame().cboModeloImpressora->currentText(), QStringLiteral("Driver Genérico / Outros"));
    EXPECT_FALSE(Frame().cboModeloImpressora->isEnabled());
    EXPECT_TRUE(Frame().radSpooler->isChecked());
    EXPECT_FALSE(Frame().radSpooler->isEnabled());
    Frame().cboImpPadrao->setCurrentIndex(1);
    Frame().chkPreVisualizar->setChecked(false);

    // A second config read from disk shows that the values reached the file and not just the
    // memory of config_.
    TLocalConfig fresh(IniPath());
    EXPECT_EQ(fresh.ImpressoraRelatoriosConfig().GetNomeImpPadrao(), QStringLiteral("Laser"));
    EXPECT_FALSE(fresh.ImpressoraRelatoriosConfig().GetPreVisualizar());
    const QString ini = QString::fromLatin1(ReadIni());
    // The model, communication type and copies controls do not apply to this purpose, so their
    // keys must not appear anywhere in the file, even with a default value.
    EXPECT_FALSE(ini.contains(QStringLiteral("Modelo")));
    EXPECT_FALSE(ini.contains(QStringLiteral("Tipo_Comunicacao")));
    EXPECT_FALSE(ini.contains(QStringLiteral("QtdeVias")));
}

TEST_F(DlgConfigImpressorasTest, APrinterThatIsNotInstalledIsNeverReplaced)
{
    // "Antiga" is missing from the printer list that Open() passes, while "Bobina" is in it, so
    // the two sections cover both cases.
    WriteIni("[ImpressoraServiceOS]\r\nNome_Imp_Padrao=Bobina\r\n[ImpressoraCarne]\r\nNome_Imp_Padrao=Antiga\r\n");
    TfrmDlgConfigImpressoras& dialog = Open();
    dialog.cboFinalidade->setCurrentIndex(ServiceOS);
    EXPECT_EQ(Frame().cboImpPadrao->currentText(), QStringLiteral("Bobina"));
    dialog.cboFinalidade->setCurrentIndex(Carne);
    EXPECT_EQ(Frame().cboImpPadrao->currentIndex(), -1);
    // Editing an unrelated field stores this purpose while the printer combo has no selection. The
    // name must survive that; writing the combo's empty choice back would lose "Antiga". Only an
    // explicit pick, as below, replaces it.
    Frame().chkAtivarGuilhotina->setChecked(false);
    EXPECT_EQ(config_->ImpressoraCarneConfig().GetNomeImpPadrao(), QStringLiteral("Antiga"));
    EXPECT_FALSE(config_->ImpressoraCarneConfig().GetAtivarGuilhotina());
    Frame().cboImpPadrao->setCurrentIndex(1);
    EXPECT_EQ(config_->ImpressoraCarneConfig().GetNomeImpPadrao(), QStringLiteral("Laser"));
}

TEST_F(DlgConfigImpressorasTest, StoredFileTypeAndPortAreKept)
{
    // Type 2 matches neither radio button, and the port is not in the list given to Open(). The
    // frame still has to show the port text and keep both values when another field changes.
    WriteIni("[ImpressoraServiceOS]\r\nTipo_Comunicacao=2\r\nPorta=/tmp/bobina.prn\r\n");
    TfrmDlgConfigImpressoras& dialog = Open();
    dialog.cboFinalidade->setCurrentIndex(ServiceOS);
    EXPECT_FALSE(Frame().radSerial->isChecked());
    EXPECT_FALSE(Frame().radSpooler->isChecked());
    EXPECT_EQ(Frame().cboPortaSerial->currentText(), QStringLiteral("/tmp/bobina.prn"));
    Frame().chkAtivarGuilhotina->setChecked(false);
    EXPECT_EQ(ServiceOSConfig().GetTipoComunicacao(), 2);
    EXPECT_EQ(ServiceOSConfig().GetPorta(), QStringLiteral("/tmp/bobina.prn"));
    EXPECT_EQ(ServiceOSConfig().ToDeviceConfig()->GetString(QStringLiteral("device.file.filename")),
              QStringLiteral("/tmp/bobina.prn"));
    // click() acts as the user would and emits clicked(), which setChecked() does not.
    Frame().radSpooler->click();
    EXPECT_EQ(ServiceOSConfig().GetTipoComunicacao(), 1);
}

TEST_F(DlgConfigImpressorasTest, OkRefusesCopiesAndLinesOutOfRangeAndWritesThemNever)
{
    // The second row has both fields out of range but expects only the copies message, which fixes
    // the order of the checks: copies first, then lines. A row with no message is the accepted
    // one.
    const struct {
        const char* vias;
        const char* linhas;
        const char* message;
    } cases[] = {
        {"4", "3", "Erro: Informe um valor entre 1 e 3 para quantidade de vias e tente novamente"},
        {"0", "21", "Erro: Informe um valor entre 1 e 3 para quantidade de vias e tente novamente"},
        {"2", "21", "Erro: Informe um valor entre 0 e 20 para quantidade de linhas à avançar e tente novamente"},
        {"3", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vias);
        // The stored 2 and 7 are both in range and serve as the fallback that rejected input must
        // leave in place.
        WriteIni("[ImpressoraServiceOS]\r\nQtdeVias=2\r\nQtdeLinhasAvancar=7\r\n");
        shown_.clear();
        TfrmDlgConfigImpressoras& dialog = Open();
        dialog.cboFinalidade->setCurrentIndex(ServiceOS);
        Frame().edtQtdeVias->setText(QLatin1String(c.vias));
        Frame().edtQtdeLinhasAvancar->setText(QLatin1String(c.linhas));
        // Taken after the fields are filled in, because valid values are stored while editing. The
        // comparison below therefore isolates the OK click, which must not write in either
        // outcome.
        const QByteArray before = ReadIni();
        dialog.btnOk->Click();
        EXPECT_EQ(ReadIni(), before);
        if (*c.message) {
            EXPECT_EQ(shown_, QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_TRUE(shown_.isEmpty());
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), mrOk);
        }
        const int vias = QByteArray(c.vias).toInt();
        const int linhas = QByteArray(c.linhas).toInt();
        // Each field is judged on its own, even when OK is refused. For "4" and "3" the copies
        // stay at the stored 2 while the lines become 3; for "2" and "21" the lines stay at 7. The
        // lines test needs no lower bound because the table has no negative value.
        EXPECT_EQ(ServiceOSConfig().GetQtdeVias(), vias >= 1 && vias <= 3 ? vias : 2);
        EXPECT_EQ(ServiceOSConfig().GetQtdeLinhasAvancar(), linhas <= 20 ? linhas : 7);
    }
}

TEST_F(DlgConfigImpressorasTest, CancelKeepsWhatWasWritten)
{
    TfrmDlgConfigImpressoras& dialog = Open();
    dialog.cboFinalidade->setCurrentIndex(Credito);
    Frame().cboBaudRateImpressora->setCurrentText(QStringLiteral("19200"));
    Frame().cboPortaSerial->setCurrentIndex(1);
    dialog.btnCancela->Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrCancel);
    // Cancel closes the dialog but does not roll back: both edits were already on disk, as a fresh
    // read confirms.
    TLocalConfig fresh(IniPath());
    EXPECT_EQ(fresh.ImpressoraComprovanteCreditoConfig().GetVelocidade(), QStringLiteral("19200"));
    EXPECT_EQ(fresh.ImpressoraComprovanteCreditoConfig().GetPorta(), QStringLiteral("/dev/ttyUSB0"));
}

TEST_F(DlgConfigImpressorasTest, TheSpoolerQueuesAreListedAndAPickedOneWritten)
{
    TPrivateCups cups;
    // The private server has to be running before InstalledPrinters() is called, or its queue
    // could not be in the list handed to the dialog.
    ASSERT_TRUE(cups.Start()) << cups.Error().toStdString();
    TfrmDlgConfigImpressoras& dialog = OpenWith(InstalledPrinters());
    dialog.cboFinalidade->setCurrentIndex(OrcamentoPedidos);
    const int index = Frame().cboImpPadrao->findText(cups.QueueName());
    // findText() gives -1 for a missing queue, and selecting that would merely clear the combo, so
    // the test stops here.
    ASSERT_GE(index, 0);
    Frame().radSpooler->click();
    Frame().cboImpPadrao->setCurrentIndex(index);
    EXPECT_EQ(config_->ImpressoraOrcamentoConfig().GetNomeImpPadrao(), cups.QueueName());
    EXPECT_EQ(config_->ImpressoraOrcamentoConfig().GetTipoComunicacao(), 1);
}

} // namespace

/*
 * A dialog in which one set of fields serves the printer settings of many purposes. finalidades_
 * ties each entry of the combo box to its configuration object; choosing an entry switches the
 * frame's mode, and Carregar fills the fields from that object. Each change the frame reports goes
 * through Gravar into the object at once, without waiting for OK. While Carregar fills the fields,
 * carregando_ keeps Gravar from writing. OK only checks the number of copies and of lines to
 * advance, and then closes.
 */
#include "reports/impressoras/fmDlgConfigImpressoras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/errors/Errors.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "platform/devices/SerialPrintingDevice.h"
#include "platform/devices/SpoolerPrintingDevice.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "reports/impressoras/frConfigImpressora.h"
#include "shell/controls/kwButton.h"
#include "shell/main/FormRegistry.h"

namespace {

// These bounds decide both what Gravar writes and what OK accepts. The messages in btnOkClick
// repeat them as text, so change them together.
constexpr int kMinVias = 1;
constexpr int kMaxVias = 3;
constexpr int kMinLinhas = 0;
constexpr int kMaxLinhas = 20;
constexpr int kTopoConteudo = 42 + 12;

bool ViasValidas(int vias)
{
    return vias >= kMinVias && vias <= kMaxVias;
}

bool LinhasValidas(int linhas)
{
    return linhas >= kMinLinhas && linhas <= kMaxLinhas;
}

} // namespace

// Uses the local configuration and the printers and serial ports found when the dialog is made;
// the other constructor takes all three from its caller.
TfrmDlgConfigImpressoras::TfrmDlgConfigImpressoras(QWidget* parent)
    : TfrmDlgConfigImpressoras(GetLocalConfig(), InstalledPrinters(), SerialPortNames(), parent)
{
}

TfrmDlgConfigImpressoras::TfrmDlgConfigImpressoras(TLocalConfig& config, const QStringList& printers,
                                                   const QStringList& ports, QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent), config_(config)
{
    // config_ is a reference, and finalidades_ below keeps pointers to the objects config hands
    // out, so config must outlive the dialog.
    setObjectName(QStringLiteral("frmDlgConfigImpressoras"));
    setWindowTitle(QStringLiteral("Configuração de Impressoras"));
    TLocalConfig& c = config_;
    // The combo box is filled in this order, and its index finds the entry again. The last value
    // is Pagina: true limits an entry to the printer's name and the preview flag; false gives it
    // the full set of fields, provided its object is a TImpressoraBobinaConfig.
    finalidades_ = {
        {QStringLiteral("Relatórios"), &c.ImpressoraRelatoriosConfig(), true},
        {QStringLiteral("Bloquetos"), &c.ImpressoraBloquetosConfig(), true},
        {QStringLiteral("Comandas "), &c.ImpressoraComandasConfig(), true},
        {QStringLiteral("Crédito"), &c.ImpressoraComprovanteCreditoConfig(), false},
        {QStringLiteral("Etiquetas"), &c.ImpressoraEtiquetaCodBarraConfig(), true},
        {QStringLiteral("Pedidos de Compra"), &c.ImpressoraPedidoCompraConfig(), false},
        {QStringLiteral("Orçamentos - Pedidos"), &c.ImpressoraOrcamentoConfig(), false},
        {QStringLiteral("Orçamentos em PdfEmail - Pedidos"), &c.ImpressoraOrcamentoPdfEmailConfig(), true},
        {QStringLiteral("DAV - Pedidos"), &c.ImpressoraDAVConfig(), false},
        {QStringLiteral("DAV em Pdf/Email - Pedidos"), &c.ImpressoraDAVPdfEmailConfig(), true},
        {QStringLiteral("Pré-Venda - Pedidos"), &c.ImpressoraPreVendaConfig(), false},
        {QStringLiteral("Pré-Venda em Pdf/Email - Pedidos"), &c.ImpressoraPreVendaPdfEmailConfig(), true},
        {QStringLiteral("Romaneio Separação"), &c.ImpressoraRomaneioSepConfig(), false},
        {QStringLiteral("Ordem de Serviço - Service"), &c.ImpressoraServiceOSConfig(), false},
        {QStringLiteral("Ordem de Serviço em Pdf/Email - Service "), &c.ImpressoraServiceOSPdfEmailConfig(), true},
        {QStringLiteral("Ordem de Serviço Técnica Bobina - Service  "), &c.ImpressoraServiceOSTecnicaBobinaConfig(), false},
        {QStringLiteral("Orçamento - Service"), &c.ImpressoraServiceOrcamentosConfig(), false},
        {QStringLiteral("Orçamento em Pdf/Email - Service"), &c.ImpressoraServiceOrcamentosPdfEmailConfig(), true},
        {QStringLiteral("Carnê"), &c.ImpressoraCarneConfig(), false},
    };

    pnlConteudo_ = new QWidget(this);
    pnlConteudo_->setObjectName(QStringLiteral("pnlConteudo"));
    cboFinalidade = new QComboBox(pnlConteudo_);
    cboFinalidade->setObjectName(QStringLiteral("cboFinalidade"));
    cboFinalidade->setToolTip(
        QStringLiteral("Selecione a finalidade para acessar as configurações da impressora correspondente"));
    // Keep the combo box unsorted: Atual uses its index directly on finalidades_.
    for (const TFinalidade& finalidade : finalidades_)
        cboFinalidade->addItem(finalidade.Texto);
    // Opens with no purpose chosen, so there is nothing to load or write until the user picks one.
    cboFinalidade->setCurrentIndex(-1);
    lblFinalidade = new QLabel(QStringLiteral("Finalidade"), pnlConteudo_);
    lblFinalidade->setObjectName(QStringLiteral("lblFinalidade"));
    lblFinalidade->setBuddy(cboFinalidade);
    lblImpressora = new QLabel(pnlConteudo_);
    lblImpressora->setObjectName(QStringLiteral("lblImpressora"));
    QFont negrito = lblImpressora->font();
    negrito.setBold(true);
    lblImpressora->setFont(negrito);
    fmeImpressora = new TfmeConfigImpressora(printers, ports, pnlConteudo_);
    lblAviso = new QLabel(
        QStringLiteral("Fique atento ao modelo de documento usado correspondente a finalidade da impressora, pois se a "
                       "configuração for realizada de forma inadequada o sistema poderá apresentar erro ao tentar "
                       "imprimir\n\nCaso o modelo do documento for em bobina térmica, configure corretamente, usando os "
                       "modelos aceitos (Daruma, Elgin, Bematech ou Nitere), caso contrário, configura usando modelo "
                       "genérico."),
        pnlConteudo_);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    QPalette vermelho = lblAviso->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lblAviso->setPalette(vermelho);

    auto* layout = new QVBoxLayout(pnlConteudo_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblFinalidade);
    layout->addWidget(cboFinalidade);
    layout->addSpacing(8);
    layout->addWidget(lblImpressora);
    layout->addWidget(fmeImpressora);
    layout->addSpacing(8);
    layout->addWidget(lblAviso);
    layout->addStretch(1);

    // Only the frame's way in and way out are set here: Tab enters it at cboModeloImpressora and
    // goes from chkPreVisualizar to the OK button.
    QWidget::setTabOrder(cboFinalidade, fmeImpressora->cboModeloImpressora);
    QWidget::setTabOrder(fmeImpressora->chkPreVisualizar, btnOk);
    QWidget::setTabOrder(btnOk, btnCancela);
    QWidget::setTabOrder(btnCancela, btnAjuda);

    // Set once the frame and the labels exist, as both handlers use them.
    fmeImpressora->OnChange = [this] { Gravar(); };
    connect(cboFinalidade, &QComboBox::currentIndexChanged, this, [this] { cboFinalidadeChange(); });
    // The button carries no result of its own; btnOkClick sets mrOk after both checks have passed.
    btnOk->SetModalResult(mrNone);
    GuardOkClick([this] { btnOkClick(); });
    // Called directly because the index was set to -1 before the signal was connected; this gives
    // the label and the fields their state for no choice.
    cboFinalidadeChange();
    resize(600, 640);
}

void TfrmDlgConfigImpressoras::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelpApp::resizeEvent(event);
    // The panel lies between the fixed top and 8 pixels above the OK button, with 16 pixels free
    // on each side. The max keeps the height from going negative in a very low window. The base
    // class has handled the resize first, as the button's position is read here.
    pnlConteudo_->setGeometry(16, kTopoConteudo, width() - 32, std::max(0, btnOk->y() - kTopoConteudo - 8));
}

void TfrmDlgConfigImpressoras::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelpApp::showEvent(event);
    cboFinalidade->setFocus(Qt::OtherFocusReason);
}

// Returns a pointer into finalidades_, or nullptr when nothing is chosen; callers must check it.
// It holds only as long as the vector is not changed.
const TfrmDlgConfigImpressoras::TFinalidade* TfrmDlgConfigImpressoras::Atual() const
{
    const int index = cboFinalidade->currentIndex();
    return index >= 0 && index < static_cast<int>(finalidades_.size()) ? &finalidades_[static_cast<size_t>(index)]
                                                                       : nullptr;
}

void TfrmDlgConfigImpressoras::cboFinalidadeChange()
{
    const TFinalidade* atual = Atual();
    lblImpressora->setText(QStringLiteral("Impressora Padrão Para %1").arg(atual ? atual->Texto : QString()));
    // With no purpose chosen the frame shows its full mode, and the label ends without a name.
    if (atual && atual->Pagina)
        fmeImpressora->SetPageOnlyMode();
    else
        fmeImpressora->SetFullMode();
    Carregar();
}

void TfrmDlgConfigImpressoras::Carregar()
{
    // Filling a field may report a change; without the flag Gravar would then write half-filled
    // fields over the stored settings.
    carregando_ = true;
    try {
        // Comes before the check, so that no value of the purpose chosen before remains, even when
        // none is chosen now.
        fmeImpressora->Clear();
        if (const TFinalidade* atual = Atual()) {
            TImpressoraPaginaConfig& pagina = *atual->Config;
            // Null when the object is a plain page configuration. Then only the name and the
            // preview flag are loaded, whatever Pagina says.
            auto* bobina = dynamic_cast<TImpressoraBobinaConfig*>(atual->Config);
            fmeImpressora->SetNomeImpPadrao(pagina.GetNomeImpPadrao());
            if (atual->Pagina || !bobina) {
                fmeImpressora->SetPreVisualizar(pagina.GetPreVisualizar());
            } else {
                // The field's model number is one above the stored one: 0 is shown as 1, and
                // Gravar takes the 1 off again. Both places must keep the same offset.
                fmeImpressora->SetModelo(bobina->GetModelo() + 1);
                fmeImpressora->SetQtdeLinhasAvancar(bobina->GetQtdeLinhasAvancar());
                fmeImpressora->SetAtivarGuilhotina(bobina->GetAtivarGuilhotina());
                fmeImpressora->SetTipoComunicacao(bobina->GetTipoComunicacao());
                fmeImpressora->SetVelocidade(bobina->GetVelocidade());
                fmeImpressora->SetPorta(bobina->GetPorta());
                fmeImpressora->SetPreVisualizar(bobina->GetPreVisualizar());
                fmeImpressora->SetQtdeVias(bobina->GetQtdeVias());
            }
        }
    } catch (...) {
        // Lowered on failure too; a flag left on would make Gravar ignore every later change.
        carregando_ = false;
        throw;
    }
    carregando_ = false;
}

// Runs for a change in any field and writes the whole set of the chosen purpose, not just the
// field that changed.
void TfrmDlgConfigImpressoras::Gravar()
{
    const TFinalidade* atual = Atual();
    if (carregando_ || !atual)
        return;
    TImpressoraPaginaConfig& pagina = *atual->Config;
    auto* bobina = dynamic_cast<TImpressoraBobinaConfig*>(atual->Config);
    // A printer that is not installed is never written in place of the stored one.
    if (fmeImpressora->ImpressoraEscolhida())
        pagina.SetNomeImpPadrao(fmeImpressora->NomeImpPadrao());
    // The same condition as in Carregar: fields that were not loaded for a purpose must not be
    // written to it either.
    if (atual->Pagina || !bobina) {
        pagina.SetPreVisualizar(fmeImpressora->PreVisualizar());
        return;
    }
    bobina->SetModelo(fmeImpressora->Modelo() - 1);
    // Values that OK refuses are not written.
    if (LinhasValidas(fmeImpressora->QtdeLinhasAvancar()))
        bobina->SetQtdeLinhasAvancar(fmeImpressora->QtdeLinhasAvancar());
    bobina->SetAtivarGuilhotina(fmeImpressora->AtivarGuilhotina());
    bobina->SetTipoComunicacao(fmeImpressora->TipoComunicacao());
    bobina->SetVelocidade(fmeImpressora->Velocidade());
    bobina->SetPorta(fmeImpressora->Porta());
    bobina->SetPreVisualizar(fmeImpressora->PreVisualizar());
    // With 5 copies entered the stored number stays as it was, while the field keeps the 5 and OK
    // refuses it.
    if (ViasValidas(fmeImpressora->QtdeVias()))
        bobina->SetQtdeVias(fmeImpressora->QtdeVias());
}

// Checks the fields as they stand now. A number out of range entered for a purpose left earlier
// needs no check, as Gravar did not write it. An exception here skips SetModalResult, so the
// dialog is not closed with mrOk.
void TfrmDlgConfigImpressoras::btnOkClick()
{
    if (!ViasValidas(fmeImpressora->QtdeVias()))
        throw EValidationError(QStringLiteral("Erro: Informe um valor entre 1 e 3 para quantidade de vias e tente novamente"));
    if (!LinhasValidas(fmeImpressora->QtdeLinhasAvancar()))
        throw EValidationError(
            QStringLiteral("Erro: Informe um valor entre 0 e 20 para quantidade de linhas à avançar e tente novamente"));
    SetModalResult(mrOk);
}

void RegisterConfigImpressoras()
{
    // Each request builds a new dialog, so the lists of printers and ports are read anew each
    // time.
    FormRegistry().RegisterDialog(QStringLiteral("TfrmDlgConfigImpressoras"),
                                  [] { return std::make_unique<TfrmDlgConfigImpressoras>(); });
}

REGISTER_SCREEN(TfrmDlgConfigImpressoras);

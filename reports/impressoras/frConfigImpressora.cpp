/*
 * Builds the panel that edits one printer purpose and keeps the values in the widgets themselves,
 * except for tipoArquivo_, which remembers a file kind that no button shows. Widget signals end in
 * Changed, which calls OnChange while notify_ is true. Code that moves several widgets runs inside
 * RunQuietly, so the owner hears of one change or none. ApplyModelRule enables controls by model
 * and also resets values, so when settings are loaded the model must be set before the copies, the
 * preview and the communication kind.
 */
#include "reports/impressoras/frConfigImpressora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "shell/controls/CustomEdit.h"

namespace {

// Position of the generic driver in cboModeloImpressora. It must stay the first item, since
// ApplyModelRule compares the list index with this value.
constexpr int kGenerico = 0;

QLabel* MakeLabel(const QString& text, const char* name, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

template <class T>
T* Named(T* widget, const char* name, const QString& hint = QString())
{
    widget->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        widget->setToolTip(hint);
    return widget;
}

TkwEdit* MakeIntegerEdit(const char* name, QWidget* parent)
{
    auto* edit = Named(new TkwEdit(parent), name);
    edit->SetEditStyle(esInteger);
    edit->setMaximumWidth(80);
    return edit;
}

} // namespace

TfmeConfigImpressora::TfmeConfigImpressora(const QStringList& printers, const QStringList& ports, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fmeImpressora"));
    cboModeloImpressora = Named(new QComboBox(this), "cboModeloImpressora", QStringLiteral("Modelo da impressora"));
    cboModeloImpressora->addItems({QStringLiteral("Driver Genérico / Outros"), QStringLiteral("Daruma Térmica"),
                                   QStringLiteral("Elgin Térmica"), QStringLiteral("Bematech Térmica"),
                                   QStringLiteral("Nitere Térmica")});
    lblModeloImpressora = MakeLabel(QStringLiteral("Modelo impressora"), "lblModeloImpressora", cboModeloImpressora, this);

    grpTipoComunicacao = Named(new QGroupBox(QStringLiteral("Tipo de Comunicação"), this), "grpTipoComunicacao");
    radSerial = Named(new QRadioButton(QStringLiteral("Serial"), grpTipoComunicacao), "radSerial",
                      QStringLiteral("Comunicação serial"));
    cboPortaSerial = Named(new QComboBox(grpTipoComunicacao), "cboPortaSerial", QStringLiteral("Porta de comunicação serial"));
    cboPortaSerial->addItems(ports);
    lblPortaSerial = MakeLabel(QStringLiteral("Porta:"), "lblPortaSerial", cboPortaSerial, grpTipoComunicacao);
    cboBaudRateImpressora = Named(new QComboBox(grpTipoComunicacao), "cboBaudRateImpressora");
    cboBaudRateImpressora->addItems({QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("1200"),
                                     QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                                     QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("28800"),
                                     QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")});
    cboBaudRateImpressora->setCurrentText(QStringLiteral("9600"));
    lblBaudRateImpressora = MakeLabel(QStringLiteral("Velocidade da porta - Baud Rate"), "lblBaudRateImpressora",
                                      cboBaudRateImpressora, grpTipoComunicacao);
    radSpooler = Named(new QRadioButton(QStringLiteral("Spooler"), grpTipoComunicacao), "radSpooler",
                       QStringLiteral("Spooler de impressão do windows"));
    cboImpPadrao = Named(new QComboBox(grpTipoComunicacao), "cboImpPadrao", QStringLiteral("Impressora padrão"));
    // The first printer added becomes the current one, so a printer is already chosen until
    // SetNomeImpPadrao says otherwise.
    cboImpPadrao->addItems(printers);
    cboImpPadrao->setMinimumContentsLength(24);
    lblImpPadrao = MakeLabel(QStringLiteral("Impressora padrão (Spooler)"), "lblImpPadrao", cboImpPadrao, grpTipoComunicacao);

    auto* comunicacao = new QGridLayout(grpTipoComunicacao);
    comunicacao->addWidget(radSerial, 0, 0);
    comunicacao->addWidget(lblPortaSerial, 0, 1);
    comunicacao->addWidget(cboPortaSerial, 1, 1);
    comunicacao->addWidget(lblBaudRateImpressora, 0, 2);
    comunicacao->addWidget(cboBaudRateImpressora, 1, 2);
    comunicacao->addWidget(radSpooler, 2, 0);
    comunicacao->addWidget(lblImpPadrao, 2, 1, 1, 2);
    comunicacao->addWidget(cboImpPadrao, 3, 1, 1, 2);
    comunicacao->setColumnStretch(1, 1);
    comunicacao->setColumnStretch(2, 1);

    edtQtdeLinhasAvancar = MakeIntegerEdit("edtQtdeLinhasAvancar", this);
    lblQtdeLinhasAvancar = MakeLabel(QStringLiteral("Qtde linhas avançar "), "lblQtdeLinhasAvancar", edtQtdeLinhasAvancar, this);
    edtQtdeVias = MakeIntegerEdit("edtQtdeVias", this);
    edtQtdeVias->setText(QStringLiteral("1"));
    lblQtdeVias = MakeLabel(QStringLiteral("Qtde vias"), "lblQtdeVias", edtQtdeVias, this);
    chkAtivarGuilhotina = Named(new QCheckBox(QStringLiteral("Ativar guilhotina"), this), "chkAtivarGuilhotina");
    chkPreVisualizar = Named(new QCheckBox(QStringLiteral("Pré-Visualizar"), this), "chkPreVisualizar");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lblModeloImpressora, 0, 0, 1, 2);
    grid->addWidget(cboModeloImpressora, 1, 0, 1, 2);
    grid->addWidget(grpTipoComunicacao, 2, 0, 1, 4);
    grid->addWidget(lblQtdeLinhasAvancar, 3, 0);
    grid->addWidget(edtQtdeLinhasAvancar, 4, 0);
    grid->addWidget(lblQtdeVias, 3, 1);
    grid->addWidget(edtQtdeVias, 4, 1);
    grid->addWidget(chkAtivarGuilhotina, 4, 2);
    grid->addWidget(chkPreVisualizar, 4, 3);
    grid->setColumnStretch(3, 1);

    setTabOrder(cboModeloImpressora, radSerial);
    setTabOrder(radSerial, cboPortaSerial);
    setTabOrder(cboPortaSerial, cboBaudRateImpressora);
    setTabOrder(cboBaudRateImpressora, radSpooler);
    setTabOrder(radSpooler, cboImpPadrao);
    setTabOrder(cboImpPadrao, edtQtdeLinhasAvancar);
    setTabOrder(edtQtdeLinhasAvancar, edtQtdeVias);
    setTabOrder(edtQtdeVias, chkAtivarGuilhotina);
    setTabOrder(chkAtivarGuilhotina, chkPreVisualizar);

    // Connected only after the lists are filled: adding the first model already moves the current
    // index and would run the rule before the other controls exist.
    connect(cboModeloImpressora, &QComboBox::currentIndexChanged, this, [this] { ApplyModelRule(); });
    for (QComboBox* list : {cboPortaSerial, cboBaudRateImpressora, cboImpPadrao})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    // Picking one button unticks the other, so both emit toggled. Only the newly ticked one goes
    // on, which gives one change per pick.
    for (QRadioButton* radio : {radSerial, radSpooler})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (!checked)
                return;
            // Ticks made by SetTipoComunicacao arrive with notify_ false and leave the flag to
            // that method.
            if (notify_)
                tipoArquivo_ = false;  // the user picked serial or spooler
            Changed();
        });
    for (QCheckBox* box : {chkAtivarGuilhotina, chkPreVisualizar})
        connect(box, &QCheckBox::toggled, this, [this] { Changed(); });
    for (TkwEdit* edit : {edtQtdeLinhasAvancar, edtQtdeVias})
        connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });

    // As loaded from its form: the printers are listed, 3 lines, the cutter on.
    RunQuietly([this] {
        SetQtdeLinhasAvancar(3);
        chkAtivarGuilhotina->setChecked(true);
    });
    // Model 0 is current here, so the serial controls, lines to feed, cutter and copies start
    // disabled and the preview enabled.
    SetFullMode();
}

void TfmeConfigImpressora::Changed()
{
    if (notify_ && OnChange)
        OnChange();
}

// Runs the action with notifications off, then puts back the earlier value rather than true, so
// calls can nest: Clear calls SetTipoComunicacao, whose own RunQuietly ends with notify_ still
// false, and its Changed raises nothing.
void TfmeConfigImpressora::RunQuietly(const std::function<void()>& action)
{
    const bool previous = notify_;
    notify_ = false;
    try {
        action();
    } catch (...) {
        // Without this an exception in the action would leave the panel silent from then on.
        notify_ = previous;
        throw;
    }
    notify_ = previous;
}

// Qt refuses to untick the checked button of an auto-exclusive group, so exclusivity is lifted
// while the tick is removed. The toggled(false) that follows is ignored by the handler.
void TfmeConfigImpressora::Untick(QRadioButton* radio)
{
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
}

int TfmeConfigImpressora::Modelo() const
{
    return cboModeloImpressora->currentIndex();
}

void TfmeConfigImpressora::SetModelo(int index)
{
    // The signal would run the rule through its handler. With it blocked, the direct call runs the
    // rule exactly once, even when the index does not change.
    const QSignalBlocker blocker(cboModeloImpressora);
    cboModeloImpressora->setCurrentIndex(index);
    ApplyModelRule();
}

// The value 2 needs both the flag and two unticked buttons. No button and no flag reads as 1, for
// example after ApplyModelRule has unticked serial.
int TfmeConfigImpressora::TipoComunicacao() const
{
    if (radSerial->isChecked())
        return 0;
    return tipoArquivo_ && !radSpooler->isChecked() ? 2 : 1;
}

// Moves the buttons quietly and raises one change at the end, even when the kind stays the same.
// Type 2 clears both buttons and sets the flag, so it reads back as 2; an unknown type such as 5
// clears both without the flag and reads back as 1.
void TfmeConfigImpressora::SetTipoComunicacao(int type)
{
    RunQuietly([&] {
        tipoArquivo_ = false;
        if (type == 0) {
            radSerial->setChecked(true);
        } else if (type == 1) {
            radSpooler->setChecked(true);
        } else {
            // A file (or any other kind): neither button.
            Untick(radSerial);
            Untick(radSpooler);
            tipoArquivo_ = type == 2;
        }
    });
    Changed();
}

QString TfmeConfigImpressora::Porta() const
{
    return cboPortaSerial->currentText();
}

// The search is exact and case-sensitive, so a stored com3 is added beside a listed COM3. An empty
// port that is not listed gives index -1, which selects nothing.
void TfmeConfigImpressora::SetPorta(const QString& port)
{
    if (!port.isEmpty() && cboPortaSerial->findText(port) < 0)
        cboPortaSerial->addItem(port);
    cboPortaSerial->setCurrentIndex(cboPortaSerial->findText(port));
}

QString TfmeConfigImpressora::Velocidade() const
{
    return cboBaudRateImpressora->currentText();
}

// Unlike a port, a speed outside the list is not added: findText gives -1, nothing stays selected
// and Velocidade reads as empty.
void TfmeConfigImpressora::SetVelocidade(const QString& speed)
{
    cboBaudRateImpressora->setCurrentIndex(cboBaudRateImpressora->findText(speed));
}

QString TfmeConfigImpressora::NomeImpPadrao() const
{
    return cboImpPadrao->currentText();
}

bool TfmeConfigImpressora::ImpressoraEscolhida() const
{
    return cboImpPadrao->currentIndex() >= 0;
}

void TfmeConfigImpressora::SetNomeImpPadrao(const QString& name)
{
    // A printer that is not installed selects none, so no other printer is written in its place.
    cboImpPadrao->setCurrentIndex(cboImpPadrao->findText(name));
}

int TfmeConfigImpressora::QtdeLinhasAvancar() const
{
    return static_cast<int>(edtQtdeLinhasAvancar->GetAsInteger());
}

void TfmeConfigImpressora::SetQtdeLinhasAvancar(int lines)
{
    edtQtdeLinhasAvancar->SetAsInteger(lines);
}

int TfmeConfigImpressora::QtdeVias() const
{
    return static_cast<int>(edtQtdeVias->GetAsInteger());
}

void TfmeConfigImpressora::SetQtdeVias(int copies)
{
    edtQtdeVias->SetAsInteger(copies);
}

bool TfmeConfigImpressora::AtivarGuilhotina() const
{
    return chkAtivarGuilhotina->isChecked();
}

void TfmeConfigImpressora::SetAtivarGuilhotina(bool on)
{
    chkAtivarGuilhotina->setChecked(on);
}

bool TfmeConfigImpressora::PreVisualizar() const
{
    return chkPreVisualizar->isChecked();
}

void TfmeConfigImpressora::SetPreVisualizar(bool on)
{
    chkPreVisualizar->setChecked(on);
}

// Blanks the values without raising OnChange; the printer choice and the copies are left alone.
// The model rule is not run, so the controls stay enabled or disabled as they were until SetModelo
// or one of the two modes runs it.
void TfmeConfigImpressora::Clear()
{
    RunQuietly([this] {
        {
            const QSignalBlocker blocker(cboModeloImpressora);
            cboModeloImpressora->setCurrentIndex(kGenerico);
        }
        SetTipoComunicacao(1);
        cboPortaSerial->setCurrentIndex(-1);
        cboBaudRateImpressora->setCurrentIndex(-1);
        SetQtdeLinhasAvancar(0);
        chkAtivarGuilhotina->setChecked(false);
        chkPreVisualizar->setChecked(false);
    });
}

// Narrows the panel to the generic model and the spooler and locks both choices; the rule already
// disables the serial side. OnChange is not raised, so a caller that stores these values has to do
// it itself.
void TfmeConfigImpressora::SetPageOnlyMode()
{
    RunQuietly([this] {
        {
            const QSignalBlocker blocker(cboModeloImpressora);
            cboModeloImpressora->setCurrentIndex(kGenerico);
        }
        // Needed because the blocked signal did not run it. It unticks serial, then
        // SetTipoComunicacao ticks the spooler, which also drops a loaded file kind.
        ApplyModelRule();
        cboModeloImpressora->setEnabled(false);
        SetTipoComunicacao(1);
        radSpooler->setEnabled(false);
        chkAtivarGuilhotina->setChecked(false);
    });
}

// Unlocks what SetPageOnlyMode locked. The model stays as it is and the rule runs again, so any
// model but the generic one gets its copies set back to 1.
void TfmeConfigImpressora::SetFullMode()
{
    RunQuietly([this] {
        ApplyModelRule();
        cboModeloImpressora->setEnabled(true);
        radSpooler->setEnabled(true);
    });
}

// Index 0 allows the preview; any other index allows serial, lines to feed, cutter and copies.
// Going from 0 to 2 enables those controls, clears and disables the preview and sets the copies to
// 1. Going back to 0 disables them and unticks serial, but the numbers in the fields stay.
void TfmeConfigImpressora::ApplyModelRule()
{
    const bool bobina = cboModeloImpressora->currentIndex() != kGenerico;
    RunQuietly([&] {
        edtQtdeVias->setEnabled(false);
        for (QWidget* control : std::initializer_list<QWidget*>{edtQtdeLinhasAvancar, lblQtdeLinhasAvancar,
                                                                chkAtivarGuilhotina, radSerial, cboPortaSerial,
                                                                cboBaudRateImpressora})
            control->setEnabled(bobina);
        // A disabled button keeps its tick, so TipoComunicacao would go on reporting serial.
        if (!bobina)
            Untick(radSerial);
        chkPreVisualizar->setEnabled(!bobina);
        if (bobina) {
            chkPreVisualizar->setChecked(false);
            edtQtdeVias->setEnabled(true);
            SetQtdeVias(1);
        }
    });
    // Stands outside the quiet block, so a change of model raises one OnChange for all its
    // effects, or none when a mode method is the caller.
    Changed();
}

/*
 * Edits two station settings of the product search: the field it opens on and the starting state
 * of its additional-references option. The constructor builds the controls and fills them from the
 * settings object, which it holds by reference, so that object must outlive the dialog. An OK
 * click goes through Gravar, which writes both values and only then sets the result that Execute
 * reports as true.
 */
#include "products/pesquisa/fmDlgConfiguracoesPesquisaProduto.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/settings/LocalConfig.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "products/pesquisa/uPesquisaProdutoConfig.h"
#include "shell/controls/kwButton.h"

TfrmDlgConfiguracoesPesquisaProduto::TfrmDlgConfiguracoesPesquisaProduto(QWidget* parent, TLocalConfig* settings)
    : TfrmDlgOkCancelHelpApp(parent), settings_(settings ? *settings : GetLocalConfig())
{
    setObjectName(QStringLiteral("frmDlgConfiguracoesPesquisaProduto"));
    setWindowTitle(QStringLiteral("Configurações da pesquisa"));
    painel_ = new QWidget(this);
    auto* layout = new QVBoxLayout(painel_);
    layout->setContentsMargins(0, 0, 0, 0);
    lblCampo = new QLabel(QStringLiteral("&Campo de pesquisa:"), painel_);
    cboCampo = new QComboBox(painel_);
    cboCampo->setObjectName(QStringLiteral("cboCampo"));
    cboCampo->setToolTip(QStringLiteral("Escolha o campo a pesquisar"));
    // Position p opens the search on field p - 1; position 0 on the field of the last search.
    cboCampo->addItems({QStringLiteral("Lembrar último campo"), QStringLiteral("Código"),
                        QStringLiteral("Descrição"), QStringLiteral("Código de  Barras"),
                        QStringLiteral("Referência"), QStringLiteral("Observação"), QStringLiteral("Cód. Marca"),
                        QStringLiteral("Descrição Marca")});
    lblCampo->setBuddy(cboCampo);
    chkRefAdicionais = new QCheckBox(QStringLiteral("Pesquisar nas referências adicionais por padrão"), painel_);
    chkRefAdicionais->setObjectName(QStringLiteral("chkRefAdicionais"));
    layout->addWidget(lblCampo);
    layout->addWidget(cboCampo);
    layout->addSpacing(8);
    layout->addWidget(chkRefAdicionais);
    layout->addStretch(1);
    setTabOrder(cboCampo, chkRefAdicionais);
    setTabOrder(chkRefAdicionais, btnOk);

    // Stored numbers count fields from 0 and -1 stands for the last one used, so -1 gives position
    // 0 and 3 gives position 4. A number outside the list, such as 7 with eight entries, also
    // falls back to position 0.
    const int posicao = settings_.GetIndiceCampoPesquisaProduto() + 1;
    cboCampo->setCurrentIndex(posicao >= 0 && posicao < cboCampo->count() ? posicao : 0);
    chkRefAdicionais->setChecked(settings_.ReadBoolDef(QString::fromLatin1(kChavePesquisarRefAdic), false));

    // The button carries no result of its own, so the dialog ends with mrOk only after Gravar has
    // written the settings.
    btnOk->SetModalResult(mrNone);
    GuardOkClick([this] { Gravar(); });
    const QSize hint = painel_->sizeHint();
    resize(std::max(360, hint.width() + 32), 42 + 16 + hint.height() + 16 + 25 + 12);
}

void TfrmDlgConfiguracoesPesquisaProduto::Gravar()
{
    // Undoes the shift made on loading: position 0 is stored as -1, position 4 as 3.
    settings_.SetIndiceCampoPesquisaProduto(cboCampo->currentIndex() - 1);
    settings_.WriteBool(QString::fromLatin1(kChavePesquisarRefAdic), chkRefAdicionais->isChecked());
    SetModalResult(mrOk);
}

void TfrmDlgConfiguracoesPesquisaProduto::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelpApp::resizeEvent(event);
    // The panel ends 8 pixels above the OK button; on a very low window its height stops at 0
    // instead of turning negative.
    painel_->setGeometry(16, 42 + 12, width() - 32, std::max(0, btnOk->y() - 42 - 12 - 8));
}

void TfrmDlgConfiguracoesPesquisaProduto::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelpApp::showEvent(event);
    cboCampo->setFocus(Qt::OtherFocusReason);
}

bool TfrmDlgConfiguracoesPesquisaProduto::Execute(TLocalConfig* settings)
{
    TfrmDlgConfiguracoesPesquisaProduto dialog(nullptr, settings);
    return dialog.ShowModal() == mrOk;
}

REGISTER_SCREEN(TfrmDlgConfiguracoesPesquisaProduto);

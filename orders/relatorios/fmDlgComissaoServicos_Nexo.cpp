/*
 * Builds the per-technician commission dialog on top of a base that brings the OK, cancel and help
 * buttons, which it relabels or hides. The technician's code is resolved by the shared helpers of
 * the report dialogs, on leaving the box or through the search. Printing reads the controls in
 * CriarRelatorio, which checks the period and makes a single kind of report, then previews it
 * while the dialog stays open. The status is passed as an index into rbStatus, so the button order
 * in the constructor must match what the report expects.
 */
#include "orders/relatorios/fmDlgComissaoServicos_Nexo.h"

#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico_Tesl_Nexo.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

TfrmDlgComissaoServicos_Nexo::TfrmDlgComissaoServicos_Nexo(QWidget* parent) : TfrmDlgOkCancelHelp(parent)
{
    setObjectName(QStringLiteral("frmDlgComissaoServicos_Nexo"));
    setWindowTitle(QStringLiteral("Relatório de Comissões sobre os Serviços - Por Técnico"));
    auto* cabecalho = new QLabel(QStringLiteral("Relatório de Comissões sobre os Serviços - Por Técnico"), this);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
    fmePeriodo1 = new TfmePeriodo(this);
    fmePeriodo1->setObjectName(QStringLiteral("fmePeriodo1"));
    // Both ends start at today, so an untouched period covers one day.
    fmePeriodo1->SetDataIni(QDate::currentDate());
    fmePeriodo1->SetDataFin(QDate::currentDate());
    auto* status = GrupoOpcoes(this, QStringLiteral("Status"), "rgpStatus",
                               {{&rbStatus[0], "Pendentes"}, {&rbStatus[1], "Concluidas"}, {&rbStatus[2], "Faturadas"},
                                {&rbStatus[3], "Todas"}});
    rbStatus[0]->setChecked(true);
    auto* rotulo = new QLabel(QStringLiteral("&Técnico:"), this);
    edtVendedor = new TkwEdit(this);
    edtVendedor->setObjectName(QStringLiteral("edtVendedor"));
    edtVendedor->SetOptions(foNumeric);
    // With digits only and at most six of them, what the clerk types always converts to an int,
    // 999999 at the largest.
    SomenteDigitos(*edtVendedor, 6);
    edtVendedor->setText(QStringLiteral("0"));
    edtVendedor->setFixedWidth(60);
    rotulo->setBuddy(edtVendedor);
    edtNomeVendedor = new TkwEdit(this);
    edtNomeVendedor->setObjectName(QStringLiteral("edtNomeVendedor"));
    edtNomeVendedor->setReadOnly(true);
    edtNomeVendedor->setFocusPolicy(Qt::NoFocus);
    spdPesquisaTecnico = BotaoPesquisa(this, "spdPesquisaTecnico", edtVendedor,
                                       [this] { GuardedCall([this] { spdPesquisaTecnicoClick(); }); });
    rgpTipoTecnico = GrupoOpcoes(this, QStringLiteral("Tipo de Técnico..."), "rgpTipoTecnico",
                                 {{&rbTecnicoOS, "OS's"}, {&rbTecnicoServicos, "Serviços"}});
    // This choice must be set even where the group is hidden: CriarRelatorio reads rbTecnicoOS in
    // every edition, and with "Serviços" checked it passes false.
    rbTecnicoServicos->setChecked(true);
    const int edicao = Config().GetCodCliente();
    // Only editions 10 and 22 let the clerk choose between the two kinds of technician.
    rgpTipoTecnico->setVisible(edicao == 10 || edicao == 22);
    btnOk->setText(QStringLiteral("Imprimir"));
    btnCancela->setText(QStringLiteral("Fechar"));
    btnAjuda->hide();
    // "Imprimir" runs a report and leaves the dialog open for the next one.
    btnOk->SetModalResult(mrNone);

    auto* tecnico = new QHBoxLayout;
    tecnico->addWidget(rotulo);
    tecnico->addWidget(edtVendedor);
    tecnico->addWidget(spdPesquisaTecnico);
    tecnico->addWidget(edtNomeVendedor, 1);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(status);
    opcoes->addWidget(rgpTipoTecnico);
    opcoes->addStretch();
    auto* layout = new QVBoxLayout(this);
    // The bottom margin of 8 + 25 + 12 = 45 pixels keeps the layout clear of the strip for the
    // base's buttons, which are not added to this layout.
    layout->setContentsMargins(16, 12, 16, 8 + 25 + 12);
    layout->addWidget(cabecalho);
    layout->addWidget(fmePeriodo1);
    layout->addLayout(tecnico);
    layout->addLayout(opcoes);
    layout->addStretch();
    setMinimumSize(560, 330);
    resize(minimumSizeHint().expandedTo(minimumSize()));

    LookUpOnExit(edtVendedor, [this] { edtVendedorExit(); });
    GuardOkClick([this] { btnOkClick(); });
    fmePeriodo1->edtDataIni->setFocus();
}

// An unknown or inactive code leaves 0 in the box and the helper's default message in the name.
void TfrmDlgComissaoServicos_Nexo::edtVendedorExit()
{
    BuscarTecnico(*edtVendedor, *edtNomeVendedor);
}

// Code and name both come from the search dialog, with no query here; a cancelled search
// overwrites them with 0 and the message.
void TfrmDlgComissaoServicos_Nexo::spdPesquisaTecnicoClick()
{
    PesquisarTecnico(*edtVendedor, *edtNomeVendedor);
}

// Returns a report that the caller owns, or null after warning about a reversed period.
std::unique_ptr<TqrComissoes_Servicos_Analitico_Tesl_Nexo> TfrmDlgComissaoServicos_Nexo::CriarRelatorio()
{
    const QDate inicio = fmePeriodo1->GetDataIni().toDate();
    const QDate fim = fmePeriodo1->GetDataFin().toDate();
    // The same day at both ends is valid; only an earlier end is refused.
    if (fim < inicio) {
        ShowWarning(QStringLiteral("A data inicial não pode ser maior do que a final!"));
        fmePeriodo1->edtDataIni->setFocus();
        return nullptr;
    }
    // The index of the checked button is the status: "Concluidas" gives 1, "Todas" gives 3.
    int status = 0;
    for (int i = 0; i < 4; ++i)
        if (rbStatus[i]->isChecked())
            status = i;
    return TqrComissoes_Servicos_Analitico_Tesl_Nexo::Criar(inicio, fim, status, edtVendedor->text().trimmed().toInt(),
                                                           rbTecnicoOS->isChecked());
}

void TfrmDlgComissaoServicos_Nexo::btnOkClick()
{
    {
        std::unique_ptr<TqrComissoes_Servicos_Analitico_Tesl_Nexo> report = CriarRelatorio();
        // Null means the clerk has already been warned and the focus is on the first date, so
        // nothing more is shown.
        if (!report)
            return;
        report->Preview();
    }
    // Runs after the inner block has destroyed the report, so pending events are handled without
    // it.
    QCoreApplication::processEvents();
}

// The main window gets a factory that builds a new dialog on each call, so choices from an earlier
// opening don't carry over.
void RegisterComissaoServicos_Nexo()
{
    FormRegistry().RegisterDialog(QStringLiteral("TfrmDlgComissaoServicos_Nexo"),
                                  [] { return std::unique_ptr<QDialog>(new TfrmDlgComissaoServicos_Nexo()); });
}

REGISTER_SCREEN(TfrmDlgComissaoServicos_Nexo);

/*
 * Builds the dialog that asks for a services commission report and turns its choices into one of
 * four report classes. The constructor creates the controls and ties the mechanic's code box to
 * its lookups: one query when the clerk leaves the box, one search dialog from the button or F3.
 * Printing goes through CriarRelatorio, which reads the controls afresh, checks the period and
 * hands back a report or null. Status and line order travel as plain indexes into the radio
 * arrays, so the order of the buttons in the constructor is part of the contract with the reports.
 */
#include "orders/relatorios/fmDlgComissaoServicos.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/connection/ConsultaFactory.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico_RM_Marvesa.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico_RM_Marvesa.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

// The control pointers have no initial value, so each one must be created before anything reads
// it: edtVendedor before BotaoPesquisa puts its F3 filter on it, and the radio groups before the
// loop that checks their first buttons.
TfrmComissaoServicos::TfrmComissaoServicos(QWidget* parent) : TfrmDlgGeneric(parent)
{
    setObjectName(QStringLiteral("frmComissaoServicos"));
    setWindowTitle(QStringLiteral("Relatório de Comissões sobre os Serviços"));
    // Enter moves between the boxes, as in every dialog of the reports.
    SetKeyPreview(true);
    auto* cabecalho = new QLabel(QStringLiteral("Relatório de Comissões sobre os Serviços"), this);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
    fmePeriodo1 = new TfmePeriodo(this);
    fmePeriodo1->setObjectName(QStringLiteral("fmePeriodo1"));
    auto* rotulo = new QLabel(QStringLiteral("&Mecânico/Técnico:"), this);
    edtVendedor = new TkwEdit(this);
    edtVendedor->setObjectName(QStringLiteral("edtVendedor"));
    edtVendedor->SetOptions(foNumeric);
    // Six digits keep the code at 999999 or less, well within the int that the lookup and the
    // report read from it.
    edtVendedor->setMaxLength(6);
    edtVendedor->setText(QStringLiteral("0"));
    edtVendedor->setFixedWidth(60);
    rotulo->setBuddy(edtVendedor);
    edtNomeVendedor = new TkwEdit(this);
    edtNomeVendedor->setObjectName(QStringLiteral("edtNomeVendedor"));
    edtNomeVendedor->setReadOnly(true);
    // The name only shows the result of a lookup, so Tab passes over it.
    edtNomeVendedor->setFocusPolicy(Qt::NoFocus);
    spdPesquisaTecnico = BotaoPesquisa(this, "spdPesquisaTecnico", edtVendedor,
                                       [this] { GuardedCall([this] { spdPesquisaTecnicoClick(); }); });

    auto* tipo = GrupoOpcoes(this, QStringLiteral("Tipo Relatório"), "rgpTipoRel",
                             {{&rbAnalitico, "Analítico"}, {&rbSintetico, "Sintético"}});
    // A button's place in rbStatus is the status number given to the report: 0 pending, 1
    // concluded, 2 billed, 3 all. A new option in the middle would shift the later ones.
    auto* situacao = GrupoOpcoes(this, QStringLiteral("Status"), "rgpStatus",
                                 {{&rbStatus[0], "Pendentes"}, {&rbStatus[1], "Concluidas"}, {&rbStatus[2], "Faturadas"},
                                  {&rbStatus[3], "Todas"}});
    auto* ordem = GrupoOpcoes(this, QStringLiteral("Ordenar por..."), "rgpOrdem",
                              {{&rbOrdem[0], "Numero "}, {&rbOrdem[1], "Descricao"}, {&rbOrdem[2], "Placa"},
                               {&rbOrdem[3], "Data"}});
    // Radio buttons exclude each other only within their own group box, so each of the three
    // groups needs its own starting choice.
    for (QRadioButton* primeiro : {rbAnalitico, rbStatus[0], rbOrdem[0]})
        primeiro->setChecked(true);
    btnImprimir = BotaoRelatorio(this, "btnImprimir", QStringLiteral("&Imprimir"));
    btnFechar = BotaoRelatorio(this, "btnFechar", QStringLiteral("&Fechar"));
    btnFechar->SetModalResult(mrCancel);

    auto* mecanico = new QHBoxLayout;
    mecanico->addWidget(rotulo);
    mecanico->addWidget(edtVendedor);
    mecanico->addWidget(spdPesquisaTecnico);
    mecanico->addWidget(edtNomeVendedor, 1);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(tipo);
    opcoes->addWidget(situacao);
    opcoes->addWidget(ordem);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(cabecalho);
    layout->addWidget(fmePeriodo1);
    layout->addLayout(mecanico);
    layout->addLayout(opcoes);
    layout->addStretch();
    layout->addLayout(botoes);
    setMinimumSize(560, 330);
    // Takes the larger of the two sizes in each direction: a layout hint of 600 x 300 opens the
    // dialog at 600 x 330.
    resize(minimumSizeHint().expandedTo(minimumSize()));

    // No lookup runs once the dialog is hidden or when the focus has gone to btnFechar, so a clerk
    // who is closing it sets off no query.
    connect(edtVendedor, &TkwCustomEdit::exited, this, [this] {
        if (isVisible() && focusWidget() != btnFechar)
            GuardedCall([this] { edtVendedorExit(); });
    });
    connect(btnImprimir, &TkwButton::clicked, this, [this] { GuardedCall([this] { btnImprimirClick(); }); });
    fmePeriodo1->edtDataIni->setFocus();
}

void TfrmComissaoServicos::edtVendedorExit()
{
    // Blank text reads as 0, and 0 is looked up like any other code.
    const int codigo = edtVendedor->text().trimmed().toInt();
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    // The coalesce counts a mechanic with a null INATIVO as active; a bare comparison with null
    // would leave him out.
    consulta->SetSQL({QStringLiteral(
        "select ANOME from MECANICOS where ACODMECANICO = :CODIGO and coalesce(INATIVO, 'F') <> 'T'")});
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    consulta->Open();
    // An unknown or inactive code ends as 0, so the rejected number can't reach the report.
    if (consulta->IsEmpty()) {
        edtNomeVendedor->setText(QStringLiteral("Técnico não cadastrado!"));
        edtVendedor->setText(QStringLiteral("0"));
        return;
    }
    edtNomeVendedor->setText(consulta->FieldByName(QStringLiteral("ANOME")).AsString());
}

void TfrmComissaoServicos::spdPesquisaTecnicoClick()
{
    int codigo = 0;
    QString nome;
    // A search launcher that isn't set is handled like a cancelled search: the test comes first
    // and the call is skipped. Either way the earlier code and name are replaced, not kept.
    if (DialogLaunchers().FindMecanico && DialogLaunchers().FindMecanico(codigo, nome)) {
        edtVendedor->setText(QString::number(codigo));
        edtNomeVendedor->setText(nome);
        return;
    }
    edtVendedor->setText(QStringLiteral("0"));
    edtNomeVendedor->setText(QStringLiteral("Técnico não cadastrado, ou Inativo!"));
}

// The caller owns the report returned and must test for null before using it.
std::unique_ptr<TqrGenHeader> TfrmComissaoServicos::CriarRelatorio()
{
    const QDate inicio = fmePeriodo1->GetDataIni().toDate();
    const QDate fim = fmePeriodo1->GetDataFin().toDate();
    // Equal dates pass and give a one-day period; only an end before the start stops here, with
    // the focus put back on the first date.
    if (fim < inicio) {
        ShowWarning(QStringLiteral("A data inicial não pode ser maior do que a final!"));
        fmePeriodo1->edtDataIni->setFocus();
        return nullptr;
    }
    // The checked button's index is the value itself: with "Faturadas" and "Placa" checked, status
    // and ordem both become 2.
    int status = 0;
    int ordem = 0;
    for (int i = 0; i < 4; ++i) {
        if (rbStatus[i]->isChecked())
            status = i;
        if (rbOrdem[i]->isChecked())
            ordem = i;
    }
    const int mecanico = edtVendedor->text().trimmed().toInt();
    // The price-adjusting editions have their own formulas.
    const int edicao = Config().GetCodCliente();
    // The edition picks the formulas and the radio button picks the layout: edition 16 with
    // "Sintético" gets the synthetic variant, edition 10 the standard synthetic one.
    const bool variante = edicao == 5 || edicao == 16 || edicao == 25 || edicao == 30 || edicao == 32 || edicao == 37;
    if (rbSintetico->isChecked()) {
        if (variante)
            return TqrComissoes_Servicos_Sintetico_RM_Marvesa::Criar(inicio, fim, status, mecanico);
        return TqrComissoes_Servicos_Sintetico::Criar(inicio, fim, status, mecanico);
    }
    // Only the analytic reports take ordem; the synthetic ones above have already returned without
    // it.
    if (variante)
        return TqrComissoes_Servicos_Analitico_RM_Marvesa::Criar(inicio, fim, status, mecanico, ordem);
    return TqrComissoes_Servicos_Analitico::Criar(inicio, fim, status, mecanico, ordem);
}

void TfrmComissaoServicos::btnImprimirClick()
{
    {
        std::unique_ptr<TqrGenHeader> report = CriarRelatorio();
        if (!report)
            return;
        report->Preview();
    }
    // The inner block has destroyed the report by now, so the events waiting here are handled
    // after it is gone.
    QCoreApplication::processEvents();
}

// Registers a factory, not an instance: each call makes a new dialog without a parent, owned by
// the unique_ptr it returns.
void RegisterComissaoServicos()
{
    FormRegistry().RegisterDialog(QStringLiteral("TfrmComissaoServicos"),
                                  [] { return std::unique_ptr<QDialog>(new TfrmComissaoServicos()); });
}

REGISTER_SCREEN(TfrmComissaoServicos);

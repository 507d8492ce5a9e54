/*
 * Collects the choices for a commission report on service orders and quotes, then builds and
 * previews that report. The receptionist or technician radio decides which table the person's code
 * belongs to, so changing the radio, leaving the code field and using the search button all end by
 * refreshing edtNome. On OK, btnOkClick calls CriarRelatorio, which copies the widgets into a
 * Parametros record and passes it to TqrComissoes_OS_Orcamentos::Criar. The widgets are the only
 * state, so a second run simply reads them again.
 */
#include "orders/relatorios/fmDlgComissoes_OS_Orcamentos.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/connection/ConsultaFactory.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/repComissoes_OS_Orcamentos.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwButton.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

// Widgets are created and given their defaults before the radio and exit handlers are connected,
// so setting those defaults runs no lookup and edtNome starts empty.
TfrmDlgComissoes_OS_Orcamentos::TfrmDlgComissoes_OS_Orcamentos(QWidget* parent) : TfrmDlgOkCancelHelp(parent)
{
    setObjectName(QStringLiteral("frmDlgComissoes_OS_Orcamentos"));
    setWindowTitle(QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"));
    auto* cabecalho = new QLabel(QStringLiteral("Relatório de Comissões sobre as OS / Orçamentos"), this);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
    fmePeriodo1 = new TfmePeriodo(this);
    fmePeriodo1->setObjectName(QStringLiteral("fmePeriodo1"));
    // Both ends start at the current date, so the untouched dialog asks for a single day.
    fmePeriodo1->SetDataIni(QDate::currentDate());
    fmePeriodo1->SetDataFin(QDate::currentDate());
    radTecnico = new QRadioButton(QStringLiteral("Técnico"), this);
    radTecnico->setObjectName(QStringLiteral("radTecnico"));
    radRecepcionista = new QRadioButton(QStringLiteral("Recepcionista"), this);
    radRecepcionista->setObjectName(QStringLiteral("radRecepcionista"));
    radRecepcionista->setChecked(true);
    // The group covers just these two radios, so choosing one clears the other and Tecnico() can
    // test radTecnico alone.
    auto* pessoas = new QButtonGroup(this);
    pessoas->setExclusive(true);
    pessoas->addButton(radRecepcionista);
    pessoas->addButton(radTecnico);
    lblTipoTecnico = new QLabel(QStringLiteral("Recepcionista:"), this);
    lblTipoTecnico->setObjectName(QStringLiteral("lblTipoTecnico"));
    edtCodigo = new TkwEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->SetOptions(foNumeric);
    SomenteDigitos(*edtCodigo, 6);
    edtCodigo->setText(QStringLiteral("0"));
    edtCodigo->setFixedWidth(60);
    lblTipoTecnico->setBuddy(edtCodigo);
    edtNome = new TkwEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setReadOnly(true);
    edtNome->setFocusPolicy(Qt::NoFocus);
    spdPesquisaTecnico = BotaoPesquisa(this, "spdPesquisaTecnico", edtCodigo,
                                       [this] { GuardedCall([this] { spdPesquisaTecnicoClick(); }); });

    // The position in rbOrdem is the value sent to the report: "Cliente" is rbOrdem[1] and becomes
    // ordem 1. The same holds for rbStatus and rbComissoes, so reordering the captions changes
    // what CriarRelatorio asks for.
    auto* ordem = GrupoOpcoes(this, QStringLiteral("Ordenar por..."), "rgpOrdem",
                              {{&rbOrdem[0], "Numero "}, {&rbOrdem[1], "Cliente"}, {&rbOrdem[2], "Valor"},
                               {&rbOrdem[3], "Data"}});
    auto* status = GrupoOpcoes(this, QStringLiteral("Status"), "rgpStatus",
                               {{&rbStatus[0], "Pendentes"}, {&rbStatus[1], "Concluidas"}, {&rbStatus[2], "Faturadas"},
                                {&rbStatus[3], "Todas"}});
    auto* tipo = GrupoOpcoes(this, QStringLiteral("Tipo Relatório"), "rgpTipoRel",
                             {{&rbAnalitico, "Analítico"}, {&rbSintetico, "Sintético"}});
    auto* comissoes = GrupoOpcoes(this, QStringLiteral("Seleção de Comissões"), "rgpComissoes",
                                  {{&rbComissoes[0], "Com"}, {&rbComissoes[1], "Sem"}, {&rbComissoes[2], "Todos"}});
    for (QRadioButton* primeiro : {rbOrdem[0], rbStatus[0], rbAnalitico, rbComissoes[0]})
        primeiro->setChecked(true);
    btnAjuda->hide();
    // OK runs a report and leaves the dialog open for the next one.
    btnOk->SetModalResult(mrNone);

    auto* pessoa = new QHBoxLayout;
    pessoa->addWidget(radRecepcionista);
    pessoa->addWidget(radTecnico);
    pessoa->addStretch();
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(lblTipoTecnico);
    codigo->addWidget(edtCodigo);
    codigo->addWidget(spdPesquisaTecnico);
    codigo->addWidget(edtNome, 1);
    auto* opcoes = new QHBoxLayout;
    for (QGroupBox* grupo : {ordem, status, tipo, comissoes})
        opcoes->addWidget(grupo);
    auto* layout = new QVBoxLayout(this);
    // The bottom margin adds up to 45 pixels, which keeps the layout clear of the buttons that the
    // base dialog provides.
    layout->setContentsMargins(16, 12, 16, 8 + 25 + 12);
    layout->addWidget(cabecalho);
    layout->addWidget(fmePeriodo1);
    layout->addLayout(pessoa);
    layout->addLayout(codigo);
    layout->addLayout(opcoes);
    layout->addStretch();
    setMinimumSize(600, 360);
    // Takes the larger value in each direction: a layout hint of 640 x 300 against the 600 x 360
    // minimum opens at 640 x 360.
    resize(minimumSizeHint().expandedTo(minimumSize()));

    // clicked is not emitted by setChecked, so code that switches the radio itself must also call
    // TipoClick, or the label and the name keep describing the other kind of person.
    for (QRadioButton* botao : {radTecnico, radRecepcionista})
        connect(botao, &QRadioButton::clicked, this, [this] { GuardedCall([this] { TipoClick(); }); });
    LookUpOnExit(edtCodigo, [this] { edtCodigoExit(); });
    GuardOkClick([this] { btnOkClick(); });
    fmePeriodo1->edtDataIni->setFocus();
}

bool TfrmDlgComissoes_OS_Orcamentos::Tecnico() const
{
    return radTecnico->isChecked();
}

QString TfrmDlgComissoes_OS_Orcamentos::NaoCadastrado() const
{
    // Shared by the lookup and the search, so both report a missing person in the same words for
    // the current radio.
    return Tecnico() ? QStringLiteral("Técnico não cadastrado") : QStringLiteral("Recepcionista não cadastrado");
}

void TfrmDlgComissoes_OS_Orcamentos::TipoClick()
{
    lblTipoTecnico->setText(Tecnico() ? QStringLiteral("Técnico") : QStringLiteral("Recepcionista"));
    // The same number means another person in the other table, so code 12 has to be looked up
    // again as soon as the radio changes.
    edtCodigoExit();
}

void TfrmDlgComissoes_OS_Orcamentos::edtCodigoExit()
{
    // Blank or non-numeric text converts to 0, and 0 is looked up like any other code.
    const int codigo = edtCodigo->text().trimmed().toInt();
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    // The radio picks one of two fixed statements; the typed code travels only as the CODIGO
    // parameter. Both select ANOME, which lets the code below read the result without knowing the
    // table.
    consulta->SetSQL({Tecnico() ? QStringLiteral("select ANOME from MECANICOS where ACODMECANICO = :CODIGO")
                                : QStringLiteral("select ANOME from VENDEDORES where ACODVENDEDOR = :CODIGO")});
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    consulta->Open();
    // A missing row puts the not-registered text in the name field instead of opening a message,
    // so the user can go on to another field.
    edtNome->setText(consulta->IsEmpty() ? NaoCadastrado()
                                         : consulta->FieldByName(QStringLiteral("ANOME")).AsString().trimmed());
}

void TfrmDlgComissoes_OS_Orcamentos::spdPesquisaTecnicoClick()
{
    int codigo = 0;
    QString nome;
    bool ok = false;
    // Each launcher is tested before it is called, so one that was not set counts as a search
    // without a choice. On success it has filled codigo and nome.
    if (Tecnico())
        ok = DialogLaunchers().FindMecanico && DialogLaunchers().FindMecanico(codigo, nome);
    else
        ok = DialogLaunchers().FindVendedor && DialogLaunchers().FindVendedor(3, codigo, nome);
    if (!ok) {
        edtNome->setText(NaoCadastrado());
        return;
    }
    // The name comes from the search itself, so no further query is made here.
    edtCodigo->setText(QString::number(codigo));
    edtNome->setText(nome);
}

std::unique_ptr<TqrComissoes_OS_Orcamentos> TfrmDlgComissoes_OS_Orcamentos::CriarRelatorio()
{
    TqrComissoes_OS_Orcamentos::Parametros p;
    // The period goes in twice: as dates, where a null value turns into an invalid QDate, and as
    // the text shown in the two edits.
    p.inicio = fmePeriodo1->GetDataIni().toDate();
    p.fim = fmePeriodo1->GetDataFin().toDate();
    p.textoInicio = fmePeriodo1->edtDataIni->text();
    p.textoFim = fmePeriodo1->edtDataFin->text();
    p.tecnico = Tecnico();
    p.codigo = edtCodigo->text().trimmed().toInt();
    // The index of the checked radio is the value: with "Faturadas" checked, rbStatus[2] sets
    // status to 2. Where no radio of a group is checked, the field keeps the default from
    // Parametros.
    for (int i = 0; i < 4; ++i) {
        if (rbOrdem[i]->isChecked())
            p.ordem = i;
        if (rbStatus[i]->isChecked())
            p.status = i;
    }
    for (int i = 0; i < 3; ++i)
        if (rbComissoes[i]->isChecked())
            p.comissoes = i;
    p.sintetico = rbSintetico->isChecked();
    return TqrComissoes_OS_Orcamentos::Criar(p);
}

void TfrmDlgComissoes_OS_Orcamentos::btnOkClick()
{
    {
        // The inner block destroys the report as soon as Preview returns, so the events processed
        // afterwards run when it is already gone.
        std::unique_ptr<TqrComissoes_OS_Orcamentos> report = CriarRelatorio();
        report->Preview();
    }
    QCoreApplication::processEvents();
}

void RegisterComissoes_OS_Orcamentos()
{
    // Hands over a factory rather than an instance, so each call builds a new dialog with its
    // default choices, and the caller owns it through the unique_ptr.
    FormRegistry().RegisterDialog(QStringLiteral("TfrmDlgComissoes_OS_Orcamentos"),
                                  [] { return std::unique_ptr<QDialog>(new TfrmDlgComissoes_OS_Orcamentos()); });
}

REGISTER_SCREEN(TfrmDlgComissoes_OS_Orcamentos);

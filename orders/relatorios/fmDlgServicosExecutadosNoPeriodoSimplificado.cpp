/*
 * Collects a period, a technician and three radio choices, and hands them to the report as one
 * TParametros value. The constructor builds the controls and wires the OK button, the leaving of
 * the technician field and the search key. btnOkClick checks the period first, then calls
 * Parametros to read the controls and passes the result to Imprimir. The radio arrays link the two
 * halves: the position at which the constructor places a button is the number Parametros reads
 * back.
 */
#include "orders/relatorios/fmDlgServicosExecutadosNoPeriodoSimplificado.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"

namespace {

// Shared by the F3 search and the field exit, so both give the same message.
const QString kSemTecnico = QStringLiteral("Técnico não cadastrado ou inativo!");

// Returns the index of the first checked button: with only the third checked, 2. With none checked
// it returns 0, the same as for the first.
int Marcado(QRadioButton* const* botoes, int n)
{
    for (int i = 0; i < n; ++i)
        if (botoes[i]->isChecked())
            return i;
    return 0;
}

}  // namespace

TfrmDlgServicosExecutadosNoPeriodoSimplificado::TfrmDlgServicosExecutadosNoPeriodoSimplificado(QWidget* parent)
    : QDialog(parent)
{
    // Sets fmePeriodo, which Parametros and btnOkClick use without a null test.
    QVBoxLayout* principal = ResumoPedidos::IniciarDialogo(
        *this, QStringLiteral("frmDlgServicosExecutadosNoPeriodoSimplificado"), QString(), fmePeriodo,
        QStringLiteral("Serviços Executados no Período - Simplificado"), QStringLiteral("fmePeriodo1"));
    auto* tecnico = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Técnico:"), this);
    edtVendedor = new TkwEdit(this);
    edtVendedor->setObjectName(QStringLiteral("edtVendedor"));
    edtVendedor->setText(QStringLiteral("0"));
    edtVendedor->setMaximumWidth(100);
    SomenteDigitos(*edtVendedor, 6);
    edtVendedor->setToolTip(QStringLiteral("F3 pesquisa o técnico"));
    rotulo->setBuddy(edtVendedor);
    edtNomeVendedor = new QLabel(this);
    edtNomeVendedor->setObjectName(QStringLiteral("edtNomeVendedor"));
    edtNomeVendedor->setMinimumWidth(260);
    tecnico->addWidget(rotulo);
    tecnico->addWidget(edtVendedor);
    tecnico->addWidget(edtNomeVendedor, 1);
    principal->addLayout(tecnico);
    auto* grupos = new QHBoxLayout;
    // Array order matters here: Marcado turns these positions into Status 0 to 3.
    grupos->addWidget(GrupoStatus(this, "rgpStatus", rbStatus[0], rbStatus[1], rbStatus[2], rbStatus[3]));
    grupos->addWidget(GrupoOpcoes(this, QStringLiteral("Ordenar por..."), "rgpOrdem",
                                  {{&rbOrdem[0], "Numero "}, {&rbOrdem[1], "Descrição"}, {&rbOrdem[2], "Placa"},
                                   {&rbOrdem[3], "Status"}}));
    grupos->addWidget(
        GrupoServicosPecas(this, QStringLiteral("Tipo de Relatório"), "rgTipoRel", rbTipo[0], rbTipo[1], rbTipo[2]));
    rbOrdem[0]->setChecked(true);
    principal->addLayout(grupos);
    ResumoPedidos::TerminarDialogo(*this, *principal, btnOk, "btnOk", QStringLiteral("OK"),
                                   btnCancela, "btnCancela", QStringLiteral("Cancela"));

    connect(btnOk, &QPushButton::clicked, this, &TfrmDlgServicosExecutadosNoPeriodoSimplificado::btnOkClick);
    connect(edtVendedor, &QLineEdit::editingFinished, this,
            &TfrmDlgServicosExecutadosNoPeriodoSimplificado::edtVendedorExit);
    // The handler returns false when focus is elsewhere, so the search starts from the technician
    // field alone.
    new ResumoPedidos::TTeclasDialogo(*this, [this](QWidget* focado) {
        if (focado != edtVendedor)
            return false;
        PesquisarTecnico(*edtVendedor, *edtNomeVendedor, kSemTecnico);
        return true;
    });
}

void TfrmDlgServicosExecutadosNoPeriodoSimplificado::Execute()
{
    TfrmDlgServicosExecutadosNoPeriodoSimplificado dialog;
    ExecModal(dialog);
}

TqrServicosExecutadosNoPeriodoSimplificado::TParametros TfrmDlgServicosExecutadosNoPeriodoSimplificado::Parametros() const
{
    TParametros parametros;
    // Blank or non-numeric text converts to 0 and a negative number is raised to 0; "000012" gives
    // 12.
    parametros.Mecanico = std::max(0, edtVendedor->text().trimmed().toInt());
    parametros.Ordem = Marcado(rbOrdem, 4);
    parametros.Status = Marcado(rbStatus, 4);
    parametros.Inicio = fmePeriodo->GetDataIni().toDate();
    parametros.Fim = fmePeriodo->GetDataFin().toDate();
    const int tipo = Marcado(rbTipo, 3);
    // The first button gives "3", the second "1" and the third a null QString, so the button order
    // must match this mapping.
    parametros.TipoProduto = tipo == 0 ? QStringLiteral("3") : tipo == 1 ? QStringLiteral("1") : QString();
    return parametros;
}

void TfrmDlgServicosExecutadosNoPeriodoSimplificado::btnOkClick()
{
    if (!ResumoPedidos::ValidarPeriodo(*fmePeriodo, QStringLiteral("A data inicial não pode ser maior do que a final")))
        return;
    // Calling an empty std::function throws, so a dialog with Imprimir cleared does nothing here.
    if (Imprimir)
        Imprimir(Parametros());
}

void TfrmDlgServicosExecutadosNoPeriodoSimplificado::edtVendedorExit()
{
    BuscarTecnico(*edtVendedor, *edtNomeVendedor, kSemTecnico);
}

REGISTER_SCREEN(TfrmDlgServicosExecutadosNoPeriodoSimplificado);

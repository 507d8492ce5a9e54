/*
 * Builds a dialog for the period, technician, item and report options, and previews the report
 * made from them. btnImprimirClick validates the period, creates a new report in relatorio_, fills
 * it from Parametros and shows it. The technician and item fields each have a search key, and
 * leaving the technician field looks the code up and raises an error if the lookup fails. The
 * click and exit handlers run through GuardedCall, while the key handler is passed to
 * TTeclasDialogo.
 */
#include "orders/relatorios/fmDlgServicosExecutados_Tecnico.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/frPeriodo.h"

using namespace ServicosExecutados;
using TParametrosTecnico = TqrServicosExecutados_Tecnico::TParametros;

TfrmDlgServicosExecutados_Tecnico::TfrmDlgServicosExecutados_Tecnico(QWidget* parent) : QDialog(parent)
{
    const QString titulo = QStringLiteral("Serviços Executados no Período - Por Técnico");
    QVBoxLayout* principal = ResumoPedidos::IniciarDialogo(*this, QStringLiteral("frmDlgServicosExecutados_Tecnico"),
                                                           titulo, fmePeriodo, titulo, QStringLiteral("fmePeriodo"),
                                                           &lblTitulo);
    // IniciarDialogo sets lblTitulo through the pointer passed last, so the name can be given only
    // after that call.
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));

    auto* grupos = new QHBoxLayout;
    grupos->addWidget(GrupoOpcoes(this, QStringLiteral("Tipo de Técnico..."), "rgpTipoTecnico",
                                  {{&rbTecnicoOS, "Orçamento/OS"}, {&rbTecnicoServico, "Serviço Exec."}}));
    grupos->addWidget(GrupoOpcoes(this, QStringLiteral("Tipo de Relatório..."), "rgTipoRel",
                                  {{&rbOS, "Ordem de Servico"}, {&rbOrcamentos, "Orcamentos"}}));
    grupos->addWidget(GrupoStatus(this, "rgStatus", rbPendentes, rbConcluidas, rbFaturadas, rbTodas));
    grupos->addWidget(
        GrupoServicosPecas(this, QStringLiteral("Exibir..."), "rgServicosOuPecas", rbServicos, rbPecas, rbAmbos));
    // These two defaults match the fallbacks in Parametros: TTipoTecnico::Pedido and
    // TTipoPedido::OS.
    rbTecnicoOS->setChecked(true);
    rbOS->setChecked(true);
    principal->addLayout(grupos);

    auto* campos = new QGridLayout;
    lblTecServico = new QLabel(QStringLiteral("Técnico/Mecânico"), this);
    lblTecServico->setObjectName(QStringLiteral("lblTecServico"));
    edtTecServico = new TkwEdit(this);
    edtTecServico->setObjectName(QStringLiteral("edtTecServico"));
    edtTecServico->setMaximumWidth(100);
    SomenteDigitos(*edtTecServico, 6);
    edtTecServico->setToolTip(QStringLiteral("F3 pesquisa o técnico"));
    lblTecServico->setBuddy(edtTecServico);
    lblNomeTecnico = new QLabel(this);
    lblNomeTecnico->setObjectName(QStringLiteral("lblNomeTecnico"));
    lblNomeTecnico->setMinimumWidth(260);
    campos->addWidget(lblTecServico, 0, 0);
    campos->addWidget(edtTecServico, 0, 1);
    campos->addWidget(lblNomeTecnico, 0, 2);
    auto* lblItem = new QLabel(QStringLiteral("Item:"), this);
    edtItem = new TkwEdit(this);
    edtItem->setObjectName(QStringLiteral("edtItem"));
    edtItem->setMaximumWidth(100);
    edtItem->setToolTip(QStringLiteral("F3 pesquisa o produto"));
    // With 5 digits configured the field takes at most 5 characters, aligned right; 0 or less
    // leaves length and alignment as they were.
    const int digitos = Config().GetQtdeDigCodProduto();
    if (digitos > 0) {
        edtItem->setMaxLength(digitos);
        edtItem->setAlignment(Qt::AlignRight);
    }
    lblItem->setBuddy(edtItem);
    lblDescItem = new QLabel(this);
    lblDescItem->setObjectName(QStringLiteral("lblDescItem"));
    campos->addWidget(lblItem, 1, 0);
    campos->addWidget(edtItem, 1, 1);
    campos->addWidget(lblDescItem, 1, 2);
    principal->addLayout(campos);

    ResumoPedidos::TerminarDialogo(*this, *principal, btnImprimir, "btnImprimir", QStringLiteral("&Imprimir"),
                                   btnFechar, "btnFechar", QStringLiteral("&Fechar"));

    connect(btnImprimir, &QPushButton::clicked, this, [this] { GuardedCall([this] { btnImprimirClick(); }); });
    // edtTecServicoExit can throw EValidationError, and Qt doesn't support exceptions that escape
    // a slot into its event loop, so it is called through GuardedCall.
    connect(edtTecServico, &QLineEdit::editingFinished, this, [this] { GuardedCall([this] { edtTecServicoExit(); }); });
    // True is returned after a search has been run for the focused field; any other focus returns
    // false and starts none.
    new ResumoPedidos::TTeclasDialogo(*this, [this](QWidget* focado) {
        if (focado == edtTecServico) {
            PesquisarTecnico(*edtTecServico, *lblNomeTecnico, QString());
        } else if (focado == edtItem) {
            PesquisarItem(*edtItem, *lblDescItem);
        } else {
            return false;
        }
        return true;
    });
}

TfrmDlgServicosExecutados_Tecnico::~TfrmDlgServicosExecutados_Tecnico() = default;

TParametrosTecnico TfrmDlgServicosExecutados_Tecnico::Parametros() const
{
    using TStatus = TqrServicosExecutados_Tecnico::TStatus;
    using TTipoPedido = TqrServicosExecutados_Tecnico::TTipoPedido;
    TParametrosTecnico parametros;
    parametros.Inicio = fmePeriodo->GetDataIni().toDate();
    parametros.Fim = fmePeriodo->GetDataFin().toDate();
    // rbTodas is not tested: Todas is the fallback for when none of the three listed buttons is
    // checked.
    parametros.Status = Escolha(
        {{rbPendentes, TStatus::Pendentes}, {rbConcluidas, TStatus::Concluidas}, {rbFaturadas, TStatus::Faturadas}},
        TStatus::Todas);
    parametros.TipoTecnico = rbTecnicoServico->isChecked() ? TTipoTecnico::Item : TTipoTecnico::Pedido;
    // Blank or non-numeric text gives 0, and so does a negative number; "000045" gives 45.
    parametros.Tecnico = std::max(0, edtTecServico->text().trimmed().toInt());
    parametros.Item = edtItem->text().trimmed();
    parametros.TipoPedido = rbOrcamentos->isChecked() ? TTipoPedido::Orcamentos : TTipoPedido::OS;
    parametros.TipoProduto =
        Escolha({{rbServicos, TTipoProduto::Servicos}, {rbPecas, TTipoProduto::Pecas}}, TTipoProduto::Ambos);
    // Needs TipoTecnico and TipoPedido, so it comes after both are set.
    parametros.Titulo = TqrServicosExecutados_Tecnico::TituloPara(parametros.TipoTecnico, parametros.TipoPedido);
    return parametros;
}

void TfrmDlgServicosExecutados_Tecnico::btnImprimirClick()
{
    // A rejected period returns before relatorio_ is touched, so Relatorio keeps returning the
    // previous report.
    if (!ResumoPedidos::ValidarPeriodo(*fmePeriodo))
        return;
    // Assigning the new report destroys the one before it; the member keeps this one alive after
    // Preview returns.
    relatorio_ = std::make_unique<TqrServicosExecutados_Tecnico>();
    relatorio_->Montar(Parametros());
    relatorio_->Preview();
}

void TfrmDlgServicosExecutados_Tecnico::edtTecServicoExit()
{
    // A false result becomes the error, which travels up to the GuardedCall around the
    // editingFinished handler.
    if (!BuscarApelido(*edtTecServico, *lblNomeTecnico, TPessoaServico::Tecnico))
        throw EValidationError(QStringLiteral("Técnico não cadastrado, ou inativo!"));
}

REGISTER_SCREEN(TfrmDlgServicosExecutados_Tecnico);
